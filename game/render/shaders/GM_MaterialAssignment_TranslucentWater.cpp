/*
 * Puts the captured screen on a water surface and adds the surface's own texture over it. Node
 * matching, the data keys and the per-draw Update all come from the water base, so only the
 * texture stages and the shader block are decided here.
 */
#include "game/render/shaders/GM_MaterialAssignment_TranslucentWater.h"

#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMaterialAssignment_TranslucentWater::CreationMethod() {
  return new gmMaterialAssignment_TranslucentWater;
}

void gmMaterialAssignment_TranslucentWater::AssignProperties(gxSceneNode& node) {
  // Set before the mesh test, so it reaches any node passed in; the OR keeps the flags already
  // there.
  node.SetFlags(node.GetFlags() | 0x20000);
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
  // Without an effects manager this is null, and slot 0 is then cleared rather than left with the
  // old texture.
  gxTexture* screen = effects != nullptr ? effects->GetDownsampledScreenTexture() : nullptr;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->SetAttribute(gxSurfaceProperties::kAttributeSecondGroup, true);
    // Has to come before slot 0 receives the screen, or the surface's own texture would be lost.
    surface->SetTexture(1, surface->GetTexture(0));
    gxRenderStatePackedGroup& stage1 = surface->GetRenderStateGroup(1);
    stage1.SetPixelBlend(gxPixelBlend_Add);
    stage1.SetTextureBlend(0);
    stage1.SetTextureClamp(3);
    surface->SetTexture(0, screen);
    gxRenderStatePackedGroup& stage0 = surface->GetRenderStateGroup(0);
    stage0.SetPixelBlend(gxPixelBlend_Opaque);
    stage0.SetTextureBlend(0);
    stage0.SetTextureClamp(3);
  }
}

void gmMaterialAssignment_TranslucentWater::AssignShaders(gxSceneNode& node) {
  // The group has no such block: the elements draw with its default block for their vertex format.
  AttachWaterShaders(node, 17, gmShaderGroup_WorldEffects, "gmShader_TranslucentWater");
}
