#include "tools/texture/TL_PanelImages.h"

#include <cmath>
#include <functional>

namespace {

constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// The box fill lets the room show through a little.
constexpr std::uint32_t kFill = 0xC0FFFFFFu;

tlImage Draw(int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
  tlImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels.push_back(colour(x, y));
  }
  return image;
}

// Distance of the pixel's centre from (cx, cy).
float Distance(int x, int y, float cx, float cy) {
  const float dx = static_cast<float>(x) + 0.5f - cx;
  const float dy = static_cast<float>(y) + 0.5f - cy;
  return std::sqrt(dx * dx + dy * dy);
}

// The box textures, 64 x 64. The panel's pieces sample them so that a box's outer corner lies at the
// image's upper right corner (u 1, v 0) and its inside at the middle: the upper right quarter is the rounded
// corner, the lower right quarter a left or right edge (outer side at the right), the upper left quarter a
// top or bottom edge (outer side at the top) and the middle the inside.
tlImage DrawBox(bool border) {
  return Draw(64, 64, [border](int x, int y) {
    const bool right = x >= 32;
    const bool upper = y < 32;
    if (right && upper) {
      const float d = Distance(x, y, 32.0f, 32.0f);
      if (border) return d <= 32.0f && d >= 28.0f ? kWhite : kClear;
      return d <= 32.0f ? kFill : kClear;
    }
    if (!border) return kFill;
    if (right) return x >= 60 ? kWhite : kClear;
    if (upper) return y <= 3 ? kWhite : kClear;
    return kClear;
  });
}

// The page icons, 64 x 64: a white rounded frame with the page's sign inside.
bool InFrame(int x, int y) {
  const float d = Distance(x, y, 32.0f, 32.0f);
  return d >= 27.0f && d <= 31.0f;
}

tlImage DrawPage(const std::function<bool(int, int)>& sign) {
  return Draw(64, 64, [&sign](int x, int y) { return InFrame(x, y) || sign(x, y) ? kWhite : kClear; });
}

bool Figure(int x, int y) {
  const bool head = Distance(x, y, 32.0f, 20.0f) <= 6.0f;
  const bool body = x >= 24 && x < 40 && y >= 28 && y < 46;
  return head || body;
}

bool SmallRobot(int x, int y) {
  const bool box = x >= 20 && x < 44 && y >= 20 && y < 42;
  const bool eye = Distance(x, y, 27.0f, 28.0f) <= 3.0f || Distance(x, y, 37.0f, 28.0f) <= 3.0f;
  const bool legs = y >= 42 && y < 48 && ((x >= 23 && x < 27) || (x >= 37 && x < 41));
  return (box && !eye) || legs;
}

bool Globe(int x, int y) {
  const float d = Distance(x, y, 32.0f, 32.0f);
  const bool rim = d >= 16.0f && d <= 18.0f;
  const bool lines = d < 17.0f && (y == 24 || y == 32 || y == 40 || x == 32);
  return rim || lines;
}

bool GateRing(int x, int y) {
  const float d = Distance(x, y, 32.0f, 32.0f);
  return (d >= 16.0f && d <= 20.0f) || d <= 6.0f;
}

// The controller: 256 x 256; the pad fills rows 0 to 159 (its grips, direction pad, four face buttons and two
// sticks), the button icons lie below: the left shoulders at (0, 192) and (0, 224), the right shoulders at
// (64, 192) and (64, 224), each 64 x 32, and the two stick presses at (128, 192) and (192, 192), 64 x 64.
std::uint32_t Controller(int x, int y) {
  constexpr std::uint32_t kBody = 0xFFB0B0B8u;
  constexpr std::uint32_t kDark = 0xFF303038u;
  if (y < 160) {
    const bool grips = Distance(x, y, 60.0f, 110.0f) <= 45.0f || Distance(x, y, 196.0f, 110.0f) <= 45.0f;
    const bool middle = x >= 40 && x < 216 && y >= 30 && y < 110;
    if (!grips && !middle) return kClear;
    const bool dpad = (x >= 50 && x < 62 && y >= 50 && y < 86) || (x >= 38 && x < 74 && y >= 62 && y < 74);
    const bool face = Distance(x, y, 196.0f, 50.0f) <= 7.0f || Distance(x, y, 196.0f, 86.0f) <= 7.0f ||
                      Distance(x, y, 178.0f, 68.0f) <= 7.0f || Distance(x, y, 214.0f, 68.0f) <= 7.0f;
    const bool sticks = Distance(x, y, 96.0f, 110.0f) <= 14.0f || Distance(x, y, 160.0f, 110.0f) <= 14.0f;
    return dpad || face || sticks ? kDark : kBody;
  }
  if (y < 192) return kClear;
  if (x < 128) {
    // Shoulder buttons: the upper one of each pair drawn as an outline, the lower one filled.
    const int cx = x % 64;
    const int cy = (y - 192) % 32;
    const bool inside = cx >= 8 && cx < 56 && cy >= 6 && cy < 26;
    const bool edge = inside && (cx < 11 || cx >= 53 || cy < 9 || cy >= 23);
    const bool filled = y >= 224;
    return (filled ? inside : edge) ? kWhite : kClear;
  }
  // Stick presses: a ring with an arrow pointing into it.
  const float cx = x < 192 ? 160.0f : 224.0f;
  const float d = Distance(x, y, cx, 232.0f);
  const bool ring = d >= 14.0f && d <= 18.0f;
  const int ax = x - static_cast<int>(cx);
  const bool arrow = y >= 196 && y < 212 && std::abs(ax) <= (y - 196) / 3 + 1;
  return ring || arrow ? kWhite : kClear;
}

}  // namespace

std::vector<tlNamedImage> tlPanelImages() {
  return {{"UserInterface/Textures/corner2", DrawBox(false)},
          {"UserInterface/Textures/corner3", DrawBox(true)},
          {"UserInterface/Textures/GZ_HEL", DrawPage(Figure)},
          {"UserInterface/Textures/GZ_MIN", DrawPage(SmallRobot)},
          {"UserInterface/Textures/GZ_LEV", DrawPage(Globe)},
          {"UserInterface/Textures/GZ_WRP", DrawPage(GateRing)},
          {"UserInterface/Textures/controller", Draw(256, 256, Controller)}};
}
