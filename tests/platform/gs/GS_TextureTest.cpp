#include "platform/gs/GS_Texture.h"

#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_SimdLevel.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

#include <immintrin.h>

#include <cstdint>
#include <ostream>

namespace {

using namespace platform::gs;

// Three levels of one 8 × 8 texture, each a solid colour: red, green, blue.
constexpr std::uint32_t kLevelBlocks[3] = {256, 320, 336};
constexpr std::uint32_t kLevelColours[3] = {0x800000FFu, 0x8000FF00u, 0x80FF0000u};

struct LodCase {
  const char* what;
  float q;
  std::uint64_t mmin, mxl, lcm, k;
  std::uint32_t expected;
};

void PrintTo(const LodCase& c, std::ostream* out) {
  *out << c.what;
}

class GSTextureLevels : public ::testing::TestWithParam<LodCase> {};

TEST_P(GSTextureLevels, TheLevelOfDetailPicksAndMixesLevels) {
  const LodCase& c = GetParam();
  Reset();
  tsGsDrawingContext();
  for (int level = 0; level < 3; ++level) {
    const int size = 8 >> level;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) WriteLocalPixel(PSMCT32, kLevelBlocks[level], 1, x, y, kLevelColours[level]);
    }
  }
  GS_TEX0 tex0{};
  tex0.TBP0 = kLevelBlocks[0];
  tex0.TBW = 1;
  tex0.PSM = PSMCT32;
  tex0.TW = 3;
  tex0.TH = 3;
  tex0.TCC = 1;
  tex0.TFX = 1;  // decal: the texel as it is
  GS_TEX1 tex1{};
  tex1.MMAG = 0;
  tex1.MMIN = c.mmin;
  tex1.MXL = c.mxl;
  tex1.LCM = c.lcm;
  tex1.K = c.k;
  GS_MIPTBP mip{};
  mip.TBP1 = kLevelBlocks[1];
  mip.TBW1 = 1;
  mip.TBP2 = kLevelBlocks[2];
  mip.TBW2 = 1;
  tsGsWrite({{TEX0_1, gsValue(tex0)},
             {TEX1_1, gsValue(tex1)},
             {MIPTBP1_1, gsValue(mip)},
             {CLAMP_1, 0},
             {PRIM, tsPrim(kSprite, kTsTme)},
             {RGBAQ, tsRgbaq(0x80, 0x80, 0x80, 0x80, c.q)},
             {ST, tsSt(0.25f * c.q, 0.25f * c.q)},
             {XYZ2, tsXyz(0, 0, 0)},
             {ST, tsSt(0.5f * c.q, 0.5f * c.q)},
             {XYZ2, tsXyz(64, 64, 0)}});
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 0, 1, 1, 1), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sampler, GSTextureLevels,
    ::testing::Values(LodCase{"Q 1: magnified, level 0", 1.0f, 2, 2, 0, 0, kLevelColours[0]},
                      LodCase{"Q 1/2: level 1", 0.5f, 2, 2, 0, 0, kLevelColours[1]},
                      LodCase{"Q 1/4: level 2", 0.25f, 2, 2, 0, 0, kLevelColours[2]},
                      LodCase{"Q 1/4 with MXL 1: level 1", 0.25f, 2, 1, 0, 0, kLevelColours[1]},
                      LodCase{"MMIN 0 never leaves level 0", 0.25f, 0, 2, 0, 0, kLevelColours[0]},
                      LodCase{"K 0.5 between levels 0 and 1: half of each", 1.0f, 3, 2, 1, 8, 0x80007F7Fu},
                      LodCase{"LCM with K 1.0: level 1 at any Q", 1.0f, 2, 2, 1, 16, kLevelColours[1]},
                      LodCase{"K -1.0 takes Q 1/2 back to level 0", 0.5f, 2, 2, 0, 0xFF0, kLevelColours[0]}));

