#include "tools/texture/TL_EffectImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kPi = 3.14159265f;

std::uint32_t Pack(float a, float r, float g, float b) {
  auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); };
  return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// A colour over a field: f(u, v) in 0..1 gives the brightness and the alpha.
template <class Field>
tlImage Draw(int size, float r, float g, float b, Field field) {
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

// A picture of `size` square pixels, the packed colour of each given by `pixel(u, v)`, u and v running from -1 to
// 1 across it from the middle.
template <class Pixel>
tlImage DrawCentred(int size, Pixel pixel) {
  tlImage image{size, size, {}};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      image.pixels.push_back(pixel(u, v));
    }
  }
  return image;
}

// Jagged bright lines across the picture, as lightning.
float Bolts(float u, float v, float count) {
  const float wave = 0.5f + 0.35f * std::sin(v * 2.0f * kPi * 3.0f) * std::sin(v * 2.0f * kPi * 1.3f + 1.0f);
  const float across = std::fabs(std::fmod(u * count, 1.0f) - wave);
  return std::fmax(0.0f, 1.0f - across * 8.0f);
}

// Ripples: one slanted band of light and one of dark blue across the picture, so that any scroll along u
// short of a whole width shows.
tlImage DrawWater() {
  tlImage image{64, 64, {}};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float band = 0.5f + 0.5f * std::sin((static_cast<float>(x) + static_cast<float>(y)) * 2.0f * kPi / 64.0f);
      image.pixels.push_back(Pack(0.75f, 0.1f + 0.3f * band, 0.35f + 0.35f * band, 0.6f + 0.4f * band));
    }
  }
  return image;
}

// The crystal's own face: a pale blue-white, mostly clear so that what lies behind it shows through, the same
// all over, so each face of the pillar is whole (lines across the texture would run from corner to corner of
// every face).
tlImage DrawCrystal() {
  tlImage image{32, 32, {}};
  image.pixels.assign(32 * 32, Pack(0.2f, 0.8f, 0.9f, 1.0f));
  return image;
}

// A sky above a horizon and a dark ground, as the first episode's surroundings seen in a reflection.
tlImage DrawReflection() {
  tlImage image{64, 64, {}};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float v = static_cast<float>(y) / 63.0f;
      image.pixels.push_back(v < 0.55f ? Pack(1.0f, 0.55f + 0.4f * v, 0.75f + 0.3f * v, 1.0f)
                                       : Pack(1.0f, 0.3f, 0.25f + 0.1f * (v - 0.55f), 0.15f));
    }
  }
  return image;
}

// The front end's studio seen in the heroes' chrome: a bright ceiling light fading through a cool grey to the
// dark blue of the room's floor.
tlImage DrawStudioReflection() {
  tlImage image{64, 64, {}};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float v = static_cast<float>(y) / 63.0f;
      const float light = std::fmax(0.0f, 1.0f - 4.0f * std::fabs(v - 0.2f));
      const float up = 1.0f - v;
      image.pixels.push_back(Pack(1.0f, 0.25f + 0.5f * up + 0.25f * light, 0.3f + 0.5f * up + 0.2f * light,
                                  0.45f + 0.4f * up + 0.15f * light));
    }
  }
  return image;
}

// An impact mark: a round splat of one dark colour, solid in the middle and clear at the rim. With `glow`,
// the right half of the picture holds a hot orange ring instead, which fades sooner than the mark.
tlImage DrawImpactMark(float r, float g, float b, bool glow) {
  constexpr int kSize = 32;
  tlImage image{kSize, kSize, {}};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool right = glow && x >= kSize / 2;
      const float half = glow ? kSize / 2.0f : static_cast<float>(kSize);
      const float u = (static_cast<float>(right ? x - kSize / 2 : x) + 0.5f) / half * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(kSize) * 2.0f - 1.0f;
      const float d = std::sqrt(u * u + v * v);
      if (right) {
        const float ring = std::fmax(0.0f, 1.0f - std::fabs(d - 0.45f) * 4.0f);
        image.pixels.push_back(Pack(ring, 1.0f, 0.55f, 0.1f));
      } else {
        const float solid = std::fmin(1.0f, std::fmax(0.0f, (1.0f - d) * 2.5f));
        image.pixels.push_back(Pack(solid, r, g, b));
      }
    }
  }
  return image;
}

