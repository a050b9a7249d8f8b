// The way back from polar blur space; the grey level fades out toward the rim (gone from radius 0.9 on).
#pragma once
#include "graphics/device/GX_RenderSurfaceTransform.h"

class gxeRectangularToPolar : public gxRenderSurfaceTransform {
 public:
  void Transform(float x, float y, float& outX, float& outY, unsigned int& colour) override;
};
