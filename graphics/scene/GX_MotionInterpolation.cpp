/*
 * Interpolates rotations and transforms, and works out how one field's camera space maps to the
 * other's. Applying a camera interpolator records it as the latest, updates its state unless
 * interpolation is frozen, then combines its current and interpolated transforms and sends the
 * result to the render device as a matrix.
 */
#include "graphics/scene/GX_MotionInterpolation.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_CameraMotionInterpolator.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"

gxCameraMotionInterpolator* g_lastCameraMotionInterpolator = nullptr;
bool g_gxInternal_motionInterpolationEnabledForCurrentRender = false;

mlQuaternion gxQuaternionInterpolateFast(float t, const mlQuaternion& a, const mlQuaternion& b) {
  mlQuaternion to = b;
  // A quaternion and its negative are the same rotation, so flipping the sign takes the shorter
  // way round. Without it, blending (1, 0, 0, 0) with (-1, 0, 0, 0) at 0.5 would give zero, which
  // cannot be normalised.
  if (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0.0f) to = mlQuaternion(-b.w, -b.x, -b.y, -b.z);
  mlQuaternion out(a.w + t * (to.w - a.w), a.x + t * (to.x - a.x), a.y + t * (to.y - a.y), a.z + t * (to.z - a.z));
  out.Normalise();
  return out;
}

void gxInternal_InterpolateTransformFast(mlTransform& out, float t, const mlTransform& a, const mlTransform& b) {
  const float scale = a.GetScale() + t * (b.GetScale() - a.GetScale());
  out = mlTransform(gxQuaternionInterpolateFast(t, a.GetRotation(), b.GetRotation()),
                    mlInterpolate(t, a.GetTranslation(), b.GetTranslation()), scale);
}

mlTransform CombineDualFieldTransforms(const mlTransform& camera1, const mlTransform& camera2,
                                       const mlTransform& nodeNow, const mlTransform& nodeInterpolated) {
  mlTransform p;
  // Each camera is expressed relative to the node in its own field, and the last step chains the
  // first with the inverse of the second. For shifts along x, cameras at 5 and 3 and a node at 2
  // and 1 give 3 and 2, so the result is 1.
  mlCombineTransformInverse(p, camera1, nodeNow);
  mlTransform q;
  mlCombineTransformInverse(q, camera2, nodeInterpolated);
  // Assigned last from finished values, so out may be the same object as a or b.
  mlTransform result;
  mlCombineTransformInverse(result, p, q);
  return result;
}

void ApplyDualFieldTransform(const mlTransform& t) {
  const mlMatrix4x4 k(g_cameraLocalToCameraSpace);
  mlMatrix3x4 inverse;
  mlMatrixInvert(inverse, g_cameraLocalToCameraSpace);
  const mlMatrix4x4 kInverse(inverse);
  const mlMatrix4x4 t4(t.GetMatrix());
  mlMatrix4x4 m;
  // Wraps the transform between the inverse camera-space matrix and the matrix itself, since it is
  // expressed in the camera's local space while the device wants camera space.
  mlMatrixMultiply(m, t4, kInverse);
  mlMatrixMultiply(g_camera1ToCamera2, k, m);
  gxInternal_GetRenderDevice("ApplyDualFieldTransform")
      .SetTransform(gxRenderTransformState_Camera1ToCamera2, g_camera1ToCamera2);
}

void ApplyCameraMotionInterpolator(gxCameraMotionInterpolator* interpolator, bool useFovRatio) {
  g_lastCameraMotionInterpolator = interpolator;
  // When frozen, the context keeps its last transforms, and these are still sent to the device
  // below.
  if (!gxSceneNodeMotionInterpolator::s_freezeInterpolation) interpolator->ApplyState(useFovRatio);
  const gxCameraMotionInterpolator::Context& c = interpolator->GetContext();
  ApplyDualFieldTransform(
      CombineDualFieldTransforms(c.current, c.interpolated, mlTransformIdentity, mlTransformIdentity));
}
