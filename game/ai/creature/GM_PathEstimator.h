// How a projectile in flight is expected to travel: whether its path passes within a radius of a point, and
// the point of that path to compare. Estimators hold no state: one constant instance of each kind serves every
// projectile of its motion (the straight one for rockets and missiles, the gravity one for lobbed shells).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmPathEstimator {
 public:
  virtual ~gmPathEstimator() = default;
  // True when the path from `position` with `direction` (the projectile's velocity) passes within `radius`
  // of `point`; `predicted` receives the point of the path compared.
  virtual bool Intersects(const mlVector3D& position, const mlVector3D& direction, const mlVector3D& point,
                          float radius, mlVector3D& predicted) const = 0;
};
