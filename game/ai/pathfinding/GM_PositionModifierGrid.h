// An 8 x 8 grid of free and occupied cells laid around a position, on which a stop position is moved to
// the nearest free spot of its sector.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gmPathfindSector;

class gmPositionModifierGrid {
 public:
  static constexpr int c_size = 8;

  // Cells of 2.5 x r, the centre at the corner shared by the four middle cells; every cell free.
  void Initialise(float r, const mlVector3D& centre, const gmCreatureBase* creature, const gmPathfindSector* sector);
  // Every cell the square p +- r touches, clipped to the grid.
  void MarkAsOccupied(float r, const mlVector3D& p);
  // The free cell nearest the grid's middle whose centre lies inside the sector with the radius.
  bool ClosestFreePositionInSector(const gmPathfindSector* sector, mlVector3D& p, float radius) const;

  bool IsFree(int x, int y) const { return m_cells[x][y] != 0; }
  mlVector3D CellCentre(int x, int y) const;
  float GetCellSize() const { return m_cellSize; }
  const mlVector3D& GetOrigin() const { return m_origin; }

 private:
  unsigned char m_cells[c_size][c_size] = {};
  mlVector3D m_origin = mlVector3DZero;
  float m_cellSize = 1.0f;
  float m_inverseCellSize = 1.0f;
  const gmCreatureBase* m_creature = nullptr;
  const gmPathfindSector* m_sector = nullptr;
};
