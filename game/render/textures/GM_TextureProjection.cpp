/*
 * Builds the matrix from world space to a camera's projected space by inverting the camera's
 * local-to-world transform, turning the result to frustum axes and multiplying by a perspective
 * projection. The projection takes its aspect from the current scene display's viewport and the
 * device's display mode, so the result holds only for the display current at the call.
 */
#include "game/render/textures/GM_TextureProjection.h"

#include "foundation/maths/ML_Transform.h"
#include "game/render/GM_RenderFatal.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_MatrixUtil.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneUtil.h"

const mlMatrix4x4 g_localToFrustum(mlVector4D(0.0f, 0.0f, 1.0f, 0.0f), mlVector4D(-1.0f, 0.0f, 0.0f, 0.0f),
                                   mlVector4D(0.0f, 1.0f, 0.0f, 0.0f), mlVector4D(0.0f, 0.0f, 0.0f, 1.0f));

void gmShader_TextureProjection::SetProjectionMatrixScreen(gxCamera* camera, mlMatrix4x4& out) {
  if (camera == nullptr) gmRenderFatal("gmShader_TextureProjection::SetProjectionMatrixScreen: no camera");
  // Saved here and written back on the last line, so that changes made to this global in between
  // do not reach the caller.
  const float tanHalf = g_ps2CurrentTanHalfFOV;
  mlTransform worldToCamera;
  gxSceneUtil::BuildLocalToWorldTransform(worldToCamera, camera);
  worldToCamera.Invert();
  worldToCamera.UpdateMatrixAlways();
  mlMatrix4x4 view;
  mlMatrixMultiply(view, g_localToFrustum, mlMatrix4x4(worldToCamera.GetMatrix()));
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  camera->GetClipRange(nearDistance, farDistance);
  const float fieldOfView = camera->GetFieldOfView();
  float aspect = 1.0f;
  if (g_currentSceneDisplay != nullptr && g_currentSceneDisplay->GetViewport() != nullptr) {
    const gxDeviceRect rect = g_currentSceneDisplay->GetViewport()->GetScreenRect();
    // Height over width; a viewport of zero width keeps the aspect of 1 instead of dividing by
    // zero.
    if (rect.right != rect.left) aspect = (rect.bottom - rect.top) / (rect.right - rect.left);
  }
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    aspect *= device->GetDisplayModeInfo(device->GetDisplayMode()).pixelAspectRatio;
  mlMatrix4x4 projection;
  // The factor is pi / 180: a field of view of 60 degrees becomes about 1.047 radians.
  gxMatrixUtil::SetProjectionMatrixPerspective(projection, nearDistance, farDistance, aspect,
                                               fieldOfView * 0.017453292f);
  mlMatrixMultiply(out, projection, view);
  g_ps2CurrentTanHalfFOV = tanHalf;
}
