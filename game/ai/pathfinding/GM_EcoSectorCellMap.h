// The trees of one ecosystem sector of the navigation map, bucketed in 47-unit cells (at most 8 x 8) so a
// query near a point visits only the cells around it. Filled from the ecosystem's quadtree.
#pragma once
#include "foundation/support/QOR_TimeMark.h"
#include "game/environment/eco/ECO_Visitor.h"

class gmPathfindSector;

// One tree: its position in the plane and its radius.
struct gmEcoTreeRecord {
  gmEcoTreeRecord* next = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float radius = 0.0f;
};

// Trees counted by the last cell-map fill.
extern int g_treeInSector;

class gmEcoSectorCellMap : public ecoVisitor {
 public:
  static constexpr int c_cells = 8;
  static constexpr float c_cellSize = 47.0f;
  static constexpr float c_margin = 23.5f;

  // No sector, every cell empty, the time mark set to now.
  gmEcoSectorCellMap();
  // Gives its records back to the tree-obstacle manager's free list.
  ~gmEcoSectorCellMap() override;

  // Serves the sector from now on: its records go back, then the trees of the ecosystem around the sector
  // are recorded.
  void Initialise(const gmPathfindSector* sector);
  // Bins one object of the query; false only when the pool has no entry left, which ends the query.
  bool Visit(const mlVector3D& position, int type, float scale) override;

  const gmPathfindSector* GetSector() const { return m_sector; }
  gmEcoTreeRecord* GetCell(int x, int y) const { return m_cells[x][y]; }
  float GetOriginX() const { return m_originX; }
  float GetOriginY() const { return m_originY; }
  int GetCountX() const { return m_nx; }
  int GetCountY() const { return m_ny; }
  qorTimeMark& GetTimeMark() { return m_lastUse; }

 private:
  void ReturnRecords();

  const gmPathfindSector* m_sector = nullptr;
  gmEcoTreeRecord* m_cells[c_cells][c_cells] = {};
  qorTimeMark m_lastUse;
  float m_originX = 0.0f;
  float m_originY = 0.0f;
  int m_nx = 0;
  int m_ny = 0;
};
