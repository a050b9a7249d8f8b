/*
 * Matches every node of one model, whose name is read from data; the assign steps change nothing.
 */
#include "game/render/GM_MonochromeHighlightAssignment.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMonochromeHighlightAssignment::CreationMethod() {
  return new gmMonochromeHighlightAssignment;
}

void gmMonochromeHighlightAssignment::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
}

// The comparison is ==, not the case-ignoring one, and the node is not looked at.
bool gmMonochromeHighlightAssignment::Suits(const gxSceneNode&, const qorString& modelName) {
  return modelName == m_modelName;
}

void gmMonochromeHighlightAssignment::AssignProperties(gxSceneNode&) {}

void gmMonochromeHighlightAssignment::AssignShaders(gxSceneNode&) {}
