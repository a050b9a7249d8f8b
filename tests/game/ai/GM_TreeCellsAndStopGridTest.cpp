// The tree cell map of a sector (its cell counts, which objects it bins where, the avoidance radii by type,
// the drained pool and the rebuild) and the stop-position grid's search (scan order, ties, the sector test).
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_EcoSectorCellMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/GM_PositionModifierGrid.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace treeCellsAndStopGridTest {

// The caller owns the sector. The cell map is handed only the raw pointer, which its GetSector
// returns as it was given, so each test keeps the box alive while it uses the map.
std::unique_ptr<gmPathfindSector> Box(const mlVector3D& min, const mlVector3D& max) {
  auto sector = std::make_unique<gmPathfindSector>();
  sector->Setup(0, min, max, gmPathfindSector::SECTOR_FLAG_ECO);
  return sector;
}

// The entries of every cell of the map.
int Binned(const gmEcoSectorCellMap& map) {
  // Walks all c_cells by c_cells cells instead of stopping at GetCountX and GetCountY, so that an
  // entry wrongly put in a cell past the used ones is counted too.
  int n = 0;
  for (int x = 0; x < gmEcoSectorCellMap::c_cells; ++x) {
    for (int y = 0; y < gmEcoSectorCellMap::c_cells; ++y) {
      for (const gmEcoTreeRecord* r = map.GetCell(x, y); r != nullptr; r = r->next) ++n;
    }
  }
  return n;
}

class TreeCells : public PathfindTest {
 protected:
  // The record pool is a singleton started anew for each test. A map local to a test body is
  // destroyed before TearDown runs, so its entries go back while the pool still exists.
  void SetUp() override {
    PathfindTest::SetUp();
    gmEcoPathfindSectorManager::Startup();
  }
  void TearDown() override {
    gmEcoPathfindSectorManager::Shutdown();
    PathfindTest::TearDown();
  }
  static gmEcoPathfindSectorManager& Pool() { return *gmEcoPathfindSectorManager::s_instance; }
};

TEST_F(TreeCells, ColumnsAndRowsReachHalfACellPastTheSectorAtMostEight) {
  // The cells start half a cell before the sector and must reach half a cell past it, so the count
  // is (width + 47) / 47 rounded up, at most 8. A width of 10 gives 57 / 47, so 2 columns; 47
  // gives exactly 2, 47.5 just tips over to 3, and 500 would need 12 but gets 8.
  struct Case {
    float width, depth;
    int columns, rows;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1, 1},    {10.0f, 0.0f, 2, 1},    {47.0f, 46.9f, 2, 2},  {47.5f, 94.0f, 3, 3},
      {500.0f, 10.0f, 8, 2}, {329.0f, 329.1f, 8, 8}, {282.0f, 10.0f, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " by " << c.depth);
    auto sector = Box(mlVector3D(100, -50, 0), mlVector3D(100 + c.width, -50 + c.depth, 6));
    gmEcoSectorCellMap map;
    map.Initialise(sector.get());
    EXPECT_EQ(map.GetSector(), sector.get());
    EXPECT_EQ(map.GetCountX(), c.columns);
    EXPECT_EQ(map.GetCountY(), c.rows);
    EXPECT_FLOAT_EQ(map.GetOriginX(), 100.0f - 23.5f);
    EXPECT_FLOAT_EQ(map.GetOriginY(), -50.0f - 23.5f);
  }
}

