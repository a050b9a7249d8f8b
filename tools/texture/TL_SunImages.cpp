#include "tools/texture/TL_SunImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace {

// The brightness 0..1 at (u, v) in 0..1 of each shape; r is the distance from the centre, 1 at the edge.
float Glow(float r) {
  const float f = std::max(0.0f, 1.0f - r);
  return f * f;
}

float Spike(float u, float v) {
  const float across = std::max(0.0f, 1.0f - std::fabs(2.0f * u - 1.0f));
  return across * v;
}

float Disc(float r) {
  if (r <= 0.75f) return 0.8f;
  return r >= 1.0f ? 0.0f : 0.8f * (1.0f - r) / 0.25f;
}

float Ring(float r) {
  const float d = (r - 0.75f) / 0.12f;
  return std::exp(-d * d);
}

bool GoodSide(int side) {
  return side >= 4 && side <= 256 && (side & (side - 1)) == 0;
}

tlImage Draw(int width, int height, const std::string& shape) {
  tlImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      const float r = 2.0f * std::hypot(u - 0.5f, v - 0.5f);
      const float f = shape == "glow" ? Glow(r) : shape == "spike" ? Spike(u, v) : shape == "disc" ? Disc(r) : Ring(r);
      const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
      image.pixels.push_back(alpha << 24 | 0x00FFFFFFu);
    }
  }
  return image;
}

}  // namespace

bool tlSunImages(const std::string& description, std::vector<tlNamedImage>& images, std::string& error) {
  std::istringstream lines(description);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string name, shape, extra;
    int width = 0, height = 0;
    if (!(fields >> name)) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (!(fields >> width >> height >> shape) || (fields >> extra)) {
      error = where + "NAME WIDTH HEIGHT SHAPE expected";
      return false;
    }
    if (!GoodSide(width) || !GoodSide(height)) {
      error = where + "a side must be a power of two from 4 to 256";
      return false;
    }
    if (shape != "glow" && shape != "spike" && shape != "disc" && shape != "ring") {
      error = where + "unknown shape \"" + shape + "\"";
      return false;
    }
    images.push_back({"sky/" + name, Draw(width, height, shape)});
  }
  return true;
}
