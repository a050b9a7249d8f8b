// Rectangles of the short pixel way wait in a batch drawn in stripes of rows, on one thread or several. Passes that
// copy between buffers, read back what earlier ones wrote, blend and fill, sent with no flush between them, must
// leave memory as the general pipeline leaves it, word for word.
#include "platform/gs/GS_SpriteBatch.h"

#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"
#include "tests/support/TS_SameWords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// A namespace of its own: the test programs are built as unity files.
namespace gs_sprite_batch_test {

using namespace platform::gs;

// Which rectangles may wait behind which: the rule the batch keeps.
TEST(GSSpriteBatch, JoinsOnlyWhatStripesKeepInOrder) {
  const GS_PsmLayout* ct32 = gsLayout(PSMCT32);
  const GS_PsmLayout* ct16 = gsLayout(PSMCT16);
  struct Case {
    const char* name;
    GS_BatchAccess waiting, joining;
    bool fits;
  };
  const Case cases[] = {
      {"reads blocks apart from a write",
       {ct32, 0, 2, 0, 255, true, false},
       {ct32, 256, 2, 256, 511, false, false},
       true},
      {"two reads of the same blocks", {ct32, 0, 2, 0, 255, false, false}, {ct32, 0, 2, 0, 255, false, false}, true},
      {"reads rows written in the same stripes",
       {ct32, 0, 2, 0, 255, true, true},
       {ct32, 0, 2, 0, 255, false, true},
       true},
      {"writes over rows read in the same stripes",
       {ct32, 0, 2, 0, 255, false, true},
       {ct32, 0, 2, 0, 255, true, true},
       true},
      {"writes the same rows again", {ct32, 0, 2, 0, 255, true, true}, {ct32, 0, 2, 0, 255, true, true}, true},
      {"reads rows of another stripe", {ct32, 0, 2, 0, 255, true, true}, {ct32, 0, 2, 0, 255, false, false}, false},
      {"written rows that wrap", {ct32, 0, 2, 0, 255, true, false}, {ct32, 0, 2, 0, 255, false, true}, false},
      {"the same blocks through another layout",
       {ct32, 0, 2, 0, 255, true, true},
       {ct16, 0, 2, 0, 127, false, true},
       false},
      {"the same blocks at another width", {ct32, 0, 2, 0, 255, true, true}, {ct32, 0, 4, 0, 255, false, true}, false},
      {"a buffer that starts inside the written one",
       {ct32, 0, 2, 0, 255, true, true},
       {ct32, 64, 2, 64, 319, false, true},
       false},
      {"overlapping writes at different bases",
       {ct32, 0, 2, 0, 255, true, true},
       {ct32, 32, 2, 32, 287, true, true},
       false},
  };
  struct Item final : GS_BatchItem {
    void DrawRows(int, int) const override {}
  };
  for (const Case& c : cases) {
    GS_SpriteBatch& batch = GS_SpriteBatch::Instance();
    auto waiting = std::make_unique<Item>();
    waiting->accesses = {c.waiting};
    batch.Add(std::move(waiting));
    Item joining;
    joining.accesses = {c.joining};
    EXPECT_EQ(batch.Fits(joining), c.fits) << c.name;
    batch.Flush();
    EXPECT_TRUE(batch.Fits(joining)) << c.name << ": an empty batch takes anything";
  }
}

// 128 × 128 buffers over 1,024 blocks of random memory: two 32-bit ones, a 16-bit one, and depth.
constexpr std::uint32_t kUsedWords = 1024 * 64;
constexpr std::uint32_t kWidth = 2;  // × 64 pixels
struct Buffer {
  std::uint32_t bp, psm;
};
const Buffer kFrames[] = {{0, PSMCT32}, {256, PSMCT32}, {512, PSMCT16S}, {64, PSMCT32}};
// Textures: the frames, a 32-bit buffer read as 16-bit pixels, and a buffer starting half-way down another.
const Buffer kTextures[] = {{0, PSMCT32}, {256, PSMCT32}, {512, PSMCT16S}, {0, PSMCT16}, {128, PSMCT32}, {64, PSMCT32}};
constexpr std::uint32_t kDepthBlock = 768;

constexpr std::uint64_t kAlwaysNoDepthTest = 0x30000;  // ZTE, ZTST always
const std::uint64_t kBlends[] = {
    0x80000000A8ull,  // Cs × FIX 128
    0x44,             // (Cs − Cd) × As + Cd
    0x8000000068ull,  // Cs × FIX 128 + Cd
    0x8000000062ull,  // Cd − Cs × FIX 128
};

void SetPass(std::mt19937& random, const Buffer& frame, const Buffer& texture, bool bilinear, bool depth) {
  GS_FRAME f{};
  f.FBP = frame.bp / 32;
  f.FBW = kWidth;
  f.PSM = frame.psm;
  GS_ZBUF zbuf{};
  zbuf.ZBP = kDepthBlock / 32;
  zbuf.PSM = random() % 3;
  zbuf.ZMSK = !depth;
  GS_TEX0 tex0{};
  tex0.TBP0 = texture.bp;
  tex0.TBW = kWidth;
  tex0.PSM = texture.psm;
  tex0.TW = 7;
  tex0.TH = 7 + random() % 2;
  tex0.TCC = random() % 2;
  tex0.TFX = random() % 2;
  GS_TEX1 tex1{};
  tex1.MMAG = bilinear;
  tex1.MMIN = bilinear;
  GS_CLAMP clamp{};
  clamp.WMS = random() % 2;
  clamp.WMT = random() % 2;
  GS_SCISSOR scissor{};
  scissor.SCAX1 = 127;
  scissor.SCAY1 = 127;
  tsGsWrite({{FRAME_1, gsValue(f)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {TEST_1, kAlwaysNoDepthTest},
             {ALPHA_1, kBlends[random() % 4]},
             {TEX0_1, gsValue(tex0)},
             {TEX1_1, gsValue(tex1)},
             {CLAMP_1, gsValue(clamp)},
             {PRMODECONT, 1}});
}

void Vertex(int u, int v, int x, int y, std::uint32_t z, std::uint32_t colour) {
  tsGsWrite({{RGBAQ, tsRgbaq(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, colour >> 24, 1.0f)},
             {UV, tsUv(u, v)},
             {XYZ2, tsXyz(x, y, z)}});
}

// One full-screen pass as the surface operations draw it: whole, or in 32-pixel columns of sprites or of
// triangle strips; texels at the same scale a little off the pixels, at half the scale, or anywhere.
void DrawPass(std::mt19937& random, bool textured, bool blend) {
  const int x0 = 16 * static_cast<int>(random() % 8), y0 = 16 * static_cast<int>(random() % 8);
  const int x1 = 128 * 16 - 16 * static_cast<int>(random() % 8), y1 = 128 * 16 - 16 * static_cast<int>(random() % 8);
  const int mapping = static_cast<int>(random() % 3);
  const int du = static_cast<int>(random() % 41) - 20, dv = static_cast<int>(random() % 41) - 20;
  const int su = static_cast<int>(random() % 2048), sv = static_cast<int>(random() % 2048);
  auto u = [&](int x) { return mapping == 0 ? x + du : mapping == 1 ? 2 * x + du : (x * su) / 2048 + du + 8; };
  auto v = [&](int y) { return mapping == 0 ? y + dv : mapping == 1 ? 2 * y + dv : (y * sv) / 2048 + dv + 8; };
  const std::uint32_t flags = (textured ? kTsTme : 0) | (blend ? kTsAbe : 0) | kTsFst;
  const std::uint32_t z = random();
  const std::uint32_t colour = random();
  const int shape = static_cast<int>(random() % 3);
  if (shape == 0) {
    tsGsWrite({{PRIM, tsPrim(kSprite, flags)}});
    Vertex(u(x0), v(y0), x0, y0, z, colour);
    Vertex(u(x1), v(y1), x1, y1, z, colour);
    return;
  }
  for (int left = x0; left < x1; left += 32 * 16) {
    const int right = std::min(left + 32 * 16, x1);
    if (shape == 1) {
      tsGsWrite({{PRIM, tsPrim(kSprite, flags)}});
      Vertex(u(left), v(y0), left, y0, z, colour);
      Vertex(u(right), v(y1), right, y1, z, colour);
    } else {
      tsGsWrite({{PRIM, tsPrim(kTriangleStrip, flags)}});
      Vertex(u(left), v(y1), left, y1, z, colour);
      Vertex(u(left), v(y0), left, y0, z, colour);
      Vertex(u(right), v(y1), right, y1, z, colour);
      Vertex(u(right), v(y0), right, y0, z, colour);
    }
  }
}

// A Gouraud triangle, which the short way does not draw: the batch goes first.
void DrawShadedTriangle(std::mt19937& random) {
  tsGsWrite({{PRIM, tsPrim(kTriangle, kTsIip)}});
  for (int k = 0; k < 3; ++k) {
    tsGsWrite({{RGBAQ, tsRgbaq(random() % 256, random() % 256, random() % 256, random() % 256)},
               {XYZ2, tsXyz(static_cast<int>(random() % 2048), static_cast<int>(random() % 2048), 0)}});
  }
}

// Random memory and a sequence of passes with no flush between them; the memory afterwards.
std::vector<std::uint32_t> DrawSequence(std::uint32_t seed, bool fast) {
  std::mt19937 random(seed);
  Reset();
  UseFastPixelPaths(fast);
  std::vector<std::uint32_t> noise(kUsedWords);
  for (std::uint32_t& word : noise) word = random();
  tsGsUpload(PSMCT32, 0, 16, 0, 0, 1024, 64, noise.data(), noise.size() * 4);
  for (int pass = 0; pass < 10; ++pass) {
    const Buffer& frame = kFrames[random() % std::size(kFrames)];
    const Buffer& texture = kTextures[random() % std::size(kTextures)];
    const bool textured = random() % 5 != 0;
    SetPass(random, frame, texture, random() % 4 != 0, random() % 6 == 0);
    if (random() % 8 == 0) DrawShadedTriangle(random);
    DrawPass(random, textured, random() % 2 == 0);
  }
  UseFastPixelPaths(true);
  std::vector<std::uint32_t> memory(kUsedWords);
  for (std::uint32_t w = 0; w < kUsedWords; ++w) memory[w] = ReadLocalWord(w);
  return memory;
}

TEST(GSSpriteBatch, PassesDrawWhatTheGeneralPathDrawsOnOneThreadOrSeveral) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    const std::string what = "seed " + std::to_string(seed);
    const std::vector<std::uint32_t> general = DrawSequence(seed, false);
    workers.Limit(1);
    const std::vector<std::uint32_t> alone = DrawSequence(seed, true);
    workers.Limit(threads);
    const std::vector<std::uint32_t> shared = DrawSequence(seed, true);
    if (!tsSameWords(what + ", one thread", general, alone) || !tsSameWords(what + ", threads", general, shared)) break;
  }
}

}  // namespace gs_sprite_batch_test
