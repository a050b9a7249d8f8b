// One observer volume: an axis-aligned box cut into a regular grid of cells, numbered from the volume's first
// global cell number. The cell (cx, cy, cz) is local number cz + cy × cellCountZ + cx × cellCountZ × cellCountY.
#pragma once
#include "foundation/maths/ML_AlignedBox.h"

#include <cstdint>

class pkSerialiser;
class mlVector3D;

class gmObserverVolume {
 public:
  gmObserverVolume();
  // Six floats (minimum, then maximum corner) and the three cell counts, then a line end. Reading refuses
  // (fatal) a box without extent on some axis and cell counts below 1.
  void Serialise(pkSerialiser& s);
  bool Contains(const mlVector3D& point) const;
  // A point on the maximum face takes the last cell of that axis.
  void ComputeCellCoordinates(const mlVector3D& point, int* cx, int* cy, int* cz) const;
  std::uint16_t ComputeCellNumber(int cx, int cy, int cz) const;
  // cellCountX × cellCountY × cellCountZ.
  long long GetCellCount() const;

  mlxAlignedBox bounds;
  std::uint16_t firstCell = 0;
  int cellCountX = 1;
  int cellCountY = 1;
  int cellCountZ = 1;
};
