/*
 * Tells which points and spheres a cell holds, walks from cell to cell through open portals, and
 * reads and writes the cell. The walk shares one gxPortalCullInfo as a stack: a step pushes a
 * portal and a frustum narrowed to it, enters the next cell and pops them again. It merely lists
 * cells with the manager, which culls their geometry afterwards. Portals are stored as indices but
 * held as pointers into the current manager's vector, so that vector must be filled before a cell
 * is read and must not grow afterwards.
 */
#include "graphics/scene/GX_Cell.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Sphere.h"
#include "graphics/scene/GX_CellManager.h"
#include "graphics/scene/GX_PortalCullInfo.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>

gxSceneNode* gxCellMaker::CreateInstance() {
  return new gxCell;
}

gxCell::gxCell() {
  m_orientedBox.Set(mlMatrix3x3(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1)), mlVector3D(0, 0, 0),
                    mlVector3D(0, 0, 0));
}

gxCell::~gxCell() = default;

mlVector3D gxCell::ToBoxSpace(const mlVector3D& point) const {
  return m_orientedBox.GetOrientation().TransformByTranspose(point - m_orientedBox.GetCentre());
}

bool gxCell::ContainsPoint(const mlVector3D& p) const {
  const mlVector3D& lower = m_alignedBox.GetLower();
  const mlVector3D& upper = m_alignedBox.GetUpper();
  if (!(p.x >= lower.x && p.x <= upper.x && p.y >= lower.y && p.y <= upper.y && p.z >= lower.z && p.z <= upper.z)) {
    return false;
  }
  const mlVector3D d = ToBoxSpace(p);
  const mlVector3D& h = m_orientedBox.GetHalfExtents();
  // The tolerance applies to this box alone: with a half extent of 5, an offset of 5.009 passes
  // and 5.02 does not, but the aligned box above must hold the point exactly.
  return std::fabs(d.x) - h.x <= kOrientedBoxTolerance && std::fabs(d.y) - h.y <= kOrientedBoxTolerance &&
         std::fabs(d.z) - h.z <= kOrientedBoxTolerance;
}

bool gxCell::HoldsSphere(const mlxSphere& sphere) const {
  if (m_alignedBox.Test(sphere) == 0) return false;
  const mlVector3D d = ToBoxSpace(sphere.GetCentre());
  const mlVector3D& h = m_orientedBox.GetHalfExtents();
  const float r = sphere.GetRadius();
  // Axis by axis this is generous near corners: with half extents of 5 and r = 1, a centre at 5.9
  // on all three axes passes, though the corner is about 1.56 away.
  return std::fabs(d.x) - h.x <= r && std::fabs(d.y) - h.y <= r && std::fabs(d.z) - h.z <= r;
}

bool gxCell::PortalInView(const gxPortal& portal, const gxPortalCullInfo& info) {
  const mlxSphere sphere(portal.sphereCentre, portal.sphereRadius);
  for (int f = 0; f < info.depth; ++f) {
    const mlxFrustum& frustum = info.frustumStack[f];
    mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
    const int result = frustum.Test(sphere, status);
    // Inside is enough for this frustum and outside settles the portal; the finer corner test is
    // needed just when the sphere gives neither answer.
    if (result == mlxFrustum::kInside) continue;
    if (result == mlxFrustum::kOutside) return false;
    if (frustum.Test(portal.corners, gxPortal::kCornerCount) == mlxFrustum::kOutside) return false;
  }
  return true;
}

void gxCell::PortalCull(gxPortalCullInfo& info) {
  gxCellManager& manager = *info.manager;
  // The budget is shared by the whole walk. Since a cell can be entered again by other routes, it
  // bounds the work where portals form loops.
  if (info.stepsLeft <= 0) return;
  --info.stepsLeft;
  // A cell already listed is walked again with the current frustums; one the full list cannot take is not.
  if (!manager.ListVisibleCell(this)) return;

  for (gxPortal* portal : m_portals) {
    if (!portal->open) continue;
    const gxPortal* previous = info.portalStack[info.depth - 1];
    // Skips the way back: the other side of the portal just passed, or a different portal into the
    // cell just left.
    if (previous != nullptr && (portal->oppositeIndex == previous->index || portal->toCell == previous->fromCell)) {
      continue;
    }
    // Passes when the portal lies ahead along its normal: centre x = 5 and normal +X pass for an
    // eye at x = 2 (3 > 0) but not at x = 7 (-2).
    if (!((portal->sphereCentre - info.eyePosition) * portal->normal > 0.0f)) continue;
    if (!PortalInView(*portal, info)) continue;
    if (info.depth == gxPortalCullInfo::kMaximumDepth) continue;

    const int d = info.depth;
    info.portalStack[d] = portal;
    mlxFrustum& narrowed = info.frustumStack[d];
    // Starts from the frustum below on the stack, so a plane not replaced here, such as the far
    // one, carries over. The four side planes run through the eye and one portal edge each, and
    // the corner order decides which way they face.
    narrowed = info.frustumStack[d - 1];
    const mlVector3D& eye = info.eyePosition;
    const mlVector3D* c = portal->corners;
    narrowed.SetClipPlane(mlxFrustum::ClipPlane_Near, mlxPlane(c[0], c[1], c[2]));
    narrowed.SetClipPlane(mlxFrustum::ClipPlane_Right, mlxPlane(eye, c[0], c[1]));
    narrowed.SetClipPlane(mlxFrustum::ClipPlane_Left, mlxPlane(eye, c[1], c[2]));
    narrowed.SetClipPlane(mlxFrustum::ClipPlane_Top, mlxPlane(eye, c[2], c[3]));
    narrowed.SetClipPlane(mlxFrustum::ClipPlane_Bottom, mlxPlane(eye, c[3], c[0]));
    ++info.depth;
    if (gxCell* next = manager.GetCell(portal->toCell)) next->PortalCull(info);
    // Popping lets the next portal of this cell start from the cell's own frustum again.
    --info.depth;
    if (info.stepsLeft <= 0) return;
  }
}

