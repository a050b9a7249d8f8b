/*
 * Ignores the direction's z, so both ends keep the centre's height: direction (10, 0, 0) gives y
 * offsets -2 and +2.
 */
#include "game/ai/goals/GM_FabricateScanPath.h"

void FabricateScanPath(const mlVector3D& centre, const mlVector3D& direction, mlVector3D& a, mlVector3D& b) {
  constexpr float c_fraction = 0.2f;
  a = centre + mlVector3D(direction.y * c_fraction, -direction.x * c_fraction, 0.0f);
  b = centre + mlVector3D(-direction.y * c_fraction, direction.x * c_fraction, 0.0f);
}
