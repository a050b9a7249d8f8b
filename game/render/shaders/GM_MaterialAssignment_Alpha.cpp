/*
 * Picks nodes by model name and node name prefix, then makes their surfaces alpha blended and
 * moves them to a translucent display list with a diffuse shader. GatherParameters must run first,
 * as Suits compares against the names it stores.
 */
#include "game/render/shaders/GM_MaterialAssignment_Alpha.h"

#include "files/data/DB_Util.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMaterialAssignment_Alpha::CreationMethod() {
  return new gmMaterialAssignment_Alpha;
}

void gmMaterialAssignment_Alpha::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
}

// Replaces the base test without looking at the node's kind, so a node that is no mesh surface can
// pass. Both assign methods therefore test the cast again and leave such a node alone.
bool gmMaterialAssignment_Alpha::Suits(const gxSceneNode& node, const qorString& modelName) {
  if (!EqualIgnoringCase(modelName, m_modelName)) return false;
  return m_nodePrefix.empty() || BeginsWithIgnoringCase(node.GetName(), m_nodePrefix);
}

void gmMaterialAssignment_Alpha::AssignProperties(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->GetRenderStateGroup(0).SetPixelBlend(gxPixelBlend_Alpha);
    surface->GetRenderStateGroup(0).SetTextureBlend(0);
  }
}

void gmMaterialAssignment_Alpha::AssignShaders(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  // The list is set on the node and the block on each geometry set, so the whole mesh moves to the
  // translucent phase together.
  node.SetDisplayListIndex(25);
  SetShaderBlockOnElements(*mesh, LoadShaderBlock(gmShaderGroup_Creatures_Translucent0, "gmShader_HardDiffuse"));
}
