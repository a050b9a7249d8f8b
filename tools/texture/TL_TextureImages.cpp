#include "tools/texture/TL_TextureImages.h"

#include <algorithm>
#include <cmath>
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

tlNamedImage tlSkyImage() {
  constexpr int kWidth = 16, kHeight = 64;
  tlImage image{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    std::uint32_t colour = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
      const int top = static_cast<int>(kTlSkyZenith >> shift & 0xFF), bottom = static_cast<int>(kTlSkyHorizon >> shift & 0xFF);
      colour |= static_cast<std::uint32_t>(top + (bottom - top) * y / (kHeight - 1)) << shift;
    }
    for (int x = 0; x < kWidth; ++x) image.pixels.push_back(colour);
  }
  return {"sky", image};
}

tlNamedImage tlPaneImage() {
  return {"pane", tlImage{8, 8, std::vector<std::uint32_t>(64, kTlPaneColour)}};
}

tlNamedImage tlGrassImage() {
  constexpr int kSize = 16;
  tlImage image{kSize, kSize, {}};
  std::uint32_t seed = 0x2545F491u;
  for (int i = 0; i < kSize * kSize; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // -12 to +12 on each channel, the same for the three so that the green keeps its hue.
    const int shift = static_cast<int>(seed >> 24) % 25 - 12;
    std::uint32_t colour = 0xFF000000;
    for (int channel = 0; channel < 24; channel += 8) {
      const int value = static_cast<int>(kTlGrassColour >> channel & 0xFF) + shift;
      colour |= static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << channel;
    }
    image.pixels.push_back(colour);
  }
  return {"grass", image};
}

namespace {
// A 16 x 16 ground texture of one colour, each texel a little lighter or darker by a fixed scatter.
tlImage ScatteredGround(std::uint32_t base, std::uint32_t seed) {
  constexpr int kSize = 16;
  tlImage image{kSize, kSize, {}};
  for (int i = 0; i < kSize * kSize; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int shift = static_cast<int>(seed >> 24) % 25 - 12;
    std::uint32_t colour = 0xFF000000;
    for (int channel = 0; channel < 24; channel += 8) {
      const int value = static_cast<int>(base >> channel & 0xFF) + shift;
      colour |= static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << channel;
    }
    image.pixels.push_back(colour);
  }
  return image;
}
}  // namespace

tlNamedImage tlTurfImage() {
  return {"turf", tlGrassImage().image};
}

tlNamedImage tlMeadowImage() {
  return {"meadow", ScatteredGround(kTlMeadowColour, 0x9E3779B9u)};
}

std::vector<tlNamedImage> tlEcosystemImages() {
  // Blades: every fourth column from the bottom up to a height of its own, a lighter tip.
  constexpr int kSize = 32;
  tlImage grass{kSize, kSize, std::vector<std::uint32_t>(kSize * kSize, 0x00000000u)};
  std::uint32_t seed = 0x1234567u;
  for (int x = 0; x < kSize; x += 2) {
    seed = seed * 1664525u + 1013904223u;
    const int height = kSize / 2 + static_cast<int>(seed >> 28);
    for (int y = kSize - 1; y >= kSize - height; --y)
      grass.pixels[static_cast<std::size_t>(y * kSize + x)] = y < kSize - height + 3 ? 0xFF5C9A34u : kTlGrassBlade;
  }
  constexpr int kSpot = 32;
  tlImage spot{kSpot, kSpot, {}};
  for (int y = 0; y < kSpot; ++y) {
    for (int x = 0; x < kSpot; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / (kSpot / 2.0f) - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / (kSpot / 2.0f) - 1.0f;
      const float d = std::min(1.0f, std::sqrt(u * u + v * v));
      const float fall = (1.0f - d * d) * (1.0f - d * d);
      const auto level = static_cast<std::uint32_t>(std::lround(255.0f * fall));
      spot.pixels.push_back(level << 24 | level << 16 | level << 8 | level);
    }
  }
  return {{"EcoTextures/GRASS", grass}, {"FXtxtr/TreeShadow", spot}};
}

tlNamedImage tlCrateImage() {
  constexpr int kSize = 16, kPlank = 4;
  tlImage image{kSize, kSize, {}};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool frame = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
      const bool seam = y % kPlank == kPlank - 1;
      image.pixels.push_back(frame || seam ? kTlCrateSeam : kTlCratePlank);
    }
  }
  return {"crate", image};
}

tlNamedImage tlBarrelImage() {
  constexpr int kSize = 16;
  tlImage image{kSize, kSize, {}};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool hoop = y == 3 || y == 4 || y == 11 || y == 12;
      image.pixels.push_back(hoop ? kTlBarrelHoop : (x / 2) % 2 == 0 ? kTlBarrelStaveLight : kTlBarrelStaveDark);
    }
  }
  return {"barrel", image};
}

tlNamedImage tlTreeImage() {
  constexpr int kWidth = 32, kHeight = 64, kCrownTop = 2, kCrownBottom = 54, kTrunkHalf = 2;
  tlImage image{kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, 0u)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float dx = std::fabs(static_cast<float>(x) + 0.5f - kWidth / 2.0f);
      std::uint32_t& texel = image.pixels[static_cast<std::size_t>(y * kWidth + x)];
      if (y >= kCrownTop && y < kCrownBottom) {
        const float half = 15.0f * static_cast<float>(y - kCrownTop + 1) / (kCrownBottom - kCrownTop);
        if (dx < half) texel = (y / 6) % 2 == 0 ? kTlTreeCrown : kTlTreeCrownLight;
      } else if (y >= kCrownBottom && dx < kTrunkHalf) {
        texel = kTlTreeTrunk;
      }
    }
  }
  return {"Data/TreeTexture", image};
}

