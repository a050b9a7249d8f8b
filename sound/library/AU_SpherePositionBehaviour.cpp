/*
 * Finds the point of a sphere nearest the listener, with the inner behaviour's position as the
 * centre.
 */
#include "sound/library/AU_SpherePositionBehaviour.h"

mlVector3D auSpherePositionBehaviour::CalculatePosition() const {
  const mlVector3D centre = GetInner().GetPosition();
  mlVector3D toward = GetReferencePosition() - centre;
  // Compares squares to avoid a square root. With radius 5, a listener 3 away gives 9 < 25 and
  // hears the sound at its own place; one 10 away gets the surface point 5 from the centre.
  if (toward.MagnitudeSquared() < m_radius * m_radius) return GetReferencePosition();
  // Radius 0 with the listener on the centre gets here, as 0 < 0 is false; there is no direction
  // to follow then.
  if (!toward.NormaliseSafe()) return centre;
  return centre + toward * m_radius;
}
