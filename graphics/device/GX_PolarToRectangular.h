// Polar blur space: x is the angle (-1..1 for -pi..pi), y the radius from the centre (scaled by the radius
// scale); the alpha fades in toward the rim.
#pragma once
#include "graphics/device/GX_RenderSurfaceTransform.h"

class gxePolarToRectangular : public gxRenderSurfaceTransform {
 public:
  void Transform(float x, float y, float& outX, float& outY, unsigned int& colour) override;
};
