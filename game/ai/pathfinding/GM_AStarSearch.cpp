/*
 * Finds a route between two sectors by expanding, step by step, the open node with the smallest f,
 * which is the cost so far plus the estimate to the goal. StartSearch seeds the open list,
 * SearchStep closes one node and queues its neighbours, and GetPath follows the parent links back
 * from the goal node. Nodes circulate between the store and the lists, and none may end up in the
 * store twice. Reset belongs between two searches, after GetPath, since it drops the links and
 * restores the best estimate.
 */
#include "game/ai/pathfinding/GM_AStarSearch.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/maths/UT_Interpolation.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <algorithm>
#include <cmath>
#include <utility>

gmAStarSearch::gmPathfindFailureCaseItem* gmAStarSearch::FailureLog() {
  static gmPathfindFailureCaseItem s_failureLog[c_failureLogSize];
  return s_failureLog;
}

gmAStarSearch::gmAStarSearch(gmPathfinderMap* map, int nodeCount) : m_nodeCapacity(nodeCount), m_map(map) {
  // Sector IDs index two bit sets of 1632 bits, whose set, reset and test throw past the end: ID
  // 1631 still fits, 1632 does not.
  if (map != nullptr && map->GetMaxSectorID() >= static_cast<std::uint32_t>(c_sectorBits)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAStarSearch: the map's largest sector ID %u does not fit below %d\n",
        static_cast<unsigned>(map->GetMaxSectorID()), c_sectorBits));
    qorFatalErrorMinimal();
  }
  m_openList.reserve(64);
  m_closedList.reserve(128);
  m_successors.reserve(32);
  m_nodeStore.reserve(static_cast<std::size_t>(nodeCount));
  m_allNodes.reserve(static_cast<std::size_t>(nodeCount));
  for (int i = 0; i < nodeCount; ++i) {
    m_allNodes.push_back(new SearchNode);
    m_nodeStore.push_back(m_allNodes.back());
  }
}

gmAStarSearch::~gmAStarSearch() {
  Reset();
  for (SearchNode* node : m_allNodes) delete node;
}

bool gmAStarSearch::IDInRange(const gmPathfindSector* sector) {
  return sector != nullptr && sector->GetID() < static_cast<std::uint32_t>(c_sectorBits);
}

const gmPathfindSector* gmAStarSearch::GetGoalSector() const {
  return m_goalNode != nullptr ? m_goalNode->sector : nullptr;
}

void gmAStarSearch::Reset() {
  // The lists are emptied first: the start node normally sits on one of them and is then already
  // in the store, which the lookup below detects. Returned twice, it would be handed out for two
  // sectors.
  FreeAllNodes();
  if (m_startNode != nullptr && std::find(m_nodeStore.begin(), m_nodeStore.end(), m_startNode) == m_nodeStore.end())
    ReturnNode(m_startNode);
  m_startNode = nullptr;
  m_goalNode = nullptr;
  m_bestSector = nullptr;
  m_bestEstimate = 3.40282347e+37f;
  m_state = SEARCH_IDLE;
  // Only the flags are cleared; width, radius and centre keep their values. A caller sets its
  // condition after Reset and before StartSearch.
  m_condition.m_flags = gmPathfindSearchCondition::CONDITION_DEFAULT;
}

void gmAStarSearch::FreeAllNodes() {
  // The goal node never enters the open or closed list, so it is returned separately. The pointer
  // stays set, and the lookup keeps a second call from returning the node again.
  if (m_goalNode != nullptr && std::find(m_nodeStore.begin(), m_nodeStore.end(), m_goalNode) == m_nodeStore.end())
    ReturnNode(m_goalNode);
  for (SearchNode* node : m_openList) ReturnNode(node);
  for (SearchNode* node : m_closedList) ReturnNode(node);
  m_openList.clear();
  m_closedList.clear();
  m_openSet.reset();
  m_closedSet.reset();
}

// Null when the store is empty. A node is wiped when taken, not when returned, so links and costs
// of its last use do not carry over.
gmAStarSearch::SearchNode* gmAStarSearch::TakeNode() {
  if (m_nodeStore.empty()) return nullptr;
  SearchNode* node = m_nodeStore.back();
  m_nodeStore.pop_back();
  *node = SearchNode();
  return node;
}

// --- the open list's heap: the smallest f on top ---

