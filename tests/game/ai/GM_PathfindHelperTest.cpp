// The pathfind helper and stop positions: straight paths without a map, creatures that cannot jump or need
// wide portals, starts off the map, the four engines, reserved destinations and the tree feed.
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_AStarSearch.h"
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindCreatureLinks.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/GM_PositionModifierGrid.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/GM_EcosystemManager.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "tests/support/TS_EcoForest.h"
#include "tests/support/TS_TempDataRoot.h"

#include <cmath>

using tsPathfind::AddAxisPortal;
using tsPathfind::AddBox;
using tsPathfind::Creature;

namespace {

// Owns the temporary data root the map file sits in, while the manager itself is a single instance
// shared by the whole process. The class has no destructor of its own, so the test that builds one
// fixture per loop turn calls Shutdown itself before the next one starts.
class HelperFixture {
 public:
  explicit HelperFixture(gmPathfinderMap* map) {
    // The map goes to disk in the binary form before Startup, because Startup is what loads it. A
    // null map leaves the level folder without a file, which is how a test gets a running manager
    // with no map.
    if (map != nullptr) m_root.Write("Levels/Test/pathfinder.gbin", tsPathfind::Write(*map, true));
    gmPathfinderManager::Startup("Levels/Test/");
  }
  gmPathfinderManager& Manager() { return *gmPathfinderManager::GetInstance(); }
  // Dereferences what the manager holds without a check, so the test that passes a null map keeps
  // away from it.
  gmPathfinderMap& Map() { return *Manager().GetMap(); }
  // Runs the manager's frames until the helper answers.
  utPathResult* Poll(gmPathfindHelper& helper, bool& failed) {
    // The manager's Update comes first, so that a running search advances before the helper is
    // asked for its answer. The limit of 100 frames keeps a search that never ends from hanging
    // the test. Null can mean a failed search, frames used up or a helper that was idle from the
    // start; in the last case failed keeps the value it came in with.
    for (int frame = 0; frame < 100 && helper.IsActive(); ++frame) {
      Manager().Update();
      if (utPathResult* path = helper.Update(&failed)) return path;
    }
    return nullptr;
  }

 private:
  tsTempDataRoot m_root;
};

// Two boxes 20 apart joined only by a jump portal, and a long way round through narrow boxes.
std::unique_ptr<gmPathfinderMap> JumpOrWalk(float walkWidth) {
  // The start (5, 5) and the goal (35, 5) used with this map lie in a and b. The walk crosses two
  // portals, at (5, 20) and (35, 20), and the jump only one, so the number of portals in a path
  // tells which route was taken.
  auto map = std::make_unique<gmPathfinderMap>();
  gmPathfindSector* a = AddBox(*map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 20, 4));
  gmPathfindSector* b = AddBox(*map, 1, mlVector3D(30, 0, 0), mlVector3D(40, 20, 4));
  gmPathfindSector* bridge = AddBox(*map, 2, mlVector3D(0, 20, 0), mlVector3D(40, 40, 4));
  // Axis 1 puts the opening across y, on the line y = 20 where the bridge touches both boxes. A
  // width of 10 spans the whole x side of box a.
  AddAxisPortal(*map, a, bridge, 1, mlVector3D(5, 20, 2), walkWidth);
  AddAxisPortal(*map, bridge, b, 1, mlVector3D(35, 20, 2), walkWidth);
  // The first pair of points is an edge in a at x = 9, the second an edge in b at x = 31, and the
  // third lies midway at x = 20 and z = 6, above the boxes' top of 4.
  auto jump = std::make_unique<gmPathfindJumpPortal>(mlVector3D(9, 0, 0), mlVector3D(9, 20, 0), mlVector3D(31, 0, 0),
                                                     mlVector3D(31, 20, 0), mlVector3D(20, 0, 6), mlVector3D(20, 20, 6));
  jump->SetSectors(a, b);
  map->AddPortal(std::move(jump));
  map->Finish();
  return map;
}

}  // namespace

