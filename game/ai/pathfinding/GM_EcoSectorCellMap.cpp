#include "game/ai/pathfinding/GM_EcoSectorCellMap.h"

#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/environment/ECO_Collection.h"
#include "game/environment/ECO_Rectangle.h"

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
  collection->GetQuadtree().Query(this, ecoRectangle(minX, minY, maxX, maxY));
}

void gmEcoSectorCellMap::Visit(const mlVector3D& position, int type, float scale) {
  if (m_full) return;
  ++g_treeInSector;
  if (type < 0 || type > 8) return;
  const float fx = std::floor((position.x - m_originX) / c_cellSize);
  const float fy = std::floor((position.y - m_originY) / c_cellSize);
  if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(m_nx) && fy < static_cast<float>(m_ny))) return;
  gmEcoPathfindSectorManager* manager = gmEcoPathfindSectorManager::s_instance;
  gmEcoTreeRecord* record = manager != nullptr ? manager->TakeRecord() : nullptr;
  if (record == nullptr) {
    m_full = true;
    return;
  }
  record->x = position.x;
  record->y = position.y;
  record->radius = scale * c_treeTypeRadius[type];
  gmEcoTreeRecord*& head = m_cells[static_cast<int>(fx)][static_cast<int>(fy)];
  record->next = head;
  head = record;
}
