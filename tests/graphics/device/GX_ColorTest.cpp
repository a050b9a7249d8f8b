// Colours: the named constants, clamping, and the conversions between RGB, HSB and intensity.
#include "graphics/device/GX_Color.h"

#include "graphics/device/GX_ColorManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace colour {

// Each channel may be off by 1e-5, because the conversions round in float. The checks are EXPECTs,
// so one wrong channel still lets the others be reported and the caller's loop go on.
void ExpectColour(const gxColor& c, float r, float g, float b, float a) {
  EXPECT_NEAR(c.r, r, 1e-5f);
  EXPECT_NEAR(c.g, g, 1e-5f);
  EXPECT_NEAR(c.b, b, 1e-5f);
  EXPECT_NEAR(c.a, a, 1e-5f);
}

TEST(Color, ConstructionKeepsMemoryOrderAlphaRedGreenBlue) {
  const gxColor c(0.1f, 0.2f, 0.3f, 0.4f);
  // The constructor takes red, green, blue, alpha, but the four floats are read starting at the
  // address of a. This holds only while a is the first member and r, g, b follow it without gaps.
  const float* memory = &c.a;
  EXPECT_EQ(memory[0], 0.4f);
  EXPECT_EQ(memory[1], 0.1f);
  EXPECT_EQ(memory[2], 0.2f);
  EXPECT_EQ(memory[3], 0.3f);
  ExpectColour(gxColorMagenta, 1, 0, 1, 1);
  ExpectColour(gxColorMidGrey, 0.5f, 0.5f, 0.5f, 1);
  ExpectColour(gxColorTransparent, 0, 0, 0, 0);
  ExpectColour(gxColorWhiteRGB, 1, 1, 1, 0);
  ExpectColour(gxColorBlueRGB, 0, 0, 1, 0);
}

TEST(Color, ClampingBringsEveryComponentIntoZeroToOne) {
  gxColor c(-1.0f, 2.0f, 0.5f, 1.0f);
  gxColorClampToValidRange(c);
  ExpectColour(c, 0, 1, 0.5f, 1);
  // The first colour's alpha was already at the limit, so a second colour shows that alpha is
  // clamped too.
  gxColor alpha(0.5f, 0.5f, 0.5f, 3.0f);
  gxColorClampToValidRange(alpha);
  EXPECT_EQ(alpha.a, 1.0f);
}

TEST(ColorManager, HsbToRgb) {
  struct Case {
    gxColorHSB hsb;
    float r, g, b;
  };
  // Hue is in degrees, saturation and brightness run from 0 to 1, and the result's alpha is 1.
  // Worked for {90, 0.5, 1}: green holds the full 1, blue drops to 1 * (1 - 0.5) = 0.5, and red,
  // halfway between 60 and 120 degrees, is midway at 0.75.
  const Case cases[] = {
      {{360, 1, 1}, 1, 0, 0},  // a full turn counts as 0: red
      {{0, 1, 1}, 1, 0, 0},
      {{120, 1, 1}, 0, 1, 0},
      {{240, 1, 1}, 0, 0, 1},
      {{60, 1, 1}, 1, 1, 0},
      {{300, 1, 0.5f}, 0.5f, 0, 0.5f},
      {{0, 0, 0.5f}, 0.5f, 0.5f, 0.5f},
      {{90, 0.5f, 1}, 0.75f, 1, 0.5f},
      {{-30, 1, 1}, 0, 0, 0},  // negative hues are black
      {{-1e30f, 1, 1}, 0, 0, 0},
      {{std::numeric_limits<float>::quiet_NaN(), 1, 1}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hsb.hue);
    ExpectColour(gxColorManager::ConvertHSBToRGB(c.hsb), c.r, c.g, c.b, 1);
  }
}

