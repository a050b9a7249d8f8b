// The light shaft's warp into blur space: a trapezoid narrowing toward the top (by the trapezoidal warp) is
// straightened, then the affine map of the base turns and scales it toward the sun.
#pragma once
#include "graphics/device/GX_RenderSurfaceSimpleTransform.h"

class gxeTrapezoidalToRectangular : public gxRenderSurfaceSimpleTransform {
 public:
  void Transform(float x, float y, float& outX, float& outY, unsigned int& colour) override;
};
