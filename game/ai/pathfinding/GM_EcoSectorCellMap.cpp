#include "game/ai/pathfinding/GM_EcoSectorCellMap.h"

#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_Rectangle.h"

#include <algorithm>
#include <cmath>

int g_treeInSector = 0;

namespace {

// Avoidance factor by ecosystem object type: an object's avoidance radius is its radius times the factor.
// Types past the table are not obstacles.
constexpr float c_treeTypeRadius[9] = {1.6f, 1.5f, 1.5f, 1.5f, 2.1f, 1.2f, 1.4f, 1.3f, 7.0f};
// Cells are found by multiplying with the reciprocal of the cell size.
constexpr float c_inverseCellSize = 0.021276595f;

// Cells of 47 from `origin` until one reaches `limit` (a span of no width still gets one), at most 8.
int gmEcoSectorCellMap_Count(float origin, float limit) {
  int count = 0;
  for (float edge = origin; edge < limit && count < gmEcoSectorCellMap::c_cells; edge += gmEcoSectorCellMap::c_cellSize)
    ++count;
  return count;
}

}  // namespace

gmEcoSectorCellMap::gmEcoSectorCellMap() {
  m_lastUse.Set();
}

gmEcoSectorCellMap::~gmEcoSectorCellMap() {
  ReturnRecords();
  m_sector = nullptr;
}

void gmEcoSectorCellMap::ReturnRecords() {
  gmEcoPathfindSectorManager* manager = gmEcoPathfindSectorManager::s_instance;
  for (auto& column : m_cells) {
    for (gmEcoTreeRecord*& head : column) {
      while (head != nullptr) {
        gmEcoTreeRecord* record = head;
        head = record->next;
        if (manager != nullptr) manager->ReturnRecord(record);
      }
    }
  }
}

void gmEcoSectorCellMap::Initialise(const gmPathfindSector* sector) {
  m_sector = nullptr;
  ReturnRecords();
  m_sector = sector;
  m_originX = sector->GetMin().x - c_margin;
  m_originY = sector->GetMin().y - c_margin;
  m_nx = gmEcoSectorCellMap_Count(m_originX, sector->GetMax().x + c_margin);
  m_ny = gmEcoSectorCellMap_Count(m_originY, sector->GetMax().y + c_margin);
  m_lastUse.Set();
  g_treeInSector = 0;
  ecoCollection* collection = ecoCollection::s_instance;
  if (collection == nullptr) return;
  float minX = m_originX;
  float minY = m_originY;
  float maxX = m_originX + static_cast<float>(m_nx) * c_cellSize;
  float maxY = m_originY + static_cast<float>(m_ny) * c_cellSize;
  if (maxX - minX >= maxY - minY) {
    minX -= 0.5f;
    maxX += 0.5f;
  } else {
    minY -= 0.5f;
    maxY += 0.5f;
  }
  ecoQuadtree* quadtree = collection->GetQuadtree();
  if (quadtree == nullptr) return;
  // The band along the area's longer side, as wide as the shorter: it covers the area exactly.
  const float halfWidth = 0.5f * std::min(maxX - minX, maxY - minY);
  const float cx = 0.5f * (minX + maxX), cy = 0.5f * (minY + maxY);
  const bool alongX = maxX - minX >= maxY - minY;
  const float cz = 0.5f * (sector->GetMin().z + sector->GetMax().z);
  const mlVector3D a = alongX ? mlVector3D(minX + halfWidth, cy, cz) : mlVector3D(cx, minY + halfWidth, cz);
  const mlVector3D b = alongX ? mlVector3D(maxX - halfWidth, cy, cz) : mlVector3D(cx, maxY - halfWidth, cz);
  quadtree->Query(this, ecoRectangle(a, b, halfWidth));
}

bool gmEcoSectorCellMap::Visit(const mlVector3D& position, int type, float scale) {
  ++g_treeInSector;
  if (type < 0 || type > 8) return true;
  const float fx = std::floor((position.x - m_originX) * c_inverseCellSize);
  const float fy = std::floor((position.y - m_originY) * c_inverseCellSize);
  if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(m_nx) && fy < static_cast<float>(m_ny))) return true;
  gmEcoPathfindSectorManager* manager = gmEcoPathfindSectorManager::s_instance;
  gmEcoTreeRecord* record = manager != nullptr ? manager->TakeRecord() : nullptr;
  // The pool ran dry: the query ends here and the map keeps what it binned so far.
  if (record == nullptr) return false;
  record->x = position.x;
  record->y = position.y;
  record->radius = scale * c_treeTypeRadius[type];
  gmEcoTreeRecord*& head = m_cells[static_cast<int>(fx)][static_cast<int>(fy)];
  record->next = head;
  head = record;
  return true;
}
