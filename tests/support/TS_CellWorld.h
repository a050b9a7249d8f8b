// A level of cells and portals built in memory for tests and fuzz seeds: box-shaped cells along +x and
// square portals across the x axis, wound so that the portal walk's planes face into each opening as seen
// from the origin. Header-only.
#pragma once
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_OrientedBox.h"
#include "graphics/scene/GX_Cell.h"
#include "graphics/scene/GX_CellManager.h"

#include <cmath>
#include <cstdint>

namespace ts {

inline const mlMatrix3x3 kIdentityAxes(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1));

// A level built in memory: cells as boxes along +x and square portals across the x axis, 4 units wide. A
// portal's corners wind so that, seen from the origin, the walk's planes face into the opening.
class CellWorld {
 public:
  gxCell* AddCell(const char* name, int index, const mlVector3D& lower, const mlVector3D& upper) {
    auto* cell = new gxCell;
    cell->SetName(name);
    cell->SetIndex(index);
    const mlVector3D centre = (lower + upper) * 0.5f;
    cell->SetBoxes(mlxAlignedBox(lower, upper), mlxOrientedBox(kIdentityAxes, centre, (upper - lower) * 0.5f));
    cell->SetParent(&manager, gxSceneNode::kLastChild);
    // The cell's geometry: one drawable node.
    auto* geometry = new gxSceneNode;
    geometry->SetName(name);
    geometry->SetFlags(geometry->GetFlags() | gxSceneNode::kNodeRenderable);
    geometry->SetParent(cell, gxSceneNode::kLastChild);
    return cell;
  }
  // A cell spanning x from `x0` to `x1`, 20 units across in y and z.
  gxCell* AddSpan(const char* name, int index, float x0, float x1) {
    return AddCell(name, index, mlVector3D(x0, -10, -10), mlVector3D(x1, 10, 10));
  }
  // Portals are linked to their cells by Link, once all of them exist.
  int AddPortal(int from, int to, float x, float normalX, int opposite) {
    gxPortal portal;
    portal.index = static_cast<std::uint16_t>(manager.GetPortals().size());
    portal.oppositeIndex = static_cast<std::uint16_t>(opposite);
    portal.fromCell = static_cast<std::uint16_t>(from);
    portal.toCell = static_cast<std::uint16_t>(to);
    portal.normal = mlVector3D(normalX, 0, 0);
    const float s = normalX > 0 ? 1.0f : -1.0f;
    portal.corners[0] = mlVector3D(x, -2 * s, -2);
    portal.corners[1] = mlVector3D(x, 2 * s, -2);
    portal.corners[2] = mlVector3D(x, 2 * s, 2);
    portal.corners[3] = mlVector3D(x, -2 * s, 2);
    portal.sphereCentre = mlVector3D(x, 0, 0);
    portal.sphereRadius = std::sqrt(8.0f);
    manager.GetPortals().push_back(portal);
    return portal.index;
  }
  void Link() {
    for (gxPortal& portal : manager.GetPortals()) manager.GetCell(portal.fromCell)->AddPortal(&portal);
  }
  // A, B and C along +x, joined by two pairs of portals at x = 10 and x = 30.
  void Corridor() {
    AddSpan("A", 0, -10, 10);
    AddSpan("B", 1, 10, 30);
    AddSpan("C", 2, 30, 50);
    AddPortal(0, 1, 10, 1, 1);
    AddPortal(1, 0, 10, -1, 0);
    AddPortal(1, 2, 30, 1, 3);
    AddPortal(2, 1, 30, -1, 2);
    Link();
  }

  gxCellManager manager;
};

}  // namespace ts
