/*
 * Keeps squads in two maps by id and moves a squad's pointer between them as it goes into and out
 * of use. Startup checks the sizes and builds the squads as spares, FindSquad takes one into use,
 * and DeleteSquad puts it back without destroying it. Update reaches only the squads in use.
 */
#include "game/ai/squads/GM_SquadManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindCreatureLinks.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadFormation.h"

gmSquadManager* gmSquadManager::s_Instance = nullptr;

void gmSquadManager::Startup(const std::map<int, int>& sizes) {
  for (const auto& [id, size] : sizes) {
    if (size > gmSquadFormation::c_maxMembers)
      qorFatalError(qorFormatString("Squad %d has %d members; a squad holds at most %d\n", id, size,
                                    gmSquadFormation::c_maxMembers)
                        .c_str());
  }
  // A second Startup destroys the earlier manager with its squads, so squad pointers must not be
  // kept across it.
  if (s_Instance != nullptr) Shutdown();
  s_Instance = new gmSquadManager(sizes);
  gmPathfindCreatureLinks::SetSquadQuery([](const gmCreatureAI* creature) { return creature->IsInASquad(); });
}

void gmSquadManager::Shutdown() {
  gmPathfindCreatureLinks::SetSquadQuery(nullptr);
  delete s_Instance;
  s_Instance = nullptr;
}

gmSquadManager::gmSquadManager(const std::map<int, int>& sizes) {
  for (const auto& [id, size] : sizes) {
    qorPlatformOutputDebugString(qorFormatString("gmSquadManager: squad %d of %d\n", id, size).c_str());
    m_spare[id] = new gmSquad(id, size);
    // The key stays in m_inUse for the manager's life; null marks the squad as not in use.
    m_inUse[id] = nullptr;
  }
}

gmSquadManager::~gmSquadManager() {
  // A squad's pointer sits in one map at a time, so none is deleted twice, and deleting a null
  // entry does nothing.
  for (auto& [id, squad] : m_inUse) delete squad;
  for (auto& [id, squad] : m_spare) delete squad;
}

gmSquad* gmSquadManager::FindSquad(int id) {
  if (id < 0 || id >= c_idLimit) return nullptr;
  if (auto used = m_inUse.find(id); used != m_inUse.end() && used->second != nullptr) return used->second;
  auto spare = m_spare.find(id);
  if (spare == m_spare.end() || spare->second == nullptr) return nullptr;
  gmSquad* squad = spare->second;
  m_spare.erase(spare);
  m_inUse[id] = squad;
  return squad;
}

void gmSquadManager::DeleteSquad(gmSquad* squad) {
  if (squad == nullptr) return;
  auto used = m_inUse.find(squad->GetID());
  // A squad that is already spare has a null entry here, so a repeated call changes nothing.
  if (used == m_inUse.end() || used->second != squad) return;
  used->second = nullptr;
  m_spare[squad->GetID()] = squad;
}

void gmSquadManager::Update(float dt) {
  // DeleteSquad only nulls an entry and erases none, so a squad handed back during its own Update
  // leaves this loop valid.
  for (auto& [id, squad] : m_inUse)
    if (squad != nullptr) squad->Update(dt);
}

// Unlike FindSquad, this leaves a spare squad spare.
gmSquad* gmSquadManager::PeekSquad(int id) const {
  if (auto used = m_inUse.find(id); used != m_inUse.end() && used->second != nullptr) return used->second;
  auto spare = m_spare.find(id);
  return spare != m_spare.end() ? spare->second : nullptr;
}

bool gmSquadManager::IsInUse(const gmSquad* squad) const {
  if (squad == nullptr) return false;
  auto used = m_inUse.find(squad->GetID());
  return used != m_inUse.end() && used->second == squad;
}
