// The warp gate's shimmer: before its mesh draws, the warp-gate shader's two ripples take their phase from
// the front end's clock, the colour multiplier its factor, and the texture scrolls one height every ten
// seconds.
#pragma once
#include "game/render/GM_WaterHarmonic.h"
#include "graphics/scene/GX_SceneNodeBehaviour.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmUIWarpGateEffectRenderBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  static constexpr float c_directionDegrees = 0.0f;
  static constexpr float c_speed = 1.0f;
  static constexpr float c_colourFactor = 1.0f;
  static constexpr float c_scrollDegrees = 180.0f;
  static constexpr float c_scrollRate = 0.1f;

  gmUIWarpGateEffectRenderBehaviour();
  void PreRender() override;
  void PostRender() override;
  gxSceneNodeBehaviour* Clone() const override { return new gmUIWarpGateEffectRenderBehaviour(*this); }

  const gmWaterHarmonic& GetHarmonic(int index) const { return m_harmonics[index]; }
  float GetScroll(int index) const { return m_scroll[index]; }

  // The running time the shimmer follows: the front end's clock, or 0 without a front end.
  static float RunningTime();

 private:
  gmWaterHarmonic m_harmonics[2];
  float m_speed = c_speed;
  float m_colourFactor = c_colourFactor;
  float m_scroll[2] = {0.0f, 0.0f};
  float m_scrollRate = c_scrollRate;
};
