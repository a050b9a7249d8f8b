// What a query of the forest calls for each tree it finds.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class ecoVisitor {
 public:
  // `position` is the tree's base, `scale` its world scale. False stops the whole query at once.
  virtual bool Visit(const mlVector3D& position, int objectType, float scale) = 0;
  virtual ~ecoVisitor() = default;
};
