// The ocean's water on the static scene's water surfaces.
// Stand-in: its material properties and shaders change nothing yet.
#pragma once
#include "game/render/GM_MaterialAssignment_Water.h"

class gmMaterialAssignment_OceanWater : public gmMaterialAssignment_Water {
 public:
  static gmMaterialAssignment* CreationMethod();
};
