/*
 * Scales the offset from blast to body into a push.
 */
#include "game/weapons/dismember/GM_CollisionUtil.h"

void gmCollisionUtil::CalculateExplosionForce(mlVector3D& force, const mlVector3D& centre, const mlVector3D& position,
                                              float power, ForcePower fallOff) {
  const mlVector3D d = position - centre;
  const float distance = d.Magnitude();
  if (!(distance > 0.0f)) {
    force.SetZero();
    return;
  }
  if (fallOff >= ForcePower_InverseDistance) {
    // The offset already carries one factor of distance, so power 100 at distance 4 gives a force
    // of 25, against 100 in the other branch.
    force = d * (power / (distance * distance));
  } else {
    force = d * (power / distance);
  }
}
