/*
 * Fills a frustum from a display's camera and viewport so that code outside the render can work
 * with the same view. The values go in one by one and the clip planes are rebuilt last, once all
 * of them are set.
 */
#include "graphics/scene/GX_SceneDisplayUtil.h"

#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneUtil.h"

namespace {

constexpr float kFrustumDegreesToRadians = 0.017453292f;

}  // namespace

void gxSceneDisplayUtil::BuildFrustum(const gxSceneDisplay& display, mlxFrustum& frustum, float farOverride) {
  const gxCamera* camera = display.GetCamera();
  const gxViewport* viewport = display.GetViewport();
  // Returns with the frustum untouched, so it keeps whatever the caller had in it.
  if (camera == nullptr || viewport == nullptr) return;
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  camera->GetClipRange(nearDistance, farDistance);
  if (farOverride > 0.0f) farDistance = farOverride;
  const gxDeviceRect rect = viewport->GetScreenRect();
  // Height over width, corrected for the pixel shape: 640 by 448 with a pixel aspect of 1 gives
  // 0.7.
  const float aspect =
      (rect.GetHeight() / rect.GetWidth()) *
      gxInternal_GetRenderDevice("gxSceneDisplayUtil::BuildFrustum").GetDisplayModeInfo(-1).pixelAspectRatio;
  mlTransform localToWorld;
  gxSceneUtil::BuildLocalToWorldTransform(localToWorld, camera);
  // The tangent takes half the angle: 90 degrees gives tan 45, about 1.
  frustum.SetHorizontalTangent(mlTanFast(0.5f * camera->GetFieldOfView() * kFrustumDegreesToRadians));
  frustum.SetNear(nearDistance);
  frustum.SetFar(farDistance);
  frustum.SetVerticalRatio(aspect);
  frustum.SetTransform(localToWorld);
  frustum.ResetClipPlanes();
}
