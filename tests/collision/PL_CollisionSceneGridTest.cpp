/*
 * Checks the two-level grid that maps a cell to the list of strips in it, and the reading and
 * writing of that grid. SampleArrays builds a small data set, PointAt lends it to a grid and
 * derives the remaining values, and List decodes what a lookup returns. Grids with borrowed arrays
 * are let go with Clear, while a grid that read its own arrays is released with Free. The death
 * tests write damaged arrays and expect the reader to stop the program.
 */
#include "collision/PL_CollisionSceneGrid.h"

#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plCollisionSceneGridTest {

// Arrays a grid is made of, kept alive by the fixture while a grid points at them.
struct GridArrays {
  // Entries are in rows of x. 0 marks an empty coarse cell and n stands for sub grid n - 1, so the
  // 2 at index 1 + 2 * 2 = 5 leads to sub grid 1.
  std::vector<std::uint16_t> indexGrid;
  // A cell's value is added to its sub grid's offset to find the start of its list in indexList.
  std::vector<std::int16_t> subGrids;
  std::vector<std::int32_t> subGridOffsets;
  std::vector<std::uint16_t> indexList;
};

// A 2 x 3 index grid of sub grids of size 4 over cells of 0.5 from (-1, -2): coarse cell (1, 2) holds sub
// grid 1, whose cell (1, 1) lists strips 2 and 0; coarse cell (0, 0) sub grid 0 with every cell listing
// strip 1; the other coarse cells are empty.
GridArrays SampleArrays() {
  GridArrays a;
  a.indexGrid = {1, 0, 0, 0, 0, 2};
  // Lists hold strip number + 1 and end with 0. The 0 at index 2 ends sub grid 0's list and is
  // also where sub grid 1 begins, so a cell value of 0 there reads as an empty list.
  a.indexList = {0, 2, 0, 3, 1, 0};
  a.subGrids.assign(2 * 16, 0);
  for (int c = 0; c < 16; ++c) a.subGrids[c] = 1;  // sub grid 0: list at 0 + 1
  a.subGrids[16 + 1 * 4 + 1] = 1;                  // sub grid 1, cell (1, 1): list at 2 + 1
  a.subGridOffsets = {0, 2};
  return a;
}

// The grid only borrows the vectors' storage, so the arrays must stay alive and keep their size
// until Clear.
void PointAt(plCollisionSceneGrid& grid, GridArrays& a, int subGridSize = 4) {
  grid.indexGridSizeX = 2;
  grid.indexGridSizeY = 3;
  grid.indexGrid = a.indexGrid.data();
  grid.indexList = a.indexList.data();
  grid.indexListCount = static_cast<int>(a.indexList.size());
  grid.subGrids = a.subGrids.data();
  grid.subGridOffsets = a.subGridOffsets.data();
  grid.subGridCount = static_cast<int>(a.subGridOffsets.size());
  grid.subGridSize = subGridSize;
  grid.minCorner = mlVector3D(-1.0f, -2.0f, 0.0f);
  grid.inverseGridSize = mlVector3D(2.0f, 2.0f, 1.0f);
  // This must come last, as the cell counts, shift, mask and cell size follow from the fields
  // above: 2 coarse cells of size 4 make cellCountX 8.
  grid.ComputeDerivedValues();
}

// Turns a list into strip numbers: 3, 1, 0 becomes strips 2 and 0. The entry must not be null and
// its list must end with 0.
std::vector<int> List(const std::uint16_t* entry) {
  std::vector<int> strips;
  for (; *entry != 0; ++entry) strips.push_back(*entry - 1);
  return strips;
}

std::string Write(plCollisionSceneGrid& grid, bool binary) {
  tsWritingSerialiser w(binary);
  grid.Serialise(w);
  return w.Bytes();
}

TEST(CollisionSceneGrid, CellsReadTheirCoarseEntryAndSubCell) {
  GridArrays a = SampleArrays();
  plCollisionSceneGrid grid;
  PointAt(grid, a);
  EXPECT_EQ(grid.cellCountX, 8);
  EXPECT_EQ(grid.cellCountY, 12);
  EXPECT_EQ(grid.subGridShift, 2);
  EXPECT_EQ(grid.subGridMask, 3);
  EXPECT_FLOAT_EQ(grid.gridSize.x, 0.5f);
  // 5 >> 2 = 1 and 9 >> 2 = 2 pick the coarse cell, 5 & 3 = 1 and 9 & 3 = 1 the sub cell. Its
  // value 1 plus the offset 2 starts the list at index 3.
  EXPECT_EQ(List(grid.GetIndexList(5, 9)), (std::vector<int>{2, 0}));  // coarse (1, 2), sub cell (1, 1)
  EXPECT_EQ(List(grid.GetIndexList(4, 8)), std::vector<int>{});        // same sub grid, cell (0, 0)
  EXPECT_EQ(List(grid.GetIndexList(3, 3)), std::vector<int>{1});       // coarse (0, 0)
  EXPECT_EQ(List(grid.GetIndexList(4, 0)), std::vector<int>{});        // coarse (1, 0) marked empty
  const int outside[][2] = {{-1, 0}, {0, -1}, {8, 0}, {0, 12}};
  // Cells outside get the start of the index list, whose first entry must therefore be 0, so
  // callers read an empty list.
  for (const auto& cell : outside) EXPECT_EQ(grid.GetIndexList(cell[0], cell[1]), a.indexList.data());
  grid.Clear();
}