TEST_F(TreeCells, ObjectsAreBinnedByPositionAndTypeOrSkipped) {
  // 500 wide and 10 deep: 8 columns and 2 rows from (-23.5, -23.5).
  auto sector = Box(mlVector3D(0, 0, 0), mlVector3D(500, 10, 4));
  // A column is (x + 23.5) / 47 rounded down. For instance x = 150 gives 173.5 / 47 = 3.69, so
  // column 3, and x = 350 gives 7.95, so column 7.
  const float ox = -23.5f, oy = -23.5f;
  struct Case {
    const char* name;
    mlVector3D at;
    int type;
    float radius;
    int column, row;  // -1: skipped
    float avoidance;
  };
  const Case cases[] = {
      {"at the origin", mlVector3D(ox, oy, 0), 0, 1.0f, 0, 0, 1.6f},
      {"just short of the first edge", mlVector3D(ox + 46.9f, oy + 46.9f, 0), 1, 2.0f, 0, 0, 3.0f},
      {"just past the first edge", mlVector3D(ox + 47.01f, oy + 47.01f, 0), 2, 1.0f, 1, 1, 1.5f},
      {"type 3", mlVector3D(5, 5, 0), 3, 1.0f, 0, 0, 1.5f},
      {"type 4", mlVector3D(100, 5, 0), 4, 1.0f, 2, 0, 2.1f},
      {"type 5", mlVector3D(150, 5, 0), 5, 2.0f, 3, 0, 2.4f},
      {"type 6", mlVector3D(200, 5, 0), 6, 1.0f, 4, 0, 1.4f},
      {"type 7", mlVector3D(300, 5, 0), 7, 1.0f, 6, 0, 1.3f},
      {"type 8", mlVector3D(350, 5, 0), 8, 1.0f, 7, 0, 7.0f},
      {"type 9", mlVector3D(5, 5, 0), 9, 1.0f, -1, -1, 0.0f},
      {"a negative type", mlVector3D(5, 5, 0), -1, 1.0f, -1, -1, 0.0f},
      {"in the eighth column", mlVector3D(ox + 47.0f * 8 - 0.01f, 5, 0), 0, 1.0f, 7, 0, 1.6f},
      {"past the eighth column", mlVector3D(ox + 47.0f * 8 + 0.01f, 5, 0), 0, 1.0f, -1, -1, 0.0f},
      {"past the used rows", mlVector3D(5, oy + 47.0f * 2 + 0.01f, 0), 0, 1.0f, -1, -1, 0.0f},
      {"before the origin", mlVector3D(ox - 0.01f, 5, 0), 0, 1.0f, -1, -1, 0.0f},
      {"below the origin", mlVector3D(5, oy - 0.01f, 0), 0, 1.0f, -1, -1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmEcoSectorCellMap map;
    map.Initialise(sector.get());
    // Taken after Initialise and anew for each case, since the map of the case before has given
    // its entry back by then.
    const int free = Pool().GetFreeRecordCount();
    // Visit returns true for a skipped object as well: its result only tells the query whether to
    // go on, not whether the object was binned.
    EXPECT_TRUE(map.Visit(c.at, c.type, c.radius)) << "the query goes on";
    if (c.column < 0) {
      EXPECT_EQ(Binned(map), 0);
      EXPECT_EQ(Pool().GetFreeRecordCount(), free) << "no entry taken";
      continue;
    }
    ASSERT_EQ(Binned(map), 1);
    // Together with the count of one above, a filled cell here proves that the entry sits in this
    // cell and in no other.
    const gmEcoTreeRecord* entry = map.GetCell(c.column, c.row);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->x, c.at.x);
    EXPECT_EQ(entry->y, c.at.y);
    EXPECT_FLOAT_EQ(entry->radius, c.avoidance);
    EXPECT_EQ(Pool().GetFreeRecordCount(), free - 1);
  }
}

TEST_F(TreeCells, AnObjectOnTheFarEdgeOfTheUsedCellsIsSkipped) {
  // 47.5 wide: 3 columns from -23.5, so the used cells end at 117.5.
  auto sector = Box(mlVector3D(0, 0, 0), mlVector3D(47.5f, 0, 4));
  gmEcoSectorCellMap map;
  map.Initialise(sector.get());
  ASSERT_EQ(map.GetCountX(), 3);
  // The point is at 117.5, the end of the third column. A cell owns its lower edge but not its
  // upper one, so this x would belong to a fourth column, which the map does not use.
  EXPECT_TRUE(map.Visit(mlVector3D(-23.5f + 47.0f * 3, 0, 0), 0, 1.0f));
  EXPECT_EQ(Binned(map), 0);
  EXPECT_TRUE(map.Visit(mlVector3D(-23.5f + 47.0f * 3 - 0.01f, 0, 0), 0, 1.0f));
  EXPECT_NE(map.GetCell(2, 0), nullptr);
}

