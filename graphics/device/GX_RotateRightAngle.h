// A quarter turn of the square, so that a blur along x runs along y; the colour is left alone.
#pragma once
#include "graphics/device/GX_RenderSurfaceTransform.h"

class gxeRotateRightAngle : public gxRenderSurfaceTransform {
 public:
  explicit gxeRotateRightAngle(bool counterClockwise) : m_counterClockwise(counterClockwise) {}
  void Transform(float x, float y, float& outX, float& outY, unsigned int& colour) override;

 private:
  bool m_counterClockwise;
};