TEST_F(PathfindTest, WithoutAMapAHelperWalksStraight) {
  HelperFixture fixture(nullptr);
  Creature grunt;
  gmPathfindHelper helper(&grunt);
  // Set to the opposite of the expected answer, so that the check below proves StartSearch writes
  // the flag even when it succeeds.
  bool failed = true;
  utPathResult* path = helper.StartSearch(mlVector3D(1, 2, 0), mlVector3D(30, 40, 0), &failed);
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(path->m_portals.empty());
  EXPECT_EQ(path->m_endPosition.y, 40.0f);
  EXPECT_EQ(path->m_startSector, nullptr) << "no sector near anything";
  EXPECT_FALSE(helper.IsActive());
  // Every path handed out has to be given back with Release. One that is kept would go on
  // reserving its end position for its creature, as the stop position tests show.
  path->Release();
  // The immediate search gives no straight path as a substitute: without a map it returns null,
  // while StartSearch above answered with a path that has no portals.
  EXPECT_EQ(helper.DoSearchImmediate(mlVector3D(1, 2, 0), mlVector3D(30, 40, 0)), nullptr);
  EXPECT_EQ(helper.GetClosestReachablePosition(mlVector3D(1, 2, 0), mlVector3D(30, 40, 0)).x, 30.0f);
}

TEST_F(PathfindTest, ASameSectorDestinationComesBackAtOnceAndAnOffMapOneFails) {
  auto map = tsPathfind::Corridor(3);
  HelperFixture fixture(map.get());
  Creature grunt;
  gmPathfindHelper helper(&grunt);
  bool failed = true;
  utPathResult* path = helper.StartSearch(mlVector3D(2, 2, 1), mlVector3D(8, 8, 1), &failed);
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(helper.IsActive());
  EXPECT_TRUE(path->m_portals.empty());
  EXPECT_EQ(path->m_startSector, path->m_endSector);
  path->Release();
  // The corridor's three boxes end at x = 30, so a goal at x = 80 lies in no sector. Null with
  // failed set means the search is over and there is nothing to poll for.
  EXPECT_EQ(helper.StartSearch(mlVector3D(2, 2, 1), mlVector3D(80, 8, 1), &failed), nullptr);
  EXPECT_TRUE(failed);
  EXPECT_EQ(helper.StartSearch(mlVector3D(-50, 2, 1), mlVector3D(-80, 8, 1), &failed), nullptr) << "both off";
  EXPECT_TRUE(failed);
  // Time-sliced over two portals.
  EXPECT_EQ(helper.StartSearch(mlVector3D(2, 2, 1), mlVector3D(28, 8, 1), &failed), nullptr);
  // Null without failure, together with an active helper, means that the search is under way and
  // its answer will come from Update. The way from x = 2 to x = 28 crosses the seams at x = 10 and
  // x = 20, hence the two portals.
  EXPECT_FALSE(failed);
  EXPECT_TRUE(helper.IsActive());
  path = fixture.Poll(helper, failed);
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(helper.IsActive()) << "the engine went back";
  EXPECT_EQ(path->m_portals.size(), 2u);
  path->Release();
}

