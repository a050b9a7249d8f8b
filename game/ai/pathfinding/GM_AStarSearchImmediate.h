// The A* search run to its end at once, for questions that need an answer now: a direct path, a path
// update and the reachable sector closest to a target.
#pragma once
#include "game/ai/pathfinding/GM_AStarSearch.h"

class gmCreatureAI;

class gmAStarSearchImmediate : public gmAStarSearch {
 public:
  using gmAStarSearch::gmAStarSearch;

  // A path result for the creature from the pool; null when no path exists.
  utPathResult* DoSearch(const mlVector3D& start, const mlVector3D& goal, const gmPathfindSector* startSector,
                         const gmPathfindSector* goalSector, const gmCreatureAI* creature);
  // Refills the result; false (result untouched) when either point lies on no sector or no path exists.
  bool UpdatePath(const mlVector3D& start, const mlVector3D& goal, utPathResult* result,
                  const gmPathfindSector* startHint);
  // The sector the search reached that lies closest to the goal, also when it ran out of nodes.
  gmPathfindSector* ClosestSector(const mlVector3D& start, const mlVector3D& goal, const gmPathfindSector* startSector,
                                  const gmPathfindSector* goalSector);

 private:
  void StepToEnd();
};
