/*
 * Holds a level's portals and finds which of its child cells are visible. SetCameraView supplies
 * the view that Cull() uses: with portal culling on, it finds the cells around the camera, starts
 * the portal walk in them and then culls geometry, leaving the list of visible cells for
 * IsVisible. Cells are reached by index through an array built on first use and dropped after a
 * read. A static list links the managers, and the current one among them is where cells look up
 * their portals while being read.
 */
#include "graphics/scene/GX_CellManager.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_Cell.h"
#include "graphics/scene/GX_PortalCullInfo.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>

gxCellManager* gxCellManager::s_firstInstance = nullptr;
gxCellManager* gxCellManager::s_currentInstance = nullptr;

gxSceneNode* gxCellManagerMaker::CreateInstance() {
  return new gxCellManager;
}

gxCellManager::gxCellManager() {
  // ListVisibleCell refuses cells past this size, so the list does not reallocate during a walk.
  m_visibleCells.reserve(kMaximumVisibleCells);
  m_nextInstance = s_firstInstance;
  s_firstInstance = this;
  s_currentInstance = this;
}

gxCellManager::~gxCellManager() {
  // Walking the links rather than the nodes lets the head and a later entry be unlinked by the
  // same assignment.
  for (gxCellManager** link = &s_firstInstance; *link; link = &(*link)->m_nextInstance) {
    if (*link == this) {
      *link = m_nextInstance;
      break;
    }
  }
  if (s_currentInstance == this) s_currentInstance = nullptr;
}

void gxCellManager::SetCameraView(const mlxFrustum& frustum, const mlVector3D& position, const mlVector3D& direction) {
  m_cameraFrustum = frustum;
  m_cameraPosition = position;
  m_cameraDirection = direction;
}

void gxCellManager::SetPortalOpen(int index, bool open) {
  if (index < 0 || index >= static_cast<int>(m_portals.size())) return;
  gxPortal& portal = m_portals[static_cast<std::size_t>(index)];
  portal.open = open;
  // The opposite portal is the same opening seen from the other cell, so closing 4, whose opposite
  // is 5, closes both. An opposite index past the list changes nothing else.
  if (portal.oppositeIndex < m_portals.size()) m_portals[portal.oppositeIndex].open = open;
}

bool gxCellManager::ListVisibleCell(gxCell* cell) {
  // True for a repeated cell lets the walk go through it again; the size limit matters just for a
  // new one.
  if (std::find(m_visibleCells.begin(), m_visibleCells.end(), cell) != m_visibleCells.end()) return true;
  if (static_cast<int>(m_visibleCells.size()) >= kMaximumVisibleCells) return false;
  m_visibleCells.push_back(cell);
  return true;
}

void gxCellManager::BuildCellLookupArray() {
  int count = 0;
  for (gxSceneNode* child = GetFirstChild(); child; child = GetNextChild(child)) {
    if (dynamic_cast<gxCell*>(child)) ++count;
  }
  // One slot per cell, addressed by the cell's own index. Three cells numbered 0, 2 and 7 fill
  // slots 0 and 2, leave slot 1 null and drop the 7, so users of the array must check for null.
  m_cellLookup.assign(static_cast<std::size_t>(count), nullptr);
  for (gxSceneNode* child = GetFirstChild(); child; child = GetNextChild(child)) {
    auto* cell = dynamic_cast<gxCell*>(child);
    // An index past the cells is refused when read; one made in memory leaves the cell out of the lookup.
    if (cell && cell->GetIndex() < count) m_cellLookup[static_cast<std::size_t>(cell->GetIndex())] = cell;
  }
}

const std::vector<gxCell*>& gxCellManager::LookupArray() {
  // An array that has entries is returned as it is, without looking for cells attached since; an
  // empty one is built again on each call.
  if (m_cellLookup.empty()) BuildCellLookupArray();
  return m_cellLookup;
}

gxCell* gxCellManager::GetCell(int index) {
  const std::vector<gxCell*>& cells = LookupArray();
  return index >= 0 && index < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(index)] : nullptr;
}

void gxCellManager::Cull() {
  if (m_portalCulling) {
    Cull(m_cameraFrustum, m_cameraPosition, m_cameraDirection);
  } else if (m_cameraCellsOnly) {
    gxCell* cells[kMaximumCameraCells];
    const int count = GetCells(m_cameraPosition, cells, kMaximumCameraCells);
    for (int i = 0; i < count; ++i) cells[i]->Cull();
  } else {
    gxSceneNode::Cull();
  }
}

