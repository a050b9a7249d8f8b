/*
 * Matches mesh surfaces by an optional name prefix, which GatherParameters reads; the assign steps
 * change nothing.
 */
#include "game/render/GM_MaterialAssignment_Water.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_Water::CreationMethod() {
  return new gmMaterialAssignment_Water;
}

void gmMaterialAssignment_Water::GatherParameters(dbObject& object) {
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
}

// The flag test applies even with an empty prefix, so a node that is not a mesh surface is never
// accepted.
bool gmMaterialAssignment_Water::Suits(const gxSceneNode& node, const qorString&) {
  return (node.GetFlags() & gxSceneNode::kNodeMeshSurface) != 0 &&
         (m_nodePrefix.empty() || BeginsWithIgnoringCase(node.GetName(), m_nodePrefix));
}

void gmMaterialAssignment_Water::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_Water::AssignShaders(gxSceneNode&) {}
