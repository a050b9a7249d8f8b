#include "game/effects/GM_MaterialAssignment_Shield.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_SceneNode.h"

gmMaterialAssignment* gmMaterialAssignment_Shield::CreationMethod() {
  return new gmMaterialAssignment_Shield;
}

void gmMaterialAssignment_Shield::GatherParameters(dbObject& object) {
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
}

bool gmMaterialAssignment_Shield::Suits(const gxSceneNode& node, const qorString&) {
  return !m_nodePrefix.empty() && BeginsWithIgnoringCase(node.GetName(), m_nodePrefix);
}

void gmMaterialAssignment_Shield::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_Shield::AssignShaders(gxSceneNode&) {}
