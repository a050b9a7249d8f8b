/*
 * Turns a point 90 degrees about the origin: counter-clockwise takes (1, 0) to (0, 1), clockwise
 * to (0, -1).
 */
#include "graphics/device/GX_RotateRightAngle.h"

void gxeRotateRightAngle::Transform(float x, float y, float& outX, float& outY, unsigned int&) {
  if (m_counterClockwise) {
    outX = -y;
    outY = x;
  } else {
    outX = y;
    outY = -x;
  }
}
