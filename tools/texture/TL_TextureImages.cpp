#include "tools/texture/TL_TextureImages.h"

#include <algorithm>
#include <cstdlib>

tlImage tlDrawChecker(int width, int height, int square) {
  tlImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool light = ((x / square) + (y / square)) % 2 == 0;
      image.pixels.push_back(light ? 0xFFE8E0C8 : 0xFF203048);
    }
  }
  return image;
}

tlImage tlDrawGradient(int width, int height) {
  tlImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / (width - 1));
      const std::uint32_t g = static_cast<std::uint32_t>(y * 255 / (height - 1));
      const std::uint32_t b = 255 - (r + g) / 2;
      image.pixels.push_back(0xFF000000 | r << 16 | g << 8 | b);
    }
  }
  return image;
}

tlImage tlDrawLogo(int width, int height) {
  // A ring round a diamond, on a transparent ground.
  tlImage image{width, height, {}};
  const int cx = width / 2, cy = height / 2;
  const int outer = std::min(width, height) / 2 - 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = x - cx, dy = y - cy;
      const int d2 = dx * dx + dy * dy;
      std::uint32_t colour = 0x00000000;
      if (d2 <= outer * outer && d2 >= (outer - 5) * (outer - 5)) colour = 0xFFF0B020;
      if (std::abs(dx) + std::abs(dy) <= outer / 2) colour = 0xFF2080F0;
      if (std::abs(dx) + std::abs(dy) <= outer / 5) colour = 0xFFFFFFFF;
      image.pixels.push_back(colour);
    }
  }
  return image;
}

std::vector<tlNamedImage> tlSampleImages() {
  return {{"checker", tlDrawChecker(64, 64, 8)}, {"gradient", tlDrawGradient(64, 64)}, {"logo", tlDrawLogo(64, 64)}};
}

std::vector<tlSampleTexture> tlSampleTextures() {
  static const struct {
    const char* suffix;
    std::uint32_t code;
  } kCodes[] = {{"02", 0x02}, {"0C", 0x0C}, {"07", 0x07}, {"0B", 0x0B}, {"8B", 0x8B}, {"0A", 0x0A}, {"8A", 0x8A}};
  const std::vector<tlNamedImage> images = tlSampleImages();
  std::vector<tlSampleTexture> list;
  for (std::size_t i = 0; i < images.size(); ++i) {
    for (const auto& code : kCodes) {
      tlQtfOptions options;
      options.code = code.code;
      list.push_back({images[i].name + "_" + code.suffix, i, options});
    }
  }
  list.push_back({"checker_02_mips", 0, {0x02, 3, 1, false}});
  list.push_back({"checker_8B_mips", 0, {0x8B, 2, 1, false}});
  list.push_back({"gradient_0A_mips", 1, {0x0A, 3, 1, false}});
  list.push_back({"gradient_0B_palettes", 1, {0x0B, 1, 4, false}});
  list.push_back({"logo_8A_reversed", 2, {0x8A, 1, 1, true}});
  list.push_back({"logo_07_reversed", 2, {0x07, 2, 1, true}});
  return list;
}
