/*
 * Switches colour writes at a chosen point in the drawing order. Cull only queues the node; the
 * mask changes when the display list reaches it and calls Render, and stays until something sets
 * it again.
 */
#include "game/world/GM_FerronisDepthOnly.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

gmFerronisDepthOnly::gmFerronisDepthOnly(bool depthOnly) : m_depthOnly(depthOnly) {
  SetFlags(GetFlags() | kNodeRenderable);
  SetBoundingVolume(gxSharedBoundingVolumeZero);
}

void gmFerronisDepthOnly::Cull() {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (walk == nullptr) return;
  if (gxDisplayList* list = walk->GetDisplayList(GetDisplayListIndex()))
    list->Add(*this, walk->GetTopMatrix(), gxCameraSpaceFrustum::kAllPlanes);
}

void gmFerronisDepthOnly::Render() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // As an int, -1 has all its bits set, so every channel is written.
  const int mask = m_depthOnly ? 0 : -1;
  device->SetRenderState(gxRenderState_TextureStage, 1);
  device->SetRenderState(gxRenderState_FrameBufferWriteMask, mask);
  // Stage 0 comes last, which leaves it as the selected stage for later state changes.
  device->SetRenderState(gxRenderState_TextureStage, 0);
  device->SetRenderState(gxRenderState_FrameBufferWriteMask, mask);
}
