/*
 * Draws the head-up display's pictures in code, with no image files to read. A small pixel loop
 * calls a function for the colour of each texel, and the shape routines supply that function as a
 * formula of the texel's position. Their results depend only on their arguments, so repeated runs
 * give identical pictures. The final list pairs each picture with its path, and colours are
 * 0xAARRGGBB words throughout.
 */
#include "tools/texture/TL_HUDImages.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <algorithm>

namespace {

using Pixel = std::function<std::uint32_t(int x, int y)>;

// Fills row by row from the top, so texel (x, y) ends up at index y * width + x. Swapping the two
// loops would transpose the picture.
tlImage Draw(int width, int height, const Pixel& pixel) {
  tlImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels.push_back(pixel(x, y));
  }
  return image;
}

// White inside, a grey rim of two texels: the gauge bar the ticks tint.
tlImage DrawBar(int width, int height) {
  return Draw(width, height, [width, height](int x, int y) -> std::uint32_t {
    const bool rim = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
    return rim ? 0xFFB0B0B0u : 0xFFFFFFFFu;
  });
}

// A ring around a filled dot on a clear ground, in `colour`.
tlImage DrawEmblem(int width, int height, std::uint32_t colour) {
  return Draw(width, height, [width, height, colour](int x, int y) -> std::uint32_t {
    // The offset is divided by half the width here and half the height below, so r is 1 at the
    // middle of each side. On a 64 x 32 picture the ring therefore comes out as an ellipse twice
    // as wide as high.
    const float dx = (static_cast<float>(x) + 0.5f - width / 2.0f) / (width / 2.0f);
    const float dy = (static_cast<float>(y) + 0.5f - height / 2.0f) / (height / 2.0f);
    const float r = std::sqrt(dx * dx + dy * dy);
    return r < 0.35f || (r > 0.65f && r < 0.9f) ? colour : 0x00000000u;
  });
}

// A square frame two texels wide.
tlImage DrawFrame(int size) {
  return Draw(size, size, [size](int x, int y) -> std::uint32_t {
    const bool rim = x < 3 || y < 3 || x >= size - 3 || y >= size - 3;
    return rim ? 0xFFFFFFFFu : 0x40FFFFFFu;
  });
}

// Ability icon `k`: a pattern of its own in white.
tlImage DrawIcon(int size, int k) {
  return Draw(size, size, [size, k](int x, int y) -> std::uint32_t {
    const int cx = x - size / 2;
    const int cy = y - size / 2;
    bool ink = false;
    // Four shapes serve all the icons, so icons 0, 4, 8 and 12 share the upright cross; the dots
    // below tell them apart.
    switch (k % 4) {
      case 0: ink = std::abs(cx) < 3 || std::abs(cy) < 3; break;
      case 1: ink = std::abs(cx - cy) < 3 || std::abs(cx + cy) < 3; break;
      case 2: ink = cx * cx + cy * cy < (size / 4) * (size / 4); break;
      default: ink = std::abs(cx) + std::abs(cy) < size / 3; break;
    }
    // Keeps the shape off the margin: at size 32 ink stays within 10 texels of the centre. Dots
    // are chosen afterwards and may still fall in the margin.
    if (std::abs(cx) > size / 2 - 6 || std::abs(cy) > size / 2 - 6) ink = false;
    // Half-transparent 4 x 4 blocks along diagonals, shifted by k. The shift repeats after 13, so
    // values of k from 0 to 12 give different patterns.
    const bool dot = (x / 4 + y / 4 + k) % 13 == 0 && !ink;
    return ink ? 0xFFFFFFFFu : (dot ? 0x80FFFFFFu : 0x00000000u);
  });
}

// The empty slot: a cross.
tlImage DrawEmpty(int size) {
  return Draw(size, size, [size](int x, int y) -> std::uint32_t {
    const bool cross = std::abs(x - y) < 2 || std::abs(x + y - (size - 1)) < 2;
    // At size 32 the cross is kept to texels 7 to 24, the same margin on both sides.
    const bool inside = x > 6 && y > 6 && x < size - 7 && y < size - 7;
    return cross && inside ? 0xFFFFFFFFu : 0x00000000u;
  });
}

// A soft square glow, brightest at the rim.
tlImage DrawGlow(int size) {
  return Draw(size, size, [size](int x, int y) -> std::uint32_t {
    const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
    // Alpha falls by 40 a texel: 255 at the rim, 55 at the fifth texel inwards, then 0. The colour
    // stays white even where the texel is clear.
    const auto alpha = static_cast<std::uint32_t>(edge < 6 ? 255 - edge * 40 : 0);
    return alpha << 24 | 0xFFFFFFu;
  });
}

// A face: an oval head with two eyes, in the given skin colour.
tlImage DrawFace(int size, std::uint32_t skin) {
  return Draw(size, size, [size, skin](int x, int y) -> std::uint32_t {
    const float dx = (x - size / 2.0f) / (size * 0.35f);
    const float dy = (y - size / 2.0f) / (size * 0.45f);
    if (dx * dx + dy * dy > 1.0f) return 0xFF102030u;
    // At size 64 the eyes are 5 x 5 squares centred on row 25, at columns 21 and 42.
    const bool eye = std::abs(y - size * 2 / 5) < 3 && (std::abs(x - size / 3) < 3 || std::abs(x - size * 2 / 3) < 3);
    return eye ? 0xFF000000u : skin;
  });
}

// Static: a fixed pattern of grey noise.
tlImage DrawStatic(int size) {
  return Draw(size, size, [](int x, int y) -> std::uint32_t {
    const auto v = static_cast<std::uint32_t>((x * 73 + y * 151 + (x * y) % 29) * 37 % 256);
    return 0xFF000000u | v << 16 | v << 8 | v;
  });
}

}  // namespace

std::vector<tlNamedImage> tlHUDImages() {
  std::vector<tlNamedImage> images = {
      {"HUD/Charbar", DrawBar(32, 64)},
      {"HUD/char_Hel", DrawEmblem(64, 32, 0xFFFFFFFFu)},
      {"HUD/char_Umb", DrawEmblem(64, 32, 0xFFFFE0F0u)},
      {"HUD/GZ_NON", DrawEmpty(32)},
      {"HUD/GZ_C_COLsm", DrawFrame(32)},
      {"HUD/Bar_p1", DrawBar(128, 32)},
      {"HUD/Bar_p3", DrawGlow(32)},
      {"HUD/HQCommMedrix", DrawFace(64, 0xFFC8A080u)},
      {"HUD/HQCommValcor", DrawFace(64, 0xFF80A0C8u)},
      {"HUD/HQCommStatic", DrawStatic(64)},
      {"HUD/gizmcount", DrawBar(64, 32)},
  };
  const char* const icons[] = {"ARM", "ENR", "BLS", "EXO", "PRJ", "MEL", "MIS",
                               "SPD", "REP", "SHD", "STL", "VIS", "EMP"};
  int k = 0;
  // The running k gives each icon its own pattern, so reordering the names changes their pictures.
  // "ARM" becomes "HUD/GZ_ARMsm" with k = 0.
  for (const char* icon : icons) images.push_back({std::string("HUD/GZ_") + icon + "sm", DrawIcon(32, k++)});
  return images;
}