void gmAStarSearch::HeapPush(SearchNode* node) {
  // The caller has already appended the node, so the last slot is the hole that climbs. Parents
  // with a larger f move down, for instance from slot 2 to slot 5, until one is no larger.
  std::size_t i = m_openList.size() - 1;
  m_openList[i] = node;
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (!(m_openList[parent]->f > node->f)) break;
    m_openList[i] = m_openList[parent];
    i = parent;
  }
  m_openList[i] = node;
}

namespace {

// Sinks the entry at slot i until neither child has a smaller f; both subtrees must already be
// heaps. The children of slot i are 2i+1 and 2i+2, so slot 1 is compared with 3 and 4.
void gmAStarSearch_SiftDown(std::vector<gmAStarSearch::SearchNode*>& heap, std::size_t i) {
  const std::size_t n = heap.size();
  for (;;) {
    const std::size_t left = 2 * i + 1;
    if (left >= n) return;
    const std::size_t right = left + 1;
    const std::size_t child = (right < n && heap[right]->f <= heap[left]->f) ? right : left;
    if (!(heap[i]->f > heap[child]->f)) return;
    std::swap(heap[i], heap[child]);
    i = child;
  }
}

}  // namespace

gmAStarSearch::SearchNode* gmAStarSearch::HeapPop() {
  SearchNode* top = m_openList.front();
  SearchNode* last = m_openList.back();
  m_openList.pop_back();
  if (!m_openList.empty()) {
    m_openList[0] = last;
    gmAStarSearch_SiftDown(m_openList, 0);
  }
  return top;
}

void gmAStarSearch::HeapRebuild() {
  // Leaves need no sifting, so work starts at the last parent: with 7 entries, slots 2, 1 and 0.
  // Testing before the decrement stops the unsigned index at zero.
  for (std::size_t i = m_openList.size() / 2; i-- > 0;) gmAStarSearch_SiftDown(m_openList, i);
}

gmAStarSearch::SearchNode* gmAStarSearch::FindOpen(const gmPathfindSector* sector) const {
  for (SearchNode* node : m_openList) {
    if (node->sector == sector) return node;
  }
  return nullptr;
}

gmAStarSearch::SearchNode* gmAStarSearch::FindClosed(const gmPathfindSector* sector) const {
  for (SearchNode* node : m_closedList) {
    if (node->sector == sector) return node;
  }
  return nullptr;
}

// --- the search ---

void gmAStarSearch::StartSearch(const mlVector3D& start, const mlVector3D& goal, const gmPathfindSector* startSector,
                                const gmPathfindSector* goalSector, gmPathfindEnginePriority priority,
                                bool checkFailCase) {
  if (checkFailCase && CheckForFailCase(startSector, goalSector, m_condition)) {
    m_state = SEARCH_FAILED;
    return;
  }
  m_startPosition = start;
  m_goalPosition = goal;
  // Sectors the bit sets cannot hold never reach the search (the reader and the constructor refuse them).
  if (!IDInRange(startSector) || !IDInRange(goalSector)) {
    m_state = SEARCH_FAILED;
    return;
  }
  // Both nodes come from the same store, so a capacity below 2 cannot start a search, and with
  // exactly 2 the first successor finds it empty.
  m_startNode = TakeNode();
  m_goalNode = TakeNode();
  if (m_startNode == nullptr || m_goalNode == nullptr) {
    if (m_startNode != nullptr) ReturnNode(m_startNode);
    if (m_goalNode != nullptr) ReturnNode(m_goalNode);
    m_startNode = nullptr;
    m_goalNode = nullptr;
    m_state = SEARCH_FAILED | SEARCH_OUT_OF_NODES;
    return;
  }
  m_startNode->sector = const_cast<gmPathfindSector*>(startSector);
  m_startNode->g = 0.0f;
  m_startNode->h = startSector->GoalDistanceEstimate(goal);
  m_startNode->f = m_startNode->h;
  m_goalNode->sector = const_cast<gmPathfindSector*>(goalSector);
  m_state = SEARCH_SEARCHING;
  if (m_startNode->h < m_bestEstimate) {
    m_bestEstimate = m_startNode->h;
    m_bestSector = m_startNode->sector;
  }
  m_openList.push_back(m_startNode);
  m_openSet.set(startSector->GetID());
  HeapPush(m_startNode);
  m_steps = 0;
  m_timeSpent = 0;
  m_runs = 0;
  m_priority = priority;
}

bool gmAStarSearch::AddSuccessor(gmPathfindSector* sector) {
  SearchNode* node = TakeNode();
  if (node == nullptr) return false;
  node->sector = sector;
  m_successors.push_back(node);
  return true;
}

