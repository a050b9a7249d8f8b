/*
 * Finds paths for one creature, either over several frames or within one call. StartSearch maps
 * both points to sectors and answers at once when it can; otherwise BeginSearch borrows an engine,
 * which Update polls until it has succeeded or failed and Reset gives back. The immediate methods
 * take their engine from the manager for the length of the call and keep nothing in m_engine. Both
 * ways set the creature's search condition on the engine before searching, and both can move a
 * start that lies in no sector into a nearby one.
 */
#include "game/ai/pathfinding/GM_PathfindHelper.h"

#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindCreatureLinks.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <algorithm>
#include <cmath>

unsigned char g_enableUniquePositions = 1;

namespace {

gmPathfinderMap* gmPathfindHelper_Map() {
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  return manager != nullptr ? manager->GetMap() : nullptr;
}

gmAStarSearchImmediate* gmPathfindHelper_Immediate() {
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  return manager != nullptr ? manager->GetImmediateEngine() : nullptr;
}

gmPathfindSector* gmPathfindHelper_Sector3D(const mlVector3D& p, const gmPathfindSector* hint) {
  const gmPathfinderMap* map = gmPathfindHelper_Map();
  return map != nullptr ? map->GetSector3D(p, hint, 0) : nullptr;
}

}  // namespace

void gmPathfindHelper::SetSearchCondition(gmAStarSearch* engine) const {
  gmPathfindSearchCondition& condition = engine->GetCondition();
  // The condition belongs to the engine, so the flags start from the default each time and nothing
  // is carried over from an earlier search.
  condition.m_flags = gmPathfindSearchCondition::CONDITION_DEFAULT;
  bool canJump = false;
  if (m_creature != nullptr && m_creature->GetActor() != nullptr) {
    gmActorSimple* actor = dynamic_cast<gmActorSimple*>(m_creature->GetActor());
    // Jumping takes an actor with a jump command, or the sentry drone type. A helper with no
    // creature, or whose creature has no actor, is kept off jump portals.
    canJump = (actor != nullptr && actor->GetJumpCommand() != nullptr) || m_creature->IsOfCreatureType(c_sentryDroneType);
  }
  if (!canJump) condition.m_flags |= gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS;
  if (m_creature != nullptr && m_creature->IsOfCreatureType(c_spiderTankType)) {
    condition.m_flags |= gmPathfindSearchCondition::CONDITION_ALLOW_RESTRICTED;
    condition.AddPortalWidthCondition(c_spiderTankPortalWidth);
  }
}

void gmPathfindHelper::Reset() {
  if (m_engine == nullptr) return;
  // The engine is released under the creature set now, so changing the creature while a search is
  // active would release it under a different one than it was borrowed for.
  if (gmPathfinderManager* manager = gmPathfinderManager::GetInstance()) manager->ReleaseSearchEngine(m_creature, m_engine);
  m_engine = nullptr;
}

// Tries the creature's last known sector, then the sector closest to the position. The result only
// says that a candidate existed: it is true even when both were rejected, with *sector null and
// the position unchanged, so callers test the sector instead.
bool gmPathfindHelper::CalculateStartSectorAndPosition(gmPathfindSector** sector, mlVector3D& position) {
  *sector = nullptr;
  // Large enough to accept practically any height change; only an actor with a height map helper
  // narrows it.
  float tolerance = 3.4e37f;
  if (m_creature != nullptr && m_creature->GetActor() != nullptr) {
    const gmActorEvenSimpler* actor = dynamic_cast<const gmActorEvenSimpler*>(m_creature->GetActor());
    if (actor != nullptr && actor->GetHeightMapHelper() != nullptr)
      tolerance = actor->GetHeightMapHelper()->GetNormaliseThreshold();
  }
  gmPathfindSector* candidates[2] = {gmPathfindCreatureLinks::LastValidSector(m_creature),
                                     gmPathfinderManager::ClosestSectorTo(position)};
  bool any = false;
  for (gmPathfindSector* candidate : candidates) {
    if (candidate == nullptr) continue;
    any = true;
    mlVector3D captured = position;
    candidate->Capture(captured);
    mlVector3D moved = position;
    mlVector3D towards = captured - position;
    const float d = towards.Magnitude();
    // Goes 0.1 past the captured point so the start does not rest right on the sector's edge. With
    // d = 2 the factor is 2.1 / 2 = 1.05, which gives a move of 2.1. At d = 0 the division is
    // skipped and the position stays.
    if (d > 0.0f) moved = position + towards * ((d + 0.1f) / d);
    // Refuses a sector that would shift the start too far up or down: with a threshold of 1, a
    // move from z 10 to z 12 is rejected and the next candidate is tried.
    if (std::fabs(position.z - moved.z) < tolerance) {
      position = moved;
      *sector = candidate;
      break;
    }
  }
  return any;
}