std::vector<tlNamedImage> tlFirImages() {
  tlImage needles{16, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) needles.pixels.push_back((y / 4) % 2 == 0 ? kTlTreeCrown : kTlTreeCrownLight);
  tlImage bark{8, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) bark.pixels.push_back(x % 4 == 0 ? kTlFirBarkFurrow : kTlTreeTrunk);
  return {{"Data/FirNeedles", needles}, {"Data/FirBark", bark}};
}

std::vector<tlNamedImage> tlUndergrowthImages() {
  tlImage leaves{8, 8, {}};
  tlImage stone{8, 8, {}};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      leaves.pixels.push_back((x / 2 + y / 2) % 2 == 0 ? kTlBushLeaf : kTlBushLeafDark);
      stone.pixels.push_back(y % 2 == 0 && x % 4 == y % 4 ? kTlRockSpeckle : kTlRockStone);
    }
  }
  return {{"Levels/Village/EcoSystem/SecondaryTextures/BushLeaves", leaves},
          {"Levels/Village/EcoSystem/SecondaryTextures/RockStone", stone}};
}

tlNamedImage tlDetailPatchImage() {
  return {"detailpatch", tlImage{8, 8, std::vector<std::uint32_t>(64, kTlDetailPatchColour)}};
}

tlNamedImage tlPatchGrainImage() {
  constexpr int kSize = 16, kSquare = 4;
  tlImage image{kSize, kSize, {}};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      image.pixels.push_back((x / kSquare + y / kSquare) % 2 == 0 ? kTlPatchGrainLight : kTlPatchGrainDark);
  return {"patchgrain", image};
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

namespace {

// The bars' texture: 64 x 64, two strips 32 high. The upper strip's main part is its right half and its
// cap, tapering to a point at the left edge, its left half; the lower strip is the same turned round (main
// part left, cap right).
tlImage DrawTabs(bool bordersOnly) {
  tlImage image{64, 64, {}};
  for (int y = 0; y < 64; ++y) {
    const int row = y % 32;
    const bool upper = y < 32;
    // Distance from the strip's middle line, 0 to 15.5.
    const float fromMiddle = row < 16 ? 15.5f - static_cast<float>(row) : static_cast<float>(row) - 15.5f;
    for (int x = 0; x < 64; ++x) {
      const int fromTip = upper ? x : 63 - x;
      bool ink;
      bool edge;
      if (fromTip >= 32) {
        ink = true;
        edge = row < 2 || row >= 30;
      } else {
        // The cap's slanted ends: ink where the tip's distance exceeds the distance from the middle.
        const float reach = static_cast<float>(fromTip);
        ink = reach >= fromMiddle;
        edge = ink && reach < fromMiddle + 2.0f;
      }
      std::uint32_t colour = 0;
      if (bordersOnly) {
        if (edge) colour = 0xFFFFFFFF;
      } else if (ink) {
        colour = 0xFFFFFFFF;
      }
      image.pixels.push_back(colour);
    }
  }
  return image;
}

// The slider notch: a rounded block in the upper left (u 0..0.625, v 0..0.5) of a 32 x 32 image.
tlImage DrawNotch() {
  tlImage image{32, 32, {}};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool inBlock = x >= 3 && x < 17 && y >= 2 && y < 14;
      const bool corner = (x == 3 || x == 16) && (y == 2 || y == 13);
      image.pixels.push_back(inBlock && !corner ? 0xFFFFFFFF : 0x00000000);
    }
  }
  return image;
}

tlImage DrawGrid() {
  tlImage image{64, 64, {}};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool line = x % 16 == 0 || y % 16 == 0;
      image.pixels.push_back(line ? 0xFF3C5A8C : 0xFF141E3C);
    }
  }
  return image;
}

// Black at the left edge fading to clear at the right.
tlImage DrawEdgeGradient() {
  tlImage image{32, 32, {}};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const auto alpha = static_cast<std::uint32_t>(255 - x * 255 / 31);
      image.pixels.push_back(alpha << 24);
    }
  }
  return image;
}

// The post-game picture: an evening sky over dark hills with a sun.
tlImage DrawBuyMe() {
  tlImage image{256, 256, {}};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const auto sky = static_cast<std::uint32_t>(y * 160 / 255);
      std::uint32_t colour = 0xFF000000u | (60u + sky / 2) << 16 | (40u + sky / 3) << 8 | (140u - sky / 2);
      const int dx = x - 170, dy = y - 120;
      if (dx * dx + dy * dy < 30 * 30) colour = 0xFFFFD040;
      const int hill = 190 - static_cast<int>(30.0 * (1.0 + ((x / 32) % 2 == 0 ? (x % 32) : 32 - (x % 32)) / 32.0));
      if (y > hill) colour = 0xFF1C3A24;
      image.pixels.push_back(colour);
    }
  }
  return image;
}

}  // namespace

std::vector<tlNamedImage> tlUIImages() {
  return {{"UserInterface/Textures/InGame/tabs", DrawTabs(false)},
          {"UserInterface/Textures/InGame/tabs2", DrawNotch()},
          {"UserInterface/Textures/InGame/tabs3", DrawTabs(true)},
          {"UserInterface/Textures/Background/grid", DrawGrid()},
          {"UserInterface/Textures/Background/Grad", DrawEdgeGradient()},
          {"UserInterface/Textures/Background/BuyMe1", DrawBuyMe()}};
}
