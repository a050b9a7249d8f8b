// An opening between two cells, seen from one side: four corners in world space, the normal pointing from
// the near cell into the far one, a bounding sphere, and whether the opening is open.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

struct gxPortal {
  static constexpr int kCornerCount = 4;

  const mlVector3D& GetPoint(int i) const { return corners[i]; }

  mlVector3D normal{0.0f, 0.0f, 1.0f};
  // In winding order.
  mlVector3D corners[kCornerCount] = {};
  mlVector3D sphereCentre{0.0f, 0.0f, 0.0f};
  float sphereRadius = 0.0f;
  // Its own position in the cell manager's portal array.
  std::uint16_t index = 0;
  // The portal that covers the same opening from the other side.
  std::uint16_t oppositeIndex = 0;
  std::uint16_t fromCell = 0;
  // The cell the walk enters through it.
  std::uint16_t toCell = 0;
  // Not stored in files.
  bool open = true;
};
