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
  DecodeDisplayMode(0x100 | (9 << 3) | 0, width, height, videoMode, flag);
  EXPECT_EQ(width, 256);
  EXPECT_EQ(height, 512);
  EXPECT_EQ(flag, 1);
  // Width index 5-7 and height index 10-15 lie past the tables.
  DecodeDisplayMode((15 << 3) | 7, width, height, videoMode, flag);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(videoMode, 2);
}

}  // namespace
