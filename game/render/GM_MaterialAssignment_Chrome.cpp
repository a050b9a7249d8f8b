/*
 * Matches nodes by model name and optional prefix, then leaves the last word to the base class;
 * the assign steps change nothing.
 */
#include "game/render/GM_MaterialAssignment_Chrome.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_Chrome::CreationMethod() {
  return new gmMaterialAssignment_Chrome;
}

void gmMaterialAssignment_Chrome::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
}

// The base test is reached only once both names fit, so it can narrow the match but never widen
// it.
bool gmMaterialAssignment_Chrome::Suits(const gxSceneNode& node, const qorString& modelName) {
  if (!EqualIgnoringCase(modelName, m_modelName)) return false;
  if (!m_nodePrefix.empty() && !BeginsWithIgnoringCase(node.GetName(), m_nodePrefix)) return false;
  return gmMaterialAssignment::Suits(node, modelName);
}

void gmMaterialAssignment_Chrome::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_Chrome::AssignShaders(gxSceneNode&) {}
