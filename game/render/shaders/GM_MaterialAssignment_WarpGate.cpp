/*
 * Dresses one named model in the captured screen with a reflection texture added on a second
 * stage. Both textures replace whatever the surface had, and the material goes back to the
 * default. The water base supplies the behaviour and Update, but its data keys are not read here,
 * so the harmonics, speed and reflectivity keep their initial values.
 */
#include "game/render/shaders/GM_MaterialAssignment_WarpGate.h"

#include "files/data/DB_Util.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMaterialAssignment_WarpGate::CreationMethod() {
  return new gmMaterialAssignment_WarpGate;
}

void gmMaterialAssignment_WarpGate::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
  m_reflectionTexture = GetEffectTexture(dbUtil::Get(&object, "ReflectionTexture", qorString()));
}

// Replaces the water base's test entirely: neither the node's name nor its mesh flag is consulted,
// so the steps below check for a mesh themselves.
bool gmMaterialAssignment_WarpGate::Suits(const gxSceneNode&, const qorString& modelName) {
  return EqualIgnoringCase(modelName, m_modelName);
}

void gmMaterialAssignment_WarpGate::AssignProperties(gxSceneNode& node) {
  node.SetFlags(node.GetFlags() | 0x20000);
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
  // Fetched once for all elements; null without an effects manager, which leaves slot 0 empty.
  gxTexture* screen = effects != nullptr ? effects->GetDownsampledScreenTexture() : nullptr;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->SetTexture(1, m_reflectionTexture);
    surface->SetTexture(0, screen);
    // Must precede the stage 0 blend, since setting a material may reset that blend from the
    // texture.
    surface->SetMaterial(gxMaterialDefault);
    surface->SetAttribute(gxSurfaceProperties::kAttributeSecondGroup, true);
    gxRenderStatePackedGroup& stage0 = surface->GetRenderStateGroup(0);
    stage0.SetPixelBlend(gxPixelBlend_Alpha);
    stage0.SetTextureBlend(0);
    stage0.SetTextureClamp(3);
    gxRenderStatePackedGroup& stage1 = surface->GetRenderStateGroup(1);
    stage1.SetPixelBlend(gxPixelBlend_AddAlpha);
    stage1.SetTextureBlend(0);
    stage1.SetTextureClamp(3);
  }
}

void gmMaterialAssignment_WarpGate::AssignShaders(gxSceneNode& node) {
  // The group has no such block: the elements draw with its default block for their vertex format.
  AttachWaterShaders(node, 24, gmShaderGroup_ScreenEffects, "gmShader_WarpGate");
}
