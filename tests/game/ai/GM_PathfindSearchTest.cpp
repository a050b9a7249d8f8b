// The A* engines, path results and the pathfinder manager: searches over portals, remembered failures and
// listeners, running out of nodes, string pulling round a bend, the frame budget's split and the lending of
// engines.
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindEventListener.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_TempDataRoot.h"

#include <cmath>

using tsPathfind::AddAxisPortal;
using tsPathfind::AddBox;
using tsPathfind::Creature;

namespace {

// Writes the map as the level "Levels/Test/" of a temporary data root and starts the manager on it.
class ManagerFixture {
 public:
  // Round-trips the map through its binary form, so the manager works on its own loaded copy.
  // Sector pointers from the map passed in do not belong to that copy; tests must fetch theirs
  // through Map() after construction.
  explicit ManagerFixture(gmPathfinderMap& map) {
    m_root.Write("Levels/Test/pathfinder.gbin", tsPathfind::Write(map, true));
    gmPathfinderManager::Startup("Levels/Test/");
  }
  gmPathfinderManager& Manager() { return *gmPathfinderManager::GetInstance(); }
  gmPathfinderMap& Map() { return *Manager().GetMap(); }

 private:
  // Held as a member so that the temporary data root lives as long as the fixture whose manager
  // was started on it.
  tsTempDataRoot m_root;
};

// An L: A (0..10, 0..10), B (10..20, 0..10), C (10..20, 10..20), with full-width portals.
std::unique_ptr<gmPathfinderMap> Bend() {
  auto map = std::make_unique<gmPathfinderMap>();
  gmPathfindSector* a = AddBox(*map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  gmPathfindSector* b = AddBox(*map, 1, mlVector3D(10, 0, 0), mlVector3D(20, 10, 4));
  gmPathfindSector* c = AddBox(*map, 2, mlVector3D(10, 10, 0), mlVector3D(20, 20, 4));
  AddAxisPortal(*map, a, b, 0, mlVector3D(10, 5, 2), 10);
  // Becomes portal 1, while A-B is portal 0. The bend tests pick portals by this index, so the
  // order of the two calls matters.
  AddAxisPortal(*map, b, c, 1, mlVector3D(15, 10, 2), 10);
  map->Finish();
  return map;
}

// Three boxes in a row; the middle one closed from the start and opened by the event "Open", plus a jump
// portal from the first box straight to the third.
std::unique_ptr<gmPathfinderMap> GatedRow(bool withJump) {
  auto map = std::make_unique<gmPathfinderMap>();
  gmPathfindSector* a = AddBox(*map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  // The 0x08 makes this sector start closed: a test below finds SECTOR_FLAG_CLOSED set on it once
  // the map is loaded.
  gmPathfindSector* b = AddBox(*map, 1, mlVector3D(10, 0, 0), mlVector3D(20, 10, 4), 0x08);
  gmPathfindSector* c = AddBox(*map, 2, mlVector3D(20, 0, 0), mlVector3D(30, 10, 4));
  AddAxisPortal(*map, a, b, 0, mlVector3D(10, 5, 2), 10);
  AddAxisPortal(*map, b, c, 0, mlVector3D(20, 5, 2), 10);
  if (withJump) {
    // Three segments across the full depth: the first inside the first box at x = 9, the second
    // inside the third box at x = 21, the last midway at x = 15 and above the boxes' top of 4.
    // Added after both axis portals, it is portal 2, the index a later test relies on.
    auto jump = std::make_unique<gmPathfindJumpPortal>(mlVector3D(9, 0, 0), mlVector3D(9, 10, 0), mlVector3D(21, 0, 0),
                                                       mlVector3D(21, 10, 0), mlVector3D(15, 0, 6), mlVector3D(15, 10, 6));
    jump->SetSectors(a, c);
    map->AddPortal(std::move(jump));
  }
  map->Finish();
  auto listener = std::make_unique<gmPathfindEventListener>();
  // The three lists are the sectors to open, to close and to toggle, in that order.
  listener->Setup("Open", {b}, {}, {});
  map->AddListener(std::move(listener));
  return map;
}

}  // namespace

TEST_F(PathfindTest, OneSectorSucceedsInOneStepWithoutPortals) {
  auto map = tsPathfind::Corridor(3);
  gmAStarSearch engine(map.get(), 380);
  gmPathfindSector* s = map->GetSectors()[0].get();
  engine.StartSearch(mlVector3D(1, 1, 1), mlVector3D(8, 3, 1), s, s, gmPathfindEnginePriority_Normal, true);
  EXPECT_EQ(engine.Run(1000.0f), gmPathSearchEngine::SEARCH_SUCCEEDED);
  // A step handles one sector, and the start sector is already the goal, so the first step ends
  // the search.
  EXPECT_EQ(engine.GetSteps(), 1);
  utPathResult result;
  engine.GetPath(result);
  EXPECT_TRUE(result.m_portals.empty());
  EXPECT_EQ(result.m_startSector, s);
  EXPECT_EQ(result.m_endSector, s);
  std::vector<gmPathWaypoint> waypoints;
  gmAStarSearch::ProcessPath(result, waypoints);
  // With no portals in between, only the two end positions remain. Waypoints run from the goal
  // back to the start, as the portals do.
  ASSERT_EQ(waypoints.size(), 2u);
  EXPECT_EQ(waypoints[0].position.x, 8.0f) << "the goal first";
  EXPECT_EQ(waypoints[1].position.x, 1.0f);
  engine.Reset();
  // Reset must hand back the nodes the search took; otherwise an engine used repeatedly would run
  // dry.
  EXPECT_EQ(engine.GetFreeNodeCount(), 380);
}

// Checks the order callers depend on: m_portals[0] touches the destination's sector and the last
// entry touches the start's.
TEST_F(PathfindTest, PathsRunFromTheDestinationBackOverEveryPortal) {
  struct Case {
    const char* name;
    mlVector3D start;
    mlVector3D goal;
    int portals;
  };
  auto map = tsPathfind::Corridor(5);
  // The expected count is the number of seams between the two sectors: x = 41 lies in box 4 and x
  // = 12 in box 1, so 3. The start at x = 10 must resolve to box 0, since box 1 would give 2
  // portals to box 3 instead of 3.
  for (const Case& c : {Case{"centred", mlVector3D(5, 5, 2), mlVector3D(45, 5, 2), 4},
                        Case{"off-centre", mlVector3D(1, 9.5f, 0.5f), mlVector3D(38, 0.5f, 3.5f), 3},
                        Case{"backwards", mlVector3D(41, 2, 2), mlVector3D(12, 8, 2), 3},
                        Case{"start on a seam", mlVector3D(10, 5, 2), mlVector3D(35, 5, 2), 3},
                        Case{"neighbours", mlVector3D(9.9f, 5, 2), mlVector3D(10.1f, 5, 2), 1}}) {
    SCOPED_TRACE(c.name);
    gmAStarSearch engine(map.get(), 380);
    gmPathfindSector* from = map->GetSector3D(c.start, nullptr, 0);
    gmPathfindSector* to = map->GetSector3D(c.goal, nullptr, 0);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    engine.StartSearch(c.start, c.goal, from, to, gmPathfindEnginePriority_Normal, true);
    EXPECT_EQ(engine.Run(1000.0f), gmPathSearchEngine::SEARCH_SUCCEEDED);
    utPathResult result;
    engine.GetPath(result);
    ASSERT_EQ(static_cast<int>(result.m_portals.size()), c.portals);
    EXPECT_TRUE(result.m_portals.front()->ConnectSectors(to, result.m_portals.front()->GetOtherSector(to)))
        << "entry 0 leads into the destination's sector";
    EXPECT_TRUE(result.m_portals.back()->GetSectorOne() == from || result.m_portals.back()->GetSectorTwo() == from);
    std::vector<gmPathWaypoint> waypoints;
    gmAStarSearch::ProcessPath(result, waypoints);
    // One waypoint for each portal plus the goal at index 0 and the start at the end, so waypoint
    // i belongs to portal i - 1.
    ASSERT_EQ(static_cast<int>(waypoints.size()), c.portals + 2);
    for (int i = 1; i <= c.portals; ++i) {
      EXPECT_EQ(waypoints[i].portal, result.m_portals[i - 1]);
      mlVector3D a, b;
      waypoints[i].portal->GetLineSegment(nullptr, a, b);
      // These portals are all crossed along x, so both ends of the segment share one x and
      // comparing with a.x is enough.
      EXPECT_NEAR(waypoints[i].position.x, a.x, 1e-4f) << "on the portal's plane";
    }
  }
}

// Follows one failure through its life: found by searching, answered from memory, bypassed by a
// different condition, and forgotten after an event opens the sector.
TEST_F(PathfindTest, AClosedGoalFailsIsRememberedAndSearchedAgainOnceOpened) {
  auto built = GatedRow(false);
  ManagerFixture fixture(*built);
  gmPathfinderMap& map = fixture.Map();
  gmAStarSearch& engine = *fixture.Manager().GetEngine(0);
  gmPathfindSector* a = map.GetSector(0u);
  gmPathfindSector* b = map.GetSector(1u);
  ASSERT_TRUE(b->IsFlagSet(gmPathfindSector::SECTOR_FLAG_CLOSED));
  engine.StartSearch(mlVector3D(5, 5, 2), mlVector3D(15, 5, 2), a, b, gmPathfindEnginePriority_Normal, true);
  EXPECT_EQ(engine.Run(1000.0f), gmPathSearchEngine::SEARCH_FAILED);
  // Only the start sector can be visited, because its one portal leads into the closed goal. The
  // second step is where the search gives up.
  EXPECT_EQ(engine.GetSteps(), 2);
  engine.Reset();
  // Taken after Reset, so the comparison below holds whether or not Reset clears the step counter.
  const int steps = engine.GetSteps();
  engine.StartSearch(mlVector3D(5, 5, 2), mlVector3D(15, 5, 2), a, b, gmPathfindEnginePriority_Normal, true);
  // StartSearch can therefore end a search by itself; a caller has to look at the state before
  // assuming that there is something to run.
  EXPECT_EQ(engine.GetState(), gmPathSearchEngine::SEARCH_FAILED) << "remembered: failed in StartSearch";
  EXPECT_EQ(engine.GetSteps(), steps) << "without a step";
  EXPECT_EQ(engine.GetFreeNodeCount(), engine.GetNodeCapacity()) << "no node taken";
  engine.Reset();
  // The condition is part of the memory: another one searches.
  engine.GetCondition().m_flags |= gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS;
  // Same ends as the remembered failure but with jump portals forbidden. The stored entry must not
  // answer for it, so the engine is left searching.
  engine.StartSearch(mlVector3D(5, 5, 2), mlVector3D(15, 5, 2), a, b, gmPathfindEnginePriority_Normal, true);
  EXPECT_EQ(engine.GetState(), gmPathSearchEngine::SEARCH_SEARCHING);
  engine.Reset();

  // The listener was loaded with the map, so triggering the event opens the manager's copy of the
  // middle sector.
  gmEventSystem::RegisterEvent("Open")->Trigger();
  EXPECT_FALSE(b->IsFlagSet(gmPathfindSector::SECTOR_FLAG_CLOSED));
  // Reaching the third box means crossing the middle one, which shows that the opened sector can
  // be passed through as well as entered.
  engine.StartSearch(mlVector3D(5, 5, 2), mlVector3D(25, 5, 2), a, map.GetSector(2u), gmPathfindEnginePriority_Normal,
                     true);
  EXPECT_EQ(engine.Run(1000.0f), gmPathSearchEngine::SEARCH_SUCCEEDED);
  engine.Reset();
  // Exactly the search that was remembered as failed: same sectors and, after Reset, the default
  // condition. It can only succeed if opening the sector also dropped the stored failure.
  engine.StartSearch(mlVector3D(5, 5, 2), mlVector3D(15, 5, 2), a, b, gmPathfindEnginePriority_Normal, true);
  EXPECT_EQ(engine.Run(1000.0f), gmPathSearchEngine::SEARCH_SUCCEEDED) << "the log was cleared";
  engine.Reset();
}

TEST_F(PathfindTest, TheFailureLogMatchesWidthsAndRadiiOnlyWhenTheirBitsAreSet) {
  // Two bare sectors on no map and without portals, so no search can reach them; they serve purely
  // as keys for the log.
  gmPathfindSector a, b;
  gmPathfindSearchCondition width;
  width.m_flags = gmPathfindSearchCondition::CONDITION_DEFAULT;
  width.m_minimumPortalWidth = 3.0f;
  auto map = tsPathfind::Corridor(1);
  gmAStarSearch engine(map.get(), 10);
  // Fill one entry through a failing search: the goal sector is not reachable from the start.
  gmPathfindSector* only = map->GetSectors()[0].get();
  // Start and goal are the same point, yet the search has to fail: arrival is decided by the
  // sector, and no portal leads to a.
  engine.StartSearch(mlVector3D(1, 1, 1), mlVector3D(1, 1, 1), only, &a, gmPathfindEnginePriority_Normal, false);
  EXPECT_EQ(engine.Run(10.0f), gmPathSearchEngine::SEARCH_FAILED);
  engine.Reset();
  gmPathfindSearchCondition probe;
  // A width without its flag bit is dead data: the probe still matches the entry stored under the
  // default condition.
  probe.m_minimumPortalWidth = 99.0f;
  EXPECT_TRUE(gmAStarSearch::CheckForFailCase(only, &a, probe)) << "width ignored without 0x08";
  probe.m_flags |= gmPathfindSearchCondition::CONDITION_PORTAL_WIDTH;
  // With the bit set the probe is a different question from the stored one, so the old failure no
  // longer answers it.
  EXPECT_FALSE(gmAStarSearch::CheckForFailCase(only, &a, probe));
  // The goal sector is part of the key as well: a failure to reach a says nothing about b.
  EXPECT_FALSE(gmAStarSearch::CheckForFailCase(only, &b, gmPathfindSearchCondition()));
  // The log is static and shared between engines, so clearing it affects every engine and not just
  // the one that recorded the failure.
  gmAStarSearch::ClearFailLog();
  EXPECT_FALSE(gmAStarSearch::CheckForFailCase(only, &a, gmPathfindSearchCondition()));
}

// Running out of nodes shows that the pool was too small, not that the goal is unreachable. The
// test keeps the two kinds of failure apart.
TEST_F(PathfindTest, RunningOutOfNodesFailsWithoutMemoryAndStillNamesTheClosestSector) {
  auto map = tsPathfind::Grid(12);
  // 40 nodes for a grid of 144 sectors, searched from one corner to the opposite one.
  gmAStarSearchImmediate immediate(map.get(), 40);
  gmPathfindSector* start = map->GetSector(0u);
  gmPathfindSector* goal = map->GetSector(143u);
  const mlVector3D from(5, 5, 2), to(115, 115, 2);
  immediate.StartSearch(from, to, start, goal, gmPathfindEnginePriority_Normal, true);
  while (immediate.IsState(gmPathSearchEngine::SEARCH_SEARCHING)) immediate.SearchStep();
  // The state is a set of bits. Exhaustion is reported together with failure, so code that
  // compares for equality with SEARCH_FAILED alone would miss this case.
  EXPECT_EQ(immediate.GetState(), gmPathSearchEngine::SEARCH_FAILED | gmPathSearchEngine::SEARCH_OUT_OF_NODES);
  // The nodes are returned when the search fails, before any Reset. The Reset that follows must
  // not return them a second time, which the repeated count checks.
  EXPECT_EQ(immediate.GetFreeNodeCount(), 40) << "every node is back";
  immediate.Reset();
  EXPECT_EQ(immediate.GetFreeNodeCount(), 40);
  EXPECT_FALSE(gmAStarSearch::CheckForFailCase(start, goal, gmPathfindSearchCondition())) << "not remembered";
  // DoSearch reports failure with a null pointer, so its result has to be tested before use.
  EXPECT_EQ(immediate.DoSearch(from, to, start, goal, nullptr), nullptr);
  // Even with too few nodes this gives a usable partial goal, here one whose estimate is more than
  // 50 units better than the start's.
  gmPathfindSector* best = immediate.ClosestSector(from, to, start, goal);
  ASSERT_NE(best, nullptr);
  EXPECT_LT(best->GoalDistanceEstimate(to), start->GoalDistanceEstimate(to) - 50.0f);
  // The same search with enough nodes finds the way, and a path of 22 portals.
  gmAStarSearchImmediate roomy(map.get(), 380);
  utPathResult* path = roomy.DoSearch(from, to, start, goal, nullptr);
  ASSERT_NE(path, nullptr);
  // Grid portals run along x or y and never diagonally: 11 crossings in x plus 11 in y make 22.
  EXPECT_EQ(path->m_portals.size(), 22u);
  path->Release();
}

TEST_F(PathfindTest, AnEngineRefusesAMapWithASectorIDBeyondItsBitSets) {
  gmPathfinderMap map;
  AddBox(map, 1632, mlVector3D(0, 0, 0), mlVector3D(1, 1, 1));
  map.Finish();
  // The limit concerns the ID and not the number of sectors: this map holds a single sector and is
  // still refused. The engine ends the process, which EXPECT_EXIT observes in a child process, so
  // the test itself carries on.
  EXPECT_EXIT(gmAStarSearch(&map, 4), ::testing::ExitedWithCode(1), "largest sector ID 1632");
  gmPathfinderMap fits;
  // The largest ID that fits: 0 to 1631 gives 1632 possible values.
  AddBox(fits, 1631, mlVector3D(0, 0, 0), mlVector3D(1, 1, 1));
  fits.Finish();
  gmAStarSearch engine(&fits, 4);
  EXPECT_EQ(engine.GetNodeCapacity(), 4);
}

TEST_F(PathfindTest, RunWithNoBudgetMakesNoStep) {
  auto map = tsPathfind::Corridor(4);
  // Stops the cycle counter at a fixed value, so no time passes during Run and the result does not
  // depend on the host's speed.
  platform::ee::SetCycleCount(1000);
  gmAStarSearch engine(map.get(), 380);
  engine.StartSearch(mlVector3D(5, 5, 2), mlVector3D(35, 5, 2), map->GetSector(0u), map->GetSector(3u),
                     gmPathfindEnginePriority_Normal, true);
  EXPECT_EQ(engine.Run(0.0f), gmPathSearchEngine::SEARCH_SEARCHING);
  // A zero or negative budget returns before the first step but still counts as a run, hence 2
  // runs and 0 steps below.
  EXPECT_EQ(engine.Run(-1.0f), gmPathSearchEngine::SEARCH_SEARCHING);
  EXPECT_EQ(engine.GetSteps(), 0);
  EXPECT_EQ(engine.GetRuns(), 2);
  EXPECT_EQ(engine.Run(0.001f), gmPathSearchEngine::SEARCH_SUCCEEDED) << "a stopped clock runs to the end";
  // One step for each of the four sectors, the goal's included.
  EXPECT_EQ(engine.GetSteps(), 4);
  // Hands the clock back to the host; a counter left stopped would keep later budgets from running
  // out.
  platform::ee::UseHostCycleCounter();
}

TEST_F(PathfindTest, ConditionsKeepCreaturesOffJumpsNarrowPortalsAndRestrictedSectors) {
  auto map = GatedRow(true);
  // Clears the closed state the map was built with, so that the way through the middle is open and
  // competes with the jump.
  map->GetSector(1u)->SetFlags(0);
  gmPathfindSector* a = map->GetSector(0u);
  gmPathfindSector* c = map->GetSector(2u);
  gmAStarSearch engine(map.get(), 380);
  // Returns the number of portals on the path, or -1 when there is none. The Reset at the start is
  // essential: flags are only added with |=, so an earlier call's condition would otherwise carry
  // over into the next.
  const auto search = [&](std::uint32_t flags, float width) {
    engine.Reset();
    engine.GetCondition().m_flags |= flags;
    if (width > 0.0f) engine.GetCondition().AddPortalWidthCondition(width);
    engine.StartSearch(mlVector3D(5, 5, 2), mlVector3D(25, 5, 2), a, c, gmPathfindEnginePriority_Normal, false);
    engine.Run(1000.0f);
    utPathResult result;
    if (engine.IsState(gmPathSearchEngine::SEARCH_SUCCEEDED)) engine.GetPath(result);
    return engine.IsState(gmPathSearchEngine::SEARCH_SUCCEEDED) ? static_cast<int>(result.m_portals.size()) : -1;
  };
  EXPECT_EQ(search(0, 0.0f), 1) << "the jump is shorter";
  EXPECT_EQ(search(gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS, 0.0f), 2);
  // The creature's required 12.5 exceeds the 10 of both axis portals, and the jump is forbidden,
  // so no way is left.
  EXPECT_EQ(search(gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS, 12.5f), -1) << "portals 10 wide";
  // SetFlags replaces the whole set, so each case starts from exactly the flags given here.
  map->GetSector(1u)->SetFlags(gmPathfindSector::SECTOR_FLAG_RESTRICTED);
  EXPECT_EQ(search(gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS, 0.0f), -1);
  EXPECT_EQ(search(gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS |
                       gmPathfindSearchCondition::CONDITION_ALLOW_RESTRICTED,
                   0.0f),
            2);
  // Permission for restricted sectors does not extend to no-entry ones: the condition that just
  // gave 2 portals now finds no path.
  map->GetSector(1u)->SetFlags(gmPathfindSector::SECTOR_FLAG_NO_ENTRY);
  EXPECT_EQ(search(gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS |
                       gmPathfindSearchCondition::CONDITION_ALLOW_RESTRICTED,
                   0.0f),
            -1);
  engine.Reset();
}

// --- path results ---

TEST_F(PathfindTest, AStraightCorridorKeepsThePortalsReferencePositions) {
  auto map = tsPathfind::Corridor(4);
  gmAStarSearchImmediate engine(map.get(), 380);
  utPathResult* path =
      engine.DoSearch(mlVector3D(5, 5, 2), mlVector3D(35, 5, 2), map->GetSector(0u), map->GetSector(3u), nullptr);
  ASSERT_NE(path, nullptr);
  // Fills m_portalPoints with one point per portal, in the same destination-first order as
  // m_portals.
  path->CreateOptimalPath(true);
  ASSERT_EQ(path->m_portalPoints.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(path->m_portalPoints[i].x, path->m_portals[i]->GetPosition(0).x);
    EXPECT_EQ(path->m_portalPoints[i].y, 5.0f);
  }
  EXPECT_FALSE(path->ContainsJumpPortals());
  // Off the centre line the points move onto the straight line from start to end.
  path->m_endPosition = mlVector3D(35, 8, 2);
  // Both ends are changed on the finished path, and the points are computed again over the same
  // portals without a new search.
  path->m_startPosition = mlVector3D(5, 2, 2);
  path->CreateOptimalPath(true);
  for (std::size_t i = 0; i < 3; ++i) {
    const float x = path->m_portalPoints[i].x;
    // The slope is (8 - 2) / (35 - 5) = 0.2, so the portals at x = 10, 20 and 30 get y = 3, 5 and
    // 7. All lie at least one radius inside the 10-wide portals, so none is clamped.
    EXPECT_NEAR(path->m_portalPoints[i].y, 2.0f + (x - 5.0f) * 0.2f, 1e-4f);
  }
  path->Release();
}

TEST_F(PathfindTest, ABendPullsTheInnerPointToOneRadiusFromThePortalEnd) {
  auto map = Bend();
  // From each of these starts the straight line misses the first portal. From (5, 5) to (15, 18)
  // it meets x = 10 at y = 5 + 13 * 5 / 10 = 11.5, beyond the portal's end at 10, so the point is
  // pulled back to 9.
  for (const mlVector3D& start : {mlVector3D(1, 1, 1), mlVector3D(5, 5, 1), mlVector3D(2, 8, 1)}) {
    utPathResult path;
    path.m_startPosition = start;
    path.m_endPosition = mlVector3D(15, 18, 1);
    // Filled by hand in destination-first order: B-C, then A-B. Entry 1 is therefore the first
    // portal the creature crosses.
    path.m_portals = {map->GetPortals()[1].get(), map->GetPortals()[0].get()};
    path.CreateOptimalPath(true);
    ASSERT_EQ(path.m_portalPoints.size(), 2u);
    // Portal 1 (A-B, crossed along x at x = 10) is at the inside of the bend: one radius below its end
    // (10, 10).
    EXPECT_NEAR(path.m_portalPoints[1].x, 10.0f, 1e-4f);
    EXPECT_NEAR(path.m_portalPoints[1].y, 9.0f, 1e-4f) << start.x << " " << start.y;
    // The height comes from the path's ends, both at 1, and not from the portal's reference
    // position at z = 2.
    EXPECT_NEAR(path.m_portalPoints[1].z, 1.0f, 1e-4f);
    EXPECT_NEAR(path.m_portalPoints[0].y, 10.0f, 1e-4f);
    // B-C spans x = 10 to 20; keeping one radius from each end leaves 11 to 19.
    EXPECT_GE(path.m_portalPoints[0].x, 11.0f - 1e-4f) << "within the usable part of B-C";
    path.CreateOptimalPath(false);
    EXPECT_EQ(path.m_portalPoints[1].y, 5.0f) << "unoptimised: the reference positions";
  }
  // A start from which the straight line clears the corner needs no bend: the points lie on the line.
  utPathResult clear;
  clear.m_startPosition = mlVector3D(8, 2, 1);
  clear.m_endPosition = mlVector3D(15, 18, 1);
  clear.m_portals = {map->GetPortals()[1].get(), map->GetPortals()[0].get()};
  clear.CreateOptimalPath(true);
  // From (8, 2) to (15, 18) y rises by 16 over 7 units of x, so at x = 10 it is about 6.57. The
  // line meets B-C at x = 11.5, also within the usable part, so neither point is moved.
  EXPECT_NEAR(clear.m_portalPoints[1].y, 2.0f + 16.0f * 2.0f / 7.0f, 1e-3f);
}

TEST_F(PathfindTest, JumpsAndPortalsNarrowerThanTwoRadiiKeepTheirReferences) {
  auto jumpMap = GatedRow(true);
  utPathResult jumped;
  jumped.m_startPosition = mlVector3D(5, 1, 2);
  jumped.m_endPosition = mlVector3D(25, 9, 2);
  jumped.m_portals = {jumpMap->GetPortals()[2].get()};
  jumped.CreateOptimalPath(true);
  EXPECT_TRUE(jumped.ContainsJumpPortals());
  ASSERT_EQ(jumped.m_portalPoints.size(), 1u);
  // The ends differ in y, so an optimised point would have moved off the middle. A jump keeps its
  // reference position instead.
  EXPECT_EQ(jumped.m_portalPoints[0].x, jumped.m_portals[0]->GetPosition(0).x);

  // A width of 1.5 is less than the two radii of 1 a creature needs, so no usable part of the
  // portal remains.
  auto narrow = tsPathfind::Corridor(3, 1.5f);
  utPathResult squeezed;
  squeezed.m_startPosition = mlVector3D(5, 1, 2);
  squeezed.m_endPosition = mlVector3D(25, 9, 2);
  squeezed.m_portals = {narrow->GetPortals()[1].get(), narrow->GetPortals()[0].get()};
  squeezed.CreateOptimalPath(true);
  ASSERT_EQ(squeezed.m_portalPoints.size(), 2u);
  // The straight line would cross at y = 7 and y = 3; staying at 5, half the corridor's depth,
  // shows that it was not followed.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(squeezed.m_portalPoints[i].y, 5.0f);
  mlVector3D onLine, onPortal;
  // -1 reports that the portal has no room for the given radius, here 1.0.
  EXPECT_EQ(utPathResult_TestPortal(narrow->GetPortals()[0].get(), mlVector3D(5, 1, 2), mlVector3D(15, 9, 2), onLine,
                                    onPortal, 1.0f),
            -1);
  // Start to entry 0 (20, 5), entry 0 to entry 1 (10, 5), entry 1 to the end: the pairing as it stands.
  EXPECT_FLOAT_EQ(squeezed.LengthSquaredEstimate(), (225.0f + 16.0f) + 100.0f + (225.0f + 16.0f));
}

TEST_F(PathfindTest, ThePoolGrowsOnDemandAndReleasedPathsStopReservingTheirEnds) {
  // Started by hand because this test runs without a pathfinder manager; PathfindTest::TearDown
  // shuts it down.
  gmPathfindPositionManager::Startup();
  // The pool is static and may already hold objects from earlier tests, so the counts are relative
  // to this one. Taking 3 more than it holds forces it to grow.
  const int before = utPathResult::GetPool().GetObjectCount();
  std::vector<utPathResult*> taken;
  for (int i = 0; i < before + 3; ++i) taken.push_back(utPathResult::GetPath(nullptr));
  EXPECT_EQ(utPathResult::GetPool().GetObjectCount(), before + 3);
  EXPECT_EQ(gmPathfindPositionManager::GetRegisteredPathCount(), before + 3);
  for (utPathResult* path : taken) path->Release();
  EXPECT_EQ(gmPathfindPositionManager::GetRegisteredPathCount(), 0);
  // Released paths stay in the pool as free objects, so growth is kept for the next caller.
  EXPECT_EQ(utPathResult::GetPool().GetFreeCount(), before + 3);
}

// --- the manager ---

TEST_F(PathfindTest, TheFrameBudgetIsSharedByPriority) {
  auto built = tsPathfind::Corridor(6);
  ManagerFixture fixture(*built);
  gmPathfinderManager& manager = fixture.Manager();
  gmPathfinderMap& map = fixture.Map();
  Creature one, two, idle;
  // With the clock stopped no budget runs out, so an engine that gets a share finishes within a
  // single Update.
  platform::ee::SetCycleCount(5000);
  const auto start = [&](gmAStarSearch* engine, gmPathfindEnginePriority priority) {
    engine->StartSearch(mlVector3D(5, 5, 2), mlVector3D(55, 5, 2), map.GetSector(0u), map.GetSector(5u), priority,
                        false);
  };
  gmAStarSearch* first = manager.GetSearchEngine(&one);
  start(first, gmPathfindEnginePriority_Normal);
  manager.Update();
  // A lone searching engine receives the whole frame budget of 0.5.
  EXPECT_FLOAT_EQ(first->GetLastBudget(), 0.5f);
  EXPECT_EQ(first->GetState(), gmPathSearchEngine::SEARCH_SUCCEEDED);

  // Reset ends the search but not the loan: the engine is started again below without being
  // borrowed anew.
  first->Reset();
  gmAStarSearch* second = manager.GetSearchEngine(&two);
  gmAStarSearch* notSearching = manager.GetSearchEngine(&idle);
  start(first, gmPathfindEnginePriority_Normal);
  start(second, gmPathfindEnginePriority_High);
  manager.Update();
  // High counts double against Normal, so 0.5 is split into three parts: one for the first engine
  // and two, or 1/3, for the second. The idle engine does not take part in the sum.
  EXPECT_FLOAT_EQ(first->GetLastBudget(), 0.5f / 3.0f);
  EXPECT_FLOAT_EQ(second->GetLastBudget(), 1.0f / 3.0f);
  EXPECT_EQ(notSearching->GetRuns(), 0) << "lent but idle: nothing";
  const int runs = first->GetRuns();
  manager.Update();
  EXPECT_EQ(first->GetRuns(), runs) << "finished: nothing";
  // A searching engine that is not lent is not run either.
  gmAStarSearch* spare = manager.GetEngine(3);
  start(spare, gmPathfindEnginePriority_Low);
  manager.Update();
  EXPECT_EQ(spare->GetRuns(), 0);
  spare->Reset();
  platform::ee::UseHostCycleCounter();
}

TEST_F(PathfindTest, FourEnginesAreLentAndAReleasedOneIsLentNext) {
  auto built = tsPathfind::Corridor(2);
  ManagerFixture fixture(*built);
  gmPathfinderManager& manager = fixture.Manager();
  Creature c;
  gmAStarSearch* engines[4];
  for (int i = 0; i < 4; ++i) {
    // Engines are lent in index order, and one creature may hold several at once.
    engines[i] = manager.GetSearchEngine(&c);
    EXPECT_EQ(engines[i], manager.GetEngine(i));
  }
  // With all four on loan the request yields null, which a borrower has to be ready for.
  EXPECT_EQ(manager.GetSearchEngine(&c), nullptr);
  engines[2]->GetCondition().m_flags |= gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS;
  // The release goes by the engine alone: no creature is given, and the slot still becomes free.
  manager.ReleaseSearchEngine(nullptr, engines[2]);
  EXPECT_EQ(engines[2]->GetCondition().m_flags, gmPathfindSearchCondition::CONDITION_DEFAULT) << "reset";
  EXPECT_EQ(manager.GetSearchEngine(&c), engines[2]);
  gmAStarSearch stranger(&fixture.Map(), 1);
  manager.ReleaseSearchEngine(&c, &stranger);
  // Had the foreign engine freed a slot, this request would have been granted; null shows that all
  // four are still lent.
  EXPECT_EQ(manager.GetSearchEngine(&c), nullptr) << "an engine not its own is ignored";
}

TEST_F(PathfindTest, GroupsFollowEveryPortalKindAndIgnoreFlags) {
  auto map = std::make_unique<gmPathfinderMap>();
  gmPathfindSector* a = AddBox(*map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  // Closed from the start and not adjacent to the first box, so the jump added below is its only
  // link.
  gmPathfindSector* b = AddBox(*map, 1, mlVector3D(0, 20, 0), mlVector3D(10, 30, 4), 0x08);
  AddBox(*map, 2, mlVector3D(20, 20, 0), mlVector3D(30, 30, 4));
  // IDs 3 and 4 stay unused, so the largest ID exceeds the number of sectors. Grouping that
  // counted sectors instead of IDs would miss this one.
  AddBox(*map, 5, mlVector3D(40, 20, 0), mlVector3D(50, 30, 4));
  auto jump = std::make_unique<gmPathfindJumpPortal>(mlVector3D(2, 9, 0), mlVector3D(8, 9, 0), mlVector3D(2, 21, 0),
                                                     mlVector3D(8, 21, 0), mlVector3D(2, 15, 3), mlVector3D(8, 15, 3));
  jump->SetSectors(a, b);
  map->AddPortal(std::move(jump));
  map->Finish();
  ManagerFixture fixture(*map);
  gmPathfinderMap& loaded = fixture.Map();
  // Equal groups mean connected by portals, not passable at the moment: the second sector is
  // closed and still shares the first one's group.
  EXPECT_EQ(loaded.GetSector(0u)->GetGroupID(), loaded.GetSector(1u)->GetGroupID());
  EXPECT_NE(loaded.GetSector(2u)->GetGroupID(), loaded.GetSector(0u)->GetGroupID());
  EXPECT_NE(loaded.GetSector(5u)->GetGroupID(), 0xFFFFFFFFu) << "the largest ID, without portals";
  EXPECT_NE(loaded.GetSector(5u)->GetGroupID(), loaded.GetSector(2u)->GetGroupID());
}

TEST_F(PathfindTest, ListenersOpenThenCloseThenToggle) {
  auto map = tsPathfind::Corridor(3);
  gmPathfindSector* a = map->GetSector(0u);
  gmPathfindSector* b = map->GetSector(1u);
  gmPathfindSector* c = map->GetSector(2u);
  auto both = std::make_unique<gmPathfindEventListener>();
  // The same sector stands in the open and the close list, and another twice in the toggle list,
  // so the result reveals the order of the lists and that duplicates are not merged.
  both->Setup("Both", {a}, {a}, {b, b, c});
  // The listener has to be initialised before the trigger, as it is not loaded through the manager
  // here.
  both->Initialise();
  gmEventSystem::RegisterEvent("Both")->Trigger();
  EXPECT_TRUE(a->IsFlagSet(0x04)) << "opened and closed: closed";
  EXPECT_FALSE(b->IsFlagSet(0x04)) << "toggled twice: unchanged";
  EXPECT_TRUE(c->IsFlagSet(0x04)) << "toggled once";
  // A destroyed listener stops waiting: a later trigger reaches nothing.
  both.reset();
  // Cleared so that a toggle by the destroyed listener would show up as a closed sector.
  c->SetFlags(0);
  gmEventSystem::RegisterEvent("Both")->Trigger();
  EXPECT_FALSE(c->IsFlagSet(0x04));
}

TEST_F(PathfindTest, SnappingToGroundWithoutGroundEndsAtTheSectorsMiddle) {
  auto built = tsPathfind::Corridor(2);
  ManagerFixture fixture(*built);
  mlVector3D out;
  EXPECT_TRUE(fixture.Manager().SnapToGround(mlVector3D(5, 5, 3.5f), out));
  // The box runs from z = 0 to 4, so with nothing to stand on the height becomes 2, whatever
  // height was asked for.
  EXPECT_FLOAT_EQ(out.z, 2.0f);
  EXPECT_FALSE(fixture.Manager().SnapToGround(mlVector3D(10, 5, 3.5f), out)) << "on the seam: no sector in the plane";
  EXPECT_EQ(gmPathfinderManager::OnMap(mlVector3D(0, 5, 2), 0), nullptr) << "the outer bound";
  // The XY lookup ignores height: z = 99 is far above the box and still finds it.
  EXPECT_EQ(gmPathfinderManager::OnMapXY(mlVector3D(15, 5, 99), 0), fixture.Map().GetSector(1u));
  // The caller names the sector, so the point need not lie inside it; (50, 50, 50) is outside the
  // whole map.
  EXPECT_TRUE(fixture.Manager().SnapToGroundSector(mlVector3D(50, 50, 50), out, fixture.Map().GetSector(0u)));
  EXPECT_FLOAT_EQ(out.z, 2.0f);
}
