/*
 * Turns chosen level nodes into additively blended glass. The keys read from the data object
 * decide which nodes match and what is packed into each surface's diffuse colour for the shader.
 * Properties and shaders are assigned in separate steps, and both leave nodes that are not mesh
 * surfaces untouched.
 */
#include "game/render/shaders/GM_MaterialAssignment_Glass.h"

#include "files/data/DB_Util.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMaterialAssignment_Glass::CreationMethod() {
  return new gmMaterialAssignment_Glass;
}

void gmMaterialAssignment_Glass::GatherParameters(dbObject& object) {
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
  m_diffuse = dbUtil::Get(&object, "Diffuse", 0.5f);
  m_ambient = dbUtil::Get(&object, "Ambient", 1.0f);
}

// An empty prefix is refused here, the reverse of the water base, where it accepts every mesh
// surface.
bool gmMaterialAssignment_Glass::Suits(const gxSceneNode& node, const qorString&) {
  return !m_nodePrefix.empty() && BeginsWithIgnoringCase(node.GetName(), m_nodePrefix);
}

void gmMaterialAssignment_Glass::AssignProperties(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->SetTexture(0, surface->GetTexture(0));
    gxRenderStatePackedGroup& stage0 = surface->GetRenderStateGroup(0);
    stage0.SetPixelBlend(gxPixelBlend_AddAlpha);
    stage0.SetTextureBlend(0);
    stage0.SetTextureClamp(3);
    // A copy is changed and set back, so the material's other fields and the diffuse alpha keep
    // their values. With the defaults, red, green and blue become 0, 1 and 0.5.
    gxMaterial material = surface->GetMaterial();
    material.diffuse.r = 0.0f;
    material.diffuse.g = m_ambient;
    material.diffuse.b = m_diffuse;
    surface->SetMaterial(material);
    // The material above may have reset the blend from the texture: the glass blend stands.
    stage0.SetPixelBlend(gxPixelBlend_AddAlpha);
  }
}

void gmMaterialAssignment_Glass::AssignShaders(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  node.SetDisplayListIndex(21);
  SetShaderBlockOnElements(*mesh, LoadShaderBlock(gmShaderGroup_WorldEffects, "gmShader_Glass"));
}
