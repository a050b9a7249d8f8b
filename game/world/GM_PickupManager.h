// The level's pickups: companions, energy and collectibles lying in the level, and those creatures drop.
// Stand-in: it keeps each pickup spawned (its type and place), notes its calls in the game's call record and
// counts its updates; the pickups themselves come with their own subsystem. The level's manager is a scene
// node below the scene tree's pickup partition.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class gmPickupManager : public gxSceneNode {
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

  // The level's manager while one lives.
  gmPickupManager();
  ~gmPickupManager() override;
  gmPickupManager(const gmPickupManager&) = delete;
  gmPickupManager& operator=(const gmPickupManager&) = delete;
  static gmPickupManager* GetInstance() { return s_instance; }
  void UpdatePickups(float dt);
  int GetUpdateCount() const { return m_updates; }
  // While set, every pickup shows its sensor effect instead of its normal one.
  void SetSensorFlag(bool on) { m_sensorFlag = on; }
  bool GetSensorFlag() const { return m_sensorFlag; }

 private:
  int m_updates = 0;
  bool m_sensorFlag = false;
  static gmPickupManager* s_instance;
  static bool s_started;
  static std::vector<Spawned> s_spawned;
};