// Runs each case through both the immediate and the time-sliced search, since the rules on jumps
// and widths must hold in either. The grunt takes the walk at width 10 where the spider tank finds
// no path, and the tank gets through at 12.5.
TEST_F(PathfindTest, CreaturesThatCannotJumpNeverGetAJumpAndSpiderTanksNeedWidePortals) {
  struct Case {
    const char* name;
    std::uint64_t type;
    float walkWidth;
    int portals;  // -1: no path
  };
  const Case cases[] = {
      {"grunt, no jump command", 0x400, 10.0f, 2},
      {"sentry drone without a body", 0x1000000, 10.0f, 2},
      {"spider tank, narrow walk", 0x2000, 10.0f, -1},
      {"spider tank, wide walk", 0x2000, 12.5f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto map = JumpOrWalk(c.walkWidth);
    HelperFixture fixture(map.get());
    Creature creature(c.type);
    gmPathfindHelper helper(&creature);
    utPathResult* path = helper.DoSearchImmediate(mlVector3D(5, 5, 1), mlVector3D(35, 5, 1));
    if (c.portals < 0) {
      EXPECT_EQ(path, nullptr);
    } else {
      ASSERT_NE(path, nullptr);
      EXPECT_EQ(static_cast<int>(path->m_portals.size()), c.portals);
      EXPECT_FALSE(path->ContainsJumpPortals());
      path->Release();
    }
    // A failure may be reported by StartSearch or by a later Update, so the flag is compared only
    // after Poll. If StartSearch already failed, the helper is idle and Poll returns null at once
    // without touching the flag.
    bool failed = false;
    helper.StartSearch(mlVector3D(5, 5, 1), mlVector3D(35, 5, 1), &failed);
    path = fixture.Poll(helper, failed);
    EXPECT_EQ(failed, c.portals < 0);
    if (path != nullptr) {
      EXPECT_FALSE(path->ContainsJumpPortals());
      path->Release();
    }
    // The next turn needs a manager that loads its own map. All cases share the same start and
    // goal, so the log of failed searches is emptied too, to keep the narrow tank's failure out of
    // the wide tank's turn.
    gmPathfinderManager::Shutdown();
    gmAStarSearch::ClearFailLog();
  }
}

// When all four engines are taken, StartSearch returns null with failed false, just as it does for
// a search that has begun. Only IsActive tells the two apart: an idle helper has no search running
// and has to ask again.
TEST_F(PathfindTest, AFifthSearchGetsNoEngineAndNoFailure) {
  auto map = tsPathfind::Corridor(6);
  HelperFixture fixture(map.get());
  Creature grunt;
  gmPathfindHelper helpers[5];
  for (gmPathfindHelper& helper : helpers) helper.SetCreature(&grunt);
  // None of these searches is ever polled, so each helper keeps its engine for as long as the test
  // needs the manager to be short of one.
  for (int i = 0; i < 4; ++i) {
    bool failed = true;
    EXPECT_EQ(helpers[i].StartSearch(mlVector3D(5, 5, 1), mlVector3D(55, 5, 1), &failed), nullptr);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(helpers[i].IsActive());
  }
  bool failed = true;
  EXPECT_EQ(helpers[4].StartSearch(mlVector3D(5, 5, 1), mlVector3D(55, 5, 1), &failed), nullptr);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(helpers[4].IsActive());
  // A helper destroyed mid-search gives its engine back.
  {
    gmPathfindHelper doomed(&grunt);
    // Resetting the first helper frees engine 0 and the new helper takes it, so a direct request
    // inside the block finds none. Leaving the block destroys that helper in mid-search, and the
    // same request then gets engine 0 again.
    helpers[0].Reset();
    doomed.StartSearch(mlVector3D(5, 5, 1), mlVector3D(55, 5, 1), &failed);
    EXPECT_TRUE(doomed.IsActive());
    EXPECT_EQ(fixture.Manager().GetSearchEngine(&grunt), nullptr);
  }
  EXPECT_EQ(fixture.Manager().GetSearchEngine(&grunt), fixture.Manager().GetEngine(0));
}

TEST_F(PathfindTest, AStartJustOffTheMapBeginsATenthInsideTheCapturedPoint) {
  auto map = tsPathfind::Corridor(3);
  HelperFixture fixture(map.get());
  Creature grunt;
  gmPathfindHelper helper(&grunt);
  gmPathfindSector* sector = nullptr;
  mlVector3D p(-0.5f, 5, 2);
  // Both arguments are outputs: the sector found, and the position, which is moved in place when
  // it lay off the map.
  EXPECT_TRUE(helper.CalculateStartSectorAndPosition(&sector, p));
  EXPECT_EQ(sector, fixture.Map().GetSector(0u));
  EXPECT_NEAR(p.x, 0.6f, 1e-5f) << "captured at 0.5, then 0.1 further";
  EXPECT_FLOAT_EQ(p.y, 5.0f);
  // A known last sector comes first.
  gmPathfindCreatureLinks::SetLastValidSectorQuery(
      [](const gmCreatureAI*) { return gmPathfinderManager::GetInstance()->GetMap()->GetSector(1u); });
  // The same point as before, but the query now names sector 1, which begins at x = 10. The result
  // is therefore 10.6, although sector 0 is nearer.
  mlVector3D q(-0.5f, 5, 2);
  EXPECT_TRUE(helper.CalculateStartSectorAndPosition(&sector, q));
  EXPECT_EQ(sector, fixture.Map().GetSector(1u));
  EXPECT_NEAR(q.x, 10.6f, 1e-4f);
  // The query is a hook shared by all creatures. It is cleared here so that the search below
  // starts from sector 0 again and later tests don't inherit it.
  gmPathfindCreatureLinks::SetLastValidSectorQuery(nullptr);
  // The search from off the map runs from the moved start.
  bool failed = true;
  helper.StartSearch(mlVector3D(-0.5f, 5, 2), mlVector3D(25, 5, 2), &failed);
  EXPECT_FALSE(failed);
  utPathResult* path = fixture.Poll(helper, failed);
  ASSERT_NE(path, nullptr);
  // The path records the start after it was moved, not the -0.5 that was passed in, so code
  // following the path must not expect its own start position back.
  EXPECT_NEAR(path->m_startPosition.x, 0.6f, 1e-5f);
  path->Release();
  // Creatures that are not AI types fail instead.
  Creature player(0x1);
  gmPathfindHelper playerHelper(&player);
  // The same start and goal as in the search that just succeeded; only the creature's type
  // differs. The refusal comes at once from StartSearch and no polling is needed.
  EXPECT_EQ(playerHelper.StartSearch(mlVector3D(-0.5f, 5, 2), mlVector3D(25, 5, 2), &failed), nullptr);
  EXPECT_TRUE(failed);
}

TEST_F(PathfindTest, ReachablePositionsStopAtTheReachedSector) {
  // Cells are numbered column by column, so column 0 holds sectors 0 to 3 from y = 0 to y = 40.
  // Taking out all four cells of column 1 walls off x = 10 to 20, and sector 3 is the nearest to
  // (35, 35) that can still be reached.
  auto built = tsPathfind::Grid(4, {{1, 0}, {1, 1}, {1, 2}, {1, 3}});
  HelperFixture fixture(built.get());
  Creature grunt;
  gmPathfindHelper helper(&grunt);
  const mlVector3D from(5, 5, 2), unreachable(35, 35, 2);
  gmPathfindSector* reached = helper.GetClosestReachableSector(from, unreachable);
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->GetID(), 3u) << "the column the wall leaves";
  const mlVector3D p = helper.GetClosestReachablePosition(from, unreachable);
  // The answer is not the sector's middle but a point drawn towards the goal, close to the edge at
  // x = 10 and still strictly inside it.
  EXPECT_TRUE(reached->BoundsXY(p));
  EXPECT_GT(p.x, 9.9f);
  const mlVector3D reachable(5, 35, 2);
  EXPECT_EQ(helper.GetClosestReachablePosition(from, reachable).y, 35.0f);
  // Where an ordinary search would fail, this one returns a path to the sector that was reached.
  // The three portals are the seams at y = 10, 20 and 30.
  utPathResult* path = helper.GetPathClosestToPoint(from, unreachable);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->m_endSector, reached);
  EXPECT_EQ(path->m_portals.size(), 3u);
  path->Release();
}

