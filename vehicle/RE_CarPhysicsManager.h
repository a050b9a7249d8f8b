// The owner of the vehicle simulation: a fixed array of car slots, the data every car needs (the playable
// cars' handling, the workshop limits, the track surfaces), the players' workshops and the track's wetness.
// It advances every taken slot once per frame, in two halves around the collision pass.
#pragma once
#include "foundation/support/QOR_String.h"

class reCar;
class reCarPhysics;
class reCarPhysicsWorkshop;
class reCarPhysicsWorkshopData;
class reCarPhysicsWorkshopManager;
class reCarStaticPhysicsDatabase;
class reTrackPhysicsData;
class reVersionManager;

class reCarPhysicsManager {
 public:
  static constexpr int kPlayableCharacters = 3;
  static constexpr int kPlayerWorkshops = 2;

  reCarPhysicsManager();
  virtual ~reCarPhysicsManager();
  reCarPhysicsManager(const reCarPhysicsManager&) = delete;
  reCarPhysicsManager& operator=(const reCarPhysicsManager&) = delete;

  static reCarPhysicsManager* GetInstance() { return s_instance; }
  // The track's wetness, 0 dry to 1 wet: 0 without a manager.
  static float GetTrackWetness() { return s_instance != nullptr ? s_instance->trackWetness : 0.0f; }

  // The version manager, `carCapacity` cars, the preloaded data and the engine sounds' data.
  void Startup(int carCapacity, bool allocateAllMembers);
  void PreloadPhysicsData();
  void Shutdown();

  // The next free slot's car; fatal beyond the capacity.
  reCar* CreateCar();
  // Fatal, naming the slot, outside 0..capacity-1.
  reCar* GetCar(int slot) const;
  // The first taken slot whose car has this physics; -1 when none has.
  int GetCarNumber(const reCarPhysics* physics) const;
  // Fatal, naming the index, outside the two players' workshops.
  reCarPhysicsWorkshop* GetPlayerWorkshop(int player) const;
  // "valcor", "brisko" or "medrix" by character index ("valcor" for any other); the same string each call.
  const qorString& GetFileNameForCarHandling(int characterIndex) const;

  // Each taken slot's update, then its body readied for the collision pass: the centre of mass at the
  // middle height of its collision box, velocities scaled by the time warp.
  void Update(float dt);
  // Each taken slot's body back to its own centre of mass and time, then the car's post-collision update.
  void PostCollisionUpdate();

  int GetCarCount() const { return m_carCount; }
  int GetCarCapacity() const { return m_carCapacity; }

  float trackWetness;

 private:
  int m_carCount;
  int m_carCapacity;
  reCar* m_cars;
  reCarStaticPhysicsDatabase* m_database;
  reCarPhysicsWorkshopData* m_workshopData;
  reTrackPhysicsData* m_trackData;
  reCarPhysicsWorkshopManager* m_workshopManager;
  reVersionManager* m_versionManager;

  static reCarPhysicsManager* s_instance;
};
