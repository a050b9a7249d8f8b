#include "graphics/device/ps2/GX_AnimationDeviceExtensionPS2.h"

#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/scene/GX_GeometrySet.h"

gxGeometrySet* gxAnimationDeviceExtension_PlayStation2::CreateVertexTweenGeometry(
    gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info,
    const gxMeshVertexTweenDeviceInfo& tween) {
  g_glintorInternal_currentMeshVertexTweenBeingCompiled = &tween;
  gxGeometrySet* set = nullptr;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    set = device->CreateGeometrySet(vertexSet, faceSet, info);
  if (set != nullptr) set->SetShaderBlock(g_shadersForMeshVertexTweenPNT);
  g_glintorInternal_currentMeshVertexTweenBeingCompiled = nullptr;
  return set;
}

void gxAnimationDeviceExtension_PlayStation2::DeleteVertexTweenGeometry(gxGeometrySet* geometrySet) {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->DeleteGeometrySet(geometrySet);
}

void gxAnimationDeviceExtension_PlayStation2::RenderVertexTweenGeometry(gxGeometrySet* geometrySet, float fraction) {
  g_ps2TweenAlpha = fraction;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->RenderGeometrySet(*geometrySet, nullptr);
}
