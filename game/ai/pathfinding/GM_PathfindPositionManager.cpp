/*
 * Decides whether a creature can stop at a point without overlapping others. Registered path
 * destinations and the positions of creatures that are not moving both come through
 * ForEachReservedPosition, which the intersection and distance tests share. IntersectionTest also
 * lays the shared grid and marks the obstacles in it, so it must run before ModifyPosition looks
 * for a free spot. GetBestPointOnLineSegment works without the grid and compares a few sample
 * points instead.
 */
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/GM_PositionModifierGrid.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <algorithm>

// Null means not started: registration then does nothing and the count is zero. The list does not
// own the paths in it.
std::vector<utPathResult*>* gmPathfindPositionManager::s_data = nullptr;

namespace {

// One grid serves all callers, so each IntersectionTest replaces what the one before it laid.
gmPositionModifierGrid s_positionGrid;

}  // namespace

void gmPathfindPositionManager::Startup() {
  if (s_data != nullptr) return;
  s_data = new std::vector<utPathResult*>;
  // Room for the whole path pool up front, so registering up to that many paths does not
  // reallocate the list.
  s_data->reserve(static_cast<std::size_t>(utPathResult::GetPool().GetObjectCount()));
}

void gmPathfindPositionManager::Shutdown() {
  delete s_data;
  s_data = nullptr;
}

void gmPathfindPositionManager::RegisterPath(utPathResult* path) {
  if (s_data != nullptr) s_data->push_back(path);
}

void gmPathfindPositionManager::DeregisterPath(utPathResult* path) {
  if (s_data == nullptr) return;
  auto it = std::find(s_data->begin(), s_data->end(), path);
  // A path that was never registered is ignored, and only the first entry is removed if it was
  // registered twice.
  if (it != s_data->end()) s_data->erase(it);
}

int gmPathfindPositionManager::GetRegisteredPathCount() {
  return s_data != nullptr ? static_cast<int>(s_data->size()) : 0;
}

const gmPositionModifierGrid& gmPathfindPositionManager::GetGrid() {
  return s_positionGrid;
}

float gmPathfindPositionManager::ApproxRadius(const gmCreatureBase* creature) {
  return gmCreatureDataManager::GetFloat(creature, DataElement_ApproxRadius, 1.0f);
}

float gmPathfindPositionManager::StopRadius(const gmCreatureBase* creature) {
  const float r = ApproxRadius(creature);
  if (creature == nullptr) return r;
  // The first matching type wins. For an ApproxRadius of 2 the three cases give 1.5, 3.5 and 2.8.
  if (creature->IsOfCreatureType(0x2000)) return r * 0.75f;
  if (creature->IsOfCreatureType(0x800)) return r + 1.5f;
  if (creature->IsOfCreatureType(0x80000)) return r + 0.8f;
  return r;
}

template <typename Visit>
void gmPathfindPositionManager::ForEachReservedPosition(const gmCreatureBase* creature, Visit visit) {
  if (s_data != nullptr) {
    for (const utPathResult* path : *s_data) {
      // A creature's own destination must not block it.
      if (path->m_creature == creature) continue;
      visit(path->m_endPosition, ApproxRadius(path->m_creature), const_cast<gmCreatureAI*>(path->m_creature));
    }
  }
  if (!gmCreatureSystem::IsStarted()) return;
  for (gmCreatureBase* other = gmCreatureSystem::GetFirstActiveAICreature(); other != nullptr;
       other = gmCreatureSystem::GetNextActiveAICreature()) {
    if (other == creature) continue;
    const gmCreatureAI* ai = dynamic_cast<const gmCreatureAI*>(other);
    // A moving AI creature is about to leave its present position, so that position does not
    // count. One that is not an AI creature fails the cast and is still visited.
    if (ai != nullptr && ai->IsStateFlagSet(c_stateMoving)) continue;
    visit(other->GetPosition(), ApproxRadius(other), other);
  }
}

bool gmPathfindPositionManager::HasRoomToStopAt(const gmCreatureBase* creature, const mlVector3D& p) {
  const gmPathfindSector* sector = gmPathfinderManager::OnMap(p, 0);
  return sector != nullptr && sector->BoundsWithXYRadiusIgnoringPortals(p, StopRadius(creature));
}

