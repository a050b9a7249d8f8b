#include "game/ai/pathfinding/GM_EcoSectorCellMap.h"

#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_Rectangle.h"

#include <algorithm>
#include <cmath>

int g_treeInSector = 0;

namespace {

constexpr float c_treeTypeRadius[9] = {1.6f, 1.5f, 1.5f, 1.5f, 2.1f, 1.2f, 1.4f, 1.3f, 7.0f};

int gmEcoSectorCellMap_Count(float from, float to) {
  const float n = std::ceil((to - from) / gmEcoSectorCellMap::c_cellSize);
  if (!(n > 1.0f)) return 1;
  return n >= static_cast<float>(gmEcoSectorCellMap::c_cells) ? gmEcoSectorCellMap::c_cells : static_cast<int>(n);
}

}  // namespace

gmEcoSectorCellMap::~gmEcoSectorCellMap() {
  ReturnRecords();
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
  ReturnRecords();
  m_sector = sector;
  m_full = false;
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
  const mlVector3D a = alongX ? mlVector3D(minX + halfWidth, cy, 0.0f) : mlVector3D(cx, minY + halfWidth, 0.0f);
  const mlVector3D b = alongX ? mlVector3D(maxX - halfWidth, cy, 0.0f) : mlVector3D(cx, maxY - halfWidth, 0.0f);
  quadtree->Query(this, ecoRectangle(a, b, halfWidth));
}

bool gmEcoSectorCellMap::Visit(const mlVector3D& position, int type, float scale) {
  if (m_full) return true;
  ++g_treeInSector;
  if (type < 0 || type > 8) return true;
  const float fx = std::floor((position.x - m_originX) / c_cellSize);
  const float fy = std::floor((position.y - m_originY) / c_cellSize);
  if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(m_nx) && fy < static_cast<float>(m_ny))) return true;
  gmEcoPathfindSectorManager* manager = gmEcoPathfindSectorManager::s_instance;
  gmEcoTreeRecord* record = manager != nullptr ? manager->TakeRecord() : nullptr;
  if (record == nullptr) {
    m_full = true;
    return true;
  }
  record->x = position.x;
  record->y = position.y;
  record->radius = scale * c_treeTypeRadius[type];
  gmEcoTreeRecord*& head = m_cells[static_cast<int>(fx)][static_cast<int>(fy)];
  record->next = head;
  head = record;
  return true;
}
