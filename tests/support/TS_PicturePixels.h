// A screenshot's pixel as 0xRRGGBB, and one of its channels, for the tests that read the game's pictures.
#pragma once

#include "tools/texture/TL_PngFile.h"

#include <cstdint>

inline std::uint32_t tsRgb(const tlImage& picture, int x, int y) {
  return picture.At(x, y) & 0xFFFFFF;
}

inline int tsChannel(std::uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}
