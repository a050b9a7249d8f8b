// The main ring's scrolling text band: its texture moves up by a fixed step each frame the ring effects
// update it, five texture heights a cycle; it draws without writing depth.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmUIPowerRingTextCycleBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  static constexpr float c_step = 0.002f;
  static constexpr float c_heights = 5.0f;

  // One step of the cycle (per call, not per second: 500 calls a cycle); it wraps by subtracting 1.0.
  static void Update(float dt);
  static float GetCycleProgress() { return m_cycleProgress; }

  void PreRender() override;
  void PostRender() override;
  gxSceneNodeBehaviour* Clone() const override { return new gmUIPowerRingTextCycleBehaviour; }

  // Kept across front-end runs.
  static float m_cycleProgress;
};
