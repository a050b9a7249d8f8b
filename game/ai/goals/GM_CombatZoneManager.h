// The level's combat zones. Each frame it picks the active zone from the player's place, counts the
// creatures engaged there, decides when its defenders fall back to a neighbouring zone, and gives the
// cover-point groups of the active zone a bonus that grows with the player's recent killing (the pressure).
#pragma once
#include "game/ai/goals/GM_CombatZone.h"

#include <vector>

class dbDatabase;

class gmCombatZoneManager {
 public:
  static constexpr const char* c_objectType = "CombatZone";
  static constexpr float c_neverStarted = -10000.0f;
  static constexpr float c_noDistance = 3.4028235e37f;
  static constexpr float c_rejoinDelay = 60.0f;
  static constexpr float c_engagedRangeSquared = 40000.0f;
  static constexpr float c_pressureLeftFactor = 0.3f;
  static constexpr float c_pressureScale = 5.0f;
  static constexpr float c_activationPressure = 30.0f;
  static constexpr float c_activationDistance = 100.0f;
  static constexpr float c_activationFloor = 0.7f;
  static constexpr float c_bonusPerPressure = 5.0f;
  static constexpr float c_neverLeftAge = 10000.0f;

  // Zones from the database's "CombatZone" objects; zones without a navigation map are fatal.
  static void Startup(dbDatabase* database);
  static void Shutdown();
  static bool IsStarted() { return s_data != nullptr; }
  static void Update(float dt);
  static gmCombatZone* GetActiveZone();
  static void SetActiveZone(gmCombatZone* zone);
  static bool ShouldWeFallBack();

  // For whoever needs to look.
  static std::vector<gmCombatZone>* GetZones();
  static float GetPressure();
  static void SetPressure(float pressure);
  static int GetEngagedCount();
  // The engaged count as the next fall-back test reads it (tools and tests set it).
  static void SetEngagedCount(int count);
  static float GetZoneStartTime();
  static float GetTransitionDistance();
  // The creatures engaged now: active AI creatures mindful of their target, within 200 of where they last
  // knew it, not dying.
  static int CountEngagedCreatures();

 private:
  struct Data {
    std::vector<gmCombatZone> zones;
    float pressure = 0.0f;
    gmCombatZone* active = nullptr;
    int engaged = 0;
    float zoneStart = c_neverStarted;
    float transition = 0.0f;
    gmCombatZone* lastNearest = nullptr;
  };
  static gmCombatZone* FindZone(int id);
  static Data* s_data;
};
