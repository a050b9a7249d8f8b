// The answer of a height query of the static collision world: height above the ground, the ground's
// normal, material and surface type.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionMaterial;

class plHeightMapResult {
 public:
  float height = 0.0f;
  mlVector3D normal = mlVector3DZero;
  plCollisionMaterial* material = nullptr;
  int surfaceType = 0;
};
