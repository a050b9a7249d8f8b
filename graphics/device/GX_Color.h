// A colour of four floats kept in the device's order alpha, red, green, blue; the device takes it packed
// as 0xAARRGGBB.
#pragma once
#include <cstdint>

class gxColor {
 public:
  constexpr gxColor() : a(1.0f), r(0.0f), g(0.0f), b(0.0f) {}
  constexpr gxColor(float red, float green, float blue, float alpha) : a(alpha), r(red), g(green), b(blue) {}

  bool operator==(const gxColor& other) const { return a == other.a && r == other.r && g == other.g && b == other.b; }
  bool operator!=(const gxColor& other) const { return !(*this == other); }

  // 0xAARRGGBB, each component clamped to 0..1 and scaled to 0..255 with rounding.
  std::uint32_t GetPacked() const;
  static gxColor FromPacked(std::uint32_t packed);

  float a;
  float r;
  float g;
  float b;
};

// Hue in degrees, saturation and brightness 0..1.
struct gxColorHSB {
  float hue;
  float saturation;
  float brightness;
};

// Clamps all four components to [0, 1] in place.
void gxColorClampToValidRange(gxColor& colour);

// The colour whose every channel is a + t x (b - a); t is not clamped.
gxColor gxInterpolate(float t, const gxColor& a, const gxColor& b);
// Replaces bits 24-31 of a packed colour by the alpha.
void gxColorPackedSetAlpha(unsigned int& colour, unsigned char alpha);
// Each byte of a packed colour divided by 255.
gxColor gxColorFromPacked(unsigned int packed);
// Each channel times 255, truncated toward zero, its low 8 bits kept (no clamping or rounding, unlike
// gxColor::GetPacked); a channel too large for an int, or NaN, gives 0.
unsigned int gxColorToPacked(const gxColor& colour);
// One channel as gxColorToPacked packs it: channel x 255 truncated, low 8 bits (0 when out of int range).
unsigned int gxColorChannelToTruncatedByte(float channel);
unsigned int gxConvertColorToPacked(const gxColor& colour);

// Opaque named colours, then the colour-only forms with alpha 0 (where only the channels matter).
extern const gxColor gxColorBlack;
extern const gxColor gxColorWhite;
extern const gxColor gxColorGrey;
extern const gxColor gxColorRed;
extern const gxColor gxColorGreen;
extern const gxColor gxColorBlue;
extern const gxColor gxColorCyan;
extern const gxColor gxColorMagenta;
extern const gxColor gxColorYellow;
extern const gxColor gxColorMidGrey;
extern const gxColor gxColorTransparent;
extern const gxColor gxColorBlackRGB;
extern const gxColor gxColorWhiteRGB;
extern const gxColor gxColorRedRGB;
extern const gxColor gxColorGreenRGB;
extern const gxColor gxColorBlueRGB;
