/*
 * Unpacks a display-mode code through two size tables and derives the reported information from
 * the parts. ConvertDisplayModeIndexToInfo relies on DecodeDisplayMode for the bit fields and
 * reads g_isWidescreen at each call, so results obtained before that flag changes keep the old
 * aspect ratio.
 */
#include "graphics/device/GX_DisplayMode.h"

namespace {

constexpr int kDisplayModeWidths[] = {256, 320, 384, 512, 640};
constexpr int kDisplayModeHeights[] = {224, 240, 256, 320, 352, 384, 416, 448, 480, 512};
// The video modes of the console's graphics library.
constexpr int kDisplayModeVideoNTSC = 2;
constexpr int kDisplayModeVideoPAL = 3;
constexpr float kPixelFactorNTSC = 0.93f;
constexpr float kPixelFactorPAL = 1.099f;
constexpr float kWidescreenFactor = 1.3333334f;
constexpr float kRefreshRatePAL = 50.0f;
constexpr float kRefreshRateNTSC = 59.94006f;
constexpr int kDepthBits = 16;

}  // namespace

bool g_isWidescreen = false;

void DecodeDisplayMode(int mode, int& width, int& height, int& videoMode, int& flag) {
  // Three and four bits can index past the five widths and ten heights.
  const unsigned widthIndex = static_cast<unsigned>(mode) & 7u;
  const unsigned heightIndex = (static_cast<unsigned>(mode) >> 3) & 15u;
  // For example, 0x184 has width index 4 (640), height index 0 (224), bit 7 set for PAL and bit 8
  // giving flag 1.
  width = widthIndex < sizeof kDisplayModeWidths / sizeof kDisplayModeWidths[0] ? kDisplayModeWidths[widthIndex] : 0;
  height =
      heightIndex < sizeof kDisplayModeHeights / sizeof kDisplayModeHeights[0] ? kDisplayModeHeights[heightIndex] : 0;
  videoMode = (mode & 0x80) ? kDisplayModeVideoPAL : kDisplayModeVideoNTSC;
  flag = (mode >> 8) & 1;
}

gxDisplayModeInfo ConvertDisplayModeIndexToInfo(int mode) {
  gxDisplayModeInfo info{};
  int videoMode = 0;
  int halfHeight = 0;
  DecodeDisplayMode(mode, info.width, info.height, videoMode, halfHeight);
  const bool pal = videoMode == kDisplayModeVideoPAL;
  info.depthBits = kDepthBits;
  info.valid = true;
  // The flag is inverted here: a clear bit 8 means interlaced, so 0x3C is interlaced and 0x104 is
  // not.
  info.interlaced = halfHeight == 0;
  info.frameMode = halfHeight == 0;
  float pixelFactor = pal ? kPixelFactorPAL : kPixelFactorNTSC;
  if (g_isWidescreen) pixelFactor *= kWidescreenFactor;
  // The ratio is the reciprocal of the scaled factor: 512 wide NTSC gives 1 / (1.25 x 0.93), about
  // 0.86, and 640 wide about 1.075. A width of 0 from an index past the table gives 0 instead of a
  // division by zero.
  info.pixelAspectRatio = info.width > 0 ? 1.0f / ((640.0f / static_cast<float>(info.width)) * pixelFactor) : 0.0f;
  info.refreshRate = pal ? kRefreshRatePAL : kRefreshRateNTSC;
  return info;
}
