/*
 * Default pixel lookups, row by row, in the arrays a reader supplies; missing data reads as 0, and
 * x and y must lie inside the image.
 */
#include "graphics/device/GX_ImageFileFormat.h"

std::uint32_t gxxImageFileFormat::GetPixel(int x, int y) const {
  if (GetPaletteEntryCount() != 0) {
    const std::uint32_t* palette = GetPaletteEntryArray();
    const int index = GetPixelIndexed(x, y);
    // An index beyond the palette yields 0.
    return palette && index >= 0 && index < GetPaletteEntryCount() ? palette[index] : 0;
  }
  const std::uint32_t* data = GetImageData();
  return data ? data[x + y * GetWidth()] : 0;
}

int gxxImageFileFormat::GetPixelIndexed(int x, int y) const {
  const std::uint8_t* data = GetImageDataIndexed();
  return data ? data[x + y * GetWidth()] : 0;
}
