// Feeds the ecosystem's trees to the pathfinder as obstacles: for ecosystem sectors it keeps small grids of
// tree positions and radii, built in the background one sector per frame, and tells which trees lie near a
// point. A query of a sector whose grid is not built yet answers false and schedules the build.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/pathfinding/GM_EcoSectorCellMap.h"

#include <memory>
#include <vector>

class gmPathfindSector;

class gmEcoPathfindSectorManager {
 public:
  static constexpr int c_cellMaps = 12;
  static constexpr int c_treeRecords = 1000;

  static gmEcoPathfindSectorManager* s_instance;
  static void Startup();
  static void Shutdown();

  gmEcoPathfindSectorManager();
  ~gmEcoPathfindSectorManager();
  gmEcoPathfindSectorManager(const gmEcoPathfindSectorManager&) = delete;
  gmEcoPathfindSectorManager& operator=(const gmEcoPathfindSectorManager&) = delete;

  bool StartQuery(const gmPathfindSector* sector, const mlVector3D& centre, float radius);
  bool NextTreePosition(mlVector3D& position, float& radius);
  void NextTree();
  // Builds the grid of the sector pending longest, in the least recently used cell map.
  void Update();

  gmEcoTreeRecord* TakeRecord();
  void ReturnRecord(gmEcoTreeRecord* record);
  int GetFreeRecordCount() const;
  int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
  const gmEcoSectorCellMap* GetCellMap(int i) const { return m_cellMaps[static_cast<std::size_t>(i)].get(); }

 private:
  std::vector<const gmPathfindSector*> m_pending;
  std::vector<std::unique_ptr<gmEcoSectorCellMap>> m_cellMaps;
  std::vector<gmEcoTreeRecord> m_records;
  gmEcoTreeRecord* m_freeRecords = nullptr;

  gmEcoSectorCellMap* m_queryMap = nullptr;
  mlVector3D m_queryCentre = mlVector3DZero;
  float m_queryRadius = 0.0f;
  int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
  int m_cursorX = 0, m_cursorY = 0;
  gmEcoTreeRecord* m_current = nullptr;
  bool m_cellEntered = false;
  mlVector3D m_treePosition = mlVector3DZero;
  float m_treeRadius = 0.0f;
};
