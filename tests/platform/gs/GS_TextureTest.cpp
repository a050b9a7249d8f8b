#include "platform/gs/GS_Texture.h"

#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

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

}  // namespace
