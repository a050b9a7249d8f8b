/*
 * Picks meshes by model name and by the texture on an element's first stage, then gives the whole
 * mesh additive blending and a texture-transform shader. The texture only decides whether the mesh
 * is chosen; the assign methods do not look at it again.
 */
#include "game/render/shaders/GM_MaterialAssignment_AnimatedAdditive.h"

#include "files/data/DB_Util.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMaterialAssignment_AnimatedAdditive::CreationMethod() {
  return new gmMaterialAssignment_AnimatedAdditive;
}

void gmMaterialAssignment_AnimatedAdditive::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
  m_textureName = dbUtil::Get(&object, "TextureName", qorString());
}

bool gmMaterialAssignment_AnimatedAdditive::Suits(const gxSceneNode& node, const qorString& modelName) {
  if (!EqualIgnoringCase(modelName, m_modelName)) return false;
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return false;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    const gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    // Elements without surface properties or a first texture are passed over rather than ending
    // the search, since a later element may still match.
    if (surface == nullptr || surface->GetTexture(0) == nullptr) continue;
    if (EqualIgnoringCase(surface->GetTexture(0)->GetName(), m_textureName)) return true;
  }
  return false;
}

void gmMaterialAssignment_AnimatedAdditive::AssignProperties(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  // Goes over all elements, not just the one that matched: with "TextureName" set to "glow", a
  // mesh textured "skin" and "Glow" gets additive blending on both. The display list belongs to
  // the node, so the elements cannot be split between phases.
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->GetRenderStateGroup(0).SetPixelBlend(gxPixelBlend_AddAlpha);
    surface->GetRenderStateGroup(0).SetTextureBlend(0);
  }
}

void gmMaterialAssignment_AnimatedAdditive::AssignShaders(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  node.SetDisplayListIndex(26);
  SetShaderBlockOnElements(*mesh, LoadShaderBlock(gmShaderGroup_Creatures_Translucent1, "TextureTransform"));
}
