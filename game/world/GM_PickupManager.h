// The level's pickups: companions, energy and collectibles lying in the level, and those creatures drop.
// Stand-in: it keeps each pickup spawned (its type and place), notes its calls in the game's call record and
// counts its updates; the pickups themselves come with their own subsystem. The level's manager is a scene
// node below the scene tree's pickup partition.
// Companion pickups stand in for the pickups to come: the level's creature database places them
// ("GizmitePickup": a place, the companion's ability bit and the slot it goes to); the first touch of the
// player's robot attaches that companion to the character's slot, once.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>
#include <vector>

class dbDatabase;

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
  struct GizmitePickup {
    mlVector3D position;
    std::uint64_t gizmite;
    int slot;
    bool taken;
  };
  static constexpr const char* c_gizmitePickupType = "GizmitePickup";
  // The robot takes a companion pickup within this distance across and this height of its feet.
  static constexpr float c_touchRadius = 1.2f;
  static constexpr float c_touchHeight = 2.0f;

  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_started; }
  static void Suspend();
  static void Resume();
  static void SpawnPickup(int type, const mlVector3D& position, const mlQuaternion& orientation,
                          const mlVector3D* velocity);
  static const std::vector<Spawned>& GetSpawned() { return s_spawned; }
  static void ClearSpawned() { s_spawned.clear(); }
  // The companion pickups of the level's creature database (the objects of type "GizmitePickup"); an ability
  // bit outside 0..47 or a slot outside 0..3 leaves the object out.
  static void AddGizmitePickups(const dbDatabase& database);
  static void AddGizmitePickup(const mlVector3D& position, std::uint64_t gizmite, int slot);
  static const std::vector<GizmitePickup>& GetGizmitePickups() { return s_gizmitePickups; }
  // The pickups the player's robot touches at `position` are taken; `flag` is whether it is off its feet's
  // ground states (recorded when it changes).
  static void CollectPickups(const mlVector3D& position, bool flag);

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
  static std::vector<GizmitePickup> s_gizmitePickups;
  static bool s_collectFlag;
  static bool s_collectCalled;
};
