/*
 * Splits a sphere's centre into a height along the cone's axis and a squared distance from that
 * axis to decide containment.
 */
#include "foundation/maths/ML_Cone.h"

#include "foundation/maths/ML_Sphere.h"

bool mlxCone::Contains(const mlxSphere& sphere) const {
  const mlVector3D apex = m_apex + m_axis * sphere.GetRadius();
  const float h = (sphere.GetCentre() - apex) * m_axis;
  if (h < 0.0f) {
    return false;
  }
  const mlVector3D d = sphere.GetCentre() - (apex + m_axis * h);
  const float q = d * d;
  // The cone's radius at height h: 2 for h = 2 at 45 degrees.
  const float limit = h * m_sinHalfAngle / m_cosHalfAngle;
  return q < limit * limit;
}