// --- stop positions ---

TEST_F(PathfindTest, ReservedDestinationsBlockOtherCreaturesWithinTheirRadii) {
  auto map = tsPathfind::Corridor(3, 10.0f, 40.0f);
  HelperFixture fixture(map.get());
  Creature me, other;
  gmPathfindSector* sector = fixture.Map().GetSector(1u);
  // A path reserves its end position for its creature just by existing. No search is run here; the
  // test writes the end position by hand.
  utPathResult* theirs = utPathResult::GetPath(&other);
  theirs->m_endPosition = mlVector3D(15, 20, 2);
  utPathResult* mine = utPathResult::GetPath(&me);
  mine->m_endPosition = mlVector3D(15, 21, 2);
  struct Case {
    float distance;
    bool blocked;
  };
  // The offsets 0.6 and 0.8 form a direction of length 1, so each point lies c.distance from (15,
  // 20). The limit is 2.0 and a point exactly on it is free.
  for (const Case& c : {Case{1.5f, true}, Case{1.99f, true}, Case{2.0f, false}, Case{3.0f, false}}) {
    gmPathfindPositionQuery query;
    const mlVector3D p(15 + c.distance * 0.6f, 20 + c.distance * 0.8f, 2);
    EXPECT_EQ(gmPathfindPositionManager::IntersectionTest(p, &me, query, sector), c.blocked) << c.distance;
    EXPECT_EQ(gmPathfindPositionManager::IntersectionTest_CreaturesOnly(p, &me), c.blocked) << c.distance;
    if (c.blocked) {
      EXPECT_EQ(query.creature, &other);
    }
  }
  gmPathfindPositionQuery query;
  EXPECT_FALSE(gmPathfindPositionManager::IntersectionTest(mlVector3D(15, 23.5f, 2), &me, query, sector))
      << "its own path never blocks it";
  // The result is squared: from (15, 23) to the other creature's spot at (15, 20) is 3, giving 9.
  // The creature's own spot at (15, 21) would give 4, so the 9 also shows that it is left out.
  EXPECT_FLOAT_EQ(gmPathfindPositionManager::MinDistanceSquaredToClosestReservedPosition(mlVector3D(15, 23, 2), &me),
                  9.0f);
  theirs->Release();
  EXPECT_FALSE(gmPathfindPositionManager::IntersectionTest(mlVector3D(15, 20.5f, 2), &me, query, sector))
      << "released: no longer reserved";
  mine->Release();
  EXPECT_TRUE(gmPathfindPositionManager::HasRoomToStopAt(&me, mlVector3D(15, 20, 2)));
  EXPECT_FALSE(gmPathfindPositionManager::HasRoomToStopAt(&me, mlVector3D(15, 0.5f, 2))) << "against a wall";
  EXPECT_FALSE(gmPathfindPositionManager::HasRoomToStopAt(&me, mlVector3D(15, 50, 2))) << "off the map";
}

