#include "tools/texture/TL_RoomEffectImages.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace {

constexpr float kPi = 3.14159265f;

std::uint32_t Pack(float a, float r, float g, float b) {
  auto channel = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f));
  };
  return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// `field(u, v)` gives the brightness and alpha (0..1) of a texel of the colour.
tlImage Draw(int size, float r, float g, float b, const std::function<float(float, float)>& field) {
  tlImage image{size, size, {}};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const float f = field(u, v);
      image.pixels.push_back(Pack(f, r * f, g * f, b * f));
    }
  }
  return image;
}

// Tiling patterns: whole periods across the texture, so that a scroll by whole widths does not show.
float Smoke(float u, float v) {
  return 0.55f + 0.25f * std::sin(2.0f * kPi * (u + 0.3f * std::sin(2.0f * kPi * v))) +
         0.2f * std::sin(2.0f * kPi * 3.0f * (v + 0.2f * std::cos(2.0f * kPi * u)));
}

float Zap(float u, float v) {
  const float wave = 0.5f + 0.3f * std::sin(2.0f * kPi * 2.0f * v) * std::cos(2.0f * kPi * v);
  const float across = std::fabs(std::fmod(u * 3.0f, 1.0f) - wave);
  return std::fmax(0.0f, 1.0f - across * 10.0f);
}

float Hairline(float u, float) {
  const float line = std::fabs(std::sin(2.0f * kPi * 8.0f * u));
  return line > 0.97f ? 1.0f : 0.15f;
}

// A round badge: a disc with a darker rim.
float Badge(float u, float v) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  return d < 0.8f ? 1.0f : (d < 0.95f ? 0.6f : 0.0f);
}

// Icon k: a shape of its own in white inside a square.
float Icon(int k, float u, float v) {
  const float x = u - 0.5f;
  const float y = v - 0.5f;
  bool ink = false;
  switch (k % 6) {
    case 0:
      ink = std::fabs(x) < 0.08f || std::fabs(y) < 0.08f;
      break;
    case 1:
      ink = std::fabs(x - y) < 0.08f || std::fabs(x + y) < 0.08f;
      break;
    case 2:
      ink = std::hypot(x, y) < 0.25f;
      break;
    case 3:
      ink = std::fabs(x) + std::fabs(y) < 0.3f;
      break;
    case 4:
      ink = std::fabs(std::hypot(x, y) - 0.25f) < 0.06f;
      break;
    default:
      ink = std::fabs(x) < 0.25f && std::fabs(y) < 0.25f && std::fabs(x) > 0.12f;
      break;
  }
  // A bar along the bottom whose length counts the icon, so that no two look alike.
  if (v > 0.85f && v < 0.92f && u > 0.1f && u < 0.1f + 0.065f * static_cast<float>(k + 1)) ink = true;
  return ink ? 1.0f : 0.0f;
}

}  // namespace

std::vector<tlNamedImage> tlRoomEffectImages() {
  std::vector<tlNamedImage> images;
  images.push_back({"FXtxtr/warp_smog01", Draw(64, 1.0f, 1.0f, 1.0f, Smoke)});
  images.push_back({"FXtxtr/lighting_zap0A03", Draw(64, 1.0f, 1.0f, 1.0f, Zap)});
  images.push_back({"FXtxtr/envMap23hairline", Draw(64, 1.0f, 1.0f, 1.0f, Hairline)});
  // Badges of teams 4 .. 0 (gold, purple, red, blue, green).
  const float teams[5][3] = {{0.97f, 0.73f, 0.30f},
                             {0.53f, 0.35f, 0.91f},
                             {0.91f, 0.25f, 0.25f},
                             {0.36f, 0.51f, 0.81f},
                             {0.61f, 0.80f, 0.26f}};
  for (int t = 0; t < 5; ++t) {
    images.push_back(
        {"Textures/GZ_C_0" + std::to_string(t + 1), Draw(32, teams[t][0], teams[t][1], teams[t][2], Badge)});
  }
  const char* icons[] = {"GZ_ARM", "GZ_ENR", "GZ_BLS", "GZ_EXO", "GZ_PRJ", "GZ_MEL",
                         "GZ_MIS", "GZ_SPD", "GZ_REP", "GZ_SHD", "GZ_STL", "GZ_VIS"};
  for (int k = 0; k < 12; ++k) {
    images.push_back({std::string("Textures/") + icons[k],
                      Draw(32, 1.0f, 1.0f, 1.0f, [k](float u, float v) { return Icon(k, u, v); })});
  }
  images.push_back({"Textures/GZ_EMP", Draw(32, 1.0f, 1.0f, 1.0f, [](float, float) { return 0.0f; })});
  images.push_back({"Textures/GZ_UNF", Draw(32, 0.5f, 0.5f, 0.5f, [](float u, float v) {
                      return std::fabs(u - 0.5f) < 0.06f && v > 0.2f && v < 0.8f && (v < 0.6f || v > 0.68f) ? 1.0f
                                                                                                            : 0.2f;
                    })});
  images.push_back({"Textures/GZ_OUT", Draw(32, 1.0f, 1.0f, 1.0f, [](float u, float v) {
                      return std::fabs(u - 0.5f) > 0.45f || std::fabs(v - 0.5f) > 0.45f ? 1.0f : 0.0f;
                    })});
  images.push_back(
      {"Textures/Tabby", Draw(32, 1.0f, 1.0f, 1.0f, [](float, float v) { return v < 0.5f ? 1.0f : 0.4f; })});
  images.push_back(
      {"Textures/Tabby2", Draw(32, 1.0f, 1.0f, 1.0f, [](float, float v) { return v < 0.5f ? 0.4f : 1.0f; })});
  images.push_back({"Textures/LITTLECRAPPY", Draw(16, 0.2f, 0.4f, 0.6f, [](float, float) { return 1.0f; })});
  return images;
}
