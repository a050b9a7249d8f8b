/*
 * Sorts sectors into square-indexed cells by the x and y of their boxes, so that a look-up need
 * only visit one cell. Setup fixes the bounds and scale and must come before Add, because it
 * empties the cells and entries are placed by the current scale.
 */
#include "game/ai/pathfinding/GM_PathfinderMapLookupGrid.h"

#include "game/ai/pathfinding/GM_PathfindSector.h"

#include <cmath>

namespace {

// 1 / (extent / 10); 0 (every coordinate in cell 0) for an extent of nothing or one that is not finite.
float gmLookupGrid_Inverse(float extent) {
  const float cell = extent / static_cast<float>(gmPathfinderMapLookupGrid::c_cells);
  if (!(cell > 0.0f) || !std::isfinite(cell)) return 0.0f;
  const float inverse = 1.0f / cell;
  // A tiny cell can have a reciprocal that overflows to infinity, which is replaced by 0 as well.
  return std::isfinite(inverse) ? inverse : 0.0f;
}

}  // namespace

void gmPathfinderMapLookupGrid::Setup(const mlVector3D& min, const mlVector3D& max) {
  Clear();
  m_min = min;
  m_inverseX = gmLookupGrid_Inverse(max.x - min.x);
  m_inverseY = gmLookupGrid_Inverse(max.y - min.y);
}

void gmPathfinderMapLookupGrid::Clear() {
  for (std::vector<gmPathfindSector*>& cell : m_cells) cell.clear();
}

int gmPathfinderMapLookupGrid::Index(float offset, float inverse) {
  const float f = std::floor(offset * inverse);
  if (!(f > 0.0f)) return 0;
  // Testing the range before the cast keeps huge values out of the integer conversion. On a map
  // 200 wide, x = 200 gives 10 and is held to 9.
  if (f >= static_cast<float>(c_cells - 1)) return c_cells - 1;
  return static_cast<int>(f);
}

int gmPathfinderMapLookupGrid::GetIndexX(float x) const {
  return Index(x - m_min.x, m_inverseX);
}

int gmPathfinderMapLookupGrid::GetIndexY(float y) const {
  return Index(y - m_min.y, m_inverseY);
}

void gmPathfinderMapLookupGrid::Add(gmPathfindSector* sector) {
  const int x0 = GetIndexX(sector->GetMin().x);
  const int x1 = GetIndexX(sector->GetMax().x);
  const int y0 = GetIndexY(sector->GetMin().y);
  const int y1 = GetIndexY(sector->GetMax().y);
  for (int ix = x0; ix <= x1; ++ix) {
    // A sector spanning several cells is listed in each, and adding it twice lists it twice. The
    // grid keeps plain pointers, so sectors must outlive their entries.
    for (int iy = y0; iy <= y1; ++iy) m_cells[ix * c_cells + iy].push_back(sector);
  }
}