TEST(ColorManager, RgbToHsb) {
  struct Case {
    gxColor rgb;
    float h, s, v;
  };
  // With red largest, the hue can come out negative and has to wrap: (1, 0, 0.5) gives (0 - 0.5) /
  // 1 * 60 = -30, so 330. Left at -30 it would turn black on the way back. Black and grey have no
  // spread between channels, so hue and saturation are 0.
  const Case cases[] = {
      {gxColor(0, 0, 0, 1), 0, 0, 0},
      {gxColor(0, 0, 1, 1), 240, 1, 1},
      {gxColor(1, 0, 0, 1), 0, 1, 1},
      {gxColor(0, 1, 0, 1), 120, 1, 1},
      {gxColor(1, 0, 0.5f, 1), 330, 1, 1},
      {gxColor(0.5f, 0.5f, 0.5f, 1), 0, 0, 0.5f},
      {gxColor(0.5f, 0.25f, 0.5f, 0), 300, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    const gxColorHSB hsb = gxColorManager::ConvertRGBToHSB(c.rgb);
    // Hue gets a wider tolerance because floats near 330 are about 3e-5 apart, more than the 1e-5
    // used for the others.
    EXPECT_NEAR(hsb.hue, c.h, 1e-3f);
    EXPECT_NEAR(hsb.saturation, c.s, 1e-5f);
    EXPECT_NEAR(hsb.brightness, c.v, 1e-5f);
    // And back again.
    ExpectColour(gxColorManager::ConvertHSBToRGB(hsb), c.rgb.r, c.rgb.g, c.rgb.b, 1);
  }
}

TEST(ColorManager, IntensityIsTheLuminanceOfRedGreenAndBlue) {
  // The three weights add up to 0.9999, not 1, so white falls just short of full intensity.
  EXPECT_NEAR(gxColorManager::ConvertRGBToIntensity(gxColorWhite), 0.9999f, 1e-6f);
  EXPECT_NEAR(gxColorManager::ConvertRGBToIntensity(gxColor(0, 1, 0, 0)), 0.5866f, 1e-6f);
  ExpectColour(gxColorManager::ConvertIntensityToRGB(0.25f), 0.25f, 0.25f, 0.25f, 1);
}

TEST(PackedColor, EveryByteUnpacksAndPacksBackToItself) {
  for (unsigned int v = 0; v < 256; ++v) {
    // 7 and 13 are odd, so their products modulo 256 take every byte value once, and each channel
    // meets all 256. Packing truncates, so an unpacked value that came back even slightly low
    // would lose a step here.
    const unsigned int packed = (v << 24) | ((255 - v) << 16) | (((v * 7) & 0xFF) << 8) | ((v * 13) & 0xFF);
    EXPECT_EQ(gxColorToPacked(gxColorFromPacked(packed)), packed) << std::hex << packed;
  }
  const gxColor c = gxColorFromPacked(0x80FF4000u);
  ExpectColour(c, 1.0f, 64.0f / 255.0f, 0.0f, 128.0f / 255.0f);
}

TEST(PackedColor, PackingTruncatesEachChannelAndKeepsItsLowEightBits) {
  const struct {
    float channel;
    unsigned int byte;
  } cases[] = {
      {0.999f, 254},  // 254.745 truncated, where GetPacked rounds to 255
      {1.0f, 255},
      {0.0f, 0},
      {2.0f, 510 & 0xFF},  // no clamping: 510 keeps its low byte
      {-0.01f, 0xFE},      // -2.55 truncates toward zero to -2, whose low byte is 0xFE
      {-1.0f, 0x01},       // -255 as a 32-bit value, low byte 0x01
      {1e30f, 0},          // beyond an int: nothing defined to keep
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    EXPECT_EQ(gxColorChannelToTruncatedByte(c.channel), c.byte);
    // The other channels are zero, so stray bits would show: 510 is 0x1FE, and without the mask
    // its ninth bit would spill from red into alpha.
    EXPECT_EQ(gxColorToPacked(gxColor(c.channel, 0, 0, 0)), c.byte << 16);
    EXPECT_EQ(gxConvertColorToPacked(gxColor(0, 0, 0, c.channel)), c.byte << 24);
  }
}

TEST(PackedColor, InterpolationRunsEveryChannelFromAToBAndExtrapolatesOutsideZeroToOne) {
  const gxColor a(0.0f, 1.0f, 0.5f, 0.25f);
  const gxColor b(1.0f, 0.0f, 0.5f, 0.75f);
  ExpectColour(gxInterpolate(0.0f, a, b), 0.0f, 1.0f, 0.5f, 0.25f);
  ExpectColour(gxInterpolate(0.25f, a, b), 0.25f, 0.75f, 0.5f, 0.375f);
  ExpectColour(gxInterpolate(1.0f, a, b), 1.0f, 0.0f, 0.5f, 0.75f);
  // Nothing is clamped: alpha is 0.25 + 2 * 0.5 = 1.25. Clamp such a result before packing it,
  // since packing would keep only the low byte of green's -255.
  ExpectColour(gxInterpolate(2.0f, a, b), 2.0f, -1.0f, 0.5f, 1.25f);
}

TEST(PackedColor, SettingTheAlphaReplacesOnlyTheTopByte) {
  // 0xFFFFFFFF is the telling case: merely OR-ing 0x9A in would leave its top byte at 0xFF.
  for (unsigned int colour : {0x00000000u, 0xFFFFFFFFu, 0x12345678u}) {
    unsigned int c = colour;
    gxColorPackedSetAlpha(c, 0x9A);
    EXPECT_EQ(c, (colour & 0x00FFFFFFu) | 0x9A000000u) << std::hex << colour;
  }
}

}  // namespace colour
