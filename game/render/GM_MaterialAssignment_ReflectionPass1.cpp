/*
 * Matches nodes by exact model name plus the base class's own test; the assign steps change
 * nothing.
 */
#include "game/render/GM_MaterialAssignment_ReflectionPass1.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_ReflectionPass1::CreationMethod() {
  return new gmMaterialAssignment_ReflectionPass1;
}

void gmMaterialAssignment_ReflectionPass1::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
}

// Compares with == where other rules use EqualIgnoringCase, so the data must spell the model name
// as the caller does.
bool gmMaterialAssignment_ReflectionPass1::Suits(const gxSceneNode& node, const qorString& modelName) {
  return modelName == m_modelName && gmMaterialAssignment::Suits(node, modelName);
}

void gmMaterialAssignment_ReflectionPass1::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_ReflectionPass1::AssignShaders(gxSceneNode&) {}
