// The sun: a glare sprite with 21 spikes far along the sun's direction, as bright as the share of it the depth
// buffer shows. The share fades out over several frames (each keeps 0.65 of the last) and comes back at once.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/render/scenes/GM_UncullableNodeNoTransform.h"
#include "graphics/device/GX_VisibilityTest.h"

#include <cstdint>

class gxTexture;
class gxVisibilityTestNode;

class gmSun : public gmUncullableNodeNoTransform, public gxVisibilityTest {
 public:
  static constexpr float SUN_RADIUS = 150.0f;
  static constexpr float c_glareRadiusFactor = 2.0f;
  static constexpr float c_spikeInnerRadiusFactor = 0.5f;
  static constexpr float c_distance = 2000.0f;
  static constexpr float c_sampleRadius = 4.0f;
  static constexpr float c_depthThreshold = 1980.0f;
  static constexpr int c_spikeCount = 21;
  static const float c_spikeLengths[c_spikeCount];
  static constexpr int c_displayList = 23;

  gmSun();
  ~gmSun() override;

  void Cull() override;
  void Render() override;
  void ApplyVisibilityTest() override;
  void DrawSprite(const mlVector3D& centre, float size, std::uint32_t colour, gxTexture* texture);
  void RenderSpikes(const mlVector3D& centre, std::uint32_t colour);

  // The next visibility from the visible fraction `r` and the last one.
  static float NextVisibility(float r, float previous);

  float GetVisibility() const { return m_visibility; }
  float GetPreviousVisibility() const { return m_previousVisibility; }
  void SetVisibility(float visibility) { m_visibility = visibility; }
  std::uint32_t GetGlareColour() const { return m_glareColour; }
  std::uint32_t GetSpikeColour() const { return m_spikeColour; }
  gxVisibilityTestNode* GetTestNode() const { return m_testNode; }
  // Where the sun stands for a camera at `camera`.
  static mlVector3D SunPosition(const mlVector3D& camera);

  static gmSun* s_instance;

 private:
  gxTexture* m_glowTexture = nullptr;
  gxTexture* m_spikeTexture = nullptr;
  std::uint32_t m_glareColour = 0xFFFFFFFFu;
  float m_glareAlpha = 1.0f;
  std::uint32_t m_spikeColour = 0xFFFFFFFFu;
  float m_spikeAlpha = 1.0f;
  float m_visibility = 1.0f;
  float m_previousVisibility = 0.0f;
  gxVisibilityTestNode* m_testNode = nullptr;
};
