/*
 * Maps a point of the plane to an angle and a radius, with a grey level as weight; atan2 takes x
 * first, so +Y is angle 0, matching gxePolarToRectangular.
 */
#include "graphics/device/GX_RectangularToPolar.h"

#include "foundation/maths/ML_Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

// The fade ends at this radius and starts falling off at the inner one.
constexpr float kPolarFadeEnd = 0.9f;
constexpr float kPolarFadeStart = 0.7f;

}  // namespace

void gxeRectangularToPolar::Transform(float x, float y, float& outX, float& outY, unsigned int& colour) {
  const float r = std::sqrt(x * x + y * y);
  const float rc = std::min(r, 1.0f);
  outX = std::atan2(x, y) / mlPi;
  outY = 2.0f * rc - 1.0f;
  const float inner = 1.0f - rc;
  float fade = 1.0f - inner * inner * inner;
  if (r >= kPolarFadeEnd) {
    fade = 0.0f;
  } else if (r > kPolarFadeStart) {
    // The factor 5 is 1 / (0.9 - 0.7): the multiplier is 1 at radius 0.7, 0.5 at 0.8 and 0 at 0.9,
    // so the fade has no step.
    fade = fade * 5.0f * (kPolarFadeEnd - r);
  }
  const auto grey = static_cast<unsigned int>(255.0f * fade);
  colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
}
