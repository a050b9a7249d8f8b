/*
 * Creates, draws and deletes envelope and tween geometry sets through the render device instance.
 * The creation calls have no parameter for the animation data, so they publish it in globals, let
 * the device compile the set, and clear the pointers again. A compiled set is then given the
 * shader block for its kind. Without a device the creation methods return null and the others draw
 * or delete nothing.
 */
#include "graphics/device/ps2/GX_AnimationDeviceExtensionPS2.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Shader_MeshEnvelope.h"
#include "graphics/device/GX_Shader_MeshVertexTween.h"
#include "graphics/scene/GX_GeometrySet.h"

gxGeometrySet* gxAnimationDeviceExtension_PlayStation2::CreateEnvelopeGeometry(
    gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info, const gxMeshEnvelopePatchInfo& patchInfo,
    const int* localToGlobalBones, int boneCount) {
  // The bone list travels in two quadwords and names matrices of the envelope context.
  bool bonesFit = boneCount >= 0 && boneCount <= gxMeshEnvelope_maximumPatchBones &&
                  (boneCount == 0 || localToGlobalBones != nullptr);
  // The loop ends at the first bad index, and does not start when the count or the pointer has
  // already failed.
  for (int b = 0; bonesFit && b < boneCount; ++b) {
    bonesFit = localToGlobalBones[b] >= 0 && localToGlobalBones[b] < gxShader_MeshEnvelope_maximumMatrices;
  }
  if (!bonesFit) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxAnimationDeviceExtension_PlayStation2::CreateEnvelopeGeometry: %d bones, at most %d, each below %d\n",
        boneCount, gxMeshEnvelope_maximumPatchBones, gxShader_MeshEnvelope_maximumMatrices));
    qorFatalErrorMinimal();
  }
  // These globals hold the caller's own pointers, not copies, and are meant for the compile below.
  // Clearing them before the return keeps a later compile from picking up this patch.
  g_glintorInternal_currentMeshEnvelopeBeingCompiled = &patchInfo;
  g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = localToGlobalBones;
  g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneCount = boneCount;
  gxGeometrySet* set = nullptr;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    set = device->CreateGeometrySet(vertexSet, faceSet, info);
  if (set != nullptr) set->SetShaderBlock(g_shadersForMeshEnvelopePNT);
  // The count keeps its value.
  g_glintorInternal_currentMeshEnvelopeBeingCompiled = nullptr;
  // With the mapping null, the leftover count describes no list.
  g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = nullptr;
  return set;
}

void gxAnimationDeviceExtension_PlayStation2::DeleteEnvelopeGeometry(gxGeometrySet* geometrySet) {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->DeleteGeometrySet(geometrySet);
}

void gxAnimationDeviceExtension_PlayStation2::RenderEnvelopeGeometry(gxGeometrySet* geometrySet) {
  // The set is dereferenced here, so it must not be null when a device exists.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->RenderGeometrySet(*geometrySet, nullptr);
}

void gxAnimationDeviceExtension_PlayStation2::LoadMatrixArray(const mlMatrix3x4** matrices, int count) {
  gxShader_MeshEnvelope::LoadMatrixArray(matrices, count);
}

gxGeometrySet* gxAnimationDeviceExtension_PlayStation2::CreateVertexTweenGeometry(
    gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info,
    const gxMeshVertexTweenDeviceInfo& tween) {
  // The tween must be in place before CreateGeometrySet, which receives no other reference to it.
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
  // The fraction goes to the shader class and is not stored in the set, so it has to be set ahead
  // of each draw. One set can be drawn at 0.25 and then at 0.75 without a new compile.
  gxShader_MeshVertexTween::SetTweenAlpha(fraction);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->RenderGeometrySet(*geometrySet, nullptr);
}