TEST_F(PathfindTest, AStopPositionMovesToTheNearestFreeCell) {
  auto map = tsPathfind::Corridor(3, 10.0f, 40.0f);
  HelperFixture fixture(map.get());
  Creature me, other;
  gmPathfindSector* sector = fixture.Map().GetSector(1u);
  const mlVector3D p(15, 20, 2);
  gmPathfindPositionQuery query;
  // IntersectionTest lays the grid around the position it is given, and ModifyPosition then picks
  // a cell from that grid, so the two have to be called in this order.
  EXPECT_FALSE(gmPathfindPositionManager::IntersectionTest(p, &me, query, sector));
  mlVector3D moved = p;
  EXPECT_TRUE(gmPathfindPositionManager::ModifyPosition(&me, sector, moved));
  // The grid has 8 by 8 cells of 2.5 and begins 10 before the position, so the centre of cell 3 is
  // at -10 + 3.5 * 2.5 = -1.25. Even a free position is moved to a cell centre. The four middle
  // cells are equally near, and (3, 3) is the one taken.
  EXPECT_FLOAT_EQ(moved.x, 15.0f - 1.25f) << "cell (3, 3)";
  EXPECT_FLOAT_EQ(moved.y, 20.0f - 1.25f);
  EXPECT_FLOAT_EQ(moved.z, 2.0f);
  // Occupied middle: the nearest free cell that fits in the sector.
  utPathResult* theirs = utPathResult::GetPath(&other);
  theirs->m_endPosition = p;
  EXPECT_TRUE(gmPathfindPositionManager::IntersectionTest(p, &me, query, sector));
  const gmPositionModifierGrid& grid = gmPathfindPositionManager::GetGrid();
  // The position is the corner shared by the four middle cells, so an obstacle there takes them.
  // The nearest centres left are 3.75 away along one axis, well over the 2.0 asked for below.
  EXPECT_FALSE(grid.IsFree(3, 3));
  EXPECT_FALSE(grid.IsFree(4, 4));
  moved = p;
  EXPECT_TRUE(gmPathfindPositionManager::ModifyPosition(&me, sector, moved));
  EXPECT_GE((moved - p).Magnitude(), 2.0f);
  EXPECT_TRUE(sector->BoundsWithXYRadiusIgnoringPortals(moved, 1.0f));
  // The helper moves a taken destination, unless the creature is in a squad or scripted.
  gmPathfindHelper helper(&me);
  mlVector3D destination = p;
  // MakeDestinationUnique returns true whether or not it moved the point, so the tests have to
  // look at the position. Cell centres lie 1.25 or more to either side of x = 15, so a moved point
  // always differs in x.
  EXPECT_TRUE(helper.MakeDestinationUnique(destination, sector));
  EXPECT_NE(destination.x, p.x);
  gmPathfindCreatureLinks::SetSquadQuery([](const gmCreatureAI*) { return true; });
  destination = p;
  EXPECT_TRUE(helper.MakeDestinationUnique(destination, sector));
  EXPECT_EQ(destination.x, p.x);
  gmPathfindCreatureLinks::SetSquadQuery(nullptr);
  me.SetStateFlag(gmPathfindHelper::c_stateScripted);
  EXPECT_TRUE(helper.MakeDestinationUnique(destination, sector));
  EXPECT_EQ(destination.x, p.x);
  me.ClearStateFlag(gmPathfindHelper::c_stateScripted);
  // A switch for the whole program, turned off for this one check and put back to 1 so that other
  // tests still see unique positions.
  g_enableUniquePositions = 0;
  EXPECT_TRUE(helper.MakeDestinationUnique(destination, sector));
  EXPECT_EQ(destination.x, p.x);
  g_enableUniquePositions = 1;
  theirs->Release();
  // A sector too small for any cell: no free spot.
  gmPathfinderMap tiny;
  // The creature itself fits, with 1.05 to each side. The nearest cell centres do not: 1.05 - 1.25
  // is -0.2 and 1.05 + 1.25 is 2.3, both outside the 2.1 wide box. The move then fails and must
  // leave the position as it was.
  gmPathfindSector* cell = AddBox(tiny, 0, mlVector3D(0, 0, 0), mlVector3D(2.1f, 2.1f, 4));
  tiny.Finish();
  mlVector3D inTiny(1.05f, 1.05f, 2);
  // The result is not needed. The call is made to lay the grid around this position for
  // ModifyPosition.
  gmPathfindPositionManager::IntersectionTest(inTiny, &me, query, cell);
  EXPECT_FALSE(gmPathfindPositionManager::ModifyPosition(&me, cell, inTiny));
  EXPECT_FLOAT_EQ(inTiny.x, 1.05f);
}

