/*
 * Startup builds one shared instance: it loads the map, numbers its connected groups, then creates
 * the search engines on that map. Creatures borrow an engine, Update shares each frame's time
 * among the borrowed engines that are searching, and ReleaseSearchEngine resets an engine for the
 * next borrower. The static look-ups answer null before Startup and after Shutdown.
 */
#include "game/ai/pathfinding/GM_PathfindManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/environment/GM_EcosystemManager.h"

#include <vector>

gmPathfinderManager* gmPathfinderManager::s_instance = nullptr;

gmPathfinderManager::gmPathfinderManager() = default;

// The engines were built with a raw pointer to the map, so they go first. Left to the member
// order, m_map, declared after them, would be destroyed before them.
gmPathfinderManager::~gmPathfinderManager() {
  for (std::unique_ptr<gmAStarSearch>& engine : m_engines) engine.reset();
  m_immediate.reset();
  m_map.reset();
}

void gmPathfinderManager::Startup(const qorString& levelDirectory) {
  if (s_instance != nullptr) return;
  // The instance is published before it is filled because CalculateSectorGroupIDs below reaches
  // the map through s_instance.
  s_instance = new gmPathfinderManager;
  s_instance->m_map = std::make_unique<gmPathfinderMap>();
  gmPathfindPositionManager::Startup();
  // A failed load leaves an empty map with inverted bounds, so the position look-ups still run and
  // simply find nothing.
  s_instance->m_mapLoaded = s_instance->m_map->Load(levelDirectory, true);
  CalculateSectorGroupIDs();
  for (std::unique_ptr<gmAStarSearch>& engine : s_instance->m_engines)
    engine = std::make_unique<gmAStarSearch>(s_instance->m_map.get(), c_engineNodes);
  s_instance->m_immediate = std::make_unique<gmAStarSearchImmediate>(s_instance->m_map.get(), c_immediateNodes);
  if (gmEcosystemManager::s_instance != nullptr && s_instance->m_map->AnyEcoSectors())
    gmEcoPathfindSectorManager::Startup();
  const gmPathfinderMap& map = *s_instance->m_map;
  if (s_instance->m_mapLoaded) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmPathfinderManager: \"%spathfinder\" version %u: %d sectors, %d portals, %d listeners\n",
        levelDirectory.c_str(), static_cast<unsigned>(map.GetVersion()), static_cast<int>(map.GetSectors().size()),
        static_cast<int>(map.GetPortals().size()), static_cast<int>(map.GetListeners().size())));
  } else {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmPathfinderManager: no \"%spathfinder\": the level has no navigation map\n", levelDirectory.c_str()));
  }
}

void gmPathfinderManager::Shutdown() {
  if (s_instance == nullptr) return;
  if (gmEcoPathfindSectorManager::s_instance != nullptr) gmEcoPathfindSectorManager::Shutdown();
  gmPathfindPositionManager::Shutdown();
  delete s_instance;
  s_instance = nullptr;
}

// Each searching engine gets the share of the budget that its weight has in the sum. With two
// searching at priorities 0 and 2 the sum is 2.5, giving 0.1 ms and 0.4 ms. The weights are
// positive, so a zero sum means nothing is searching and the division is skipped.
void gmPathfinderManager::Update() {
  float sum = 0.0f;
  for (int i = 0; i < c_engines; ++i) {
    if (m_lent[i] && m_engines[i]->IsState(gmPathSearchEngine::SEARCH_SEARCHING))
      sum += c_priorityWeights[m_engines[i]->GetPriority()];
  }
  if (sum > 0.0f) {
    for (int i = 0; i < c_engines; ++i) {
      if (!m_lent[i] || !m_engines[i]->IsState(gmPathSearchEngine::SEARCH_SEARCHING)) continue;
      m_engines[i]->Run(c_frameBudgetMilliseconds * c_priorityWeights[m_engines[i]->GetPriority()] / sum);
    }
  }
  if (gmEcoPathfindSectorManager::s_instance != nullptr) gmEcoPathfindSectorManager::s_instance->Update();
}

