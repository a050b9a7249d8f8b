// What a quadtree query calls for each vegetation instance it finds.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class ecoVisitor {
 public:
  virtual ~ecoVisitor() = default;
  virtual void Visit(const mlVector3D& position, int type, float scale) = 0;
};