// The round shadow spot that the ground-shadow pass adds up: white in the middle, falling off to black and clear
// over the outer half of its radius.
tlImage DrawCircleShadow() {
  return DrawCentred(32, [](float u, float v) {
    const float spot = std::fmin(1.0f, std::fmax(0.0f, (1.0f - std::sqrt(u * u + v * v)) * 2.0f));
    return Pack(spot, spot, spot, spot);
  });
}

// The wake's ring: a soft white band round the middle of the picture, clear inside and outside it, so that a
// quad growing over the water shows a widening circle.
tlImage DrawRipple() {
  return DrawCentred(64, [](float u, float v) {
    const float d = std::sqrt(u * u + v * v);
    const float ring = std::fmax(0.0f, 1.0f - std::fabs(d - kTlRippleRadius) / kTlRippleHalfWidth);
    return Pack(ring, 1.0f, 1.0f, 1.0f);
  });
}

// A puff of smoke or dust: a soft round white blob, opaque in the middle, its alpha falling smoothly to clear at
// the rim, so that particles tinted by their colour blend into one another.
tlImage DrawPuff() {
  return DrawCentred(32, [](float u, float v) {
    const float d = std::fmin(1.0f, std::sqrt(u * u + v * v));
    const float fall = 1.0f - d * d;
    return Pack(fall * fall, 1.0f, 1.0f, 1.0f);
  });
}

// The weather's mist: a wide soft white cloud, faint at its heart and thinning out to clear well before the rim,
// so that large sprites of it overlap into an even haze.
tlImage DrawMist() {
  return DrawCentred(32, [](float u, float v) {
    const float d = std::fmin(1.0f, std::sqrt(u * u + v * v));
    const float fall = 1.0f - d;
    return Pack(0.6f * fall * fall, 1.0f, 1.0f, 1.0f);
  });
}

// A snowflake: a small white disc, solid to half its radius and soft to the rim.
tlImage DrawSnowflake() {
  return DrawCentred(16, [](float u, float v) {
    const float d = std::sqrt(u * u + v * v);
    return Pack(std::fmin(1.0f, std::fmax(0.0f, (1.0f - d) * 2.0f)), 1.0f, 1.0f, 1.0f);
  });
}

// A boot's print pressed into snow, its toe at the top of the picture (the quad's front): a rounded sole and a
// heel apart from it, in the blue-grey of shadowed snow, soft at the rim and clear round it.
tlImage DrawSnowFootprint() {
  return DrawCentred(32, [](float u, float v) {
    // The sole: an ellipse over the front, the heel: a smaller one at the back.
    const float sole = std::sqrt((u / 0.42f) * (u / 0.42f) + ((v + 0.3f) / 0.6f) * ((v + 0.3f) / 0.6f));
    const float heel = std::sqrt((u / 0.34f) * (u / 0.34f) + ((v - 0.62f) / 0.28f) * ((v - 0.62f) / 0.28f));
    const float d = std::fmin(sole, heel);
    const float alpha = std::fmin(1.0f, std::fmax(0.0f, (1.0f - d) * 4.0f)) * 0.85f;
    return Pack(alpha, 0.5f, 0.56f, 0.68f);
  });
}

// A tyre's track, white so that the mark's own colour shows: ribs across the direction of travel, straight in
// the first kind and in chevrons in the second, with clear margins at the sides.
tlImage DrawSnowTreads(bool chevrons) {
  constexpr int kSize = 32;
  tlImage image{kSize, kSize, {}};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / kSize;
      const float along = chevrons ? v + 0.25f * std::fabs(u) : v;
      const float rib = 0.5f + 0.5f * std::cos(along * 4.0f * 2.0f * kPi);
      const float side = std::fmin(1.0f, std::fmax(0.0f, (0.9f - std::fabs(u)) * 8.0f));
      image.pixels.push_back(Pack((0.45f + 0.5f * rib) * side, 1.0f, 1.0f, 1.0f));
    }
  }
  return image;
}

