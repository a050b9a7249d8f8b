// TEMPORARY local stand-in until the colour manager lands (not committed).
#pragma once
#include "graphics/device/GX_Color.h"
#include <algorithm>
inline void gxColorClampToValidRange(gxColor& c) {
  c.a = std::clamp(c.a, 0.0f, 1.0f); c.r = std::clamp(c.r, 0.0f, 1.0f);
  c.g = std::clamp(c.g, 0.0f, 1.0f); c.b = std::clamp(c.b, 0.0f, 1.0f);
}
class gxColorManager { public:
  static float ConvertRGBToIntensity(const gxColor& c) { return 0.2989f * c.r + 0.5866f * c.g + 0.1144f * c.b; }
};
