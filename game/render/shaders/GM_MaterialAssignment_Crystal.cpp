/*
 * Turns meshes chosen by node name into a two-stage material: the downsampled screen image on the
 * first stage and the mesh's own texture over it. The rule's three numbers travel to the shader in
 * the material's diffuse colour. Suits ignores the model name, so the rule applies to any model
 * with a matching node.
 */
#include "game/render/shaders/GM_MaterialAssignment_Crystal.h"

#include "files/data/DB_Util.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMaterialAssignment_Crystal::CreationMethod() {
  return new gmMaterialAssignment_Crystal;
}

void gmMaterialAssignment_Crystal::GatherParameters(dbObject& object) {
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
  m_refraction = dbUtil::Get(&object, "Refraction", -1.0f);
  m_diffuse = dbUtil::Get(&object, "Diffuse", 0.5f);
  m_ambient = dbUtil::Get(&object, "Ambient", 1.0f);
}

bool gmMaterialAssignment_Crystal::Suits(const gxSceneNode& node, const qorString&) {
  // An empty prefix would match every node of every model, so here it switches the rule off.
  return !m_nodePrefix.empty() && BeginsWithIgnoringCase(node.GetName(), m_nodePrefix);
}

void gmMaterialAssignment_Crystal::AssignProperties(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
  // Without an effects manager the first stage gets a null texture, while the rest of the setup
  // goes ahead.
  gxTexture* screen = effects != nullptr ? effects->GetDownsampledScreenTexture() : nullptr;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->SetAttribute(gxSurfaceProperties::kAttributeSecondGroup, true);
    // Read before stage 0 is overwritten, or the mesh's own texture would be lost. For the same
    // reason this must run once per surface: a second pass would take the screen texture for the
    // mesh's own.
    gxTexture* own = surface->GetTexture(0);
    surface->SetTexture(0, screen);
    surface->SetTexture(1, own);
    gxMaterial material = surface->GetMaterial();
    // The channels carry parameters, not a colour: with the defaults red is -1, green 1 and blue
    // 0.5. Alpha keeps the model's value.
    material.diffuse.r = m_refraction;
    material.diffuse.g = m_ambient;
    material.diffuse.b = m_diffuse;
    surface->SetMaterial(material);
    gxRenderStatePackedGroup& stage0 = surface->GetRenderStateGroup(0);
    // The first stage replaces what is behind it and the second blends over the result, so their
    // order matters.
    stage0.SetPixelBlend(gxPixelBlend_Opaque);
    stage0.SetTextureBlend(1);
    stage0.SetTextureClamp(3);
    gxRenderStatePackedGroup& stage1 = surface->GetRenderStateGroup(1);
    stage1.SetPixelBlend(gxPixelBlend_Alpha);
    stage1.SetTextureBlend(5);
    stage1.SetTextureClamp(3);
  }
}

void gmMaterialAssignment_Crystal::AssignShaders(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  node.SetDisplayListIndex(24);
  SetShaderBlockOnElements(*mesh, LoadShaderBlock(gmShaderGroup_ScreenEffects, "gmShader_Ice"));
}
