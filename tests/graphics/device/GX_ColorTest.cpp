// Colours: the named constants, clamping, and the conversions between RGB, HSB and intensity.
#include "graphics/device/GX_Color.h"

#include "graphics/device/GX_ColorManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace colour {

void ExpectColour(const gxColor& c, float r, float g, float b, float a) {
  EXPECT_NEAR(c.r, r, 1e-5f);
  EXPECT_NEAR(c.g, g, 1e-5f);
  EXPECT_NEAR(c.b, b, 1e-5f);
  EXPECT_NEAR(c.a, a, 1e-5f);
}

TEST(Color, ConstructionKeepsMemoryOrderAlphaRedGreenBlue) {
  const gxColor c(0.1f, 0.2f, 0.3f, 0.4f);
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
  gxColor alpha(0.5f, 0.5f, 0.5f, 3.0f);
  gxColorClampToValidRange(alpha);
  EXPECT_EQ(alpha.a, 1.0f);
}

TEST(ColorManager, HsbToRgb) {
  struct Case {
    gxColorHSB hsb;
    float r, g, b;
  };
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
    EXPECT_NEAR(hsb.hue, c.h, 1e-3f);
    EXPECT_NEAR(hsb.saturation, c.s, 1e-5f);
    EXPECT_NEAR(hsb.brightness, c.v, 1e-5f);
    // And back again.
    ExpectColour(gxColorManager::ConvertHSBToRGB(hsb), c.rgb.r, c.rgb.g, c.rgb.b, 1);
  }
}

TEST(ColorManager, IntensityIsTheLuminanceOfRedGreenAndBlue) {
  EXPECT_NEAR(gxColorManager::ConvertRGBToIntensity(gxColorWhite), 0.9999f, 1e-6f);
  EXPECT_NEAR(gxColorManager::ConvertRGBToIntensity(gxColor(0, 1, 0, 0)), 0.5866f, 1e-6f);
  ExpectColour(gxColorManager::ConvertIntensityToRGB(0.25f), 0.25f, 0.25f, 0.25f, 1);
}

}  // namespace colour
