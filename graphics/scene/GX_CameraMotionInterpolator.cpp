/*
 * Blends a camera's world transform and field of view between two updates. SetCamera seeds the
 * history; ApplyState samples the camera, settles whether this is a cut, blends, and then turns
 * the current state into the history, so it should run once per update.
 */
#include "graphics/scene/GX_CameraMotionInterpolator.h"

#include "foundation/maths/ML_Scalar.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_MotionInterpolation.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cmath>

namespace {

constexpr float kInterpolatorDegreesToRadians = 0.017453292f;
// Rotations whose 4-vector dot product is below this in size are more than 120 degrees apart.
constexpr float kInterpolatorCutDot = 0.5f;

// For unit rotations this is the cosine of half the angle between them: 120 degrees apart gives
// cos 60 = 0.5. Since q and -q are the same rotation, the caller compares the absolute value.
float RotationDot(const mlQuaternion& a, const mlQuaternion& b) {
  return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

void gxCameraMotionInterpolator::SetCamera(gxCamera* camera) {
  // Passing the held camera again keeps its history and marks no cut.
  if (camera == m_camera) return;
  m_camera = camera;
  m_context.cut = true;
  if (camera != nullptr && camera->GetParent() != nullptr) {
    gxSceneUtil::BuildLocalToWorldTransform(m_context.previous, camera);
    m_context.previousFov = camera->GetFieldOfView();
  }
}

void gxCameraMotionInterpolator::ApplyState(bool useFovRatio) {
  Context& c = m_context;
  float r = g_cameraInterpolationRatio;
  if (m_camera != nullptr) {
    gxSceneUtil::BuildLocalToWorldTransform(c.current, m_camera);
    c.currentFov = m_camera->GetFieldOfView();
  } else {
    c.current = c.previous;
    c.currentFov = c.previousFov;
  }
  if (std::fabs(RotationDot(c.previous.GetRotation(), c.current.GetRotation())) < kInterpolatorCutDot) c.cut = true;
  g_gxInternal_motionInterpolationEnabledForCurrentRender = c.cut;
  // A cut shows one state in both fields, the field of view included.
  if (c.cut) r = 1.0f;
  // From 90 to 60 degrees at r = 0.5 this gives 75, and the ratio below becomes tan 30 / tan 37.5,
  // about 0.75.
  c.interpolatedFov = c.previousFov + r * (c.currentFov - c.previousFov);
  g_ps2CurrentTanHalfFOV_camera1camera2ratio = 1.0f;
  if (useFovRatio) {
    g_ps2CurrentTanHalfFOV_camera1camera2ratio = mlTanFast(0.5f * c.currentFov * kInterpolatorDegreesToRadians) /
                                                 mlTanFast(0.5f * c.interpolatedFov * kInterpolatorDegreesToRadians);
  }
  gxInternal_InterpolateTransformFast(c.interpolated, r, c.previous, c.current);
  c.cut = false;
  c.previous = c.current;
  c.previousFov = c.currentFov;
}