bool gmPathfindHelper::BeginSearch(const mlVector3D& start, const mlVector3D& end, const gmPathfindSector* startSector,
                                   const gmPathfindSector* endSector) {
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  if (manager == nullptr) return false;
  gmAStarSearch* engine = manager->GetSearchEngine(m_creature);
  if (engine == nullptr) return false;
  m_engine = engine;
  SetSearchCondition(engine);
  engine->StartSearch(start, end, startSector, endSector, gmPathfindEnginePriority_Normal, true);
  return true;
}

utPathResult* gmPathfindHelper::StartSearch(const mlVector3D& start, const mlVector3D& end, bool* failed) {
  if (failed != nullptr) *failed = false;
  const gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  const bool loaded = manager != nullptr && manager->IsMapLoaded();
  gmPathfindSector* startSector = gmPathfindHelper_Sector3D(start, nullptr);
  gmPathfindSector* endSector = gmPathfindHelper_Sector3D(end, nullptr);
  if (startSector != nullptr && endSector != nullptr) {
    // Within one sector no search is needed; the result holds just the two end points and their
    // sector.
    if (startSector == endSector) {
      mlVector3D destination = end;
      if (!MakeDestinationUnique(destination, endSector)) return nullptr;
      utPathResult* result = utPathResult::GetPath(m_creature);
      result->m_endPosition = destination;
      result->m_endSector = endSector;
      result->m_startPosition = start;
      result->m_startSector = startSector;
      return result;
    }
    BeginSearch(start, end, startSector, endSector);
    return nullptr;
  }
  // The start is known here, so it is the end that lies in no sector, and an end is not moved to a
  // nearby one.
  if (startSector != nullptr) {
    if (failed != nullptr) *failed = true;
    return nullptr;
  }
  // From here on the start has no sector. Without a loaded map that says nothing about the level,
  // so a fake path from start to end is returned in place of a failure.
  if (!loaded) {
    utPathResult* result = utPathResult::GetPath(m_creature);
    result->SetFake(start, end);
    return result;
  }
  // Only creatures of the types in the mask may have their start moved; for others a start outside
  // the map is a failure.
  if (endSector == nullptr || m_creature == nullptr || !m_creature->IsOfCreatureType(c_creatureTypeAIMask)) {
    if (failed != nullptr) *failed = true;
    return nullptr;
  }
  mlVector3D moved = start;
  gmPathfindSector* found = nullptr;
  CalculateStartSectorAndPosition(&found, moved);
  if (found == nullptr) {
    if (failed != nullptr) *failed = true;
    return nullptr;
  }
  BeginSearch(moved, end, found, endSector);
  return nullptr;
}

utPathResult* gmPathfindHelper::Update(bool* failed) {
  if (failed != nullptr) *failed = false;
  if (m_engine == nullptr) return nullptr;
  if (m_engine->IsState(gmPathSearchEngine::SEARCH_SUCCEEDED)) {
    mlVector3D destination = m_engine->GetGoalPosition();
    if (MakeDestinationUnique(destination, m_engine->GetGoalSector())) {
      utPathResult* result = utPathResult::GetPath(m_creature);
      // The path must be copied before Reset, which hands the engine back and clears m_engine. The
      // end position is then replaced by the one made unique.
      m_engine->GetPath(*result);
      Reset();
      result->m_endPosition = destination;
      return result;
    }
    if (failed != nullptr) *failed = true;
    Reset();
    return nullptr;
  }
  if (m_engine->IsState(gmPathSearchEngine::SEARCH_FAILED)) {
    if (failed != nullptr) *failed = true;
    Reset();
  }
  return nullptr;
}

utPathResult* gmPathfindHelper::DoSearchImmediate(const mlVector3D& start, const mlVector3D& end) {
  return DoSearchImmediate(start, end, nullptr, nullptr);
}

