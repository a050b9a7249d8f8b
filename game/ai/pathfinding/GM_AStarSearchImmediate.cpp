/*
 * Answers a question within one call by running StartSearch and StepToEnd, reading the answer and
 * then calling Reset. Reset has to come last because it drops the nodes, the state and the best
 * sector that the answers are read from. A condition set beforehand applies to that one search,
 * since its flags are cleared too.
 */
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"

#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"

void gmAStarSearchImmediate::StepToEnd() {
  // The loop ends because a step that does not finish the search leaves one more node on the
  // closed list, and the nodes are limited.
  while (IsState(SEARCH_SEARCHING)) {
    SearchStep();
    ++m_steps;
  }
}

utPathResult* gmAStarSearchImmediate::DoSearch(const mlVector3D& start, const mlVector3D& goal,
                                               const gmPathfindSector* startSector, const gmPathfindSector* goalSector,
                                               const gmCreatureAI* creature) {
  StartSearch(start, goal, startSector, goalSector, gmPathfindEnginePriority_Normal, true);
  StepToEnd();
  utPathResult* result = nullptr;
  if (IsState(SEARCH_SUCCEEDED)) {
    // Fetched only on success, so a failed search takes no result from the pool.
    result = utPathResult::GetPath(creature);
    GetPath(*result);
  }
  Reset();
  return result;
}

bool gmAStarSearchImmediate::UpdatePath(const mlVector3D& start, const mlVector3D& goal, utPathResult* result,
                                        const gmPathfindSector* startHint) {
  const gmPathfindSector* startSector =
      startHint != nullptr && startHint->Bounds(start) ? startHint : m_map->GetSector3D(start, nullptr, 0);
  const gmPathfindSector* goalSector = m_map->GetSector3D(goal, nullptr, 0);
  if (startSector == nullptr || goalSector == nullptr || result == nullptr) return false;
  StartSearch(start, goal, startSector, goalSector, gmPathfindEnginePriority_Normal, true);
  StepToEnd();
  const bool succeeded = IsState(SEARCH_SUCCEEDED);
  if (succeeded) GetPath(*result);
  Reset();
  return succeeded;
}

gmPathfindSector* gmAStarSearchImmediate::ClosestSector(const mlVector3D& start, const mlVector3D& goal,
                                                        const gmPathfindSector* startSector,
                                                        const gmPathfindSector* goalSector) {
  // The failure log is bypassed: a hit would end the search before any sector was rated, and the
  // answer would be null.
  StartSearch(start, goal, startSector, goalSector, gmPathfindEnginePriority_Normal, false);
  StepToEnd();
  gmPathfindSector* best = m_bestSector;
  Reset();
  return best;
}
