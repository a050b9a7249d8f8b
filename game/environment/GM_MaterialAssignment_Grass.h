// Grass on the static scene's nodes that carry the grass attribute (scene-node attribute bit 0x80000).
// Stand-in: its material properties and shaders change nothing yet.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMaterialAssignment_Grass : public gmMaterialAssignment {
 public:
  static constexpr unsigned int c_grassAttribute = 0x80000;

  static gmMaterialAssignment* CreationMethod();

  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
};
