// The level's pickups that creatures drop. Least form: it keeps each pickup spawned (its type and place)
// and notes its calls in the game's call record; the pickups themselves come with their own subsystem.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class gmPickupManager {
 public:
  enum PickupType : int {
    Pickup_HealthSmall = 0,
    Pickup_HealthLarge = 1,
  };
  struct Spawned {
    int type;
    mlVector3D position;
  };

  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_started; }
  static void Suspend();
  static void Resume();
  static void SpawnPickup(int type, const mlVector3D& position, const mlQuaternion& orientation,
                          const mlVector3D* velocity);
  static const std::vector<Spawned>& GetSpawned() { return s_spawned; }
  static void ClearSpawned() { s_spawned.clear(); }

 private:
  static bool s_started;
  static std::vector<Spawned> s_spawned;
};
