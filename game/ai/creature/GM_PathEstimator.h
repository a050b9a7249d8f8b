// How a projectile in flight is expected to travel: whether its path passes within a radius of a point,
// and the nearest point of that path. Stand-in for the weapon system's straight and ballistic estimators.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmPathEstimator {
 public:
  virtual ~gmPathEstimator() = default;
  virtual bool Intersects(const mlVector3D& position, const mlVector3D& direction, const mlVector3D& point,
                          float radius, mlVector3D& predicted) = 0;
};
