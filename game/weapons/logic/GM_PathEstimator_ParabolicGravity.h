// The path of a lobbed shell falling under the shells' gravity: the moment it passes the tested point's height
// (on its way down when it is above it, the earlier moment when it is below and rising) gives the point of
// the path compared, and the point is passed when that point lies horizontally within the radius.
#pragma once
#include "game/ai/creature/GM_PathEstimator.h"

class gmPathEstimator_ParabolicGravity : public gmPathEstimator {
 public:
  // The vertical acceleration the estimate assumes.
  static constexpr float c_gravity = -39.984f;

  // A shell below that height and falling is compared where it is now (t 0). A shell that never reaches the
  // height (rising too slowly) passes nothing: false, with its present horizontal place at that height.
  bool Intersects(const mlVector3D& position, const mlVector3D& direction, const mlVector3D& point, float radius,
                  mlVector3D& predicted) const override;
};
