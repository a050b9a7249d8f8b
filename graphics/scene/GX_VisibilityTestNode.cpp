/*
 * Each test projects the node to the screen, copies a small square of the depth buffer into the
 * shared occlusion buffer and turns a sample count into a visible fraction. The position and the
 * fraction stay in the node for the getters to read later. A test that finds no position, depth
 * buffer or occlusion buffer ends early, before the copy.
 */
#include "graphics/scene/GX_VisibilityTestNode.h"

#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_PS2VisibilityTest.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_VisibilityManager.h"

#include <cmath>

namespace {

// The deepest value of the 24-bit depth buffer.
constexpr double kMaximumDepth = 16777215.0;
// The render state the depth copy needs at 2.
constexpr gxRenderState kCopyRenderState = static_cast<gxRenderState>(23);
constexpr int kCopyRenderStateValue = 2;
// The occlusion buffer's side in pixels.
constexpr float kOcclusionBufferSide = 64.0f;

}  // namespace

float gxVisibilityYDownsampleFactor = 1.0f;

gxVisibilityTestNode::gxVisibilityTestNode() = default;

gxVisibilityTestNode::~gxVisibilityTestNode() = default;

bool gxVisibilityTestNode::GetScreenPosition(mlVector2D& out) const {
  // The stored position survives a failed projection, so the flag decides whether it may be handed
  // out.
  out = m_hasScreenPosition ? m_screenPosition : mlVector2D(0.0f, 0.0f);
  return m_hasScreenPosition;
}

// When the last test found a position but had no buffer to copy, this still returns the fraction
// of an earlier completed test.
float gxVisibilityTestNode::GetVisibilityResult(gxSceneDisplay&) const {
  return m_hasScreenPosition ? m_visibleFraction : 0.0f;
}

// With near 1 and threshold 1000, 16777215 / 1000 = 16777.215 gives 16777; doubling the threshold
// halves it to 8388.
int gxVisibilityTestNode::ReferenceDepth(float nearDistance, float threshold) {
  // A threshold of 0 or one nearer than the near clip would overflow the integer: every sample counts then.
  const double depth = kMaximumDepth * static_cast<double>(nearDistance) / static_cast<double>(threshold);
  // 0 / 0 gives a NaN, which fails both comparisons below and must not reach the integer cast.
  if (std::isnan(depth)) return -1;
  if (depth >= kMaximumDepth) return static_cast<int>(kMaximumDepth);
  if (depth <= 0.0) return 0;
  return static_cast<int>(depth);
}

// With the factor at 0.5, radius 1 and screen (320, 240), the centre moves to y 120 and the square
// runs from (319, 119) to (321, 121).
gxDeviceRect gxVisibilityTestNode::DepthRect(const mlVector2D& screen, float radius) {
  const float y = screen.y * gxVisibilityYDownsampleFactor;
  return gxDeviceRect(screen.x - radius, y - radius, screen.x + radius, y + radius);
}

void gxVisibilityTestNode::ApplyVisibilityTest(gxSceneDisplay& display) {
  m_display = &display;
  mlVector2D screen(0.0f, 0.0f);
  m_hasScreenPosition = display.TransformPointToScreen(gxSceneUtil::GetWorldSpacePosition(this), screen);
  if (m_hasScreenPosition) m_screenPosition = screen;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxVisibilityTestNode::ApplyVisibilityTest");
  gxRenderScheme* scheme = device.GetRenderScheme();
  gxDepthBuffer* depthBuffer = scheme ? scheme->GetDepthBuffer() : nullptr;
  // Before the manager has started there is no buffer to copy into: no new result.
  gxRenderSurface* occlusionBuffer = gxVisibilityManager::GetOcclusionBuffer();
  if (!m_hasScreenPosition || depthBuffer == nullptr || occlusionBuffer == nullptr) return;

  // The state is changed only if it differs from 2, and put back after the copy so later drawing
  // sees what it had before.
  const int previousState = device.GetRenderState(kCopyRenderState);
  if (previousState != kCopyRenderStateValue) device.SetRenderState(kCopyRenderState, kCopyRenderStateValue);
  gxRenderSurfaceUtility::CopySurfaceRect(depthBuffer, occlusionBuffer, DepthRect(screen, m_sampleRadius),
                                          gxDeviceRect(0.0f, 0.0f, kOcclusionBufferSide, kOcclusionBufferSide));
  if (previousState != kCopyRenderStateValue) device.SetRenderState(kCopyRenderState, previousState);

  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  // With no camera the near distance stays 0, which makes the reference depth 0 for any positive
  // threshold.
  if (gxCamera* camera = display.GetCamera()) camera->GetClipRange(nearDistance, farDistance);
  const int visible = gxPS2Internal_GetVisibilityTestResult(ReferenceDepth(nearDistance, m_depthThreshold));
  // Both counts become floats first; integer division would reduce 3 of 4 samples to 0 instead of
  // 0.75.
  m_visibleFraction = static_cast<float>(visible) / static_cast<float>(gxPS2_visibilityTestSampleCount);
}