utPathResult* gmPathfindHelper::DoSearchImmediate(const mlVector3D& start, const mlVector3D& end,
                                                  gmPathfindSector* startHint, gmPathfindSector* endHint) {
  gmAStarSearchImmediate* immediate = gmPathfindHelper_Immediate();
  if (immediate == nullptr) return nullptr;
  gmPathfindSector* startSector = gmPathfindHelper_Sector3D(start, startHint);
  gmPathfindSector* endSector = gmPathfindHelper_Sector3D(end, endHint);
  // Only the start can be repaired; an end in no sector gives no path.
  if (endSector == nullptr) return nullptr;
  mlVector3D from = start;
  if (startSector == nullptr) {
    CalculateStartSectorAndPosition(&startSector, from);
    if (startSector == nullptr) return nullptr;
  }
  SetSearchCondition(immediate);
  return immediate->DoSearch(from, end, startSector, endSector, m_creature);
}

gmPathfindSector* gmPathfindHelper::GetClosestReachableSector(const mlVector3D& from, const mlVector3D& to) {
  gmAStarSearchImmediate* immediate = gmPathfindHelper_Immediate();
  if (immediate == nullptr) return nullptr;
  gmPathfindSector* fromSector = gmPathfindHelper_Sector3D(from, nullptr);
  if (fromSector == nullptr) return nullptr;
  gmPathfindSector* toSector = gmPathfinderManager::ClosestSectorTo(to);
  if (toSector == nullptr) return nullptr;
  immediate->Reset();
  SetSearchCondition(immediate);
  return immediate->ClosestSector(from, to, fromSector, toSector);
}

mlVector3D gmPathfindHelper::GetClosestReachablePosition(const mlVector3D& from, const mlVector3D& to) {
  const gmPathfindSector* sector = GetClosestReachableSector(from, to);
  // The target comes back unchanged both when it is reachable as it stands and when no sector was
  // found, so the caller cannot tell the two apart.
  if (sector == nullptr || sector->Bounds(to)) return to;
  return sector->MovePointInside2(sector->ApproxPosition(), to);
}

utPathResult* gmPathfindHelper::GetPathClosestToPoint(const mlVector3D& from, const mlVector3D& to) {
  gmAStarSearchImmediate* immediate = gmPathfindHelper_Immediate();
  if (immediate == nullptr) return nullptr;
  mlVector3D start = from;
  gmPathfindSector* sector = gmPathfindHelper_Sector3D(from, nullptr);
  if (sector == nullptr) {
    gmPathfindSector* startSector = nullptr;
    CalculateStartSectorAndPosition(&startSector, start);
    // Looks the sector up again at the moved start, so a start that still lies in no sector gives
    // no path.
    sector = gmPathfindHelper_Sector3D(start, nullptr);
  }
  if (sector == nullptr) return nullptr;
  gmPathfindSector* toSector = gmPathfinderManager::ClosestSectorTo(to);
  if (toSector == nullptr) return nullptr;
  SetSearchCondition(immediate);
  gmPathfindSector* reached = immediate->ClosestSector(start, to, sector, toSector);
  if (reached == nullptr) return nullptr;
  mlVector3D target = reached->GetClosestPointTo(to);
  // Keeps the target within the sector's height range, so a z of 7 in a sector from 2 to 5 becomes
  // 5. The reached sector is then passed on as the hint for finding the end.
  target.z = std::clamp(target.z, reached->GetMin().z, reached->GetMax().z);
  return DoSearchImmediate(start, target, nullptr, reached);
}

// True means the destination can be used, whether it was changed or not. Uniquing switched off,
// squad members, creatures in an exempt state and a spot that meets no other position all pass
// unchanged; only ModifyPosition can refuse.
bool gmPathfindHelper::MakeDestinationUnique(mlVector3D& destination, const gmPathfindSector* sector) {
  if (g_enableUniquePositions == 0) return true;
  if (m_creature != nullptr &&
      (gmPathfindCreatureLinks::IsInASquad(m_creature) || m_creature->IsStateFlagSet(c_uniqueExemptStates)))
    return true;
  gmPathfindPositionQuery query;
  if (!gmPathfindPositionManager::IntersectionTest(destination, m_creature, query, sector)) return true;
  return gmPathfindPositionManager::ModifyPosition(m_creature, sector, destination);
}
