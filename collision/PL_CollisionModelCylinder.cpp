/*
 * Completes the shared cylinder with a bounding radius that reaches the cap rims and a copy made
 * through the constructor.
 */
#include "collision/PL_CollisionModelCylinder.h"

#include <cmath>

plCollisionModelCylinder::plCollisionModelCylinder(float height, float radius, const mlVector3D& axis)
    : plCollisionModelCylinderGeneric(radius, height * 0.5f, axis) {
  m_radius = BoundingRadius();
}

float plCollisionModelCylinder::BoundingRadius() const {
  return std::sqrt(m_cylinderRadius * m_cylinderRadius + m_halfLength * m_halfLength);
}

plCollisionModel* plCollisionModelCylinder::CreateCopy() const {
  auto* copy = new plCollisionModelCylinder(m_halfLength * 2.0f, m_cylinderRadius, m_axis);
  // The constructor takes no centre, so it is set separately.
  copy->SetCenter(m_centre);
  return copy;
}
