// One box seen from inside another: its corners in the other box's unit-cube space (the box scaled to
// [-1, 1] on each axis), with the outcodes that say which faces of the cube each corner lies beyond.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// Outcode bits of a point in a box's unit space, one per face.
enum plCollisionBoxOutcode {
  kOutcodePlusX = 1,
  kOutcodeMinusX = 2,
  kOutcodePlusY = 4,
  kOutcodeMinusY = 8,
  kOutcodePlusZ = 16,
  kOutcodeMinusZ = 32,
  kOutcodeAll = 63,
};

class plCollisionBoxPointCache {
 public:
  mlVector3D position;
  int outcode;
};

class plCollisionBoxCache {
 public:
  // The cached box's scaled axes in the other box's unit space.
  mlVector3D axes[3];
  mlVector3D centre;
  // The AND of the corner outcodes: non-zero when every corner lies beyond one face.
  int outcode;
  // In the corner order of the box's GetPoint.
  plCollisionBoxPointCache points[8];
  // How this box moves against the other when the pair is pushed apart, in unit space, one world unit per 1.
  mlVector3D direction;
};