// A texel of the sampler's one-texel reads as a 32-bit colour, R in the low byte.
template <GS_Sampler::Kind K>
std::uint32_t PackedTexel(const GS_Sampler& sampler, int u, int v) {
  const GS_Colour c = sampler.SampleLevel0<K>(u, v, false);
  return static_cast<std::uint32_t>(c.r | c.g << 8 | c.b << 16 | c.a << 24);
}

// The eight-pixel reads of `sampler` at u[k], v[k]: the nearest texels, and the four corners of the bilinear filter,
// as 32-bit colours.
template <GS_Sampler::Kind K>
[[gnu::target("avx2")]] void EightTexels(const GS_Sampler& sampler, const int (&u)[8], const int (&v)[8],
                                         std::uint32_t (&nearest)[8], std::uint32_t (&corners)[4][8]) {
  constexpr bool kHalves = K == GS_Sampler::Kind::k16;
  const __m256i us = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u));
  const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(nearest),
                      sampler.Colours8<K>(sampler.Level0Nearest8<kHalves>(us, vs)));
  __m256i raw[4], fu, fv;
  sampler.Level0Bilinear8<kHalves>(us, vs, raw, fu, fv);
  for (int n = 0; n < 4; ++n) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(corners[n]), sampler.Colours8<K>(raw[n]));
  }
}

struct EightReadCase {
  const char* name;
  std::uint32_t psm;
  GS_Sampler::Kind kind;
  int tw, th;     // log2 of the texture's size
  int tbw;        // buffer width, 64 pixels
  int wms, wmt;   // CLAMP's modes by axis
  int minU, maxU, minV, maxV;
};

