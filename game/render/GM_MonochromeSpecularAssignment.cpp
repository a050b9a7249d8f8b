/*
 * Selects nodes purely by the name of their model, taken from data; the assign steps change
 * nothing.
 */
#include "game/render/GM_MonochromeSpecularAssignment.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMonochromeSpecularAssignment::CreationMethod() {
  return new gmMonochromeSpecularAssignment;
}

void gmMonochromeSpecularAssignment::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
}

// Uses == on the names, so unlike EqualIgnoringCase it gives no leeway in case.
bool gmMonochromeSpecularAssignment::Suits(const gxSceneNode&, const qorString& modelName) {
  return modelName == m_modelName;
}

void gmMonochromeSpecularAssignment::AssignProperties(gxSceneNode&) {}

void gmMonochromeSpecularAssignment::AssignShaders(gxSceneNode&) {}