bool gmPathfindPositionManager::IntersectionTest(const mlVector3D& p, const gmCreatureBase* creature,
                                                 gmPathfindPositionQuery& query, const gmPathfindSector* sector) {
  const float r = ApproxRadius(creature);
  // A missing sector or too little room counts as a hit but leaves the query untouched, so a true
  // result does not mean that the query names an obstacle.
  bool hit = sector == nullptr || !sector->BoundsWithXYRadiusIgnoringPortals(p, StopRadius(creature));
  s_positionGrid.Initialise(r, p, creature, sector);
  const auto obstacle = [&](const mlVector3D& position, float radius, gmCreatureBase* who) {
    s_positionGrid.MarkAsOccupied(radius, position);
    // Compares squared distances: radii of 1 and 1.5 collide below 6.25, and circles that just
    // touch do not. Later hits overwrite earlier ones in the query, while every obstacle is marked
    // in the grid whether it hits or not.
    if ((p - position).MagnitudeSquared() < (r + radius) * (r + radius)) {
      hit = true;
      query.creature = who;
      query.position = position;
    }
  };
  ForEachReservedPosition(creature, obstacle);
  gmEcoPathfindSectorManager* trees = gmEcoPathfindSectorManager::s_instance;
  // Trees are looked up only in sectors with the eco flag. Each is moved to the height of p, so
  // that the distance test above becomes a horizontal one.
  if (trees != nullptr && sector != nullptr && sector->IsFlagSet(gmPathfindSector::SECTOR_FLAG_ECO) &&
      trees->StartQuery(sector, p, 20.0f * r)) {
    mlVector3D tree;
    float radius = 0.0f;
    while (trees->NextTreePosition(tree, radius)) obstacle(mlVector3D(tree.x, tree.y, p.z), radius, nullptr);
  }
  return hit;
}

bool gmPathfindPositionManager::IntersectionTest_CreaturesOnly(const mlVector3D& p, const gmCreatureBase* creature) {
  const float r = ApproxRadius(creature);
  bool hit = false;
  ForEachReservedPosition(creature, [&](const mlVector3D& position, float radius, gmCreatureBase*) {
    if ((p - position).MagnitudeSquared() < (r + radius) * (r + radius)) hit = true;
  });
  return hit;
}

float gmPathfindPositionManager::MinDistanceSquaredToClosestReservedPosition(const mlVector3D& p,
                                                                              const gmCreatureBase* creature) {
  // Also the result when nothing is reserved, so an empty map reads as very far from any obstacle.
  float best = 3.4e37f;
  ForEachReservedPosition(creature, [&](const mlVector3D& position, float, gmCreatureBase*) {
    best = std::min(best, (p - position).MagnitudeSquared());
  });
  return best;
}

mlVector3D gmPathfindPositionManager::GetBestPointOnLineSegment(const mlVector3D& a, const mlVector3D& b,
                                                                const mlVector3D& preferred,
                                                                const gmCreatureBase* creature) {
  mlVector3D candidates[6];
  // Six evenly spaced points including both ends, at 0, 0.2, 0.4, 0.6, 0.8 and 1 of the way from a
  // to b.
  for (int k = 0; k <= 5; ++k) candidates[k] = a + (b - a) * (static_cast<float>(k) / 5.0f);
  bool anyFree = false;
  float nearest = 0.0f;
  mlVector3D best = preferred;
  for (const mlVector3D& c : candidates) {
    if (IntersectionTest_CreaturesOnly(c, creature)) continue;
    const float d = (c - preferred).MagnitudeSquared();
    // On equal distances the later candidate, nearer b, wins.
    if (!anyFree || d <= nearest) {
      anyFree = true;
      nearest = d;
      best = c;
    }
  }
  if (anyFree) return best;
  // With every candidate taken, the one farthest from its closest reserved position is used. The
  // preferred point is returned only if all of those distances are zero.
  float farthest = 0.0f;
  best = preferred;
  for (const mlVector3D& c : candidates) {
    const float d = MinDistanceSquaredToClosestReservedPosition(c, creature);
    if (d > farthest) {
      farthest = d;
      best = c;
    }
  }
  return best;
}

bool gmPathfindPositionManager::ModifyPosition(const gmCreatureBase* creature, const gmPathfindSector* sector,
                                               mlVector3D& p) {
  // Relies on the grid from the latest IntersectionTest, which should have been for the same
  // creature and sector.
  return s_positionGrid.ClosestFreePositionInSector(sector, p, StopRadius(creature));
}
