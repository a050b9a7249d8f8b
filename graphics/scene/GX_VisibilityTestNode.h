// A point in the scene whose visibility is measured: each test copies the depth buffer around the point's
// screen position into the shared occlusion buffer and counts the samples that lie beyond its depth
// threshold. Made and deleted through the visibility manager.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/scene/GX_SceneNode.h"

class gxSceneDisplay;

// The test's vertical screen coordinate is multiplied by this before the depth copy: 1.0 (the default) where
// the depth buffer holds the whole frame, 0.5 where it holds one field of it. Whoever runs a test sets it.
extern float gxVisibilityYDownsampleFactor;

class gxVisibilityTestNode : public gxSceneNode {
 public:
  static constexpr float kDefaultSampleRadius = 1.0f;
  static constexpr float kDefaultDepthThreshold = 1000.0f;

  gxVisibilityTestNode();
  ~gxVisibilityTestNode() override;

  void SetSampleRadius(float radius) { m_sampleRadius = radius; }
  void SetDepthThreshold(float threshold) { m_depthThreshold = threshold; }
  float GetSampleRadius() const { return m_sampleRadius; }
  float GetDepthThreshold() const { return m_depthThreshold; }
  // The last screen position (the zero vector when the last test found none); returns whether it found one.
  bool GetScreenPosition(mlVector2D& out) const;
  // The visible fraction of the last test that found a screen position, else 0.
  float GetVisibilityResult(gxSceneDisplay& display) const;
  // Projects the node, copies the depth around it and counts the samples of an earlier frame's copy.
  void ApplyVisibilityTest(gxSceneDisplay& display);

  // The depth (16,777,215 at the far end) at and below which a sample counts as visible: the integer part
  // of 16,777,215 x near / threshold, limited to 0..16,777,215 (-1, nothing visible, for a NaN).
  static int ReferenceDepth(float nearDistance, float threshold);
  // The square of the depth buffer a test copies around a screen position: `radius` either way, its centre's
  // vertical coordinate scaled by gxVisibilityYDownsampleFactor.
  static gxDeviceRect DepthRect(const mlVector2D& screen, float radius);

 private:
  gxSceneDisplay* m_display = nullptr;
  float m_visibleFraction = 0.0f;
  mlVector2D m_screenPosition{0.0f, 0.0f};
  bool m_hasScreenPosition = false;
  float m_sampleRadius = kDefaultSampleRadius;
  float m_depthThreshold = kDefaultDepthThreshold;
};
