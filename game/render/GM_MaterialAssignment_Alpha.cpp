/*
 * Matches nodes by model name and an optional node name prefix, both read from a data object; the
 * two assign steps leave the node unchanged.
 */
#include "game/render/GM_MaterialAssignment_Alpha.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_Alpha::CreationMethod() {
  return new gmMaterialAssignment_Alpha;
}

void gmMaterialAssignment_Alpha::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
}

// Both comparisons ignore case. An empty prefix accepts every node of the model.
bool gmMaterialAssignment_Alpha::Suits(const gxSceneNode& node, const qorString& modelName) {
  if (!EqualIgnoringCase(modelName, m_modelName)) return false;
  return m_nodePrefix.empty() || BeginsWithIgnoringCase(node.GetName(), m_nodePrefix);
}

void gmMaterialAssignment_Alpha::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_Alpha::AssignShaders(gxSceneNode&) {}
