/*
 * Solves the height equation for the two times the shell is level with the point, picks one and
 * tests the horizontal distance there.
 */
#include "game/weapons/logic/GM_PathEstimator_ParabolicGravity.h"

#include <algorithm>
#include <cmath>

bool gmPathEstimator_ParabolicGravity::Intersects(const mlVector3D& position, const mlVector3D& direction,
                                                  const mlVector3D& point, float radius,
                                                  mlVector3D& predicted) const {
  const float dz = point.z - position.z;
  const float square = direction.z * direction.z + 2.0f * c_gravity * dz;
  if (!(square >= 0.0f)) {
    predicted = mlVector3D(position.x, position.y, point.z);
    return false;
  }
  const float root = std::sqrt(square);
  float t1 = (-direction.z - root) / c_gravity;
  float t2 = (-direction.z + root) / c_gravity;
  if (!(t1 > 0.0f)) t1 = 0.0f;
  if (!(t2 > 0.0f)) t2 = 0.0f;
  float t = std::min(t1, t2);
  // A zero is a past or present crossing, so the later one counts: level with the point and rising
  // at 20, the times are 0 and about 1.0.
  if (t == 0.0f) t = std::max(t1, t2);
  predicted = mlVector3D(position.x + direction.x * t, position.y + direction.y * t, point.z);
  return (predicted - point).MagnitudeSquared() < radius * radius;
}
