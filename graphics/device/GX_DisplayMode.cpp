#include "graphics/device/GX_DisplayMode.h"

namespace {

constexpr int kDisplayModeWidths[] = {256, 320, 384, 512, 640};
constexpr int kDisplayModeHeights[] = {224, 240, 256, 320, 352, 384, 416, 448, 480, 512};
// The video modes of the console's graphics library.
constexpr int kDisplayModeVideoNTSC = 2;
constexpr int kDisplayModeVideoPAL = 3;

}  // namespace

void DecodeDisplayMode(int mode, int& width, int& height, int& videoMode, int& flag) {
  // Three and four bits can index past the five widths and ten heights.
  const unsigned widthIndex = static_cast<unsigned>(mode) & 7u;
  const unsigned heightIndex = (static_cast<unsigned>(mode) >> 3) & 15u;
  width = widthIndex < sizeof kDisplayModeWidths / sizeof kDisplayModeWidths[0] ? kDisplayModeWidths[widthIndex] : 0;
  height =
      heightIndex < sizeof kDisplayModeHeights / sizeof kDisplayModeHeights[0] ? kDisplayModeHeights[heightIndex] : 0;
  videoMode = (mode & 0x80) ? kDisplayModeVideoPAL : kDisplayModeVideoNTSC;
  flag = (mode >> 8) & 1;
}
