/*
 * Defines the named colours, the packing of float colours to 0xAARRGGBB and back, and small
 * helpers on both forms. Two packing paths give different bytes for the same colour: GetPacked
 * clamps and rounds through ToByte, while gxColorToPacked truncates and wraps through
 * gxColorChannelToTruncatedByte. Swapping one for the other changes results.
 */
#include "graphics/device/GX_Color.h"

#include <algorithm>

// (red, green, blue, alpha).
constinit const gxColor gxColorBlack(0.0f, 0.0f, 0.0f, 1.0f);
// constinit has these set before any dynamic initialisation runs, so static constructors elsewhere
// can read them.
constinit const gxColor gxColorWhite(1.0f, 1.0f, 1.0f, 1.0f);
constinit const gxColor gxColorGrey(0.5f, 0.5f, 0.5f, 1.0f);
constinit const gxColor gxColorRed(1.0f, 0.0f, 0.0f, 1.0f);
constinit const gxColor gxColorGreen(0.0f, 1.0f, 0.0f, 1.0f);
constinit const gxColor gxColorBlue(0.0f, 0.0f, 1.0f, 1.0f);
constinit const gxColor gxColorCyan(0.0f, 1.0f, 1.0f, 1.0f);
constinit const gxColor gxColorMagenta(1.0f, 0.0f, 1.0f, 1.0f);
constinit const gxColor gxColorYellow(1.0f, 1.0f, 0.0f, 1.0f);
constinit const gxColor gxColorMidGrey(0.5f, 0.5f, 0.5f, 1.0f);
constinit const gxColor gxColorTransparent(0.0f, 0.0f, 0.0f, 0.0f);
constinit const gxColor gxColorBlackRGB(0.0f, 0.0f, 0.0f, 0.0f);
constinit const gxColor gxColorWhiteRGB(1.0f, 1.0f, 1.0f, 0.0f);
constinit const gxColor gxColorRedRGB(1.0f, 0.0f, 0.0f, 0.0f);
constinit const gxColor gxColorGreenRGB(0.0f, 1.0f, 0.0f, 0.0f);
constinit const gxColor gxColorBlueRGB(0.0f, 0.0f, 1.0f, 0.0f);

void gxColorClampToValidRange(gxColor& c) {
  for (float* component : {&c.a, &c.r, &c.g, &c.b}) *component = std::clamp(*component, 0.0f, 1.0f);
}

namespace gxColorPacking {

std::uint32_t ToByte(float value) {
  if (!(value > 0.0f)) {
    return 0;  // also NaN
  }
  // Caught before the conversion below, so that a huge or infinite value never reaches the integer
  // cast.
  if (value >= 1.0f) {
    return 255;
  }
  // Adding a half before truncating rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<std::uint32_t>(value * 255.0f + 0.5f);
}

}  // namespace gxColorPacking

std::uint32_t gxColor::GetPacked() const {
  using gxColorPacking::ToByte;
  return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

gxColor gxColor::FromPacked(std::uint32_t packed) {
  const float scale = 1.0f / 255.0f;
  // Alpha sits in the top byte but is the constructor's last argument.
  return gxColor(static_cast<float>((packed >> 16) & 0xFF) * scale, static_cast<float>((packed >> 8) & 0xFF) * scale,
                 static_cast<float>(packed & 0xFF) * scale, static_cast<float>(packed >> 24) * scale);
}

gxColor gxInterpolate(float t, const gxColor& a, const gxColor& b) {
  // At t = 0 this is a; a t outside 0..1 extrapolates, so channels may leave the valid range.
  return gxColor(a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), a.a + t * (b.a - a.a));
}

void gxColorPackedSetAlpha(unsigned int& colour, unsigned char alpha) {
  colour = (colour & 0x00FFFFFFu) | (static_cast<unsigned int>(alpha) << 24);
}

gxColor gxColorFromPacked(unsigned int packed) {
  return gxColor(static_cast<float>((packed >> 16) & 0xFF) / 255.0f, static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(packed & 0xFF) / 255.0f, static_cast<float>(packed >> 24) / 255.0f);
}

// Outside the range of an int (or NaN) the conversion has no defined result, so those give 0.
unsigned int gxColorChannelToTruncatedByte(float channel) {
  const float scaled = channel * 255.0f;
  // Written as a negated range test because NaN fails both comparisons and so also ends up here.
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  // Going through a signed int lets negatives wrap: -0.5 gives -127, whose low byte is 129.
  // Likewise 1.5 gives 382, kept as 126, and 0.5 gives 127 where ToByte gives 128.
  return static_cast<unsigned int>(static_cast<int>(scaled)) & 0xFFu;
}

unsigned int gxColorToPacked(const gxColor& colour) {
  return (gxColorChannelToTruncatedByte(colour.a) << 24) | (gxColorChannelToTruncatedByte(colour.r) << 16) |
         (gxColorChannelToTruncatedByte(colour.g) << 8) | gxColorChannelToTruncatedByte(colour.b);
}

unsigned int gxConvertColorToPacked(const gxColor& colour) {
  return gxColorToPacked(colour);
}
