// Helpers of the game's physics: the push a blast gives a body.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCollisionUtil {
 public:
  // How the push falls off with distance: 0 and 1 keep the power at any distance, 2 and more divide it by the
  // distance.
  enum ForcePower : int { ForcePower_Constant = 0, ForcePower_Unit = 1, ForcePower_InverseDistance = 2 };

  // The force on a body at `position` from a blast at `centre`, away from the centre. A body exactly at the
  // centre gets no force.
  static void CalculateExplosionForce(mlVector3D& force, const mlVector3D& centre, const mlVector3D& position,
                                      float power, ForcePower fallOff);
};
