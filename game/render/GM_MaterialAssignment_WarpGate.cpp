/*
 * Builds on the water rule but matches by model name instead of by node.
 */
#include "game/render/GM_MaterialAssignment_WarpGate.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_WarpGate::CreationMethod() {
  return new gmMaterialAssignment_WarpGate;
}

void gmMaterialAssignment_WarpGate::GatherParameters(dbObject& object) {
  gmMaterialAssignment_Water::GatherParameters(object);
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
}

// Ignores the node, so nodes that are not mesh surfaces are accepted too.
bool gmMaterialAssignment_WarpGate::Suits(const gxSceneNode&, const qorString& modelName) {
  return EqualIgnoringCase(modelName, m_modelName);
}
