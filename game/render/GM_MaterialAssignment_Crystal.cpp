/*
 * Matches nodes by name prefix alone, whatever model they belong to; the assign steps change
 * nothing.
 */
#include "game/render/GM_MaterialAssignment_Crystal.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_Crystal::CreationMethod() {
  return new gmMaterialAssignment_Crystal;
}

void gmMaterialAssignment_Crystal::GatherParameters(dbObject& object) {
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
}

// An empty prefix matches nothing here, so a rule without "NodePrefix" cannot claim every node.
bool gmMaterialAssignment_Crystal::Suits(const gxSceneNode& node, const qorString&) {
  return !m_nodePrefix.empty() && BeginsWithIgnoringCase(node.GetName(), m_nodePrefix);
}

void gmMaterialAssignment_Crystal::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_Crystal::AssignShaders(gxSceneNode&) {}
