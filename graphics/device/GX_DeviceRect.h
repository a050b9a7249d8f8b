// A rectangle in device (screen) pixels: lower x and y, then upper x and y. Device, render schemes and scene
// displays pass it by value.
#pragma once

class gxDeviceRect {
 public:
  gxDeviceRect() = default;
  constexpr gxDeviceRect(float lowerX, float lowerY, float upperX, float upperY)
      : left(lowerX), top(lowerY), right(upperX), bottom(upperY) {}

  // Keeps the overlap: the larger lower bounds and the smaller upper bounds. Rectangles that do not overlap
  // give a lower bound above the upper one; the result is not normalised.
  void Intersect(const gxDeviceRect& other);
  void Translate(float dx, float dy);

  float GetWidth() const { return right - left; }
  float GetHeight() const { return bottom - top; }

  float left;
  float top;
  float right;
  float bottom;
};