TEST_F(TreeCells, ACellListsItsTreesNewestFirst) {
  auto sector = Box(mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  gmEcoSectorCellMap map;
  map.Initialise(sector.get());
  // All three lie in cell (0, 0), as x + 23.5 stays below 47. Reading them back as 3, 2, 1 shows
  // that a new entry goes in at the head of the cell's list.
  for (const float x : {1.0f, 2.0f, 3.0f}) ASSERT_TRUE(map.Visit(mlVector3D(x, 1, 0), 0, 1.0f));
  std::vector<float> xs;
  for (const gmEcoTreeRecord* r = map.GetCell(0, 0); r != nullptr; r = r->next) xs.push_back(r->x);
  EXPECT_EQ(xs, (std::vector<float>{3.0f, 2.0f, 1.0f}));
}

TEST_F(TreeCells, ADrainedPoolEndsTheQueryAndTheMapKeepsWhatItBinned) {
  auto sector = Box(mlVector3D(0, 0, 0), mlVector3D(100, 100, 4));
  // Leave two entries in the pool.
  std::vector<gmEcoTreeRecord*> held;
  while (Pool().GetFreeRecordCount() > 2) held.push_back(Pool().TakeRecord());
  gmEcoSectorCellMap map;
  map.Initialise(sector.get());
  EXPECT_TRUE(map.Visit(mlVector3D(1, 1, 0), 0, 1.0f));
  // 60 + 23.5 = 83.5, which is 1.78 cells, so this tree lands in cell (1, 1) and takes the last
  // entry of the pool.
  EXPECT_TRUE(map.Visit(mlVector3D(60, 60, 0), 4, 1.0f));
  EXPECT_TRUE(map.Visit(mlVector3D(2, 2, 0), 9, 1.0f)) << "skipped objects need no entry";
  EXPECT_FALSE(map.Visit(mlVector3D(3, 3, 0), 0, 1.0f)) << "no entry left: the query stops";
  EXPECT_EQ(Binned(map), 2);
  EXPECT_NE(map.GetCell(0, 0), nullptr);
  EXPECT_NE(map.GetCell(1, 1), nullptr);
  EXPECT_EQ(map.GetCell(0, 0)->x, 1.0f) << "the first tree is kept";
  // The held entries belong to the test and must be handed back by it; the two binned ones go back
  // with the map when the test ends.
  for (gmEcoTreeRecord* r : held) Pool().ReturnRecord(r);
}

TEST_F(TreeCells, ARebuildAndTheDestructorGiveEveryEntryBack) {
  auto first = Box(mlVector3D(0, 0, 0), mlVector3D(100, 100, 4));
  auto second = Box(mlVector3D(200, 0, 0), mlVector3D(210, 10, 4));
  const int all = gmEcoPathfindSectorManager::c_treeRecords;
  {
    // Every entry but one binned in the first sector: the second build must take its entries from the ones
    // the first gave back, so the rebuild hands them back before it bins.
    std::vector<gmEcoTreeRecord*> held;
    gmEcoSectorCellMap map;
    map.Initialise(first.get());
    // One entry is left free on purpose. The three visits after the rebuild need more than that,
    // so they can succeed only with entries the rebuild returned.
    for (int i = 0; i < all - 1; ++i) ASSERT_TRUE(map.Visit(mlVector3D(1, 1, 0), 0, 1.0f));
    EXPECT_EQ(Pool().GetFreeRecordCount(), 1);
    map.Initialise(second.get());
    EXPECT_EQ(map.GetSector(), second.get());
    EXPECT_EQ(Binned(map), 0);
    EXPECT_EQ(Pool().GetFreeRecordCount(), all);
    // x = 201 lies in the second sector's first cell, since its cells start at 176.5. The same
    // point would be outside the first sector.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(map.Visit(mlVector3D(201, 1, 0), 0, 1.0f));
    EXPECT_EQ(Pool().GetFreeRecordCount(), all - 3);
  }
  EXPECT_EQ(Pool().GetFreeRecordCount(), all) << "the map's end gives its entries back";
}

// --- the stop-position grid ---

class StopGrid : public ::testing::Test {
 protected:
  // A grid of 2.5-unit cells around (0, 0): cell (x, y) has its centre at (2.5x - 8.75, 2.5y - 8.75).
  void SetUp() override { m_grid.Initialise(1.0f, mlVector3D(0, 0, 3), nullptr, nullptr); }
  // A square of half-side 0.1 at a cell's centre stays well inside the 2.5-unit cell, so exactly
  // one cell is taken.
  void Occupy(int x, int y) { m_grid.MarkAsOccupied(0.1f, m_grid.CellCentre(x, y)); }
  gmPositionModifierGrid m_grid;
};

// The middle four centres are equally far from the middle, so scan order decides: x is the outer
// loop, which puts (3, 4) before (4, 3), and a later cell wins only if it is strictly nearer. The
// eight cells of the next ring also tie, at a squared distance of 15.625, and (2, 3) is scanned
// first.
TEST_F(StopGrid, TheSearchTakesTheFreeCellNearestTheMiddleFirstInScanOrder) {
  auto wide = Box(mlVector3D(-100, -100, 0), mlVector3D(100, 100, 6));
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> occupied;
    int x, y;
  };
  const Case cases[] = {
      {"all free", {}, 3, 3},
      {"(3, 3) taken", {{3, 3}}, 3, 4},
      {"(3, 3) and (3, 4) taken", {{3, 3}, {3, 4}}, 4, 3},
      {"three of the middle taken", {{3, 3}, {3, 4}, {4, 3}}, 4, 4},
      {"the middle four taken: (2, 3) first of the ring", {{3, 3}, {3, 4}, {4, 3}, {4, 4}}, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lays the grid afresh by hand, because the cells taken in the case before would otherwise
    // still be occupied.
    SetUp();
    for (const auto& [x, y] : c.occupied) Occupy(x, y);
    for (const auto& [x, y] : c.occupied) ASSERT_FALSE(m_grid.IsFree(x, y));
    // Starts far from the answer: the search measures from the grid's middle, not from the
    // position passed in, which it only overwrites.
    mlVector3D p(50, 50, 9);
    ASSERT_TRUE(m_grid.ClosestFreePositionInSector(wide.get(), p, 1.0f));
    const mlVector3D centre = m_grid.CellCentre(c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, centre.x);
    EXPECT_FLOAT_EQ(p.y, centre.y);
    EXPECT_EQ(p.z, 3.0f) << "the height the grid was laid at";
  }
  // All free: the centre of cell (3, 3), half a cell down and left of the position laid around.
  SetUp();
  mlVector3D p;
  ASSERT_TRUE(m_grid.ClosestFreePositionInSector(wide.get(), p, 1.0f));
  EXPECT_FLOAT_EQ(p.x, -1.25f);
  EXPECT_FLOAT_EQ(p.y, -1.25f);
}

TEST_F(StopGrid, OnlyCellsWhoseCentreLiesInTheSectorCountAndNoneLeavesThePositionAlone) {
  // A sector holding only the far corner cell (7, 7), centre (8.75, 8.75), with radius 1 to spare.
  auto corner = Box(mlVector3D(7.5f, 7.5f, 0), mlVector3D(10, 10, 6));
  // With radius 1 a centre must lie between 8.5 and 9 on both axes. Cell (7, 7) at 8.75 fits,
  // while its neighbour at 6.25 does not. With radius 2 the range would run from 9.5 to 8, which
  // holds nothing.
  mlVector3D p(1, 2, 3);
  ASSERT_TRUE(m_grid.ClosestFreePositionInSector(corner.get(), p, 1.0f));
  EXPECT_FLOAT_EQ(p.x, 8.75f) << "the farthest cell is still chosen";
  EXPECT_FLOAT_EQ(p.y, 8.75f);
  // A radius too wide for the sector: no cell fits.
  p = mlVector3D(1, 2, 3);
  EXPECT_FALSE(m_grid.ClosestFreePositionInSector(corner.get(), p, 2.0f));
  EXPECT_EQ(p.x, 1.0f);
  // The corner cell taken: every free cell's centre lies outside.
  Occupy(7, 7);
  p = mlVector3D(1, 2, 3);
  EXPECT_FALSE(m_grid.ClosestFreePositionInSector(corner.get(), p, 1.0f));
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.y, 2.0f);
  EXPECT_EQ(p.z, 3.0f);
  // Every cell occupied.
  auto wide = Box(mlVector3D(-100, -100, 0), mlVector3D(100, 100, 6));
  // The grid spans -10 to 10 on each axis, so a half-side of 50 covers it whole.
  m_grid.MarkAsOccupied(50.0f, mlVector3D(0, 0, 0));
  EXPECT_FALSE(m_grid.ClosestFreePositionInSector(wide.get(), p, 1.0f));
  EXPECT_EQ(p.x, 1.0f);
}

