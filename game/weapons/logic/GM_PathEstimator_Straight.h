// The path of a projectile that flies straight: the first 1000 units along its velocity. A point is passed
// when that segment comes nearer to it than the radius; the point compared is the segment's nearest, at the
// tested point's height.
#pragma once
#include "game/ai/creature/GM_PathEstimator.h"

class gmPathEstimator_Straight : public gmPathEstimator {
 public:
  // How far ahead the path is followed.
  static constexpr float c_pathLength = 1000.0f;

  // A velocity of no length never passes anything (and leaves `predicted` alone).
  bool Intersects(const mlVector3D& position, const mlVector3D& direction, const mlVector3D& point, float radius,
                  mlVector3D& predicted) const override;
};