TEST(CollisionSceneGrid, ShiftAndMaskFollowTheSubGridSize) {
  // From size 2 up the mask is size - 1 and the shift its number of bits, as in 8 giving 7 and 3.
  // Size 1 gets the values of size 2.
  const struct { int size, shift, mask; } cases[] = {{1, 1, 1}, {2, 1, 1}, {4, 2, 3}, {8, 3, 7}, {16, 4, 15}};
  for (const auto& c : cases) {
    plCollisionSceneGrid grid;
    grid.subGridSize = c.size;
    grid.inverseGridSize = mlVector3D(1, 1, 1);
    grid.ComputeDerivedValues();
    EXPECT_EQ(grid.subGridShift, c.shift) << c.size;
    EXPECT_EQ(grid.subGridMask, c.mask) << c.size;
  }
}

TEST(CollisionSceneGrid, MemorySizeCountsTheFourArrays) {
  plCollisionSceneGrid empty;
  EXPECT_EQ(empty.GetMemorySize(), 0);
  EXPECT_EQ(List(empty.GetIndexList(0, 0)), std::vector<int>{});
  GridArrays a = SampleArrays();
  plCollisionSceneGrid grid;
  PointAt(grid, a);
  // Two bytes for each index grid, index list and sub grid entry and four for each offset: 88 + 8
  // = 96.
  EXPECT_EQ(grid.GetMemorySize(), 2 * (6 + 6 + 16 * 2) + 4 * 2);
  grid.Clear();
}

TEST(CollisionSceneGrid, BothFormsReadBackWhatWasWritten) {
  for (const bool binary : {false, true}) {
    GridArrays a = SampleArrays();
    plCollisionSceneGrid grid;
    PointAt(grid, a);
    const std::string bytes = Write(grid, binary);
    grid.Clear();
    ts::SerialiserReader reader(bytes, binary);
    plCollisionSceneGrid read;
    read.Serialise(*reader);
    EXPECT_TRUE(reader->Good());
    EXPECT_EQ(std::vector<std::uint16_t>(read.indexGrid, read.indexGrid + 6), a.indexGrid);
    EXPECT_EQ(std::vector<std::int16_t>(read.subGrids, read.subGrids + 32), a.subGrids);
    EXPECT_EQ(std::vector<std::int32_t>(read.subGridOffsets, read.subGridOffsets + 2), a.subGridOffsets);
    EXPECT_EQ(std::vector<std::uint16_t>(read.indexList, read.indexList + 6), a.indexList);
    // The test does not call ComputeDerivedValues here: reading must leave the derived values
    // ready for lookups.
    EXPECT_EQ(read.cellCountX, 8);
    EXPECT_FLOAT_EQ(read.minCorner.y, -2.0f);
    EXPECT_EQ(List(read.GetIndexList(5, 9)), (std::vector<int>{2, 0}));
    // Writing the read grid again also covers the fields not compared one by one.
    EXPECT_EQ(Write(read, binary), bytes);
    read.Free();
  }
}

TEST(CollisionSceneGrid, TextFormLaysOutTheArraysByRows) {
  GridArrays a = SampleArrays();
  plCollisionSceneGrid grid;
  PointAt(grid, a);
  const std::string text = Write(grid, false);
  grid.Clear();
  EXPECT_NE(text.find("Index grid size: (  2 3 )\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Index Grid: \n\n1 0\n0 0\n0 2\n\nSub Grids: "), std::string::npos) << text;
  EXPECT_NE(text.find("Sub Grid Offsets: \n\n0\n2\n"), std::string::npos) << text;
}

// Grid data that must stop the program: (what is wrong, the change to the sample arrays).
struct BadGrid {
  // Names the case and is also the pattern that the fatal message must match.
  const char* check;
  void (*damage)(GridArrays& a, int& subGridSize);
};

TEST(CollisionSceneGridDeathTest, DamagedGridsAreFatal) {
  // With two sub grids the highest valid entry is 2. A cell value of 40 starts at 2 + 40 = 42,
  // past the six list entries, and a last entry of 7 leaves the final list without its end.
  const BadGrid cases[] = {
      {"sub grid size not a power of two", [](GridArrays&, int& size) { size = 3; }},
      {"index grid entry above the sub grid count", [](GridArrays& a, int&) { a.indexGrid[2] = 3; }},
      {"cell list starts outside the index list", [](GridArrays& a, int&) { a.subGrids[16 + 5] = 40; }},
      {"cell list not ended by 0", [](GridArrays& a, int&) { a.indexList.back() = 7; }},
  };
  for (const BadGrid& c : cases) {
    GridArrays a = SampleArrays();
    int size = 4;
    c.damage(a, size);
    plCollisionSceneGrid grid;
    PointAt(grid, a, size);
    // Writing lets the damage through, so it is the reader that has to detect it.
    const std::string bytes = Write(grid, true);
    grid.Clear();
    // The statement runs in a child process, so its exit does not end the loop over the cases.
    EXPECT_EXIT(
        {
          ts::SerialiserReader reader(bytes, true);
          plCollisionSceneGrid read;
          read.Serialise(*reader);
        },
        ::testing::ExitedWithCode(1), c.check);
  }
}

}  // namespace plCollisionSceneGridTest
