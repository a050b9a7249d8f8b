// A face plane of a box: the points p with normal . p = distance, the unit normal pointing out of the box.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionPlane {
 public:
  mlVector3D normal;
  float distance;
};
