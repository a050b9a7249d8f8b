// An axis-aligned box around a mesh or a model: the lower corner, then the upper corner.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gxBoundingBox {
  mlVector3D lower;
  mlVector3D upper;
};
