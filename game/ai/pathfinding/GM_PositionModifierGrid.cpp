/*
 * Finds a free standing place near a position by blocking out cells around it. Initialise lays the
 * grid and frees every cell, MarkAsOccupied then blocks the squares taken by others, and
 * ClosestFreePositionInSector picks among what is left, so they are called in that order.
 */
#include "game/ai/pathfinding/GM_PositionModifierGrid.h"

#include "game/ai/pathfinding/GM_PathfindSector.h"

#include <algorithm>
#include <cmath>

void gmPositionModifierGrid::Initialise(float r, const mlVector3D& centre, const gmCreatureBase* creature,
                                        const gmPathfindSector* sector) {
  m_cellSize = 2.5f * r;
  m_inverseCellSize = m_cellSize != 0.0f ? 1.0f / m_cellSize : 0.0f;
  // Four cells to each side put the centre on the corner between cells 3 and 4. With r = 1 the
  // cells are 2.5 wide and the origin lies 10 below the centre in x and y.
  m_origin = mlVector3D(centre.x - 4.0f * m_cellSize, centre.y - 4.0f * m_cellSize, centre.z);
  for (auto& row : m_cells) std::fill(std::begin(row), std::end(row), static_cast<unsigned char>(1));
  m_creature = creature;
  m_sector = sector;
}

void gmPositionModifierGrid::MarkAsOccupied(float r, const mlVector3D& p) {
  const auto cell = [this](float offset) {
    const float f = std::floor(offset * m_inverseCellSize);
    // Held to a range a little wider than the grid before the conversion (a value that is not a number goes
    // below it), so no value overflows it.
    if (!(f >= -1.0f)) return -1;
    return static_cast<int>(std::min(f, static_cast<float>(c_size)));
  };
  int x0 = cell(p.x - r - m_origin.x);
  int x1 = cell(p.x + r - m_origin.x);
  int y0 = cell(p.y - r - m_origin.y);
  int y1 = cell(p.y + r - m_origin.y);
  // A square wholly outside must leave here, or the clamping below would block border cells it
  // never touches.
  if (x1 < 0 || y1 < 0 || x0 >= c_size || y0 >= c_size) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, c_size - 1);
  y1 = std::min(y1, c_size - 1);
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) m_cells[x][y] = 0;
  }
}

mlVector3D gmPositionModifierGrid::CellCentre(int x, int y) const {
  return mlVector3D(m_origin.x + (static_cast<float>(x) + 0.5f) * m_cellSize,
                    m_origin.y + (static_cast<float>(y) + 0.5f) * m_cellSize, m_origin.z);
}

bool gmPositionModifierGrid::ClosestFreePositionInSector(const gmPathfindSector* sector, mlVector3D& p,
                                                         float radius) const {
  if (sector == nullptr) return false;
  // The largest possible distance is 3.5 + 3.5 = 7, so any cell can beat the starting value.
  float best = 8.0f;
  bool found = false;
  mlVector3D bestCentre = p;
  for (int x = 0; x < c_size; ++x) {
    for (int y = 0; y < c_size; ++y) {
      if (!IsFree(x, y)) continue;
      // Distance is counted in cells along x plus y. The four middle cells all score 1, and the
      // strict test below lets the first acceptable one in loop order win.
      const float d = std::fabs(static_cast<float>(x) - 3.5f) + std::fabs(static_cast<float>(y) - 3.5f);
      if (!(d < best)) continue;
      const mlVector3D centre = CellCentre(x, y);
      // The sector test comes last so that it runs only for cells that would improve the result.
      if (!sector->BoundsWithXYRadiusIgnoringPortals(centre, radius)) continue;
      best = d;
      bestCentre = centre;
      found = true;
    }
  }
  if (found) p = bestCentre;
  return found;
}
