// The dismemberment's physics pool: 120 dynamic bodies and 120 spheres with their paths, so that at most 120
// limbs fly at once.
#pragma once
#include "game/weapons/dismember/GM_PhysicsPoolManager.h"

class gmDismemberPhysicsPool {
 public:
  static constexpr int c_bodies = 120;
  static constexpr int c_spheres = 120;

  static void Startup() { gmPhysicsPoolManager<gmDismemberDummy>::StartupPool(0, c_bodies, 0, c_spheres, 0, 0); }
};
