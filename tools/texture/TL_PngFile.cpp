/*
 * Moves pictures between memory and PNG files through libpng's simplified API, reporting failures
 * on standard error.
 */
#include "tools/texture/TL_PngFile.h"

#include <png.h>

#include <cstdio>

bool tlWritePng(const std::string& path, const tlImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;
  // 0xAARRGGBB words are B, G, R, A in memory on a little-endian host.
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), png.message);
    return false;
  }
  return true;
}

bool tlReadPng(const std::string& path, tlImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), png.message);
    return false;
  }
  // Must follow the begin call, which fills in the file's own format; setting it here asks libpng
  // to convert to our layout.
  png.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // The buffer must have its full size before libpng writes into it. If the read then fails, the
  // caller's image has already been overwritten.
  image.pixels.assign(static_cast<std::size_t>(png.width) * png.height, 0);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), png.message);
    return false;
  }
  return true;
}
