/*
 * Tests a capsule against planes and spheres by reducing it to its start point and the endless ray
 * from there.
 */
#include "foundation/maths/ML_SemiInfiniteCapsule.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Plane.h"
#include "foundation/maths/ML_Sphere.h"

void mlxSemiInfiniteCapsule::TransformInSitu(const mlMatrix3x4& m) {
  m_start = m.TransformPoint(m_start);
  m_direction = m.TransformVector(m_direction);
}

bool mlxSemiInfiniteCapsule::Intersects(const mlxPlane& plane) const {
  if (plane.SignedDistance(m_start) >= -m_radius) {
    return true;
  }
  return plane.GetNormal() * m_direction > 0.0f;
}

bool mlxSemiInfiniteCapsule::Intersects(const mlxSphere& sphere) const {
  // For a unit direction, s is the distance along the ray to the point nearest the sphere's
  // centre. A negative s lies behind the start, so the start itself is nearest.
  const float s = m_direction * (sphere.GetCentre() - m_start);
  const mlVector3D closest = s < 0.0f ? m_start : m_start + s * m_direction;
  const mlVector3D d = sphere.GetCentre() - closest;
  const float reach = m_radius + sphere.GetRadius();
  return d * d < reach * reach;
}
