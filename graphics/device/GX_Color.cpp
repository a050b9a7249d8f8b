#include "graphics/device/GX_Color.h"

constinit const gxColor gxColorWhite(1.0f, 1.0f, 1.0f, 1.0f);
constinit const gxColor gxColorBlack(0.0f, 0.0f, 0.0f, 1.0f);

namespace gxColorPacking {

std::uint32_t ToByte(float value) {
  if (!(value > 0.0f)) {
    return 0;  // also NaN
  }
  if (value >= 1.0f) {
    return 255;
  }
  return static_cast<std::uint32_t>(value * 255.0f + 0.5f);
}

}  // namespace gxColorPacking

std::uint32_t gxColor::GetPacked() const {
  using gxColorPacking::ToByte;
  return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

gxColor gxColor::FromPacked(std::uint32_t packed) {
  const float scale = 1.0f / 255.0f;
  return gxColor(static_cast<float>((packed >> 16) & 0xFF) * scale, static_cast<float>((packed >> 8) & 0xFF) * scale,
                 static_cast<float>(packed & 0xFF) * scale, static_cast<float>(packed >> 24) * scale);
}
