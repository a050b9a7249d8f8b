/*
 * Edits the rectangle in place; intersecting x ranges 0 to 10 and 20 to 30 leaves left 20 and
 * right 10, a width of -10.
 */
#include "graphics/device/GX_DeviceRect.h"

void gxDeviceRect::Intersect(const gxDeviceRect& other) {
  left = left > other.left ? left : other.left;
  top = top > other.top ? top : other.top;
  right = right < other.right ? right : other.right;
  bottom = bottom < other.bottom ? bottom : other.bottom;
}

void gxDeviceRect::Translate(float dx, float dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}
