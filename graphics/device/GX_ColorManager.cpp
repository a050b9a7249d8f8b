/*
 * Converts colours between RGB, HSB and grey intensity without any state. Both hue conversions
 * split the colour circle into six sectors of 60 degrees.
 */
#include "graphics/device/GX_ColorManager.h"

#include <algorithm>

namespace {

constexpr float kHueLimit = 360.0f;
constexpr float kDegreesPerSector = 60.0f;
constexpr float kLuminanceRed = 0.2989f;
constexpr float kLuminanceGreen = 0.5866f;
constexpr float kLuminanceBlue = 0.1144f;

}  // namespace

gxColor gxColorManager::ConvertHSBToRGB(const gxColorHSB& hsb) {
  // A negative hue (or none at all) is black, whatever its size.
  if (!(hsb.hue >= 0.0f)) return gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Exactly 360 would otherwise give sector 6, which has no case below.
  float h = hsb.hue >= kHueLimit ? 0.0f : hsb.hue;
  const float s = hsb.saturation;
  const float v = hsb.brightness;
  h /= kDegreesPerSector;
  // i is the sector and f the position within it. Hue 90 at full saturation and brightness gives h
  // = 1.5, i = 1, f = 0.5, q = 0.5 and p = 0, hence (0.5, 1, 0).
  const int i = static_cast<int>(h);
  const float f = h - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      return gxColor(v, t, p, 1.0f);
    case 1:
      return gxColor(q, v, p, 1.0f);
    case 2:
      return gxColor(p, v, t, 1.0f);
    case 3:
      return gxColor(p, q, v, 1.0f);
    case 4:
      return gxColor(t, p, v, 1.0f);
    case 5:
      return gxColor(v, p, q, 1.0f);
    default:
      return gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  }
}

gxColorHSB gxColorManager::ConvertRGBToHSB(const gxColor& c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  gxColorHSB out{0.0f, max != 0.0f ? (max - min) / max : 0.0f, max};
  // Leaves greys before the divisions by d, which is 0 for them.
  if (out.saturation == 0.0f) return out;
  const float d = max - min;
  // The largest channel picks the base sector 0, 2 or 4. Magenta (1, 0, 1) ties and takes the red
  // branch: -1 becomes -60 degrees, then 300.
  float hue = c.r == max ? (c.g - c.b) / d : c.g == max ? 2.0f + (c.b - c.r) / d : 4.0f + (c.r - c.g) / d;
  hue *= kDegreesPerSector;
  if (hue < 0.0f) hue += kHueLimit;
  out.hue = hue;
  return out;
}

gxColor gxColorManager::ConvertIntensityToRGB(float intensity) {
  return gxColor(intensity, intensity, intensity, 1.0f);
}

float gxColorManager::ConvertRGBToIntensity(const gxColor& c) {
  return kLuminanceRed * c.r + kLuminanceGreen * c.g + kLuminanceBlue * c.b;
}