TEST_F(PathfindTest, TheBestPointOnASegmentAvoidsReservedSpots) {
  // The position manager is started by itself, since this choice rests on reserved spots alone and
  // needs no map.
  gmPathfindPositionManager::Startup();
  Creature me, other;
  utPathResult* theirs = utPathResult::GetPath(&other);
  theirs->m_endPosition = mlVector3D(0, 0, 0);
  const mlVector3D a(0, 0, 0), b(10, 0, 0);
  const mlVector3D best = gmPathfindPositionManager::GetBestPointOnLineSegment(a, b, a, &me);
  EXPECT_FLOAT_EQ(best.x, 2.0f) << "the free candidate nearest the preferred point";
  utPathResult* more[5];
  // Reserves x = 2.5, 4.5, 6.5, 8.5 and 10 besides the spot at 0. The points at 2, 4, 6 and 8 are
  // then each 0.5 from their nearest obstacle, and the expected answer is the one closest to a.
  for (int k = 1; k <= 5; ++k) {
    more[k - 1] = utPathResult::GetPath(&other);
    more[k - 1]->m_endPosition = mlVector3D(2.0f * k + (k == 5 ? 0.0f : 0.5f), 0, 0);
  }
  const mlVector3D farthest = gmPathfindPositionManager::GetBestPointOnLineSegment(a, b, a, &me);
  EXPECT_FLOAT_EQ(farthest.x, 2.0f) << "all blocked: the one farthest from its nearest obstacle";
  for (utPathResult* path : more) path->Release();
  theirs->Release();
}

