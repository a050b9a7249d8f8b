/*
 * Matches nodes of whatever model by name prefix, ignoring case; the assign steps change nothing.
 */
#include "game/render/GM_MaterialAssignment_Glass.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_Glass::CreationMethod() {
  return new gmMaterialAssignment_Glass;
}

void gmMaterialAssignment_Glass::GatherParameters(dbObject& object) {
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
}

// The empty test comes first because a rule with no prefix must match no node at all.
bool gmMaterialAssignment_Glass::Suits(const gxSceneNode& node, const qorString&) {
  return !m_nodePrefix.empty() && BeginsWithIgnoringCase(node.GetName(), m_nodePrefix);
}

void gmMaterialAssignment_Glass::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_Glass::AssignShaders(gxSceneNode&) {}
