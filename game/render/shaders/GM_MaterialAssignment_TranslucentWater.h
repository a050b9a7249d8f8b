// Translucent water: the picture behind the surface (the first downsampled screen) with the surface's own
// texture added over it.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment_Water.h"

class gmMaterialAssignment_TranslucentWater : public gmMaterialAssignment_Water {
 public:
  static gmMaterialAssignment* CreationMethod();

  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x48; }
  bool GeneratesDualTextureCoordinates() override { return true; }
};
