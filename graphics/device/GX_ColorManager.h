// Colour conversions between red-green-blue, hue-saturation-brightness and grey intensity.
#pragma once
#include "graphics/device/GX_Color.h"

class gxColorManager {
 public:
  // Alpha 1. A hue of 360 or more counts as 0; a negative hue gives black.
  static gxColor ConvertHSBToRGB(const gxColorHSB& hsb);
  // Alpha ignored; a grey has hue 0.
  static gxColorHSB ConvertRGBToHSB(const gxColor& colour);
  static gxColor ConvertIntensityToRGB(float intensity);
  // The luminance 0.2989 red + 0.5866 green + 0.1144 blue.
  static float ConvertRGBToIntensity(const gxColor& colour);
};