// The eight-pixel texel reads take the texture's values by axis (wrap mode, size, region), its place in memory and
// its CLUT and TEXA values from lanes the sampler fills once: lane for lane they read what the one-texel reads read,
// over textures whose axes differ in every way, coordinates inside, outside and far outside the texture.
TEST(GSTexture, EightPixelReadsReadTheTexelsOfTheOneTexelReads) {
  if (GS_SimdLevel::Widest() != GS_Simd::kAvx2) GTEST_SKIP() << "the eight-pixel reads need AVX2";
  using Kind = GS_Sampler::Kind;
  const EightReadCase cases[] = {
      {"32-bit, repeat across, clamp down, wide", PSMCT32, Kind::k32, 6, 3, 2, 0, 1, 0, 0, 0, 0},
      {"32-bit, clamp across, repeat down, tall", PSMCT32, Kind::k32, 2, 5, 1, 1, 0, 0, 0, 0, 0},
      {"32-bit, region clamp across, region repeat down", PSMCT32, Kind::k32, 5, 5, 1, 2, 3, 3, 20, 0x1C, 0x02},
      {"32-bit, region repeat across, region clamp down", PSMCT32, Kind::k32, 4, 6, 3, 3, 2, 0x0E, 0x01, 5, 40},
      {"8-bit indices in the top byte, repeat and region clamp", PSMT8H, Kind::kIndexed32, 5, 4, 1, 0, 2, 0, 0, 2, 9},
      {"4-bit indices in the top nibble, clamp and region repeat", PSMT4HH, Kind::kIndexed32, 4, 3, 1, 1, 3, 0, 0,
       0x06, 0x01},
      {"16-bit texels, region clamp and repeat", PSMCT16, Kind::k16, 5, 6, 1, 2, 0, 7, 25, 0, 0},
  };
  for (const EightReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    tsGsDrawingContext();
    constexpr std::uint32_t kTbp = 1024, kCbp = 4000;
    // Texels that differ from one another, and a CLUT of colours that differ from one another.
    for (int y = 0; y < 1 << c.th; ++y) {
      for (int x = 0; x < 1 << c.tw; ++x) {
        const std::uint32_t value = static_cast<std::uint32_t>(x * 37 + y * 101 + 5) * 2654435761u;
        WriteLocalPixel(c.psm, kTbp, static_cast<std::uint32_t>(c.tbw), x, y, value);
      }
    }
    for (int entry = 0; entry < 256; ++entry) {
      WriteLocalPixel(PSMCT32, kCbp, 1, entry % 16, entry / 16, static_cast<std::uint32_t>(entry) * 0x01030507u);
    }
    GS_TEX0 tex0{};
    tex0.TBP0 = kTbp;
    tex0.TBW = static_cast<std::uint64_t>(c.tbw);
    tex0.PSM = c.psm;
    tex0.TW = static_cast<std::uint64_t>(c.tw);
    tex0.TH = static_cast<std::uint64_t>(c.th);
    tex0.TCC = 1;
    tex0.CBP = kCbp;
    tex0.CPSM = PSMCT32;
    tex0.CSA = c.psm == PSMT4HH ? 3 : 0;
    tex0.CLD = 1;
    GS_CLAMP clamp{};
    clamp.WMS = static_cast<std::uint64_t>(c.wms);
    clamp.WMT = static_cast<std::uint64_t>(c.wmt);
    clamp.MINU = static_cast<std::uint64_t>(c.minU);
    clamp.MAXU = static_cast<std::uint64_t>(c.maxU);
    clamp.MINV = static_cast<std::uint64_t>(c.minV);
    clamp.MAXV = static_cast<std::uint64_t>(c.maxV);
    GS_TEXA texa{};
    texa.TA0 = 0x21;
    texa.TA1 = 0x93;
    texa.AEM = 1;
    tsGsWrite({{TEXA, gsValue(texa)}, {CLAMP_1, gsValue(clamp)}, {TEX0_1, gsValue(tex0)}});
    gsFlushDrawing();
    GS_Sampler sampler;
    sampler.Setup(gsState(), 0);
    ASSERT_EQ(sampler.TexelKind(), c.kind);
    ASSERT_TRUE(sampler.Reads8());
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int round = 0; round < 64; ++round) {
      int u[8], v[8];
      for (int k = 0; k < 8; ++k) {
        // 1/16 texel, from four textures before to four after, and now and then far out.
        const int far = round % 8 == 7 ? 1 << 14 : 0;
        u[k] = next((8 << c.tw) * 16) - (4 << c.tw) * 16 + (k % 2 == 0 ? far : -far);
        v[k] = next((8 << c.th) * 16) - (4 << c.th) * 16 + (k % 3 == 0 ? -far : far);
      }
      std::uint32_t nearest[8], corners[4][8];
      switch (c.kind) {
        case Kind::k32:
          EightTexels<Kind::k32>(sampler, u, v, nearest, corners);
          break;
        case Kind::kIndexed32:
          EightTexels<Kind::kIndexed32>(sampler, u, v, nearest, corners);
          break;
        default:
          EightTexels<Kind::k16>(sampler, u, v, nearest, corners);
          break;
      }
      for (int k = 0; k < 8; ++k) {
        auto one = [&](int uu, int vv) {
          switch (c.kind) {
            case Kind::k32:
              return PackedTexel<Kind::k32>(sampler, uu, vv);
            case Kind::kIndexed32:
              return PackedTexel<Kind::kIndexed32>(sampler, uu, vv);
            default:
              return PackedTexel<Kind::k16>(sampler, uu, vv);
          }
        };
        ASSERT_EQ(nearest[k], one(u[k], v[k])) << "lane " << k << " at (" << u[k] << ", " << v[k] << ")";
        // The bilinear corners are the texels nearest to the points half a texel back and half a texel on.
        for (int n = 0; n < 4; ++n) {
          const int cu = u[k] - 8 + (n & 1) * 16, cv = v[k] - 8 + (n >> 1) * 16;
          ASSERT_EQ(corners[n][k], one(cu, cv)) << "corner " << n << " of lane " << k;
        }
      }
    }
  }
}

}  // namespace