TEST_F(StopGrid, MarkingTouchesEveryCellTheSquareReachesAndAFreshGridForgetsThem) {
  // A square of half-side 1.3 round (0, 0) reaches from -1.3 to 1.3: cells 3 and 4 on each axis only.
  m_grid.MarkAsOccupied(1.3f, mlVector3D(0, 0, 0));
  int taken = 0;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) taken += m_grid.IsFree(x, y) ? 0 : 1;
  }
  EXPECT_EQ(taken, 4);
  // A square over the right edge marks only the cells inside.
  m_grid.MarkAsOccupied(1.0f, mlVector3D(10.5f, 0.0f, 0));
  // The square spans 9.5 to 11.5 in x and -1 to 1 in y. Column 7 runs from 7.5 to 10 and is
  // reached, column 6 ends at 7.5 and is not, and y = 0 is the border between rows 3 and 4.
  EXPECT_FALSE(m_grid.IsFree(7, 3));
  EXPECT_FALSE(m_grid.IsFree(7, 4));
  EXPECT_TRUE(m_grid.IsFree(6, 3));
  m_grid.Initialise(1.0f, mlVector3D(0, 0, 3), nullptr, nullptr);
  EXPECT_TRUE(m_grid.IsFree(3, 3));
  EXPECT_TRUE(m_grid.IsFree(7, 3));
}

}  // namespace treeCellsAndStopGridTest
