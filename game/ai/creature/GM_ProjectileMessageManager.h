// Tells the AI creatures of projectiles in flight near them: each report is written into the knowledge of
// every active AI creature within the reach of the projectile's direction vector.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gmPathEstimator;

class gmProjectileMessageManager {
 public:
  // Nothing without an estimator; otherwise the report goes to every active AI creature whose squared
  // distance from `position` is below the squared length of `direction`.
  static void SubmitProjectileStatus(const mlVector3D& position, const mlVector3D& direction, gmCreatureBase* shooter,
                                     const gmPathEstimator* estimator);
};
