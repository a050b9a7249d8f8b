/*
 * Checks how a packed display mode code is taken apart into width, height, video mode and a flag,
 * and how the same code becomes a full mode description. The decoding depends on the code alone,
 * while the description also reads the global g_isWidescreen, which has to be set before each
 * conversion.
 */
#include "graphics/device/GX_DisplayMode.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayMode, DecodesTheFourCodes) {
  struct {
    int mode;
    int width;
    int height;
    int videoMode;
  } const cases[] = {
      {gxPS2DisplayMode_512x448_NTSC, 512, 448, 2},
      {gxPS2DisplayMode_512x448_PAL, 512, 448, 3},
      {gxPS2DisplayMode_640x480_NTSC, 640, 480, 2},
      {gxPS2DisplayMode_640x480_PAL, 640, 480, 3},
  };
  for (const auto& c : cases) {
    // Starting from -1, which no row expects, makes an output the decoder leaves unwritten fail
    // its check.
    int width = -1, height = -1, videoMode = -1, flag = -1;
    DecodeDisplayMode(c.mode, width, height, videoMode, flag);
    EXPECT_EQ(width, c.width) << std::hex << c.mode;
    EXPECT_EQ(height, c.height) << std::hex << c.mode;
    EXPECT_EQ(videoMode, c.videoMode) << std::hex << c.mode;
    EXPECT_EQ(flag, 0) << std::hex << c.mode;
  }
}

TEST(DisplayMode, FieldsAndIndexesPastTheTables) {
  int width, height, videoMode, flag;
  // The width index sits in bits 0-2, the height index in bits 3-6 and the flag in bit 8: here
  // width index 0 gives 256 and height index 9 gives 512.
  DecodeDisplayMode(0x100 | (9 << 3) | 0, width, height, videoMode, flag);
  EXPECT_EQ(width, 256);
  EXPECT_EQ(height, 512);
  EXPECT_EQ(flag, 1);
  // Width index 5-7 and height index 10-15 lie past the tables.
  DecodeDisplayMode((15 << 3) | 7, width, height, videoMode, flag);
  // An index past its table yields 0 rather than a neighbouring entry.
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(videoMode, 2);
}

}  // namespace

namespace {

TEST(DisplayMode, InfoOfTheNamedModes) {
  struct {
    int mode;
    bool widescreen;
    int width;
    int height;
    bool interlaced;
    // Widescreen scales the ratio by 0.75: at 512 NTSC, 1 / (1.25 x 0.93) = 0.860 becomes 0.645.
    float aspect;
    float refresh;
  } const cases[] = {
      {gxPS2DisplayMode_640x448_NTSC, false, 640, 448, true, 1.0f / 0.93f, 59.94006f},
      {gxPS2DisplayMode_512x448_NTSC, false, 512, 448, true, 1.0f / (1.25f * 0.93f), 59.94006f},
      {gxPS2DisplayMode_640x448_NTSC, true, 640, 448, true, 0.75f / 0.93f, 59.94006f},
      {gxPS2DisplayMode_512x448_NTSC, true, 512, 448, true, 0.75f / (1.25f * 0.93f), 59.94006f},
      {gxPS2DisplayMode_640x448_PAL, false, 640, 448, true, 1.0f / 1.099f, 50.0f},
      {gxPS2DisplayMode_640x224_NTSC, false, 640, 224, false, 1.0f / 0.93f, 59.94006f},
  };
  for (const auto& c : cases) {
    g_isWidescreen = c.widescreen;
    const gxDisplayModeInfo info = ConvertDisplayModeIndexToInfo(c.mode);
    EXPECT_EQ(info.width, c.width) << std::hex << c.mode;
    EXPECT_EQ(info.height, c.height) << std::hex << c.mode;
    EXPECT_EQ(info.interlaced, c.interlaced) << std::hex << c.mode;
    EXPECT_EQ(info.frameMode, c.interlaced) << std::hex << c.mode;
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.depthBits, 16);
    EXPECT_NEAR(info.pixelAspectRatio, c.aspect, 1e-5f) << std::hex << c.mode;
    EXPECT_FLOAT_EQ(info.refreshRate, c.refresh) << std::hex << c.mode;
  }
  // The global outlives this test, so it goes back to false whatever the last row set.
  g_isWidescreen = false;
  // 0x3C is width index 4 with height index 7, and 0x3B differs only in width index 3, hence the
  // 1.25 between their ratios.
  EXPECT_NEAR(ConvertDisplayModeIndexToInfo(0x3C).pixelAspectRatio, 1.0753f, 1e-4f);
  EXPECT_NEAR(ConvertDisplayModeIndexToInfo(0x3B).pixelAspectRatio, 0.8602f, 1e-4f);
}

}  // namespace