std::uint32_t gmAStarSearch::SearchStep() {
  if (!IsState(SEARCH_SEARCHING)) return m_state;
  // With nothing left to expand the failure is conclusive and gets logged. Running out of nodes,
  // further down, proves nothing about the route and is not.
  if (m_openList.empty()) {
    m_state = SEARCH_FAILED;
    gmPathfindFailureCaseItem* log = FailureLog();
    // Overwrites the entry with the oldest mark. CheckForFailCase renews the mark on a hit, so
    // questions that keep coming back stay in the log.
    int oldest = 0;
    unsigned oldestAge = log[0].timeMark.MicrosPast();
    for (int i = 1; i < c_failureLogSize; ++i) {
      const unsigned age = log[i].timeMark.MicrosPast();
      if (age > oldestAge) {
        oldest = i;
        oldestAge = age;
      }
    }
    log[oldest].timeMark.Set();
    log[oldest].start = m_startNode->sector;
    log[oldest].goal = m_goalNode->sector;
    log[oldest].condition = m_condition;
    FreeAllNodes();
    return m_state;
  }

  SearchNode* n = HeapPop();
  m_openSet.reset(n->sector->GetID());
  m_closedList.push_back(n);
  m_closedSet.set(n->sector->GetID());

  // Tested when the sector leaves the heap, not when it is found as a neighbour: until then a
  // route with a smaller g may still replace its open node.
  if (n->sector == m_goalNode->sector) {
    // When start and goal share a sector, n is the start node, so this parent is null and no child
    // links are made.
    m_goalNode->parent = n->parent;
    if (n != m_startNode) {
      SearchNode* child = m_goalNode;
      SearchNode* parent = m_goalNode->parent;
      while (parent != nullptr) {
        parent->child = child;
        if (parent == m_startNode) break;
        child = parent;
        parent = parent->parent;
      }
    }
    m_state = SEARCH_SUCCEEDED;
    return m_state;
  }

  m_successors.clear();
  const gmPathfindSector* parentSector = n->parent != nullptr ? n->parent->sector : nullptr;
  if (!n->sector->GetSuccessors(parentSector, this)) {
    // These nodes are on neither list yet, so FreeAllNodes would miss them. It leaves m_bestSector
    // alone, which ClosestSector relies on.
    for (SearchNode* s : m_successors) ReturnNode(s);
    m_successors.clear();
    FreeAllNodes();
    m_state = SEARCH_FAILED | SEARCH_OUT_OF_NODES;
    return m_state;
  }

  for (SearchNode* s : m_successors) {
    if (!IDInRange(s->sector)) {
      ReturnNode(s);
      continue;
    }
    const float g = n->g + n->sector->GetCost(s->sector, m_goalPosition);
    const std::uint32_t id = s->sector->GetID();
    SearchNode* open = nullptr;
    // A sector has at most one open node, even if it is delivered twice in one expansion. With g
    // 12 already open, a new 12 or 15 is dropped, while 9 replaces it.
    if (m_openSet.test(id)) {
      open = FindOpen(s->sector);
      if (open != nullptr && open->g <= g) {
        ReturnNode(s);
        continue;
      }
    }
    // A closed sector is not reopened, even by a shorter route, so no sector is expanded twice.
    if (m_closedSet.test(id) && FindClosed(s->sector) != nullptr) {
      ReturnNode(s);
      continue;
    }
    s->parent = n;
    s->g = g;
    s->h = s->sector->GoalDistanceEstimate(m_goalPosition);
    // f never falls below the parent's: with a parent f of 10, g 4 and h 5, the node gets 10
    // instead of 9. Nodes therefore leave the heap in non-decreasing order of f.
    s->f = std::max(g + s->h, n->f);
    if (open != nullptr) {
      ReturnNode(open);
      m_openSet.reset(id);
      m_openList.erase(std::find(m_openList.begin(), m_openList.end(), open));
      // Erasing shifts the later entries to slots with other parents, so the order must be
      // restored before HeapPush relies on it.
      HeapRebuild();
    }
    if (s->h < m_bestEstimate) {
      m_bestEstimate = s->h;
      m_bestSector = s->sector;
    }
    m_openList.push_back(s);
    m_openSet.set(id);
    HeapPush(s);
  }
  m_successors.clear();
  return m_state;
}

