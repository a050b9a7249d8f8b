/*
 * Finds the strips near a point through two table levels, and reads, checks and writes those
 * tables. A lookup goes from coarse cell to sub grid, from there to an offset, and on to a run in
 * the shared pool. Loading keeps a fixed order of header, count checks, allocation, arrays,
 * derived values and array checks, since the later steps use what the earlier ones set up. Lookups
 * test only the cell coordinates, so code that fills the arrays another way must keep the rules of
 * CheckCounts and CheckArrays.
 */
#include "collision/PL_CollisionSceneGrid.h"

#include "collision/PL_CollisionSceneFormat.h"
#include "collision/PL_DataCheck.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Scalar.h"

#include <cstdint>

namespace {

namespace gridText = plCollisionSceneFormat::grid;

constexpr const char* kGridOwner = "plCollisionSceneGrid";
// Sub grids beyond this side would overflow the fine cell counts; no level comes near it.
constexpr int kLargestSubGridSize = 1 << 12;
// More grid entries than the console's whole memory could hold: the counts are damaged.
constexpr std::int64_t kMaximumElements = 1 << 24;

// What empty cells and cells outside the grid read when there is no pool.
const std::uint16_t kEmptyList[1] = {0};

// Widens before multiplying: 100000 by 100000 is beyond 32 bits, and a wrapped product could pass
// a limit check.
std::int64_t plCollisionSceneGrid_Product(int a, int b) {
  return static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b);
}

template <class T>
void plCollisionSceneGrid_Release(T*& array) {
  delete[] array;
  array = nullptr;
}

}  // namespace

plCollisionSceneGrid::plCollisionSceneGrid() {
  // The members have no initialisers, and Free would otherwise delete indeterminate pointers.
  Clear();
}

// Drops the array pointers as they are, so a grid that owns arrays has to go through Free instead.
void plCollisionSceneGrid::Clear() {
  indexList = nullptr;
  indexListCount = 0;
  indexGridSizeX = 0;
  indexGridSizeY = 0;
  indexGrid = nullptr;
  inverseGridSize.SetZero();
  minCorner.SetZero();
  gridSize.SetZero();
  subGridSize = 0;
  subGridCount = 0;
  subGrids = nullptr;
  subGridOffsets = nullptr;
  cellCountX = 0;
  cellCountY = 0;
  subGridShift = 0;
  subGridMask = 0;
  subGridCellCount = 0;
}

void plCollisionSceneGrid::Free() {
  plCollisionSceneGrid_Release(indexList);
  plCollisionSceneGrid_Release(indexGrid);
  plCollisionSceneGrid_Release(subGrids);
  plCollisionSceneGrid_Release(subGridOffsets);
  Clear();
}

int plCollisionSceneGrid::GetMemorySize() const {
  // The pool, index grid and sub grids hold 2-byte entries; the offsets take 4 bytes each.
  return 2 * (indexListCount + indexGridSizeX * indexGridSizeY + subGridSize * subGridSize * subGridCount) +
         4 * subGridCount;
}

void plCollisionSceneGrid::ComputeDerivedValues() {
  gridSize.Set(1.0f / inverseGridSize.x, 1.0f / inverseGridSize.y);
  cellCountX = indexGridSizeX * subGridSize;
  cellCountY = indexGridSizeY * subGridSize;
  subGridCellCount = subGridSize * subGridSize;
  // Shift and mask start at the values for a side of 2, and each further doubling adds one bit. A
  // side of 8 passes p = 2 and p = 4, giving shift 3 and mask 7. This holds only for powers of two
  // from 2 upwards.
  subGridShift = 1;
  subGridMask = 1;
  for (int p = 2; p < subGridSize; p *= 2) {
    ++subGridShift;
    subGridMask = 2 * subGridMask + 1;
  }
}

const std::uint16_t* plCollisionSceneGrid::GetIndexList(int x, int y) const {
  const std::uint16_t* empty = indexList != nullptr ? indexList : kEmptyList;
  // Has to precede the shifts, which would turn a negative or too large coordinate into an index
  // outside the coarse grid.
  if (x < 0 || x >= cellCountX || y < 0 || y >= cellCountY) return empty;
  const int entry = indexGrid[(y >> subGridShift) * indexGridSizeX + (x >> subGridShift)];
  if (entry == 0) return empty;
  // Coarse entries are sub grid numbers + 1, which leaves 0 free to mean no data.
  const int s = entry - 1;
  // With a side of 8, cell (13, 6) lies in coarse cell (1, 0) at fine position (5, 6), entry 6 * 8
  // + 5 = 53 of its sub grid. The 32-bit base plus the signed 16-bit entry gives the start of the
  // list: base 40000 and entry -12 start it at 39988.
  return indexList + subGridOffsets[s] +
         subGrids[s * subGridCellCount + (y & subGridMask) * subGridSize + (x & subGridMask)];
}

