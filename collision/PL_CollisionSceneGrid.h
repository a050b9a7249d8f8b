// The two-level traversal grid of the triangle-strip scene: maps a fine cell of the level's x-y plane to
// the list of strips that may lie in it. Coarse cells select sub grids of signed offsets into one shared
// pool of lists, each list a run of strip numbers + 1 ended by 0.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class pkSerialiser;

class plCollisionSceneGrid {
 public:
  // Cleared.
  plCollisionSceneGrid();
  plCollisionSceneGrid(const plCollisionSceneGrid&) = delete;
  plCollisionSceneGrid& operator=(const plCollisionSceneGrid&) = delete;

  // Every field zero or null, without releasing anything.
  void Clear();
  // Releases the four arrays, then clears.
  void Free();
  // Reads or writes the grid; reading allocates the arrays from the counts read. Bad data is fatal.
  void Serialise(pkSerialiser& s);
  // Bytes of the four arrays.
  int GetMemorySize() const;
  // The strip list of fine cell (x, y): the empty list outside the grid and in coarse cells without data.
  const std::uint16_t* GetIndexList(int x, int y) const;
  // Derives the cell size, the fine cell counts and the sub grid shift and mask from the stored fields.
  void ComputeDerivedValues();
  // The largest strip number + 1 that the lists hold (0 for none).
  int GetLargestIndex() const;

  std::uint16_t* indexList;
  int indexListCount;
  int indexGridSizeX;
  int indexGridSizeY;
  std::uint16_t* indexGrid;
  mlVector3D inverseGridSize;
  mlVector3D minCorner;
  mlVector2D gridSize;
  int subGridSize;
  int subGridCount;
  std::int16_t* subGrids;
  std::int32_t* subGridOffsets;
  int cellCountX;
  int cellCountY;
  int subGridShift;
  int subGridMask;
  int subGridCellCount;

 private:
  void SerialiseHeader(pkSerialiser& s);
  void SerialiseArraysBinary(pkSerialiser& s);
  void SerialiseArraysText(pkSerialiser& s);
  // Fatal unless the counts just read are usable and fit in what is left of the stream.
  void CheckCounts(pkSerialiser& s) const;
  // Fatal unless every coarse entry names a sub grid and every cell's list lies in the pool, ended by 0.
  void CheckArrays(pkSerialiser& s) const;
};
