// A coordinate warp for the surface warp operations: maps a point of the normalised square (-1..1 spans a
// surface) to another and gives the colour of the vertex drawn there.
#pragma once

class gxRenderSurfaceTransform {
 public:
  virtual ~gxRenderSurfaceTransform() = default;
  // `colour` comes in as 0xFFFFFFFF.
  virtual void Transform(float x, float y, float& outX, float& outY, unsigned int& colour) = 0;
};
