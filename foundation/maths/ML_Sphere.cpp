/*
 * Compares squared distances and takes a root only for overlapping spheres; spheres that just
 * touch count as apart.
 */
#include "foundation/maths/ML_Sphere.h"

#include <cmath>

float mlxSphere::Test(const mlxSphere& other) const {
  const mlVector3D d = m_centre - other.m_centre;
  const float reach = m_radius + other.m_radius;
  const float e = d * d - reach * reach;
  if (e < 0.0f) {
    return std::sqrt(-e);
  }
  return mlxNoIntersection;
}
