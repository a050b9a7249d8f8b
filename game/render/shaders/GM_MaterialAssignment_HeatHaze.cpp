/*
 * Shows the captured screen on the mesh elements of one named model. The surface's own texture and
 * material are replaced, then the water base attaches the behaviour through which Update runs.
 * Since only the model name is read from the data, the base's harmonics, speed and reflectivity
 * keep their initial values.
 */
#include "game/render/shaders/GM_MaterialAssignment_HeatHaze.h"

#include "files/data/DB_Util.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMaterialAssignment_HeatHaze::CreationMethod() {
  return new gmMaterialAssignment_HeatHaze;
}

void gmMaterialAssignment_HeatHaze::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
}

bool gmMaterialAssignment_HeatHaze::Suits(const gxSceneNode&, const qorString& modelName) {
  return EqualIgnoringCase(modelName, m_modelName);
}

void gmMaterialAssignment_HeatHaze::AssignProperties(gxSceneNode& node) {
  // ORed in so the node's other flags survive, and done before the mesh test, so a node without a
  // mesh gets it too.
  node.SetFlags(node.GetFlags() | 0x20000);
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
  gxTexture* screen = effects != nullptr ? effects->GetDownsampledScreenTexture() : nullptr;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->SetTexture(0, screen);
    // Comes before the blend is set, because setting a material may reset the blend from the
    // texture.
    surface->SetMaterial(gxMaterialDefault);
    gxRenderStatePackedGroup& stage0 = surface->GetRenderStateGroup(0);
    stage0.SetPixelBlend(gxPixelBlend_Alpha);
    stage0.SetTextureBlend(0);
    stage0.SetTextureClamp(3);
  }
}

void gmMaterialAssignment_HeatHaze::AssignShaders(gxSceneNode& node) {
  AttachWaterShaders(node, 24, gmShaderGroup_ScreenEffects, "gmShader_HeatHaze");
}