// ---- The bands' images ----
// A trail: bright along its middle and fading to clear at both edges across u, the same all along v, so
// that a ribbon or strip shows as a soft streak however its texture runs.
float TrailField(float u, float) {
  const float across = 1.0f - std::fabs(2.0f * u - 1.0f);
  return std::fmin(1.0f, across * 1.6f);
}
// An arc: a thin white-hot core across u with a blue glow either side, flickering a little along v.
tlImage DrawArc() {
  constexpr int kSize = 32;
  tlImage image{kSize, kSize, {}};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize;
      const float v = (static_cast<float>(y) + 0.5f) / kSize;
      const float d = std::fabs(2.0f * u - 1.0f);
      const float core = std::fmax(0.0f, 1.0f - d * 4.0f);
      const float glow = std::fmax(0.0f, 1.0f - d) * (0.75f + 0.25f * std::sin(v * 6.0f * kPi));
      image.pixels.push_back(Pack(std::fmax(core, glow), 0.55f + 0.45f * core, 0.75f + 0.25f * core, 1.0f));
    }
  }
  return image;
}
// ---- end of the bands' images ----

}  // namespace

tlNamedImage tlPaletteOrbImage() {
  // Three bands from top to bottom, so that every palette's three colours show on the orb's sides.
  constexpr std::uint32_t kBands[3] = {0xFFE02020, 0xFFF0F0F0, 0xFF801010};
  tlImage image{16, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.pixels.push_back(kBands[std::min(2, y * 3 / 16)]);
  return {"FXtxtr/PaletteOrb", image};
}

std::vector<tlNamedImage> tlEffectImages() {
  return {
      {"FXtxtr/electricShock", Draw(32, 0.6f, 0.8f, 1.0f, [](float u, float v) { return Bolts(u, v, 2.0f); })},
      {"FXtxtr/electricShockA", Draw(32, 1.0f, 0.9f, 0.5f, [](float u, float v) { return Bolts(v, u, 3.0f); })},
      {"FXtxtr/ElectroField", Draw(32, 0.4f, 0.6f, 1.0f,
                                   [](float u, float v) { return 0.5f + 0.5f * std::sin((u + v) * 6.0f * kPi); })},
      {"FXtxtr/membraneLighting", Draw(32, 0.5f, 1.0f, 0.6f, [](float u, float) { return 1.0f - std::fabs(2.0f * u - 1.0f); })},
      {"FXtxtr/warp_smog01", Draw(32, 0.8f, 0.8f, 0.8f,
                                  [](float u, float v) { return 0.5f + 0.25f * std::sin(u * 9.0f) * std::cos(v * 7.0f); })},
      {"FXtxtr/lighting_zap0A03", Draw(32, 1.0f, 0.6f, 0.6f, [](float u, float v) { return Bolts(u, v, 1.0f); })},
      {"FXtxtr/envMap23hairline", Draw(32, 1.0f, 1.0f, 1.0f,
                                       [](float u, float v) { return std::fabs(u - v) < 0.05f ? 1.0f : 0.1f; })},
      {"FXtxtr/chrome", DrawReflection()},
      {"FXtxtr/warptube", Draw(32, 0.45f, 0.7f, 1.0f, [](float u, float v) {
         const float band = std::sin(v * 4.0f * kPi + u * 2.0f * kPi);
         return 0.35f + 0.65f * band * band;
       })},
      {"FXtxtr/ImpactMark_Dirt", DrawImpactMark(0.22f, 0.14f, 0.06f, false)},
      {"FXtxtr/ImpactMark_Rock", DrawImpactMark(0.16f, 0.16f, 0.17f, false)},
      {"FXtxtr/ImpactMark_Metal", DrawImpactMark(0.08f, 0.08f, 0.1f, true)},
      {"FXtxtr/Scorch", DrawImpactMark(0.05f, 0.04f, 0.03f, false)},
      {"FXtxtr/CircleShadow", DrawCircleShadow()},
      {"FXtxtr/Ripple", DrawRipple()},
      {"FXtxtr/Puff", DrawPuff()},
      {"FXtxtr/Mist", DrawMist()},
      {"FXtxtr/snowflake", DrawSnowflake()},
      {"FXtxtr/SnowFootprint", DrawSnowFootprint()},
      {"FXtxtr/SnowTreads", DrawSnowTreads(false)},
      {"FXtxtr/SnowTreads2", DrawSnowTreads(true)},
      {"Textures/water", DrawWater()},
      {"Textures/crystal", DrawCrystal()},
      {"reflections/amazon1", DrawReflection()},
      {"reflections/hqref", DrawStudioReflection()},
      // The bands' images.
      {"FXtxtr/Trail", Draw(32, 1.0f, 1.0f, 1.0f, TrailField)},
      {"FXtxtr/Arc", DrawArc()},
  };
}