void gxCellManager::Cull(const mlxFrustum& frustum, const mlVector3D& position, const mlVector3D& direction) {
  m_visibleCells.clear();
  gxPortalCullInfo info;
  info.manager = this;
  info.eyePosition = position;
  info.viewDirection = direction;
  info.depth = 1;
  info.frustumStack[0] = frustum;
  info.portalStack[0] = nullptr;
  gxCell* cameraCells[kMaximumCameraCells];
  const int count = GetCells(position, cameraCells, kMaximumCameraCells);
  // The walks from the camera's cells draw on one step budget and one visible list. Geometry waits
  // until they end, so a cell entered by several routes is culled once.
  for (int i = 0; i < count; ++i) cameraCells[i]->PortalCull(info);
  m_lastWalkSteps = gxPortalCullInfo::kStepBudget - info.stepsLeft;
  if (!m_cameraCellsOnly) {
    for (gxCell* cell : m_visibleCells) cell->GeometryCull();
  } else {
    // The list from the walk still answers IsVisible; it just does not choose the geometry here.
    for (int i = 0; i < count; ++i) cameraCells[i]->GeometryCull();
  }
}

int gxCellManager::GetCells(const mlVector3D& point, gxCell** result, int maximum) {
  int found = 0;
  for (gxCell* cell : LookupArray()) {
    // Cells past the maximum are dropped in index order, before exclusions are looked at.
    if (found >= maximum) break;
    if (cell && cell->ContainsPoint(point)) result[found++] = cell;
  }
  // Cells that any found cell excludes drop out, the excluded ones' own exclusions counting too: marks
  // first, removal after.
  constexpr int kMarksOnStack = 64;
  bool marksOnStack[kMarksOnStack];
  std::vector<bool> marksOnHeap;
  if (found > kMarksOnStack) marksOnHeap.assign(static_cast<std::size_t>(found), false);
  const auto mark = [&](int j) {
    if (found > kMarksOnStack) {
      marksOnHeap[static_cast<std::size_t>(j)] = true;
    } else {
      marksOnStack[j] = true;
    }
  };
  std::fill(marksOnStack, marksOnStack + kMarksOnStack, false);
  for (int i = 0; i < found; ++i) {
    // If cell 1 excludes 2 and 2 excludes 3, just 1 remains; two cells that exclude each other
    // both go.
    for (const std::uint16_t excluded : result[i]->GetExcludedCells()) {
      for (int j = 0; j < found; ++j) {
        if (result[j]->GetIndex() == excluded) mark(j);
      }
    }
  }
  for (int j = 0; j < found; ++j) {
    if (found > kMarksOnStack ? marksOnHeap[static_cast<std::size_t>(j)] : marksOnStack[j]) result[j] = nullptr;
  }
  // A removed entry's place is taken by the last one, which is examined in turn.
  int i = 0;
  while (i < found) {
    if (result[i] == nullptr) {
      // [null, B, C] becomes [C, B] with found = 2, so the order is not kept. The index stays put
      // because the moved entry may be null too.
      result[i] = result[found - 1];
      --found;
    } else {
      ++i;
    }
  }
  return found;
}

bool gxCellManager::IsOutside(const mlxSphere& sphere) {
  const gxCell* outside = GetOutsideCell();
  for (const gxCell* cell : LookupArray()) {
    // A sphere that reaches into both the outside cell and a room is therefore not outside.
    if (cell && cell != outside && cell->HoldsSphere(sphere)) return false;
  }
  return true;
}

bool gxCellManager::IsVisible(const mlxSphere& sphere, bool ignoreOutside) {
  // Without portal culling, Cull() does not refresh the list, so everything counts as visible.
  if (!m_portalCulling) return true;
  const gxCell* outside = ignoreOutside ? GetOutsideCell() : nullptr;
  for (const gxCell* cell : m_visibleCells) {
    if (outside && cell == outside) continue;
    if (cell->HoldsSphere(sphere)) return true;
  }
  return false;
}

bool gxCellManager::IsVisible(const gxCell* cell) const {
  if (!m_portalCulling) return true;
  return std::find(m_visibleCells.begin(), m_visibleCells.end(), cell) != m_visibleCells.end();
}

