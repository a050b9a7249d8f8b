/*
 * Copies the viewport, the projection globals and three transforms out of the device state in
 * Gather and writes them back in Apply, so that drawing in between may change them. Gather has to
 * run first, or Apply writes whatever the struct happens to hold.
 */
#include "game/render/renderstates/GM_RenderDeviceTransformState.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_RenderDeviceBase.h"

void gmRenderDeviceTransformState::Gather() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device != nullptr) device->GetViewport(viewport);
  tanHalfFieldOfView = g_ps2CurrentTanHalfFOV;
  fieldOfView = g_ps2CurrentFieldOfView;
  nearClip = g_ps2CurrentNearClip;
  farClip = g_ps2CurrentFarClip;
  aspectRatio = g_ps2CurrentAspectRatio;
  parallelProjection = g_parallelProjection;
  halfParallelFrustumWidth = g_halfParallelFrustumWidth;
  // Without a device only the globals are gathered; the viewport and matrices keep their earlier
  // contents.
  if (device != nullptr) {
    device->GetTransform(gxRenderTransformState_WorldToCamera, &worldToCamera);
    device->GetTransform(gxRenderTransformState_ModelToCamera, &modelToCamera);
    device->GetTransform(gxRenderTransformState_CameraToProjection, &cameraToProjection);
  }
}

void gmRenderDeviceTransformState::Apply() const {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device != nullptr) device->SetViewport(viewport);
  // The globals are restored as saved, not worked out from the matrices, so both must come from
  // the same Gather to agree.
  g_ps2CurrentTanHalfFOV = tanHalfFieldOfView;
  g_ps2CurrentFieldOfView = fieldOfView;
  g_ps2CurrentNearClip = nearClip;
  g_ps2CurrentFarClip = farClip;
  g_ps2CurrentAspectRatio = aspectRatio;
  g_parallelProjection = parallelProjection;
  g_halfParallelFrustumWidth = halfParallelFrustumWidth;
  if (device != nullptr) {
    device->SetTransform(gxRenderTransformState_WorldToCamera, worldToCamera);
    device->SetTransform(gxRenderTransformState_ModelToCamera, modelToCamera);
    device->SetTransform(gxRenderTransformState_CameraToProjection, cameraToProjection);
  }
}
