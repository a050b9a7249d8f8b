/*
 * Matches the mesh surfaces of one model that carry a given texture; GatherParameters must run
 * first, since Suits compares against the two names it stores.
 */
#include "game/render/GM_MaterialAssignment_AnimatedAdditive.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_AnimatedAdditive::CreationMethod() {
  return new gmMaterialAssignment_AnimatedAdditive;
}

void gmMaterialAssignment_AnimatedAdditive::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
  m_textureName = dbUtil::Get(&object, "TextureName", qorString());
}

// Nodes that are not mesh surfaces are refused. One element with the texture is enough to accept
// the whole mesh, and a mesh without elements never matches.
bool gmMaterialAssignment_AnimatedAdditive::Suits(const gxSceneNode& node, const qorString& modelName) {
  if (!EqualIgnoringCase(modelName, m_modelName)) return false;
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return false;
  for (int i = 0; i < mesh->GetElementCount(); ++i)
    if (EqualIgnoringCase(ElementTextureName(mesh->GetElement(i)), m_textureName)) return true;
  return false;
}

void gmMaterialAssignment_AnimatedAdditive::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_AnimatedAdditive::AssignShaders(gxSceneNode&) {}
