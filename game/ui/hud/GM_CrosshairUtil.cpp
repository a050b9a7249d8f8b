/*
 * Stateless helpers that change a scene node or mesh in place. Those that take a pointer do
 * nothing when it is null, so callers can pass on whatever a model lookup returned.
 */
#include "game/ui/hud/GM_CrosshairUtil.h"

#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderStateBlockUtility.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

void gmCrosshairUtil::SetFlag(gxSceneNode* node, unsigned int flag, bool on) {
  if (node == nullptr) return;
  // Only the bits in `flag` change: clearing 0x2 from 0x3 leaves 0x1.
  node->SetFlags(on ? node->GetFlags() | flag : node->GetFlags() & ~flag);
}

bool gmCrosshairUtil::HidesCrosshairs(int cameraScriptType) {
  return cameraScriptType == 0 || cameraScriptType == 1 || cameraScriptType == 21;
}

void gmCrosshairUtil::PrepareMesh(gxMeshSurface* mesh, int nodeType) {
  if (mesh == nullptr) return;
  mesh->SetDisplayListIndex(c_displayList);
  // The texture group is given the same display list as the mesh, so the two calls must change
  // together.
  gmTextureGroupUtil::AddTexturesToTextureGroup(mesh, nodeType, false, c_displayList);
}

void gmCrosshairUtil::UseConstantMaterialShader(gxMeshSurface* mesh) {
  const gmShaderManager* shaders = gmShaderManager::GetInstance();
  if (mesh == nullptr || shaders == nullptr) return;
  // Looked up by name once, then set on each element that has a geometry set.
  const unsigned int block = shaders->GetShaderBlock(gmShaderGroup_Effects, "ShaderConstantMaterial");
  for (int i = 0; i < mesh->GetElementCount(); ++i)
    if (gxGeometrySet* geometry = mesh->GetElement(i).GetGeometrySet()) geometry->SetShaderBlock(block);
}

void gmCrosshairUtil::Colour(gxMeshSurface* mesh, const gxColor& colour) {
  if (mesh == nullptr || mesh->GetElementCount() < 1) return;
  gxMeshElement& element = mesh->GetElement(0);
  if (void* block = element.GetCurrentRenderStateBlock()) {
    gxRenderStateBlockUtility::SetDiffuseAndOpacity(block, colour);
  } else if (gxSurfaceProperties* properties = element.GetSurfaceProperties()) {
    // This is a local copy: only the diffuse colour is replaced, and without SetMaterial below the
    // change would be lost.
    gxMaterial material = properties->GetMaterial();
    material.diffuse = colour;
    properties->SetMaterial(material);
  }
}
