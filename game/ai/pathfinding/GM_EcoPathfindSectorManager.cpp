/*
 * Walks one query at a time over cell maps that share a fixed pool of tree records. StartQuery
 * finds the sector's map and sets the cell range, and after a true answer NextTreePosition is
 * called until it returns false. Update later builds maps for the sectors that had none. The
 * cursor lives in the manager, so a new successful StartQuery replaces a query still running.
 */
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"

#include "game/ai/pathfinding/GM_PathfindSector.h"

#include <algorithm>
#include <cmath>

gmEcoPathfindSectorManager* gmEcoPathfindSectorManager::s_instance = nullptr;

void gmEcoPathfindSectorManager::Startup() {
  if (s_instance == nullptr) s_instance = new gmEcoPathfindSectorManager;
}

void gmEcoPathfindSectorManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

// The free list and the cell maps point into m_records, so the vector must not be resized after
// this.
gmEcoPathfindSectorManager::gmEcoPathfindSectorManager() : m_records(c_treeRecords) {
  m_pending.reserve(16);
  for (int i = 0; i < c_treeRecords; ++i) {
    m_records[static_cast<std::size_t>(i)].next = m_freeRecords;
    m_freeRecords = &m_records[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i < c_cellMaps; ++i) m_cellMaps.push_back(std::make_unique<gmEcoSectorCellMap>());
}

gmEcoPathfindSectorManager::~gmEcoPathfindSectorManager() {
  // The maps hand their records back to this manager, which is still the instance while they go.
  gmEcoPathfindSectorManager* saved = s_instance;
  s_instance = this;
  // Cleared by hand because members are destroyed in reverse order: m_records would go before
  // m_cellMaps, and the maps would then walk freed records.
  m_cellMaps.clear();
  s_instance = saved == this ? nullptr : saved;
}

gmEcoTreeRecord* gmEcoPathfindSectorManager::TakeRecord() {
  gmEcoTreeRecord* record = m_freeRecords;
  if (record != nullptr) {
    m_freeRecords = record->next;
    record->next = nullptr;
  }
  return record;
}

void gmEcoPathfindSectorManager::ReturnRecord(gmEcoTreeRecord* record) {
  record->next = m_freeRecords;
  m_freeRecords = record;
}

int gmEcoPathfindSectorManager::GetFreeRecordCount() const {
  int n = 0;
  for (const gmEcoTreeRecord* r = m_freeRecords; r != nullptr; r = r->next) ++n;
  return n;
}

namespace {

// The factor is 1/47, the reciprocal of the cell size. The result is held within -1 to 8, both
// outside the grid, because converting a NaN or a float too large for int is undefined. Offset 100
// gives 2, -60 gives -1 and 500 gives 8.
int gmEcoManager_Cell(float offset) {
  const float f = std::floor(offset * 0.021276595f);
  if (!(f >= -1.0f)) return -1;
  return static_cast<int>(std::min(f, static_cast<float>(gmEcoSectorCellMap::c_cells)));
}

}  // namespace

bool gmEcoPathfindSectorManager::StartQuery(const gmPathfindSector* sector, const mlVector3D& centre, float radius) {
  for (const std::unique_ptr<gmEcoSectorCellMap>& map : m_cellMaps) {
    if (map->GetSector() != sector || sector == nullptr) continue;
    // Counts as a use, so Update prefers maps left idle for longer when it needs one to rebuild.
    map->GetTimeMark().Set();
    m_queryMap = map.get();
    m_x0 = gmEcoManager_Cell(centre.x - radius - map->GetOriginX());
    m_x1 = gmEcoManager_Cell(centre.x + radius - map->GetOriginX());
    m_y0 = gmEcoManager_Cell(centre.y - radius - map->GetOriginY());
    m_y1 = gmEcoManager_Cell(centre.y + radius - map->GetOriginY());
    m_queryCentre = centre;
    m_queryRadius = radius;
    m_cursorX = m_x0;
    m_cursorY = m_y0;
    m_current = nullptr;
    m_cellEntered = false;
    return true;
  }
  // Requests enter at the front and Update takes from the back, so the oldest is served first; a
  // sector already waiting is not added again.
  if (sector != nullptr && std::find(m_pending.begin(), m_pending.end(), sector) == m_pending.end())
    m_pending.insert(m_pending.begin(), sector);
  return false;
}

void gmEcoPathfindSectorManager::NextTree() {
  if (m_queryMap == nullptr) return;
  if (m_current != nullptr) m_current = m_current->next;
  while (m_current == nullptr) {
    // The cell under the cursor is used up (or was never entered): on to the next one, y within x.
    if (m_cellEntered && ++m_cursorY > m_y1) {
      m_cursorY = m_y0;
      ++m_cursorX;
    }
    m_cellEntered = true;
    // Past the last column the query is over, and m_current stays null to tell NextTreePosition
    // so.
    if (m_cursorX > m_x1) return;
    if (m_cursorX >= 0 && m_cursorY >= 0 && m_cursorX < m_queryMap->GetCountX() && m_cursorY < m_queryMap->GetCountY())
      m_current = m_queryMap->GetCell(m_cursorX, m_cursorY);
  }
  m_treePosition = mlVector3D(m_current->x, m_current->y, m_queryMap->GetSector()->GetMax().z);
  m_treeRadius = m_current->radius;
}

// Cells reach beyond the area asked for, so each tree is tested again, against a square and
// without its own radius: with radius 5, a tree at offset (4, 4) passes although it is 5.7 away.
// At the end the outputs stay untouched.
bool gmEcoPathfindSectorManager::NextTreePosition(mlVector3D& position, float& radius) {
  while (m_queryMap != nullptr) {
    NextTree();
    if (m_current == nullptr) break;
    if (std::fabs(m_current->x - m_queryCentre.x) < m_queryRadius &&
        std::fabs(m_current->y - m_queryCentre.y) < m_queryRadius) {
      position = m_treePosition;
      radius = m_treeRadius;
      return true;
    }
  }
  m_queryMap = nullptr;
  return false;
}

void gmEcoPathfindSectorManager::Update() {
  if (m_pending.empty()) return;
  const gmPathfindSector* sector = m_pending.back();
  gmEcoSectorCellMap* target = nullptr;
  for (const std::unique_ptr<gmEcoSectorCellMap>& map : m_cellMaps) {
    if (map->GetSector() == nullptr) {
      target = map.get();
      break;
    }
  }
  if (target == nullptr) {
    unsigned oldest = 0;
    for (const std::unique_ptr<gmEcoSectorCellMap>& map : m_cellMaps) {
      const unsigned age = map->GetTimeMark().MicrosPast();
      if (target == nullptr || age > oldest) {
        target = map.get();
        oldest = age;
      }
    }
  }
  // A query running on the map being rebuilt would follow records that go back to the free list.
  if (m_queryMap == target) {
    m_queryMap = nullptr;
    m_current = nullptr;
  }
  target->Initialise(sector);
  // The request counts as served even if the record pool ran dry during the build; the map then
  // holds the trees binned up to that point.
  m_pending.pop_back();
}
