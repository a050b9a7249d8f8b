// A coarse 10 by 10 grid over the navigation map: each cell lists the sectors whose boxes overlap it, so a
// position look-up tests the sectors of one cell only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class gmPathfindSector;

class gmPathfinderMapLookupGrid {
 public:
  static constexpr int c_cells = 10;

  // Lays the grid over the bounds. A map flat in x or y has one cell across that direction.
  void Setup(const mlVector3D& min, const mlVector3D& max);
  void Add(gmPathfindSector* sector);
  void Clear();
  // The cell of a coordinate, held to 0..9 (also for a coordinate that is not a number).
  int GetIndexX(float x) const;
  int GetIndexY(float y) const;
  const std::vector<gmPathfindSector*>& GetCell(int ix, int iy) const { return m_cells[ix * c_cells + iy]; }

 private:
  static int Index(float offset, float inverse);

  std::vector<gmPathfindSector*> m_cells[c_cells * c_cells];
  mlVector3D m_min = mlVector3DZero;
  float m_inverseX = 0.0f;
  float m_inverseY = 0.0f;
};
