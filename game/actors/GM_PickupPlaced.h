// A pickup the level's data places: a creature that, each time the level's creatures resume, has the pickup
// manager spawn its pickup where it stands, unless the pickup is a Gizmite the player owns already (a
// Lorechip is not spawned this way). A Gizmite may wait for a named game event before it can be taken, and
// may ride a drop ship.
#pragma once
#include "game/actors/GM_CreatureBase.h"
#include "game/world/GM_PickupType.h"

#include <string>

class gmCreatureDropShip;

class gmPickupPlaced : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x800000ull;

  // Reads "PickupToSpawn" (registered with the pickup manager, so its pool holds one) and "SpawnEvent".
  explicit gmPickupPlaced(const dbObject* object);
  ~gmPickupPlaced() override;

  // The drop ship of "LinkedDropship", when that creature is one.
  void Startup(const dbObject* object) override;
  void Update(float) override {}

  gmPickupType GetPickupType() const { return m_pickupType; }
  const std::string& GetSpawnEventName() const { return m_spawnEventName; }
  gmCreatureDropShip* GetLinkedDropship() const { return m_linkedDropship; }

 protected:
  void DoResume() override;

 private:
  gmPickupType m_pickupType = gmPickupType_None;
  std::string m_spawnEventName;
  gmCreatureDropShip* m_linkedDropship = nullptr;
};