gxCell* gxCellManager::GetOutsideCell() {
  // A found cell is kept until the next read; a failed search is repeated on the next call.
  if (m_outsideCell == nullptr) m_outsideCell = FindCell(kOutsideCellName);
  return m_outsideCell;
}

gxCell* gxCellManager::FindCell(const char* name) {
  const qorString wanted(name ? name : "");
  for (gxCell* cell : LookupArray()) {
    if (cell && qorStringEqualsNoCase(qorString(cell->GetName()), wanted)) return cell;
  }
  return nullptr;
}

gxPortal* gxCellManager::FindPortal(int fromCell, int toCell) {
  // Direction counts: a portal from 2 to 5 does not answer for 5 to 2. The pointer goes stale when
  // the portals are read again.
  for (gxPortal& portal : m_portals) {
    if (portal.fromCell == fromCell && portal.toCell == toCell) return &portal;
  }
  return nullptr;
}

void gxCellManager::SerialisePortal(pkSerialiser& s, gxPortal& portal) {
  s.BeginBlock("Portal", nullptr);
  // The open state is not stored, so reading leaves it as a new gxPortal has it.
  gxSerialiseVersion(s, kPortalVersion, kVersionAtMost);
  for (std::uint16_t* value : {&portal.index, &portal.oppositeIndex, &portal.fromCell, &portal.toCell}) {
    unsigned short stored = *value;
    s.Serialise(stored);
    *value = stored;
  }
  for (float* value : {&portal.normal.x, &portal.normal.y, &portal.normal.z}) s.Serialise(*value);
  for (mlVector3D& corner : portal.corners) {
    for (float* value : {&corner.x, &corner.y, &corner.z}) s.Serialise(*value);
  }
  for (float* value : {&portal.sphereCentre.x, &portal.sphereCentre.y, &portal.sphereCentre.z, &portal.sphereRadius}) {
    s.Serialise(*value);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}

void gxCellManager::CheckCellIndices(pkSerialiser& s) {
  std::vector<gxCell*> cells;
  for (gxSceneNode* child = GetFirstChild(); child; child = GetNextChild(child)) {
    if (auto* cell = dynamic_cast<gxCell*>(child)) cells.push_back(cell);
  }
  // Indices that are distinct and below the number of cells fill each lookup slot exactly once: 0,
  // 1, 1 fails at the second 1. The children are walked directly because the lookup may still hold
  // an earlier set.
  std::vector<bool> taken(cells.size(), false);
  for (const gxCell* cell : cells) {
    const std::size_t index = static_cast<std::size_t>(cell->GetIndex());
    if (index >= cells.size()) gxInternal_SceneDataFault(s, "a cell's index is outside 0..cells - 1");
    if (taken[index]) gxInternal_SceneDataFault(s, "two cells have the same index");
    taken[index] = true;
    for (const std::uint16_t excluded : cell->GetExcludedCells()) {
      if (excluded >= cells.size()) gxInternal_SceneDataFault(s, "a cell excludes an index outside 0..cells - 1");
    }
  }
}

void gxCellManager::SerialiseData(pkSerialiser& s) {
  const bool reading = s.Input();
  s.BeginBlock("CellManager", nullptr);
  gxSerialiseVersion(s, kVersion, kVersionAtMost);
  int portalCount = static_cast<int>(m_portals.size());
  gxSerialise(s, portalCount, "portalCount");
  if (reading && (portalCount < 0 || portalCount > kMaximumPortalCount)) {
    gxInternal_SceneDataFault(s, "a cell manager's portalCount is negative or too large");
  }
  s.BeginBlock("Portals", nullptr);
  if (reading) {
    m_portals.clear();
    // Capped so that a large stored count does not reserve memory ahead of the data. Growth here
    // may move the portals, which is allowed because the cells take their pointers later, in the
    // node data.
    m_portals.reserve(static_cast<std::size_t>(std::min(portalCount, 256)));
    for (int i = 0; i < portalCount && s.Good(); ++i) SerialisePortal(s, m_portals.emplace_back());
  } else {
    for (gxPortal& portal : m_portals) SerialisePortal(s, portal);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) {
    s_currentInstance = this;
    s.TextNewLine();
  }
  gxSceneNode::SerialiseData(s);
  if (reading) {
    // Cells resolve their portals against the current manager while they are read; the lookup array is
    // built from them on first use.
    if (!gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress) CheckCellIndices(s);
    // Both caches may point at cells from before the read.
    m_cellLookup.clear();
    m_outsideCell = nullptr;
  }
}
