// The pickups' tuning from the dictionary "PickupManagerConfig.bmd": the energy a small and a large health
// orb give, how long a health orb lies before it vanishes, and how near the robot takes it. A missing key
// leaves -1 in place; Verify names each one in a debug line.
#pragma once
#include "game/world/GM_PickupType.h"

#include <string>
#include <vector>

class dbObject;

class gmPickupManagerConfigData {
 public:
  static constexpr const char* c_fileName = "PickupManagerConfig.bmd";
  static constexpr float c_missing = -1.0f;

  // Reads the dictionary's first object (every value -1 when the dictionary does not load).
  gmPickupManagerConfigData();
  // Reads the object given (null: every value -1).
  explicit gmPickupManagerConfigData(const dbObject* object);

  // The small value for type 0, the large for type 1, 0 for every other type.
  float GetHealthPoints(gmPickupType type) const;
  float GetHealthTimeout() const { return m_healthTimeout; }
  float GetHealthCollectionRadius() const { return m_healthCollectionRadius; }

  // The messages for the values still at -1, in key order ("HealthPoints_Small failed verify test" ...).
  std::vector<std::string> Verify() const;

 private:
  void Gather(const dbObject* object);

  float m_healthPointsSmall = c_missing;
  float m_healthPointsLarge = c_missing;
  float m_healthTimeout = c_missing;
  float m_healthCollectionRadius = c_missing;
};
