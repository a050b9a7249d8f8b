// Coloured 3-D lines drawn at once in the current model space: debug drawing, grids and wireframes.
#pragma once
#include "graphics/device/GX_Color.h"

class mlVector3D;

class gxImmediate3D {
 public:
  // Opaque, untextured, each end in its own colour; the device clips and projects it.
  static void RenderLine(const mlVector3D& p0, const mlVector3D& p1, const gxColor& colour0, const gxColor& colour1);
  // Both ends in the wireframe colour.
  static void RenderLine(const mlVector3D& p0, const mlVector3D& p1);
};
