// A building torn off the globe by the vortex: its frame, the tile it came from and its building type.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"

class ecoGlobePatch;

struct ecoVortexPatch {
  mlMatrix3x4 frame;
  ecoGlobePatch* patch = nullptr;
  int buildingType = 0;
  int spare[2] = {0, 0};
};
