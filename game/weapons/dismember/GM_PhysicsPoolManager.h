// One physics pool per user kind, kept as a static instance that the kind's start-up makes and its shutdown
// destroys. The tag type names the kind (gmDismemberDummy: the dismemberment's limbs).
#pragma once
#include "game/weapons/dismember/GM_PhysicsPool.h"

struct gmDismemberDummy {};

template <typename Tag>
class gmPhysicsPoolManager {
 public:
  // A pool of the six counts (kinematic particles, dynamic bodies, physics objects, spheres, boxes,
  // cylinders) becomes the instance; one made before is destroyed first.
  static void StartupPool(int kinematicParticles, int dynamicBodies, int physicsObjects, int spheres, int boxes,
                          int cylinders) {
    Shutdown();
    s_instance = new gmPhysicsPool(kinematicParticles, dynamicBodies, physicsObjects, spheres, boxes, cylinders);
  }
  // Null outside its start-up and shutdown.
  static gmPhysicsPool* GetPool() { return s_instance; }
  static void Shutdown() {
    delete s_instance;
    s_instance = nullptr;
  }

 private:
  static inline gmPhysicsPool* s_instance = nullptr;
};
