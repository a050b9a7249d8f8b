/*
 * Scales x by a factor linear in y, then passes the point to the base's map.
 */
#include "graphics/device/GX_TrapezoidalToRectangular.h"

#include "graphics/device/GX_RenderSurfaceBlurEffects.h"

void gxeTrapezoidalToRectangular::Transform(float x, float y, float& outX, float& outY, unsigned int& colour) {
  const float warp = gxRenderSurfaceBlurEffects::g_trapezoidalWarp;
  // The factor is 1 at y = 1 and 1 - warp at y = -1, where warp 0.25 takes x = 2 to 1.5.
  Apply(x * (1.0f + warp * (0.5f * (1.0f + y) - 1.0f)), y, outX, outY);
  colour = GetColour();
}
