/*
 * Maps a point of polar blur space back to the plane; X takes the sine and Y the cosine, so angle
 * 0 points along +Y.
 */
#include "graphics/device/GX_PolarToRectangular.h"

#include "foundation/maths/ML_Scalar.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"

void gxePolarToRectangular::Transform(float x, float y, float& outX, float& outY, unsigned int& colour) {
  const float angle = mlAngleNormalise(mlPi * x);
  const float radius = 0.5f * (1.0f + y) * g_radiusScale;
  outX = radius * mlSinFast(angle);
  outY = radius * mlCosFast(angle);
  const float inner = 1.0f - radius;
  // At radius 0.5 inner is 0.5, and 255 * 0.875 is cut to an alpha of 223.
  const auto alpha = static_cast<unsigned int>(255.0f * (1.0f - inner * inner * inner));
  colour = (alpha << 24) | 0x00FFFFFF;
}
