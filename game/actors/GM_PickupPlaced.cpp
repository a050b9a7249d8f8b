/*
 * Turns a pickup placement in the level's data into a pickup from the pickup manager. Construction
 * reads the type and spawn event and registers the type with the manager, startup resolves the
 * linked dropship, and resuming does the spawning with what those two steps stored. A placement
 * built without a data object registers nothing.
 */
#include "game/actors/GM_PickupPlaced.h"

#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/flow/UT_Gather.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/world/GM_PickupBase.h"
#include "game/world/GM_PickupManager.h"

gmPickupPlaced::gmPickupPlaced(const dbObject* object) : gmCreatureBase(object, c_creatureType) {
  if (object == nullptr) return;
  m_pickupType = utGather(*object, qorString("PickupToSpawn"), gmPickupType_None);
  if (gmPickupManager* manager = gmPickupManager::GetInstance()) manager->RegisterPickupType(m_pickupType);
  m_spawnEventName = utGather(*object, qorString("SpawnEvent"), qorString()).c_str();
}

gmPickupPlaced::~gmPickupPlaced() = default;

void gmPickupPlaced::Startup(const dbObject* object) {
  gmCreatureBase::Startup(object);
  m_linkedDropship = nullptr;
  if (object == nullptr) return;
  // Ids from 0 up count as links, −1 stands for none. The cast leaves the link null when the id
  // belongs to another kind of creature.
  const int id = gmGetLinkBrindleID(*object, "LinkedDropship", -1);
  if (id >= 0) m_linkedDropship = dynamic_cast<gmCreatureDropShip*>(gmCreatureSystem::FindCreature(id));
}

void gmPickupPlaced::DoResume() {
  gmCreatureBase::DoResume();
  gmPickupManager* manager = gmPickupManager::GetInstance();
  // A type outside 0 to gmPickupType_Count − 1 spawns nothing, so the identifier lookup below only
  // gets types in range.
  if (manager == nullptr || m_pickupType < 0 || m_pickupType >= gmPickupType_Count) return;
  if (m_pickupType == gmPickupType_Data) return;
  const std::uint64_t id = gmPickupGizmiteIdentifier(m_pickupType);
  if (id != 0) {
    const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
    // A companion already unlocked is not offered again: with id 0x4 and unlocked bits 0x6 the AND
    // gives 0x4, so nothing spawns. Without progress data the pickup still appears.
    if (progress != nullptr && (progress->GetUnlockedGizmites() & id) != 0) return;
  }
  gmPickupBase* pickup = manager->SpawnPickup(m_pickupType, GetPosition(), GetOrientation(), nullptr);
  if (pickup == nullptr) {
    // Only more than ten placed pickups of one kind can leave a placement without a pool entry.
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmPickupPlaced %d: no pool entry left for pickup type %d: it is left out\n", ObjectIdOf(this), m_pickupType));
    return;
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmPickupPlaced %d: pickup type %d at (%.1f, %.1f, %.1f)\n", ObjectIdOf(this), m_pickupType,
      pickup->GetPosition().x, pickup->GetPosition().y, pickup->GetPosition().z));
  // Only pickups with a companion identifier carry the spawn event and dropship; for other types
  // both go unused.
  if (id != 0) {
    pickup->SetSpawnEventName(m_spawnEventName);
    pickup->SetDropship(m_linkedDropship);
  }
}