TEST_F(PathfindTest, AFreshEcoSectorsTreesArriveTheFrameAfter) {
  ecoCollection collection;
  // The collection and the ecosystem are locals installed as the global instances, so the pointers
  // have to be cleared again before the function returns.
  ecoCollection::s_instance = &collection;
  for (const int type : {0, 4, 8, 9}) tsEcoQueriedType(collection, type);
  // Type 9 has no tree radius of its own: counted, not kept.
  tl::EcoForestLayout layout;
  layout.radius = 1024.0f;
  tsPlantForest(*collection.GetQuadtree(),
                {tsEcoTree(mlVector3D(14, 20, 0), 0, 1.0f), tsEcoTree(mlVector3D(16, 30, 0), 8, 0.5f),
                 tsEcoTree(mlVector3D(500, 500, 0), 4, 1.0f), tsEcoTree(mlVector3D(15, 21, 0), 9, 1.0f)},
                layout);
  gmEcosystemManager ecosystem;
  gmEcosystemManager::s_instance = &ecosystem;
  auto map = tsPathfind::Corridor(3, 10.0f, 40.0f);
  // Only the middle sector carries the flag, and that is enough for the tree manager to be started
  // with the map. The flag must be set before the map is written to the fixture's file.
  map->GetSector(1u)->SetFlags(gmPathfindSector::SECTOR_FLAG_ECO);
  HelperFixture fixture(map.get());
  gmEcoPathfindSectorManager* trees = gmEcoPathfindSectorManager::s_instance;
  ASSERT_NE(trees, nullptr) << "started for a map with eco sectors";
  gmPathfindSector* sector = fixture.Map().GetSector(1u);
  Creature me;
  gmPathfindPositionQuery query;
  EXPECT_FALSE(gmPathfindPositionManager::IntersectionTest(mlVector3D(14, 21, 2), &me, query, sector))
      << "the first query sees no trees";
  // The first query only queues the sector. The trees are collected in the manager's next Update,
  // which is why the same position is free now and blocked one frame later.
  EXPECT_EQ(trees->GetPendingCount(), 1);
  fixture.Manager().Update();
  EXPECT_EQ(trees->GetPendingCount(), 0);
  // The count covers the trees of types 0, 8 and 9. Walking the query below yields two, because
  // the type without a radius is counted here but not stored.
  EXPECT_EQ(g_treeInSector, 3) << "the far tree lies outside the sector's cells";
  EXPECT_TRUE(gmPathfindPositionManager::IntersectionTest(mlVector3D(14, 21, 2), &me, query, sector));
  EXPECT_EQ(query.creature, nullptr) << "a tree";
  EXPECT_FLOAT_EQ(query.position.x, 14.0f);
  // StartQuery returns true only once the sector's trees are there. NextTreePosition then hands
  // them out one by one and returns false at the end.
  ASSERT_TRUE(trees->StartQuery(sector, mlVector3D(15, 25, 2), 20.0f));
  mlVector3D position;
  float radius = 0.0f;
  int found = 0;
  float radii = 0.0f;
  while (trees->NextTreePosition(position, radius)) {
    ++found;
    radii += radius;
    EXPECT_EQ(position.z, 4.0f) << "at the sector's top";
  }
  EXPECT_EQ(found, 2);
  EXPECT_FLOAT_EQ(radii, 1.6f + 3.5f);
  EXPECT_FALSE(trees->NextTreePosition(position, radius)) << "the query ended";
  // The manager goes first, so that its tree feed is gone before the ecosystem and the collection
  // it drew from.
  gmPathfinderManager::Shutdown();
  gmEcosystemManager::s_instance = nullptr;
  ecoCollection::s_instance = nullptr;
}

