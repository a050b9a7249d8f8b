// The time-sliced A* search over the navigation map's sectors: a node is a sector, an edge a portal, the
// step cost and the estimate horizontal distances. One expansion per step, from a fixed store of nodes,
// so a search never allocates; failed searches are remembered in a small log shared by every engine.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_TimeMark.h"
#include "game/ai/pathfinding/GM_PathSearchEngine.h"
#include "game/ai/pathfinding/GM_PathfindSearchCondition.h"

#include <bitset>
#include <cstdint>
#include <vector>

class gmPathfinderMap;
class gmPathfindSector;
class utPathResult;
struct gmPathWaypoint;

class gmAStarSearch : public gmPathSearchEngine {
 public:
  static constexpr int c_sectorBits = 1632;
  static constexpr int c_failureLogSize = 12;

  struct SearchNode {
    SearchNode* parent = nullptr;
    SearchNode* child = nullptr;
    float g = 0.0f;
    float h = 0.0f;
    float f = 0.0f;
    gmPathfindSector* sector = nullptr;
  };

  struct gmPathfindFailureCaseItem {
    const gmPathfindSector* start = nullptr;
    const gmPathfindSector* goal = nullptr;
    gmPathfindSearchCondition condition;
    qorTimeMark timeMark;
  };

  // A map whose largest sector ID is 1632 or more is refused (fatal).
  gmAStarSearch(gmPathfinderMap* map, int nodeCount);
  ~gmAStarSearch() override;

  void Reset() override;
  void StartSearch(const mlVector3D& start, const mlVector3D& goal, const gmPathfindSector* startSector,
                   const gmPathfindSector* goalSector, gmPathfindEnginePriority priority, bool checkFailCase);
  std::uint32_t SearchStep() override;
  // Called by the sectors' GetSuccessors: false when the node store is empty.
  bool AddSuccessor(gmPathfindSector* sector);
  void GetPath(utPathResult& result) const;
  // Waypoints at the portals of a path, from the goal (entry 0) to the start.
  static void ProcessPath(utPathResult& result, std::vector<gmPathWaypoint>& waypoints);
  void FreeAllNodes();

  static bool CheckForFailCase(const gmPathfindSector* start, const gmPathfindSector* goal,
                               const gmPathfindSearchCondition& condition);
  static void ClearFailLog();
  static const gmPathfindFailureCaseItem& GetFailureLogEntry(int i) { return FailureLog()[i]; }

  gmPathfindSearchCondition& GetCondition() { return m_condition; }
  const gmPathfindSearchCondition& GetCondition() const { return m_condition; }
  gmPathfindSector* GetBestSector() const { return m_bestSector; }
  float GetBestEstimate() const { return m_bestEstimate; }
  const mlVector3D& GetStartPosition() const { return m_startPosition; }
  const mlVector3D& GetGoalPosition() const { return m_goalPosition; }
  const gmPathfindSector* GetGoalSector() const;
  gmPathfinderMap* GetMap() const { return m_map; }
  int GetFreeNodeCount() const { return static_cast<int>(m_nodeStore.size()); }
  int GetNodeCapacity() const { return m_nodeCapacity; }

 protected:
  SearchNode* TakeNode();
  void ReturnNode(SearchNode* node) { m_nodeStore.push_back(node); }
  void HeapPush(SearchNode* node);
  SearchNode* HeapPop();
  void HeapRebuild();
  SearchNode* FindOpen(const gmPathfindSector* sector) const;
  SearchNode* FindClosed(const gmPathfindSector* sector) const;
  static bool HeapCompare_f(const SearchNode* a, const SearchNode* b) { return a->f > b->f; }
  static bool IDInRange(const gmPathfindSector* sector);

  // The 12 entries shared by every engine, made on first use.
  static gmPathfindFailureCaseItem* FailureLog();

  std::vector<SearchNode*> m_openList;
  std::vector<SearchNode*> m_closedList;
  std::vector<SearchNode*> m_successors;
  std::vector<SearchNode*> m_nodeStore;
  std::vector<SearchNode*> m_allNodes;
  int m_nodeCapacity = 0;
  std::bitset<c_sectorBits> m_openSet;
  std::bitset<c_sectorBits> m_closedSet;
  gmPathfinderMap* m_map = nullptr;
  SearchNode* m_startNode = nullptr;
  SearchNode* m_goalNode = nullptr;
  mlVector3D m_startPosition = mlVector3DZero;
  mlVector3D m_goalPosition = mlVector3DZero;
  gmPathfindSector* m_bestSector = nullptr;
  float m_bestEstimate = 3.40282347e+37f;
  gmPathfindSearchCondition m_condition;
};
