#include "game/world/GM_PickupManager.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/UT_Gather.h"

#include <cmath>
#include <string>

gmPickupManager* gmPickupManager::s_instance = nullptr;
bool gmPickupManager::s_started = false;
std::vector<gmPickupManager::Spawned> gmPickupManager::s_spawned;
std::vector<gmPickupManager::GizmitePickup> gmPickupManager::s_gizmitePickups;
bool gmPickupManager::s_collectFlag = false;
bool gmPickupManager::s_collectCalled = false;

void gmPickupManager::Startup() {
  s_started = true;
  s_spawned.clear();
  s_gizmitePickups.clear();
  s_collectCalled = false;
  gmCallRecord::Note("gmPickupManager::Startup");
}

void gmPickupManager::Shutdown() {
  s_started = false;
  s_spawned.clear();
  s_gizmitePickups.clear();
  s_collectCalled = false;
  gmCallRecord::Note("gmPickupManager::Shutdown");
}

void gmPickupManager::Suspend() {
  gmCallRecord::Note("gmPickupManager::Suspend");
}

void gmPickupManager::Resume() {
  gmCallRecord::Note("gmPickupManager::Resume");
}

void gmPickupManager::SpawnPickup(int type, const mlVector3D& position, const mlQuaternion&, const mlVector3D*) {
  s_spawned.push_back({type, position});
  gmCallRecord::Note("gmPickupManager::SpawnPickup " + std::to_string(type));
}

void gmPickupManager::AddGizmitePickups(const dbDatabase& database) {
  for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr;
       object = database.GetNextObjectNI(object)) {
    if (object->GetTypeName() != c_gizmitePickupType) continue;
    const int bit = utGather(*object, "GizmiteBit", -1);
    const int slot = utGather(*object, "Slot", -1);
    if (bit < 0 || bit > 47 || slot < 0 || slot > 3) continue;
    AddGizmitePickup(utGather(*object, "Position", mlVector3DZero), 1ull << bit, slot);
  }
}

void gmPickupManager::AddGizmitePickup(const mlVector3D& position, std::uint64_t gizmite, int slot) {
  s_gizmitePickups.push_back({position, gizmite, slot, false});
  // The episode learns of the companions placed in the level, so that their weapons and effects are made
  // before one is picked up.
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->AddGizmiteToLevel(gizmite);
}

void gmPickupManager::CollectPickups(const mlVector3D& position, bool flag) {
  if (flag != s_collectFlag || !s_collectCalled)
    gmCallRecord::Note(flag ? "gmPickupManager::CollectPickups 1" : "gmPickupManager::CollectPickups 0");
  s_collectFlag = flag;
  s_collectCalled = true;
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Without a character nothing can carry a companion.
  if (episode == nullptr || episode->GetHeliantData()->GetHeliant() == gmMetaGameHeliantData::c_noHeliant) return;
  for (GizmitePickup& pickup : s_gizmitePickups) {
    if (pickup.taken) continue;
    const mlVector3D d = position - pickup.position;
    if (d.x * d.x + d.y * d.y > c_touchRadius * c_touchRadius || std::fabs(d.z) > c_touchHeight) continue;
    pickup.taken = true;
    episode->GetHeliantData()->AttachGizmite(pickup.slot, pickup.gizmite);
    const std::string taken =
        "gmPickupManager: companion " + std::to_string(pickup.gizmite) + " to slot " + std::to_string(pickup.slot);
    gmCallRecord::Note(taken);
    qorPlatformOutputDebugString((taken + "\n").c_str());
  }
}

gmPickupManager::gmPickupManager() {
  s_instance = this;
}

gmPickupManager::~gmPickupManager() {
  if (s_instance == this) s_instance = nullptr;
}

void gmPickupManager::UpdatePickups(float) {
  ++m_updates;
  gmCallRecord::Note("gmPickupManager::UpdatePickups");
}
