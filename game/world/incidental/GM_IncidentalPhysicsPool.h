// The incidental objects' own physics pool: 140 rigid bodies, 120 spheres and 20 boxes with their paths.
#pragma once
#include "game/weapons/dismember/GM_PhysicsPoolManager.h"

// Tag of the incidental objects' pool instance.
struct gmIncidentalDummy {};

class gmIncidentalPhysicsPool {
 public:
  static constexpr int c_rigidBodies = 140;
  static constexpr int c_spheres = 120;
  static constexpr int c_boxes = 20;

  // StartupPool(0, 0, 140, 120, 20, 0).
  static void Startup();
  static void Shutdown();
  // The pool; fatal when it is not started.
  static gmPhysicsPool& Get();
};
