/*
 * Applies the base's affine map, divides X by a width that varies with Y, and fades the stored
 * colour toward the edges.
 */
#include "graphics/device/GX_RectangularToTrapezoidal.h"

#include "graphics/device/GX_RenderSurfaceBlurEffects.h"

#include <algorithm>

namespace {

constexpr unsigned int kOutsideColour = 0xFF000000;

}  // namespace

void gxeRectangularToTrapezoidal::Transform(float x, float y, float& outX, float& outY, unsigned int& colour) {
  const float warp = gxRenderSurfaceBlurEffects::g_trapezoidalWarp;
  float ax = 0.0f;
  float ay = 0.0f;
  Apply(x, y, ax, ay);
  // With a warp of 0.5 the divisor is 1 at ay = 1 and 0.5 at ay = -1, where X is doubled.
  outX = std::clamp(ax / (1.0f + warp * (0.5f * (1.0f + ay) - 1.0f)), -1.0f, 1.0f);
  outY = std::clamp(ay, -1.0f, 1.0f);
  // Exact comparison works because clamp returns the bound itself.
  if (outX == -1.0f || outX == 1.0f || outY == -1.0f || outY == 1.0f) {
    colour = kOutsideColour;
    return;
  }
  const float fade = (1.0f - outX * outX) * (1.0f - outY * outY);
  const unsigned int stored = GetColour();
  colour = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto channel = static_cast<float>((stored >> shift) & 0xFF);
    colour |= static_cast<unsigned int>(channel * (1.0f / 255.0f) * fade * 255.0f) << shift;
  }
}