void gxCell::GeometryCull() {
  gxSceneNode::Cull();
}

void gxCell::SerialiseData(pkSerialiser& s) {
  const bool reading = s.Input();
  s.BeginBlock("Cell", nullptr);
  const int version = gxSerialiseVersion(s, kVersion, kVersionAtMost);
  s.Serialise(m_index);
  s.TextNewLine();

  s.BeginBlock("AABB", nullptr);
  mlVector3D lower = m_alignedBox.GetLower();
  mlVector3D upper = m_alignedBox.GetUpper();
  for (float* value : {&lower.x, &lower.y, &lower.z, &upper.x, &upper.y, &upper.z}) s.Serialise(*value);
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) m_alignedBox.Set(lower, upper);

  s.BeginBlock("OBB", nullptr);
  mlMatrix3x3 orientation = m_orientedBox.GetOrientation();
  mlVector3D halfExtents = m_orientedBox.GetHalfExtents();
  mlVector3D centre = m_orientedBox.GetCentre();
  // Column by column: the x components of the three axes, then their y, then their z components.
  mlVector3D* rows[] = {&orientation.row0, &orientation.row1, &orientation.row2};
  for (float mlVector3D::*component : {&mlVector3D::x, &mlVector3D::y, &mlVector3D::z}) {
    for (mlVector3D* row : rows) s.Serialise(row->*component);
  }
  for (float* value : {&halfExtents.x, &halfExtents.y, &halfExtents.z, &centre.x, &centre.y, &centre.z}) {
    s.Serialise(*value);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) m_orientedBox.Set(orientation, centre, halfExtents);

  int portalCount = static_cast<int>(m_portals.size());
  gxSerialise(s, portalCount, "portalCount");
  if (reading && (portalCount < 0 || portalCount > kMaximumListCount)) {
    gxInternal_SceneDataFault(s, "a cell's portalCount is negative or too large");
  }
  s.BeginBlock("Portals", nullptr);
  if (reading) {
    m_portals.clear();
    gxCellManager* manager = gxCellManager::GetCurrentInstance();
    for (int i = 0; i < portalCount && s.Good(); ++i) {
      int index = 0;
      s.Serialise(index);
      if (manager == nullptr || index < 0 || index >= static_cast<int>(manager->GetPortals().size())) {
        gxInternal_SceneDataFault(s, "a cell's portal index is outside the cell manager's portals");
      }
      m_portals.push_back(&manager->GetPortals()[static_cast<std::size_t>(index)]);
    }
  } else {
    // The portal's index field is written, not its place in a list, so the field must match its
    // position in the manager's vector for reading to find the same portal.
    for (gxPortal* portal : m_portals) {
      int index = portal->index;
      s.Serialise(index);
    }
  }
  s.EndBlock(pkSerialiser::c_defaultComment);

  if (version >= 1) {
    int excludedCount = static_cast<int>(m_excludedCells.size());
    gxSerialise(s, excludedCount, "excludedCellCount");
    if (reading && (excludedCount < 0 || excludedCount > kMaximumListCount)) {
      gxInternal_SceneDataFault(s, "a cell's excludedCellCount is negative or too large");
    }
    s.BeginBlock("ExcludedCells", nullptr);
    if (reading) m_excludedCells.clear();
    for (int i = 0; i < excludedCount && s.Good(); ++i) {
      int cell = reading ? 0 : m_excludedCells[static_cast<std::size_t>(i)];
      s.Serialise(cell);
      if (reading) {
        // The check precedes the narrowing to 16 bits, which would turn 65536 into 0.
        if (cell < 0 || cell >= gxCellManager::kMaximumCellCount) {
          gxInternal_SceneDataFault(s, "a cell's excluded cell index is outside 0..65535");
        }
        m_excludedCells.push_back(static_cast<std::uint16_t>(cell));
      }
    }
    s.EndBlock(pkSerialiser::c_defaultComment);
  } else if (reading) {
    // Data below version 1 has no exclusion list; clearing drops what the cell held before the
    // read.
    m_excludedCells.clear();
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) s.TextNewLine();
  gxSceneNode::SerialiseData(s);
}