// Needs a succeeded search that has not been Reset, as the route exists only in the parent links.
// Portals are stored goal first: entry 0 leads into the goal sector. A pair without a connecting
// portal adds no entry.
void gmAStarSearch::GetPath(utPathResult& result) const {
  result.m_startPosition = m_startPosition;
  result.m_startSector = m_startNode != nullptr ? m_startNode->sector : nullptr;
  result.m_endPosition = m_goalPosition;
  result.m_endSector = m_goalNode != nullptr ? m_goalNode->sector : nullptr;
  result.m_portals.clear();
  if (m_startNode == nullptr || m_goalNode == nullptr || m_startNode->sector == m_goalNode->sector) return;
  const SearchNode* later = m_goalNode;
  for (const SearchNode* node = m_goalNode->parent; node != nullptr; node = node->parent) {
    gmPathfindPortalBase* portal = m_map->GetPortalConnecting(node->sector, later->sector);
    if (portal != nullptr) result.m_portals.push_back(portal);
    later = node;
  }
}

// True when the log holds an equal question. Flags must be identical, while width, radius and
// centre count only if their flag is set, since otherwise they may be leftovers. Differences below
// 0.001 pass: widths 1.0 and 1.0005 match, 1.0 and 1.002 do not. No age is tested here.
bool gmAStarSearch::CheckForFailCase(const gmPathfindSector* start, const gmPathfindSector* goal,
                                     const gmPathfindSearchCondition& condition) {
  const auto near = [](float a, float b) { return a - b > -0.001f && a - b < 0.001f; };
  gmPathfindFailureCaseItem* log = FailureLog();
  for (int i = 0; i < c_failureLogSize; ++i) {
    gmPathfindFailureCaseItem& entry = log[i];
    if (entry.start != start || entry.goal != goal || entry.condition.m_flags != condition.m_flags) continue;
    if ((condition.m_flags & gmPathfindSearchCondition::CONDITION_PORTAL_WIDTH) != 0 &&
        !near(entry.condition.m_minimumPortalWidth, condition.m_minimumPortalWidth))
      continue;
    if ((condition.m_flags & gmPathfindSearchCondition::CONDITION_RADIUS) != 0 &&
        !(near(entry.condition.m_radius, condition.m_radius) && near(entry.condition.m_centre.x, condition.m_centre.x) &&
          near(entry.condition.m_centre.y, condition.m_centre.y) &&
          near(entry.condition.m_centre.z, condition.m_centre.z)))
      continue;
    entry.timeMark.Set();
    return true;
  }
  return false;
}

void gmAStarSearch::ClearFailLog() {
  gmPathfindFailureCaseItem* log = FailureLog();
  for (int i = 0; i < c_failureLogSize; ++i) {
    log[i].start = nullptr;
    log[i].goal = nullptr;
    log[i].condition.m_flags = gmPathfindSearchCondition::CONDITION_DEFAULT;
  }
}

// Builds the points from start to goal, each portal's from the point before it, then reverses
// them. After that waypoint i belongs to m_portals[i - 1]: 3 portals give 5 waypoints, with 1 to 3
// at portals and 0 and 4 as fixed ends.
void gmAStarSearch::ProcessPath(utPathResult& result, std::vector<gmPathWaypoint>& waypoints) {
  waypoints.clear();
  waypoints.reserve(result.m_portals.size() + 2);
  waypoints.emplace_back(result.m_startPosition);
  for (auto it = result.m_portals.rbegin(); it != result.m_portals.rend(); ++it) {
    gmPathWaypoint waypoint((*it)->GetProcessedPathPosition(waypoints.back().position));
    waypoint.portal = *it;
    waypoints.push_back(waypoint);
  }
  waypoints.emplace_back(result.m_endPosition);
  std::reverse(waypoints.begin(), waypoints.end());
  const int count = static_cast<int>(waypoints.size());
  const auto pull = [&](int i) {
    gmPathfindPortalBase* portal = result.m_portals[static_cast<std::size_t>(i - 1)];
    const mlVector3D p = portal->GetProcessedPathPosition(waypoints[static_cast<std::size_t>(i - 1)].position,
                                                          waypoints[static_cast<std::size_t>(i + 1)].position);
    mlVector3D moved = p;
    utIterpolateDistLimit(p, portal->GetPosition(0), 1.0f, moved);
    waypoints[static_cast<std::size_t>(i)].position = moved;
  };
  // The first pass carries changes from the goal towards the start, the second back again, using
  // neighbours already moved. With 3 portals the order is 1, 2, 3, then 3, 2; without portals
  // neither loop runs.
  for (int i = 1; i <= count - 2; ++i) pull(i);
  for (int i = count - 2; i >= 2; --i) pull(i);
}