// Entries are strip numbers + 1, so the result is also the number of strips the grid expects: 57
// means strips 0 to 56. The ending zeros never raise it.
int plCollisionSceneGrid::GetLargestIndex() const {
  int largest = 0;
  for (int i = 0; i < indexListCount; ++i) {
    if (indexList[i] > largest) largest = indexList[i];
  }
  return largest;
}

void plCollisionSceneGrid::Serialise(pkSerialiser& s) {
  // The header overwrites the counts and the allocations below replace the pointers, so the old
  // arrays must be released first.
  if (s.Input()) Free();
  SerialiseHeader(s);
  if (s.Input()) {
    // Must run before the allocations, whose int products rely on the limits it sets.
    CheckCounts(s);
    indexGrid = new std::uint16_t[indexGridSizeX * indexGridSizeY]();
    subGrids = new std::int16_t[subGridSize * subGridSize * subGridCount]();
    subGridOffsets = new std::int32_t[subGridCount]();
    indexList = new std::uint16_t[indexListCount]();
  }
  if (s.Binary()) {
    SerialiseArraysBinary(s);
  } else {
    SerialiseArraysText(s);
  }
  // Comes before CheckArrays, which steps through the sub grids by subGridCellCount. Writing
  // refreshes the derived values too.
  ComputeDerivedValues();
  if (s.Input()) CheckArrays(s);
}

void plCollisionSceneGrid::SerialiseHeader(pkSerialiser& s) {
  // The grid follows the strips' block, whose end leaves the reader before the line break: taken as a
  // label, the first text skips the break and the indentation wherever the grid stands.
  s.TextLabel(gridText::kIndexGridSizeText);
  s.Serialise(indexGridSizeX).Serialise(indexGridSizeY);
  s.TextFormatting(gridText::kIndexGridSizeEnd);
  s.TextFormatting(gridText::kSubGridCountText);
  s.Serialise(subGridCount);
  s.TextNewLine();
  s.TextFormatting(gridText::kSubGridSizeText);
  s.Serialise(subGridSize);
  s.TextNewLine();
  s.TextFormatting(gridText::kIndexListCountText);
  s.Serialise(indexListCount);
  s.TextNewLine();
  s.TextFormatting(gridText::kMinCornerText);
  s.Serialise(minCorner.x).Serialise(minCorner.y).Serialise(minCorner.z);
  s.TextNewLine();
  s.TextFormatting(gridText::kInverseGridSizeText);
  s.Serialise(inverseGridSize.x).Serialise(inverseGridSize.y).Serialise(inverseGridSize.z);
  s.TextNewLine();
  s.TextNewLine();
}

void plCollisionSceneGrid::CheckCounts(pkSerialiser& s) const {
  plDataCheck(s, s.Good(), kGridOwner, "grid header unreadable");
  plDataCheck(s, indexGridSizeX >= 0 && indexGridSizeY >= 0, kGridOwner, "index grid size negative");
  plDataCheck(s, subGridCount >= 0, kGridOwner, "sub grid count negative");
  plDataCheck(s, indexListCount >= 0, kGridOwner, "index list count negative");
  // The lookup splits coordinates by shift and mask, which needs a power of two: 8 & 7 is 0, while
  // 12 & 11 leaves 8. A side of 1 is refused because the shift starts at 1.
  plDataCheck(s, subGridSize >= 2 && subGridSize <= kLargestSubGridSize && (subGridSize & (subGridSize - 1)) == 0,
              kGridOwner, "sub grid size not a power of two of at least 2");
  // Index grid entries are 16 bits wide and hold the sub grid number + 1, so 65535 is the highest
  // that fits.
  plDataCheck(s, subGridCount <= 0xFFFF, kGridOwner, "more sub grids than the index grid can name");
  plDataCheck(s, plDataCheck_IsValid(minCorner) && plDataCheck_IsValid(inverseGridSize), kGridOwner,
              "grid corner or cell size not finite");
  // ComputeDerivedValues takes these same reciprocals; an inverse size of 0 would make the cell
  // size infinite.
  plDataCheck(s, mlIsValid(1.0f / inverseGridSize.x) && mlIsValid(1.0f / inverseGridSize.y), kGridOwner,
              "grid cell size not finite");
  // The side was limited to 4096 above, so its square, at most 2^24, still fits an int before the
  // product widens.
  const std::int64_t elements = plCollisionSceneGrid_Product(indexGridSizeX, indexGridSizeY) +
                                plCollisionSceneGrid_Product(subGridSize * subGridSize, subGridCount) + subGridCount +
                                indexListCount;
  plDataCheck(s, elements <= kMaximumElements, kGridOwner, "grid counts beyond any level");
  // Keeps cellCountX and cellCountY, which are plain ints, from overflowing.
  plDataCheck(s,
              plCollisionSceneGrid_Product(indexGridSizeX, subGridSize) <= 0x7FFFFFFF &&
                  plCollisionSceneGrid_Product(indexGridSizeY, subGridSize) <= 0x7FFFFFFF,
              kGridOwner, "grid wider than a cell index");
}

