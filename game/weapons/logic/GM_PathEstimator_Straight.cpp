/*
 * Projects the point onto the unit heading, then tests the full 3D distance, although predicted is
 * flattened to the point's height.
 */
#include "game/weapons/logic/GM_PathEstimator_Straight.h"

#include <algorithm>

bool gmPathEstimator_Straight::Intersects(const mlVector3D& position, const mlVector3D& direction,
                                          const mlVector3D& point, float radius, mlVector3D& predicted) const {
  mlVector3D heading = direction;
  if (!heading.NormaliseSafe()) return false;
  // A point behind the projectile projects negative and clamps to 0, the present position.
  const float along = std::clamp((point - position) * heading, 0.0f, c_pathLength);
  const mlVector3D closest = position + heading * along;
  predicted = mlVector3D(closest.x, closest.y, point.z);
  return (closest - point).MagnitudeSquared() < radius * radius;
}
