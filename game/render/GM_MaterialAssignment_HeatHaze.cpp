/*
 * Extends the water rule with a model name, which alone decides the match.
 */
#include "game/render/GM_MaterialAssignment_HeatHaze.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_HeatHaze::CreationMethod() {
  return new gmMaterialAssignment_HeatHaze;
}

// The water base reads "NodePrefix" as well, though Suits here does not consult it.
void gmMaterialAssignment_HeatHaze::GatherParameters(dbObject& object) {
  gmMaterialAssignment_Water::GatherParameters(object);
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
}

bool gmMaterialAssignment_HeatHaze::Suits(const gxSceneNode&, const qorString& modelName) {
  return EqualIgnoringCase(modelName, m_modelName);
}
