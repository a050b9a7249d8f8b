#include "game/environment/GM_MaterialAssignment_Grass.h"

#include "graphics/scene/GX_SceneNode.h"

gmMaterialAssignment* gmMaterialAssignment_Grass::CreationMethod() {
  return new gmMaterialAssignment_Grass;
}

bool gmMaterialAssignment_Grass::Suits(const gxSceneNode& node, const qorString&) {
  return (node.GetFlags() & c_grassAttribute) != 0;
}

void gmMaterialAssignment_Grass::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_Grass::AssignShaders(gxSceneNode&) {}