gmAStarSearch* gmPathfinderManager::GetSearchEngine(gmCreatureAI* creature) {
  for (int i = 0; i < c_engines; ++i) {
    if (m_lent[i]) continue;
    m_lent[i] = true;
    m_owners[i] = creature;
    return m_engines[i].get();
  }
  return nullptr;
}

// The slot is found by the engine alone; the creature is not compared with the recorded owner. A
// pointer that matches no slot changes nothing.
void gmPathfinderManager::ReleaseSearchEngine(gmCreatureAI*, gmAStarSearch* engine) {
  for (int i = 0; i < c_engines; ++i) {
    if (m_engines[i].get() != engine) continue;
    engine->Reset();
    m_owners[i] = nullptr;
    m_lent[i] = false;
    return;
  }
}

gmPathfindSector* gmPathfinderManager::OnMap(const mlVector3D& p, std::uint32_t excluded) {
  if (s_instance == nullptr || !s_instance->m_map->Bounds(p)) return nullptr;
  return s_instance->m_map->GetSector3D(p, nullptr, excluded);
}

gmPathfindSector* gmPathfinderManager::OnMapXY(const mlVector3D& p, std::uint32_t excluded) {
  if (s_instance == nullptr || !s_instance->m_map->BoundsXY(p)) return nullptr;
  return s_instance->m_map->GetSector(p, nullptr, excluded);
}

gmPathfindSector* gmPathfinderManager::ClosestSectorTo(const mlVector3D& p) {
  if (s_instance == nullptr) return nullptr;
  return s_instance->m_map->GetClosestSector(p, nullptr);
}

// Queries the ground from the top of the sector's box and, when none is found, takes the middle
// height: a box from z 2 to 6 gives 4. The sector must not be null, and the result is always true.
bool gmPathfinderManager::SnapToGroundSector(const mlVector3D& p, mlVector3D& out,
                                             const gmPathfindSector* sector) const {
  out = mlVector3D(p.x, p.y, sector->GetMax().z);
  gmHeightMapResultHelper helper;
  gmScriptRoutines::GetHeightAboveGround(out, &helper, 0.0f, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f, false, 0);
  out.z = helper.found ? helper.groundHeight : (sector->GetMin().z + sector->GetMax().z) * 0.5f;
  return true;
}

// The sector is chosen by x and y only, so the height of p does not matter. The final test rejects
// ground outside that sector's height range; by then out has already been written.
bool gmPathfinderManager::SnapToGround(const mlVector3D& p, mlVector3D& out) const {
  const gmPathfindSector* s = m_map->GetSector(p, nullptr, 0);
  if (s == nullptr || !s->BoundsXY(p)) return false;
  SnapToGroundSector(p, out, s);
  return s->Bounds(out);
}

// Flood-fills through the portals with an explicit stack, 0xFFFFFFFF marking a sector not yet
// numbered. If 1 and 2 are joined and 3 stands alone, they get groups 0, 0 and 1. Portals must be
// registered with their sectors beforehand.
void gmPathfinderManager::CalculateSectorGroupIDs() {
  if (s_instance == nullptr) return;
  const gmPathfinderMap& map = *s_instance->m_map;
  std::vector<gmPathfindSector*> stack;
  stack.reserve(250);
  std::uint32_t group = 0;
  const std::uint32_t maxID = map.GetMaxSectorID();
  for (std::uint32_t id = 0; id <= maxID; ++id) {
    gmPathfindSector* s = map.GetSector(id);
    if (s == nullptr || s->GetGroupID() != 0xFFFFFFFFu) continue;
    stack.push_back(s);
    while (!stack.empty()) {
      gmPathfindSector* t = stack.back();
      stack.pop_back();
      // Two neighbours can both push a sector before it is popped, so the second copy is dropped
      // here.
      if (t->GetGroupID() != 0xFFFFFFFFu) continue;
      t->SetGroupID(group);
      for (const gmPathfindPortalBase* portal : t->GetPortals()) {
        gmPathfindSector* other = portal->GetOtherSector(t);
        if (other != nullptr && other->GetGroupID() == 0xFFFFFFFFu) stack.push_back(other);
      }
    }
    ++group;
  }
}