TEST_F(PathfindTest, TheLeastRecentlyQueriedSectorGivesUpItsGrid) {
  // Fixes the clock by hand, so that the order in which sectors were last queried depends on the
  // test and not on the speed of the machine.
  platform::ee::SetCycleCount(1000);
  gmEcoPathfindSectorManager::Startup();
  gmEcoPathfindSectorManager& trees = *gmEcoPathfindSectorManager::s_instance;
  auto map = tsPathfind::Corridor(13);
  for (int i = 0; i < 13; ++i) {
    gmPathfindSector* s = map->GetSector(static_cast<std::uint32_t>(i));
    // False means that the sector had no grid yet and was queued; the Update that follows fills
    // it. Moving the clock on after each turn gives every sector a later time than the one before.
    EXPECT_FALSE(trees.StartQuery(s, s->ApproxPosition(), 5.0f));
    trees.Update();
    platform::ee::AdvanceCycleCount(295 * 1000);
  }
  // Twelve maps for thirteen sectors: the first sector's map went to the thirteenth.
  EXPECT_FALSE(trees.StartQuery(map->GetSector(0u), mlVector3D(5, 5, 2), 5.0f));
  EXPECT_TRUE(trees.StartQuery(map->GetSector(12u), mlVector3D(125, 5, 2), 5.0f));
  EXPECT_TRUE(trees.StartQuery(map->GetSector(1u), mlVector3D(15, 5, 2), 5.0f));
  // Sector 0 was queued by the failed query above and needs a grid now. Sector 1 would have been
  // the oldest, but it has just been queried, so sector 2 has to give up its grid instead.
  trees.Update();
  EXPECT_TRUE(trees.StartQuery(map->GetSector(0u), mlVector3D(5, 5, 2), 5.0f));
  EXPECT_FALSE(trees.StartQuery(map->GetSector(2u), mlVector3D(25, 5, 2), 5.0f)) << "the oldest since";
  EXPECT_TRUE(trees.StartQuery(map->GetSector(1u), mlVector3D(15, 5, 2), 5.0f)) << "queried lately: kept";
  // No forest was planted, so the grids hold no trees and every record is still free.
  EXPECT_EQ(trees.GetFreeRecordCount(), gmEcoPathfindSectorManager::c_treeRecords);
  platform::ee::UseHostCycleCounter();
}

TEST(PathfindStopGrid, ObstaclesOutsideTheGridOrNotANumberMarkNothing) {
  gmPositionModifierGrid grid;
  // With a radius of 1 the cells are 2.5 wide, so the 8 by 8 grid covers -10 to 10 around its
  // centre.
  grid.Initialise(1.0f, mlVector3D(0, 0, 5), nullptr, nullptr);
  EXPECT_FLOAT_EQ(grid.GetCellSize(), 2.5f);
  EXPECT_FLOAT_EQ(grid.GetOrigin().x, -10.0f);
  grid.MarkAsOccupied(1.0f, mlVector3D(std::nanf(""), 0, 0));
  grid.MarkAsOccupied(1.0f, mlVector3D(1e30f, -1e30f, 0));
  grid.MarkAsOccupied(1.0f, mlVector3D(30, 0, 0));
  // Looks at all 64 cells, so an index forced back into the grid would show up as a marked cell at
  // its border.
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) EXPECT_TRUE(grid.IsFree(x, y)) << x << "," << y;
  }
  // A square over the grid's corner marks the corner cells only.
  grid.MarkAsOccupied(1.0f, mlVector3D(-10, -10, 0));
  // The obstacle sits on the outer corner of cell (0, 0). The neighbours begin at -7.5, which is
  // 2.5 away and beyond its reach.
  EXPECT_FALSE(grid.IsFree(0, 0));
  EXPECT_TRUE(grid.IsFree(1, 0));
  EXPECT_TRUE(grid.IsFree(0, 1));
}
