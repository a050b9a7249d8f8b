// The light shaft's warp back from blur space: the affine map of the base, then the trapezoid; the colour
// fades toward the edges and is opaque black where the point left the square.
#pragma once
#include "graphics/device/GX_RenderSurfaceSimpleTransform.h"

class gxeRectangularToTrapezoidal : public gxRenderSurfaceSimpleTransform {
 public:
  void Transform(float x, float y, float& outX, float& outY, unsigned int& colour) override;
};