void plCollisionSceneGrid::CheckArrays(pkSerialiser& s) const {
  plDataCheck(s, s.Good(), kGridOwner, "grid arrays unreadable");
  const int coarseCount = indexGridSizeX * indexGridSizeY;
  for (int i = 0; i < coarseCount; ++i) {
    // Equality is allowed because entries count from 1; the type is unsigned, so there is no lower
    // bound to test.
    plDataCheck(s, indexGrid[i] <= subGridCount, kGridOwner, "index grid entry above the sub grid count");
  }
  if (indexListCount == 0) {
    plDataCheck(s, subGridCount == 0, kGridOwner, "sub grids without an index list");
    return;
  }
  // Besides giving the empty list its place, this zero guarantees that the backward search below
  // stops within the pool.
  plDataCheck(s, indexList[0] == 0, kGridOwner, "index list does not start with the empty list");
  // A list is ended by 0 when it starts at or before the pool's last 0.
  int lastEnd = indexListCount - 1;
  while (indexList[lastEnd] != 0) --lastEnd;
  for (int g = 0; g < subGridCount; ++g) {
    for (int c = 0; c < subGridCellCount; ++c) {
      // Summed in 64 bits so that an extreme offset cannot wrap back into range.
      const std::int64_t start = static_cast<std::int64_t>(subGridOffsets[g]) + subGrids[g * subGridCellCount + c];
      plDataCheck(s, start >= 0 && start < indexListCount, kGridOwner, "cell list starts outside the index list");
      // In a pool of 0 5 9 0 7 the last zero is at 3: a list starting at 1 ends there, while one
      // starting at 4 would run past the pool.
      plDataCheck(s, start <= lastEnd, kGridOwner, "cell list not ended by 0 in the index list");
    }
  }
}

void plCollisionSceneGrid::SerialiseArraysBinary(pkSerialiser& s) {
  // Element by element: each value little-endian whatever the host.
  const int coarseCount = indexGridSizeX * indexGridSizeY;
  // Each loop stops once the stream fails; when reading, CheckArrays then reports it through its
  // first test.
  for (int i = 0; i < coarseCount && s.Good(); ++i) s.Serialise(indexGrid[i]);
  const int subGridEntries = subGridSize * subGridSize * subGridCount;
  for (int i = 0; i < subGridEntries && s.Good(); ++i) s.Serialise(subGrids[i]);
  for (int i = 0; i < subGridCount && s.Good(); ++i) s.Serialise(subGridOffsets[i]);
  for (int i = 0; i < indexListCount && s.Good(); ++i) s.Serialise(indexList[i]);
}

// Keeps the array order of the binary form, but sets the index grid and each sub grid out in rows
// with a blank line after each block.
void plCollisionSceneGrid::SerialiseArraysText(pkSerialiser& s) {
  s.TextFormatting(gridText::kIndexGridText);
  for (int y = 0; y < indexGridSizeY && s.Good(); ++y) {
    for (int x = 0; x < indexGridSizeX; ++x) s.Serialise(indexGrid[y * indexGridSizeX + x]);
    s.TextNewLine();
  }
  s.TextNewLine();
  s.TextFormatting(gridText::kSubGridsText);
  for (int g = 0; g < subGridCount && s.Good(); ++g) {
    std::int16_t* grid = subGrids + g * subGridSize * subGridSize;
    for (int y = 0; y < subGridSize; ++y) {
      for (int x = 0; x < subGridSize; ++x) s.Serialise(grid[y * subGridSize + x]);
      s.TextNewLine();
    }
    s.TextNewLine();
  }
  s.TextFormatting(gridText::kSubGridOffsetsText);
  for (int g = 0; g < subGridCount && s.Good(); ++g) {
    s.Serialise(subGridOffsets[g]);
    s.TextNewLine();
  }
  s.TextNewLine();
  s.TextFormatting(gridText::kIndexListText);
  for (int i = 0; i < indexListCount && s.Good(); ++i) {
    s.Serialise(indexList[i]);
    // Counts from 1, so 40 entries break after the 16th and the 32nd, and the line break after the
    // loop ends the last 8.
    if ((i + 1) % gridText::kIndexListEntriesPerLine == 0) s.TextNewLine();
  }
  s.TextNewLine();
  s.TextNewLine();
}
