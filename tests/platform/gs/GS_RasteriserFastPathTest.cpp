// The short pixel path must draw exactly what the general one draws, built for every instruction set the CPU runs,
// and primitives drawn in bands on the worker threads exactly what one thread draws: random register states and
// primitives over random memory, drawn both ways, must leave every word of memory the same.
#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_SimdLevel.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"
#include "tests/support/TS_SameWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <limits>
#include <utility>
#include <vector>

namespace {

using namespace platform::gs;

// A 64 × 64 frame at block 0, depth at 128, textures at 256 (levels at 320, 336, 352), CLUT at 512: 1,024
// blocks used. A frame `scale` times as wide and high moves everything but the frame `scale` × `scale` / 2
// times further up.
struct Layout {
  int scale = 1;
  std::uint32_t Spread() const { return static_cast<std::uint32_t>(scale * scale / 2 > 1 ? scale * scale / 2 : 1); }
  std::uint32_t UsedWords() const { return 1024 * 64 * Spread(); }
  int Size() const { return 64 * scale; }
};

class Case {
 public:
  explicit Case(std::uint32_t seed) : random_(seed) {}

  std::uint32_t Next(std::uint32_t n) { return random_() % n; }
  bool Chance(int percent) { return Next(100) < static_cast<std::uint32_t>(percent); }

  std::mt19937& random() { return random_; }

 private:
  std::mt19937 random_;
};

// Random memory: the generator's next `words` words. Each draw is made both ways (and on one thread or several)
// over the same memory: that is made once, and the generator is left as making it leaves it.
const std::vector<std::uint32_t>& Noise(std::mt19937& random, std::size_t words) {
  struct Made {
    std::mt19937 before, after;
    std::vector<std::uint32_t> words;
  };
  static std::vector<Made> made;
  for (const Made& m : made) {
    if (m.words.size() == words && m.before == random) {
      random = m.after;
      return m.words;
    }
  }
  Made m{random, random, std::vector<std::uint32_t>(words)};
  for (std::uint32_t& word : m.words) word = m.after();
  random = m.after;
  if (made.size() == 4) made.erase(made.begin());
  made.push_back(std::move(m));
  return made.back().words;
}

// One draw: random memory, a random state and a few primitives, from `seed`. Returns the memory afterwards.
// Larger layouts also read the texture from the frame now and then.
std::vector<std::uint32_t> Draw(std::uint32_t seed, bool fast, const Layout& layout = {}) {
  Case c(seed);
  Reset();
  UseFastPixelPaths(fast);
  const std::uint32_t spread = layout.Spread();
  const int size = layout.Size();
  const std::vector<std::uint32_t>& noise = Noise(c.random(), layout.UsedWords());
  // 1,024 × 64 words at a time: a GIF tag carries at most 32,767 quadwords.
  const std::size_t strip = 1024 * 64;
  for (std::uint32_t k = 0; k < spread; ++k) {
    tsGsUpload(PSMCT32, 0, 16, 0, static_cast<int>(64 * k), 1024, 64, noise.data() + k * strip, strip * 4);
  }

  static constexpr std::uint32_t kFramePsms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S};
  static constexpr std::uint32_t kTexturePsms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8,
                                                   PSMT4,   PSMT8H,  PSMT4HL, PSMT4HH,  PSMZ32};
  GS_FRAME frame{};
  frame.FBW = static_cast<std::uint32_t>(layout.scale);
  frame.PSM = kFramePsms[c.Next(4)];
  frame.FBMSK = c.Chance(20) ? c.random()() : 0;
  GS_ZBUF zbuf{};
  zbuf.ZBP = 4 * spread;
  zbuf.PSM = c.Next(3);
  zbuf.ZMSK = c.Chance(70);
  GS_TEST test{};
  test.ATE = c.Chance(50);
  test.ATST = c.Next(8);
  test.AREF = c.Next(256);
  test.AFAIL = c.Next(4);
  test.ZTE = 1;
  test.ZTST = c.Chance(70) ? 1 : c.Next(4);
  GS_ALPHA alpha{};
  alpha.A = c.Next(4);
  alpha.B = c.Next(4);
  alpha.C = c.Next(4);
  alpha.D = c.Next(4);
  alpha.FIX = c.Next(256);
  GS_TEX0 tex0{};
  // The texture is the frame: pixels read what other pixels of the primitive write.
  const bool feedback = layout.scale > 1 && c.Chance(20);
  tex0.TBP0 = feedback ? 0 : 256 * spread;
  tex0.TBW = feedback ? frame.FBW : 1;
  tex0.PSM = kTexturePsms[c.Next(10)];
  tex0.TW = 3 + c.Next(4);
  tex0.TH = 3 + c.Next(4);
  if (feedback) tex0.TW = tex0.TH = 8;
  tex0.TCC = c.Chance(50);
  tex0.TFX = c.Next(4);
  tex0.CBP = 512 * spread;
  tex0.CPSM = c.Chance(50) ? PSMCT32 : PSMCT16;
  tex0.CSA = c.Next(32);
  tex0.CLD = 1;
  GS_TEX1 tex1{};
  tex1.MMAG = c.Next(2);
  tex1.MMIN = c.Chance(60) ? tex1.MMAG : c.Next(6);
  tex1.MXL = c.Next(4);
  tex1.LCM = c.Chance(30);
  tex1.K = c.Next(4096);
  tex1.L = c.Next(4);
  GS_MIPTBP mip{};
  mip.TBP1 = 320 * spread;
  mip.TBW1 = 1;
  mip.TBP2 = 336 * spread;
  mip.TBW2 = 1;
  mip.TBP3 = 352 * spread;
  mip.TBW3 = 1;
  GS_CLAMP clamp{};
  clamp.WMS = c.Next(4);
  clamp.WMT = c.Next(4);
  clamp.MINU = c.Next(64);
  clamp.MAXU = c.Next(64);
  clamp.MINV = c.Next(64);
  clamp.MAXV = c.Next(64);
  GS_TEXA texa{};
  texa.TA0 = c.Next(256);
  texa.TA1 = c.Next(256);
  texa.AEM = c.Chance(50);
  GS_SCISSOR scissor{};
  scissor.SCAX0 = c.Next(8);
  scissor.SCAX1 = size - 8 + c.Next(8);
  scissor.SCAY0 = c.Next(8);
  scissor.SCAY1 = size - 8 + c.Next(8);
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {TEST_1, gsValue(test)},
             {ALPHA_1, gsValue(alpha)},
             {TEX0_1, gsValue(tex0)},
             {TEX1_1, gsValue(tex1)},
             {CLAMP_1, gsValue(clamp)},
             {MIPTBP1_1, gsValue(mip)},
             {MIPTBP2_1, gsValue(mip)},
             {TEXA, gsValue(texa)},
             {FOGCOL, c.random()()},
             {PABE, c.Next(2)},
             {FBA_1, c.Next(2)},
             {COLCLAMP, c.Next(2)},
             {SCANMSK, c.Next(4)},
             {PRMODECONT, 1}});

  const std::uint32_t kind = c.Chance(75) ? kTriangleStrip : kSprite;
  std::uint32_t flags = (c.Chance(50) ? kTsIip : 0) | (c.Chance(75) ? kTsTme : 0) | (c.Chance(15) ? kTsFge : 0) |
                        (c.Chance(60) ? kTsAbe : 0) | (c.Chance(40) ? kTsFst : 0);
  tsGsWrite({{PRIM, tsPrim(kind, flags)}});
  const bool flatQ = c.Chance(60);
  const float q0 = 0.25f + static_cast<float>(c.Next(64)) / 16.0f;
  for (int vertex = 0; vertex < 5; ++vertex) {
    const float q = flatQ ? q0 : 0.25f + static_cast<float>(c.Next(64)) / 16.0f;
    // Alpha near the usual 0x80 reference half the time, so flat alpha tests pass and fail.
    const int a = c.Chance(50) ? 0x7F + static_cast<int>(c.Next(3)) : static_cast<int>(c.Next(256));
    tsGsWrite({{RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), a, q)},
               {ST, tsSt(q * static_cast<float>(c.Next(4096)) / 1024.0f - q,
                         q * static_cast<float>(c.Next(4096)) / 1024.0f - q)},
               {UV, tsUv(c.Next(2048), c.Next(2048))},
               {FOG, static_cast<std::uint64_t>(c.Next(256)) << 56},
               {XYZ2, tsXyz(static_cast<int>(c.Next(size * 18)) - 64, static_cast<int>(c.Next(size * 18)) - 64,
                            c.random()())}});
  }
  UseFastPixelPaths(true);
  std::vector<std::uint32_t> memory(layout.UsedWords());
  for (std::uint32_t w = 0; w < memory.size(); ++w) memory[w] = ReadLocalWord(w);
  return memory;
}

// The first word where two pictures differ, as a failure; true when they are the same.
bool Same(std::uint32_t seed, const std::vector<std::uint32_t>& expected, const std::vector<std::uint32_t>& actual) {
  return tsSameWords("seed " + std::to_string(seed), expected, actual);
}

// Each state drawn by `draw(state, seed, fast)` over seeds 1 … `seeds`: the fast paths on one thread and on all,
// built for the baseline and for the widest instruction set the CPU runs, leave the memory the general path leaves
// (a state stops at its first difference).
template <class State, std::size_t kCount, class DrawState>
void ExpectFastAsGeneral(const State (&states)[kCount], std::uint32_t seeds, DrawState draw) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
      const std::vector<std::uint32_t> general = draw(state, seed, false);
      GS_SimdLevel::Use(GS_Simd::kBaseline);
      workers.Limit(1);
      const bool baseline = Same(seed, general, draw(state, seed, true));
      GS_SimdLevel::Use(GS_SimdLevel::Widest());
      SCOPED_TRACE(GS_SimdLevel::Name(GS_SimdLevel::Widest()));
      const bool alone = baseline && Same(seed, general, draw(state, seed, true));
      workers.Limit(threads);
      if (!alone || !Same(seed, general, draw(state, seed, true))) break;
    }
  }
}

TEST(GSRasteriserFastPath, DrawsEveryWordAsTheGeneralPath) {
  int differing = 0;
  for (std::uint32_t seed = 1; seed <= 400 && differing < 5; ++seed) {
    const std::vector<std::uint32_t> general = Draw(seed, false);
    const std::vector<std::uint32_t> fast = Draw(seed, true);
    differing += !Same(seed, general, fast);
  }
}

// 256 × 256 frames: big primitives go to the worker threads in bands, unless the texture is the frame.
TEST(GSRasteriserFastPath, BandsOnTheWorkerThreadsDrawWhatOneThreadDraws) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  const Layout large{4};
  int differing = 0;
  for (std::uint32_t seed = 1; seed <= 60 && differing < 5; ++seed) {
    workers.Limit(1);
    const std::vector<std::uint32_t> alone = Draw(seed, true, large);
    workers.Limit(threads);
    const std::vector<std::uint32_t> banded = Draw(seed, true, large);
    differing += !Same(seed, alone, banded);
  }
  // The general path is the reference for the large frames too.
  for (std::uint32_t seed = 61; seed <= 70 && differing < 5; ++seed) {
    differing += !Same(seed, Draw(seed, false, large), Draw(seed, true, large));
  }
}

// A scene of many primitives, in 256 × 256 frames, whose triangles wait in batches between the things that
// must see them drawn: a second frame, textures read from either frame (the one drawn into too), CLUT loads
// from drawn pixels, copies and uploads into a frame, sprites and lines. Returns the memory afterwards.
std::vector<std::uint32_t> DrawScene(std::uint32_t seed, bool fast) {
  // Frames at blocks 0 and 1,024 (PSMCT32, 256 × 256), depth at 2,048, a 64 × 64 texture at 3,072, CLUT at 3,136.
  constexpr std::uint32_t kFrames[2] = {0, 1024};
  constexpr std::uint32_t kDepth = 2048, kTexture = 3072, kClut = 3136;
  constexpr std::uint32_t kWords = 3200 * 64;
  Case c(seed);
  Reset();
  UseFastPixelPaths(fast);
  const std::vector<std::uint32_t>& noise = Noise(c.random(), kWords);
  // 1,024 × 40 words at a time: a GIF tag carries at most 32,767 quadwords.
  for (int strip = 0; strip < 5; ++strip) {
    tsGsUpload(PSMCT32, 0, 16, 0, 40 * strip, 1024, 40, noise.data() + strip * 1024 * 40, 1024 * 40 * 4);
  }
  GS_ZBUF zbuf{};
  zbuf.ZBP = kDepth / 32;
  GS_SCISSOR scissor{};
  scissor.SCAX1 = 255;
  scissor.SCAY1 = 255;
  GS_FRAME first{};
  first.FBW = 4;
  tsGsWrite({{FRAME_1, gsValue(first)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {PRMODECONT, 1}});
  for (int step = 0; step < 60; ++step) {
    const std::uint32_t what = c.Next(100);
    if (what < 65) {
      // Triangles into either frame, textured from the texture or from either frame, with or without depth.
      GS_FRAME frame{};
      frame.FBP = kFrames[c.Next(2)] / 32;
      frame.FBW = 4;
      frame.PSM = c.Chance(70) ? PSMCT32 : PSMCT16;
      GS_TEST test{};
      test.ZTE = 1;
      test.ZTST = c.Next(4);
      GS_TEX0 tex0{};
      const bool fromFrame = c.Chance(25);
      tex0.TBP0 = fromFrame ? kFrames[c.Next(2)] : kTexture;
      tex0.TBW = fromFrame ? 4 : 1;
      tex0.PSM = c.Chance(70) ? PSMCT32 : PSMT8;
      tex0.TW = fromFrame ? 8 : 6;
      tex0.TH = fromFrame ? 8 : 6;
      tex0.TCC = 1;
      tex0.CBP = kClut;
      tex0.CPSM = PSMCT32;
      GS_CLAMP clamp{};
      clamp.WMS = c.Next(2);
      clamp.WMT = c.Next(2);
      tsGsWrite({{FRAME_1, gsValue(frame)},
                 {TEST_1, gsValue(test)},
                 {ALPHA_1, c.random()() & 0xFF00000000FFull},
                 {TEX0_1, gsValue(tex0)},
                 {CLAMP_1, gsValue(clamp)},
                 {TEX1_1, c.Next(2)},
                 {PRIM, tsPrim(c.Chance(50) ? kTriangleStrip : kTriangleFan,
                               (c.Chance(50) ? kTsIip : 0) | (c.Chance(70) ? kTsTme : 0) | (c.Chance(50) ? kTsAbe : 0) |
                                   (c.Chance(50) ? kTsFst : 0))}});
      if (c.Chance(30)) {
        // A flat rectangle as a strip of two triangles, texels along the axes, one depth: the rectangle path
        // draws it at once, after the triangles waiting before it.
        const bool textured = c.Chance(50);
        tsGsWrite({{PRIM, tsPrim(kTriangleStrip, (textured ? kTsTme | kTsFst : 0) | (c.Chance(50) ? kTsAbe : 0))},
                   {RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), c.Next(256), 1.0f)}});
        const int x0 = static_cast<int>(c.Next(200)), y0 = static_cast<int>(c.Next(200));
        const int x1 = x0 + 8 + static_cast<int>(c.Next(48)), y1 = y0 + 8 + static_cast<int>(c.Next(48));
        const std::uint32_t z = c.random()();
        for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
          tsGsWrite({{UV, tsUv(static_cast<std::uint32_t>(x - x0) * 16, static_cast<std::uint32_t>(y - y0) * 16)},
                     {XYZ2, tsXyz(x * 16, y * 16, z)}});
        }
        continue;
      }
      const int vertices = 3 + static_cast<int>(c.Next(4));
      for (int vertex = 0; vertex < vertices; ++vertex) {
        const float q = 0.5f + static_cast<float>(c.Next(32)) / 16.0f;
        tsGsWrite(
            {{RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), c.Next(256), q)},
             {ST, tsSt(q * static_cast<float>(c.Next(1024)) / 1024.0f, q * static_cast<float>(c.Next(1024)) / 1024.0f)},
             {UV, tsUv(c.Next(4096), c.Next(4096))},
             {XYZ2, tsXyz(static_cast<int>(c.Next(256 * 16)), static_cast<int>(c.Next(256 * 16)), c.random()())}});
      }
    } else if (what < 75) {
      // A CLUT loaded from the texture's place or from a frame.
      GS_TEX0 tex0{};
      tex0.TBP0 = kTexture;
      tex0.TBW = 1;
      tex0.PSM = PSMT8;
      tex0.CBP = c.Chance(50) ? kClut : kFrames[c.Next(2)] + 4 * c.Next(64);
      tex0.CLD = 1;
      tsGsWrite({{TEX0_1, gsValue(tex0)}});
    } else if (what < 85) {
      // Part of a frame copied into the texture, or one frame into the other.
      const bool toTexture = c.Chance(50);
      tsGsWrite({{BITBLTBUF, tsBitbltbuf(kFrames[c.Next(2)], 4, PSMCT32, toTexture ? kTexture : kFrames[c.Next(2)],
                                         toTexture ? 1 : 4, PSMCT32)},
                 {TRXPOS, tsTrxpos(static_cast<int>(c.Next(192)), static_cast<int>(c.Next(192)), 0,
                                   static_cast<int>(c.Next(128)))},
                 {TRXREG, tsTrxreg(64, 64)},
                 {TRXDIR, 2}});
    } else if (what < 92) {
      std::vector<std::uint32_t> block(32 * 32);
      for (std::uint32_t& word : block) word = c.random()();
      tsGsUpload(PSMCT32, kFrames[c.Next(2)], 4, static_cast<int>(c.Next(224)), static_cast<int>(c.Next(224)), 32, 32,
                 block.data(), block.size() * 4);
    } else {
      tsGsWrite({{PRIM, tsPrim(c.Chance(50) ? kSprite : kLine)},
                 {RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), 0x80)},
                 {XYZ2, tsXyz(static_cast<int>(c.Next(256 * 16)), static_cast<int>(c.Next(256 * 16)), 0)},
                 {XYZ2, tsXyz(static_cast<int>(c.Next(256 * 16)), static_cast<int>(c.Next(256 * 16)), 0)}});
    }
  }
  UseFastPixelPaths(true);
  std::vector<std::uint32_t> memory(kWords);
  for (std::uint32_t w = 0; w < memory.size(); ++w) memory[w] = ReadLocalWord(w);
  return memory;
}

// A draw into a 128-pixel-wide frame at block 0 over `words` words of random memory: the start and the words
// afterwards, and a scissor a few pixels inside the frame.
void StartSmallDraw(Case& c, bool fast, std::uint32_t words) {
  Reset();
  UseFastPixelPaths(fast);
  const std::vector<std::uint32_t>& noise = Noise(c.random(), words);
  tsGsUpload(PSMCT32, 0, 2, 0, 0, 128, static_cast<int>(words / 128), noise.data(), noise.size() * 4);
}
std::vector<std::uint32_t> FinishSmallDraw(std::uint32_t words) {
  UseFastPixelPaths(true);
  std::vector<std::uint32_t> memory(words);
  for (std::uint32_t w = 0; w < memory.size(); ++w) memory[w] = ReadLocalWord(w);
  return memory;
}
GS_SCISSOR SmallScissor(Case& c) {
  GS_SCISSOR scissor{};
  scissor.SCAX0 = c.Next(4);
  scissor.SCAX1 = 123 + c.Next(5);
  scissor.SCAY1 = 127;
  return scissor;
}

// States the game's triangles draw with, each over many random triangles (long, thin, one pixel wide, with Q of
// either sign and near zero): the pixel values found four at a time must be those found one at a time.
struct TriangleState {
  const char* name;
  std::uint32_t framePsm;
  int ztst;  // 0: no depth buffer
  std::uint32_t flags;
  int qSpread;  // 0: one Q over the triangle
  // Some S, T and Q out of every range: NaN, infinite, huge and tiny.
  bool wild = false;
};

// A float out of every range, for S, T or Q.
float WildValue(Case& c) {
  constexpr float kValues[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 3e38f, -3e38f, 1e-38f, -1e-30f, 2e9f};
  return kValues[c.Next(static_cast<std::uint32_t>(std::size(kValues)))];
}

std::vector<std::uint32_t> DrawTriangles(const TriangleState& state, std::uint32_t seed, bool fast) {
  // A 128 × 128 frame at block 0, depth at 256, a 64 × 64 texture at 512.
  constexpr std::uint32_t kWords = 576 * 64;
  Case c(seed);
  StartSmallDraw(c, fast, kWords);
  GS_FRAME frame{};
  frame.FBW = 2;
  frame.PSM = state.framePsm;
  GS_ZBUF zbuf{};
  zbuf.ZBP = 8;
  zbuf.ZMSK = state.ztst == 0;
  GS_TEST test{};
  test.ZTE = 1;
  test.ZTST = state.ztst == 0 ? 1 : static_cast<std::uint64_t>(state.ztst);
  GS_TEX0 tex0{};
  tex0.TBP0 = 512;
  tex0.TBW = 1;
  tex0.TW = 6;
  tex0.TH = 6;
  tex0.TCC = 1;
  GS_TEX1 tex1{};
  tex1.MMAG = c.Next(2);
  tex1.MMIN = tex1.MMAG;
  const std::uint64_t alpha = tsAlpha(0, 1, 0, 1);
  const GS_SCISSOR scissor = SmallScissor(c);
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {TEST_1, gsValue(test)},
             {ALPHA_1, alpha},
             {TEX0_1, gsValue(tex0)},
             {TEX1_1, gsValue(tex1)},
             {FOGCOL, c.random()()},
             {PRMODECONT, 1},
             {PRIM, tsPrim(kTriangle, state.flags)}});
  for (int triangle = 0; triangle < 60; ++triangle) {
    // Small, large and sliver triangles.
    const int size = c.Chance(30) ? 4 * 16 : c.Chance(50) ? 40 * 16 : 160 * 16;
    const int cx = static_cast<int>(c.Next(128 * 16)), cy = static_cast<int>(c.Next(128 * 16));
    const float q0 = 0.25f + static_cast<float>(c.Next(64)) / 16.0f;
    for (int vertex = 0; vertex < 3; ++vertex) {
      float q = q0;
      if (state.qSpread != 0) {
        q = c.Chance(5) ? 0.0f : q0 * (1.0f + static_cast<float>(c.Next(64)) / 16.0f);
        if (state.qSpread < 0 && c.Chance(20)) q = -q;
      }
      float s = q * static_cast<float>(c.Next(4096)) / 512.0f - q, t = q * static_cast<float>(c.Next(4096)) / 512.0f - q;
      if (state.wild) {
        if (c.Chance(15)) s = WildValue(c);
        if (c.Chance(15)) t = WildValue(c);
        if (c.Chance(10)) q = WildValue(c);
      }
      tsGsWrite({{RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), c.Next(256), q)},
                 {ST, tsSt(s, t)},
                 {UV, tsUv(c.Next(4096), c.Next(4096))},
                 {FOG, static_cast<std::uint64_t>(c.Next(256)) << 56},
                 {XYZ2, tsXyz(cx + static_cast<int>(c.Next(static_cast<std::uint32_t>(size))) - size / 2,
                              cy + static_cast<int>(c.Next(static_cast<std::uint32_t>(size))) - size / 2,
                              c.random()() >> (state.framePsm == PSMCT16 ? 8 : 0))}});
    }
  }
  return FinishSmallDraw(kWords);
}

TEST(GSRasteriserFastPath, TrianglesOfCommonStatesDrawAsTheGeneralPath) {
  const TriangleState states[] = {
      {"textured Gouraud, depth test, 16-bit frame, blended", PSMCT16, 2, kTsIip | kTsTme | kTsAbe, 1},
      {"textured Gouraud, depth greater, 32-bit frame", PSMCT32, 3, kTsIip | kTsTme, 1},
      {"textured without depth, blended (light shafts)", PSMCT32, 0, kTsIip | kTsTme | kTsAbe, 1},
      {"textured, one Q, no depth", PSMCT32, 0, kTsTme, 0},
      {"textured by UV, depth always", PSMCT32, 1, kTsIip | kTsTme | kTsFst, 0},
      {"Q of both signs and zero", PSMCT16, 2, kTsIip | kTsTme, -1},
      {"Gouraud with fog, untextured", PSMCT32, 2, kTsIip | kTsFge | kTsAbe, 0},
      {"flat, textured, fogged", PSMCT24, 2, kTsTme | kTsFge, 1},
      {"S, T and Q out of range, 16-bit frame, depth test", PSMCT16, 2, kTsIip | kTsTme | kTsAbe, -1, true},
      {"S and T out of range, one Q, no depth", PSMCT32, 0, kTsTme, 0, true},
  };
  ExpectFastAsGeneral(states, 6, DrawTriangles);
}

// The states the four-pixel back end draws: each row names the ones it is about, the seed picks the rest.
struct QuadState {
  const char* name;
  std::uint32_t framePsm, zPsm;
  int ztst;  // 1: always, 2: greater or equal, 3: greater
  bool zmsk;
  int atst;  // -1: no alpha test
  int afail;
  std::uint32_t flags;  // PRIM: IIP, TME, FGE, ABE
  std::uint32_t alpha;  // ALPHA's A, B, C, D as 0xABCD
  bool pabe, clamp, fba, fbmsk;
  std::uint32_t texturePsm;
  int tfx;
  bool linear;
  bool clut16 = false;  // indexed textures: a CLUT of 16-bit colours (alpha from TEXA)
  int wrap = -1;        // WMS and WMT, with a random region (-1: the seed picks repeat or clamp)
  // Depth cleared to 0 first, then triangles at depths of one layer each, the layers overlapping: a triangle drawn
  // later lies wholly or partly behind those before it, so that whole runs of its pixels fail the depth test.
  bool layers = false;
  int fix = -1;  // ALPHA's FIX (-1: the seed picks it)
  // Narrow triangles instead: rows of 0 to 9 pixels starting at every column of an eight, tapering to a point, so
  // that the ends of rows leave one half of an eight empty or the other.
  bool narrow = false;
  // Narrow triangles of every width from 1 to this many pixels, each width from several start columns (0: of 1 to 6
  // pixels, by eights of triangles).
  int narrowWidths = 0;
};

std::vector<std::uint32_t> DrawQuadState(const QuadState& state, std::uint32_t seed, bool fast) {
  // A 128 × 128 frame at block 0, depth at 256, a 64 × 64 texture at 512, CLUT at 640.
  constexpr std::uint32_t kWords = 704 * 64;
  Case c(seed);
  StartSmallDraw(c, fast, kWords);
  GS_FRAME frame{};
  frame.FBW = 2;
  frame.PSM = state.framePsm;
  frame.FBMSK = state.fbmsk ? c.random()() : 0;
  GS_ZBUF zbuf{};
  zbuf.ZBP = 8;
  zbuf.PSM = state.zPsm & 0xF;
  zbuf.ZMSK = state.zmsk;
  GS_TEST test{};
  test.ZTE = 1;
  test.ZTST = static_cast<std::uint64_t>(state.ztst);
  test.ATE = state.atst >= 0;
  test.ATST = state.atst >= 0 ? static_cast<std::uint64_t>(state.atst) : 0;
  test.AREF = 0x60 + c.Next(64);
  test.AFAIL = static_cast<std::uint64_t>(state.afail);
  GS_ALPHA alpha{};
  alpha.A = (state.alpha >> 12) & 3;
  alpha.B = (state.alpha >> 8) & 3;
  alpha.C = (state.alpha >> 4) & 3;
  alpha.D = state.alpha & 3;
  const std::uint32_t fix = c.Next(256);
  alpha.FIX = state.fix >= 0 ? static_cast<std::uint32_t>(state.fix) : fix;
  GS_TEX0 tex0{};
  tex0.TBP0 = 512;
  tex0.TBW = 1;
  tex0.PSM = state.texturePsm;
  tex0.TW = 6;
  tex0.TH = 6;
  tex0.TCC = c.Chance(70);
  tex0.TFX = static_cast<std::uint64_t>(state.tfx);
  tex0.CBP = 640;
  tex0.CPSM = state.clut16 ? PSMCT16 : PSMCT32;
  tex0.CSA = c.Next(16);
  tex0.CLD = 1;
  GS_TEX1 tex1{};
  tex1.MMAG = state.linear;
  tex1.MMIN = state.linear;
  GS_CLAMP clamp{};
  clamp.WMS = c.Next(2);
  clamp.WMT = c.Next(2);
  if (state.wrap >= 0) {
    clamp.WMS = clamp.WMT = static_cast<std::uint64_t>(state.wrap);
    clamp.MINU = c.Next(64);
    clamp.MAXU = c.Next(64);
    clamp.MINV = c.Next(64);
    clamp.MAXV = c.Next(64);
  }
  GS_TEXA texa{};
  texa.TA0 = c.Next(256);
  texa.TA1 = c.Next(256);
  texa.AEM = c.Chance(50);
  const GS_SCISSOR scissor = SmallScissor(c);
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {TEST_1, gsValue(test)},
             {ALPHA_1, gsValue(alpha)},
             {TEX0_1, gsValue(tex0)},
             {TEX1_1, gsValue(tex1)},
             {CLAMP_1, gsValue(clamp)},
             {TEXA, gsValue(texa)},
             {FOGCOL, c.random()()},
             {PABE, state.pabe},
             {FBA_1, state.fba},
             {COLCLAMP, state.clamp},
             {PRMODECONT, 1},
             {PRIM, tsPrim(kTriangle, state.flags)}});
  // The largest depth of the format, for layers.
  const std::uint64_t depthRange = (state.zPsm & 0xF) == (PSMZ32 & 0xF)   ? 0x100000000u
                                   : (state.zPsm & 0xF) == (PSMZ24 & 0xF) ? 0x1000000u
                                                                          : 0x10000u;
  if (state.layers) {
    GS_TEST always = test;
    always.ZTST = 1;
    always.ATE = 0;
    GS_ZBUF written = zbuf;
    written.ZMSK = 0;
    tsGsWrite({{TEST_1, gsValue(always)},
               {ZBUF_1, gsValue(written)},
               {PRIM, tsPrim(kSprite, 0)},
               {RGBAQ, tsRgbaq(0, 0, 0, 0x80, 1.0f)},
               {XYZ2, tsXyz(0, 0, 0)},
               {XYZ2, tsXyz(128 * 16, 128 * 16, 0)},
               {TEST_1, gsValue(test)},
               {ZBUF_1, gsValue(zbuf)},
               {PRIM, tsPrim(kTriangle, state.flags)}});
  }
  for (int triangle = 0; triangle < 48; ++triangle) {
    // Slivers, small and large triangles, some of one colour and one depth.
    const int size = c.Chance(30) ? 3 * 16 : c.Chance(50) ? 24 * 16 : 128 * 16;
    const int cx = static_cast<int>(c.Next(128 * 16)), cy = static_cast<int>(c.Next(128 * 16));
    const bool flat = c.Chance(20);
    const std::uint32_t z = c.random()();
    const auto layer = static_cast<std::uint64_t>(c.random()() % (depthRange / 4 * 3));
    const float q0 = 0.5f + static_cast<float>(c.Next(32)) / 16.0f;
    for (int vertex = 0; vertex < 3; ++vertex) {
      const float q = q0 * (1.0f + static_cast<float>(c.Next(16)) / 16.0f);
      // Alpha around the reference half the time, so alpha tests pass and fail inside one triangle.
      const int a = c.Chance(50) ? 0x60 + static_cast<int>(c.Next(64)) : static_cast<int>(c.Next(256));
      if ((state.flags & kTsFst) != 0) tsGsWrite({{UV, tsUv(c.Next(2048), c.Next(2048))}});
      // Corners (left, top), (left + width, top), (left or right, top + height), the left at column 8k + triangle % 8
      // plus a fraction.
      const int left = (static_cast<int>(c.Next(14)) * 8 + triangle % 8) * 16 + static_cast<int>(c.Next(16));
      const int pixels = state.narrowWidths > 0 ? 1 + triangle * 7 % state.narrowWidths : 1 + triangle / 8 % 9;
      const int width = pixels * 16 + static_cast<int>(c.Next(16)) - 8;
      const int top = static_cast<int>(c.Next(96 * 16));
      const int narrowX = vertex == 1 ? left + width : vertex == 2 && c.Chance(50) ? left + width : left;
      const int narrowY = vertex == 2 ? top + 8 * 16 + static_cast<int>(c.Next(24 * 16)) : top;
      tsGsWrite(
          {{RGBAQ, flat ? tsRgbaq(0x40, 0x80, 0xC0, 0x80, q) : tsRgbaq(c.Next(256), c.Next(256), c.Next(256), a, q)},
           {ST,
            tsSt(q * static_cast<float>(c.Next(4096)) / 512.0f - q, q * static_cast<float>(c.Next(4096)) / 512.0f - q)},
           {FOG, static_cast<std::uint64_t>(c.Next(256)) << 56},
           {XYZ2, tsXyz(state.narrow ? narrowX : cx + static_cast<int>(c.Next(static_cast<std::uint32_t>(size))) - size / 2,
                        state.narrow ? narrowY : cy + static_cast<int>(c.Next(static_cast<std::uint32_t>(size))) - size / 2,
                        state.layers ? static_cast<std::uint32_t>(layer + c.random()() % (depthRange / 4))
                        : flat       ? z
                                     : c.random()())}});
    }
  }
  return FinishSmallDraw(kWords);
}

// Four pixels at a time, on one thread and on all, draw what the general path draws one pixel at a time.
TEST(GSRasteriserFastPath, FourPixelsAtATimeDrawAsTheGeneralPath) {
  constexpr std::uint32_t kTex = kTsIip | kTsTme;
  const QuadState states[] = {
      {"16-bit frame, 24-bit depth, blended by source alpha", PSMCT16, PSMZ24, 2, false, -1, 0, kTex | kTsAbe, 0x0141,
       false, true, false, false, PSMCT32, 0, true},
      {"32-bit frame and depth greater, alpha greater keeps the frame, decal", PSMCT32, PSMZ32, 3, false, 6, 1, kTex,
       0x0000, false, true, false, false, PSMCT32, 1, false},
      {"24-bit frame, 16-bit depth, alpha failure writes depth, highlight, fog", PSMCT24, PSMZ16, 2, false, 5, 2,
       kTex | kTsFge, 0x0000, false, true, false, false, PSMCT32, 2, true},
      {"16S frame, depth always and masked, alpha failure writes colour, highlight2, PABE, FBA", PSMCT16S, PSMZ16S, 1,
       true, 2, 3, kTex | kTsAbe, 0x1021, true, true, true, false, PSMCT32, 3, false},
      {"untextured Gouraud with fog, fixed factor, colours wrap, frame mask", PSMCT32, PSMZ24, 2, false, 7, 0,
       kTsIip | kTsFge | kTsAbe, 0x2120, false, false, false, true, PSMCT32, 0, false},
      {"16-bit texture, bilinear, alpha never but the frame written", PSMCT32, PSMZ32, 2, true, 0, 1, kTex, 0x0000,
       false, true, false, false, PSMCT16, 0, true},
      {"8-bit indexed texture, alpha less or equal, blended by destination alpha", PSMCT32, PSMZ24, 3, false, 3, 0,
       kTex | kTsAbe, 0x0312, false, true, true, true, PSMT8, 0, false},
      {"24-bit texture, flat colour, equal alpha, 16-bit frame wrapping", PSMCT16, PSMZ16, 2, false, 4, 3,
       kTsTme | kTsAbe, 0x1202, true, false, false, true, PSMCT24, 0, true},
      // Indices in the top bits of 32-bit words, turned into colours through the CLUT four at a time.
      {"8-bit indices in the top byte, 16S frame, blended, alpha greater or equal", PSMCT16S, PSMZ16, 2, false, 5, 0,
       kTex | kTsAbe, 0x0141, false, true, false, false, PSMT8H, 0, false},
      {"8-bit indices in the top byte, bilinear, 16-bit CLUT, decal", PSMCT32, PSMZ24, 3, false, -1, 0, kTex, 0x0000,
       false, true, false, false, PSMT8H, 1, true, true},
      {"4-bit indices in the top nibble, bilinear, highlight, fog", PSMCT16, PSMZ16, 2, true, 6, 1, kTex | kTsFge,
       0x0000, false, true, false, false, PSMT4HH, 2, true},
      {"4-bit indices below the top nibble, 16-bit CLUT, blended", PSMCT32, PSMZ32, 2, false, -1, 0, kTex | kTsAbe,
       0x0141, true, false, true, false, PSMT4HL, 0, false, true},
      // Texels in 32-bit words are read eight pixels at a time where the CPU can: every wrap mode, both filters, the
      // texture functions, fog, depth in either half of the eight, coordinates by UV and by S, T and Q.
      {"32-bit texels clamped to a region, bilinear, 24-bit depth greater, fog", PSMCT32, PSMZ24, 3, false, -1, 0,
       kTex | kTsFge, 0x0000, false, true, false, false, PSMCT32, 0, true, false, 2},
      {"32-bit texels repeating a region, highlight, blended into a 16-bit frame", PSMCT16, PSMZ16, 2, false, 5, 1,
       kTex | kTsAbe, 0x0141, false, false, false, false, PSMCT32, 2, false, false, 3},
      {"32-bit texels by UV, bilinear, repeating, decal, 32-bit depth", PSMCT32, PSMZ32, 2, false, -1, 0,
       kTex | kTsFst, 0x0000, false, true, false, false, PSMCT32, 1, true, false, 0},
      {"flat colour, 32-bit texels by UV clamped, highlight2, alpha test", PSMCT24, PSMZ24, 1, false, 6, 3,
       kTsTme | kTsFst | kTsAbe, 0x0102, true, true, true, false, PSMCT32, 3, false, false, 1},
      {"8-bit indices in the top byte repeating a region, bilinear, fog, blended", PSMCT32, PSMZ32, 3, false, -1, 0,
       kTex | kTsFge | kTsAbe, 0x0141, false, true, false, true, PSMT8H, 0, true, false, 3},
      {"4-bit indices below the top nibble clamped to a region, 32-bit CLUT, highlight", PSMCT16S, PSMZ24, 2, true, 7,
       2, kTex, 0x0000, false, true, false, false, PSMT4HL, 2, false, false, 2},
      // Untextured triangles go eight pixels at a time where the CPU can: both halves of the eight tested and written
      // in 16-bit frames whose quads share words, and in 32-bit ones under a write mask.
      {"untextured Gouraud into a 16-bit frame, 16-bit depth written, blended by source alpha", PSMCT16, PSMZ16, 2,
       false, -1, 0, kTsIip | kTsAbe, 0x0141, false, true, false, false, PSMCT32, 0, false},
      {"untextured Gouraud into a 16S frame, 32-bit depth greater, alpha failure keeps the frame, PABE, FBA", PSMCT16S,
       PSMZ32, 3, false, 5, 1, kTsIip | kTsAbe, 0x0102, true, false, true, true, PSMCT32, 0, false},
      {"untextured flat colour with fog, 32-bit frame masked, 24-bit depth, alpha failure writes colour only",
       PSMCT32, PSMZ24, 2, false, 6, 3, kTsFge | kTsAbe, 0x1021, false, true, false, true, PSMCT32, 0, false},
      {"untextured Gouraud into a 24-bit frame, depth always and masked, destination alpha", PSMCT24, PSMZ16S, 1, true,
       4, 2, kTsIip | kTsAbe, 0x0212, false, false, false, false, PSMCT32, 0, false},
      // 16-bit texels and indices into 16-bit colours go eight at a time too.
      {"16-bit texels, 16S frame, 24-bit depth written, alpha test, blended, fog", PSMCT16S, PSMZ24, 2, false, 5, 0,
       kTex | kTsAbe | kTsFge, 0x0141, false, true, false, false, PSMCT16, 0, false},
      {"16S texels by UV clamped to a region, bilinear, highlight, 32-bit frame", PSMCT32, PSMZ32, 3, false, -1, 0,
       kTex | kTsFst, 0x0000, false, true, true, false, PSMCT16S, 2, true, false, 2},
      {"8-bit indices in the top byte into 16-bit colours, nearest, modulate, 16-bit frame", PSMCT16, PSMZ16, 2, false,
       6, 1, kTex | kTsAbe, 0x0102, true, false, false, true, PSMT8H, 0, false, true, 3},
  };
  ExpectFastAsGeneral(states, 4, DrawQuadState);
}

// Colours, alpha and fog that change by whole steps from pixel to pixel (or by halves and thirds, or not at all), so
// that the values at pixel centres fall on whole numbers, where only the truncation bias keeps them from the one
// below, and run to the ends 0 and 255: ramps across the frame both ways, in whole triangles and in narrow ones.
struct RampState {
  const char* name;
  std::uint32_t framePsm;
  std::uint32_t flags;  // PRIM: IIP, TME, FGE, ABE
  int atst;             // -1: no alpha test
  bool narrow;          // triangles a few pixels wide at every column of an eight
};

std::vector<std::uint32_t> DrawRamps(const RampState& state, std::uint32_t seed, bool fast) {
  // A 128 × 128 frame at block 0, depth at 256 (tested always), a 64 × 64 texture at 512.
  constexpr std::uint32_t kWords = 576 * 64;
  Case c(seed);
  StartSmallDraw(c, fast, kWords);
  GS_FRAME frame{};
  frame.FBW = 2;
  frame.PSM = state.framePsm;
  GS_ZBUF zbuf{};
  zbuf.ZBP = 8;
  zbuf.PSM = PSMZ24 & 0xF;
  GS_TEST test{};
  test.ZTE = 1;
  test.ZTST = 1;
  test.ATE = state.atst >= 0;
  test.ATST = state.atst >= 0 ? static_cast<std::uint64_t>(state.atst) : 0;
  test.AREF = 0x40 + c.Next(128);
  GS_TEX0 tex0{};
  tex0.TBP0 = 512;
  tex0.TBW = 1;
  tex0.PSM = PSMCT32;
  tex0.TW = 6;
  tex0.TH = 6;
  tex0.TCC = 1;
  tex0.TFX = c.Next(4);
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(SmallScissor(c))},
             {TEST_1, gsValue(test)},
             {ALPHA_1, tsAlpha(0, 1, 0, 1)},
             {TEX0_1, gsValue(tex0)},
             {TEX1_1, 0},
             {CLAMP_1, 0},
             {FOGCOL, c.random()()},
             {COLCLAMP, 1},
             {PRMODECONT, 1},
             {PRIM, tsPrim(kTriangle, state.flags)}});
  // Per pixel across (per 16 in 1/16 pixel) and per pixel down, in 1/6 steps: 6 is one step a pixel.
  constexpr int kSlopes[] = {6, -6, 3, -3, 2, 12, 0};
  auto slope = [&c, &kSlopes] { return kSlopes[c.Next(static_cast<std::uint32_t>(std::size(kSlopes)))]; };
  for (int triangle = 0; triangle < 24; ++triangle) {
    // Each channel: its value at the frame's origin and its steps across and down, chosen so that it stays inside
    // 0 … 255 over the triangle's corners and reaches an end at one of them.
    int start[5], across[5], down[5];
    const int left = state.narrow ? static_cast<int>(c.Next(15)) * 8 + triangle % 8 : 0;
    const int top = state.narrow ? static_cast<int>(c.Next(96)) : 0;
    const int width = state.narrow ? 1 + static_cast<int>(c.Next(9)) : 128;
    const int height = state.narrow ? 8 + static_cast<int>(c.Next(24)) : 128;
    for (int k = 0; k < 5; ++k) {
      across[k] = slope();
      down[k] = slope();
      // The value at the corner where it is least, then moved so that it is 0 there, or 255 at the most.
      const int corners[4] = {0, across[k] * width, down[k] * height, across[k] * width + down[k] * height};
      const int least = std::min({corners[0], corners[1], corners[2], corners[3]});
      const int most = std::max({corners[0], corners[1], corners[2], corners[3]});
      const int span = (most - least) / 6;
      if (span > 255) {
        across[k] = down[k] = 0;
        start[k] = static_cast<int>(c.Next(256));
        continue;
      }
      const int offset = c.Chance(50) ? 0 : 255 - span;
      start[k] = offset - least / 6 - (left * across[k] + top * down[k]) / 6;
    }
    auto value = [&](int k, int x, int y) { return start[k] + (across[k] * x + down[k] * y) / 6; };
    // Two triangles over the rectangle (left, top)-(left + width, top + height), corners on whole pixels.
    const int corners[2][3][2] = {{{0, 0}, {1, 0}, {0, 1}}, {{1, 0}, {1, 1}, {0, 1}}};
    for (const auto& corner : corners[c.Next(2)]) {
      const int x = left + corner[0] * width, y = top + corner[1] * height;
      tsGsWrite({{RGBAQ, tsRgbaq(static_cast<std::uint32_t>(value(0, x, y)), static_cast<std::uint32_t>(value(1, x, y)),
                                 static_cast<std::uint32_t>(value(2, x, y)), static_cast<std::uint32_t>(value(3, x, y)),
                                 1.0f)},
                 {ST, tsSt(static_cast<float>(x) / 64.0f, static_cast<float>(y) / 64.0f)},
                 {FOG, static_cast<std::uint64_t>(value(4, x, y)) << 56},
                 {XYZ2, tsXyz(x * 16, y * 16, 0)}});
    }
  }
  return FinishSmallDraw(kWords);
}

// Ramps of colour, alpha and fog draw what the general path draws, eight pixels at a time and four.
TEST(GSRasteriserFastPath, RampsOnWholeValuesDrawAsTheGeneralPath) {
  const RampState states[] = {
      {"untextured Gouraud into a 32-bit frame", PSMCT32, kTsIip, -1, false},
      {"untextured Gouraud with fog, alpha greater or equal, blended", PSMCT32, kTsIip | kTsFge | kTsAbe, 5, false},
      {"untextured Gouraud into a 16-bit frame, alpha less, narrow", PSMCT16, kTsIip | kTsAbe, 2, true},
      {"untextured Gouraud with fog into a 32-bit frame, narrow", PSMCT32, kTsIip | kTsFge, -1, true},
      {"32-bit texels, Gouraud, fog, alpha equal", PSMCT32, kTsIip | kTsTme | kTsFge, 4, false},
      {"32-bit texels, Gouraud, blended into a 16S frame, narrow", PSMCT16S, kTsIip | kTsTme | kTsAbe, 6, true},
  };
  ExpectFastAsGeneral(states, 6, DrawRamps);
}

// Narrow rows, whose eights often have one half empty, draw what the general path draws: every texel kind read
// eight at a time, untextured, both frame sizes, depth tested, written and hidden, blends and fog.
TEST(GSRasteriserFastPath, NarrowRowsDrawAsTheGeneralPath) {
  constexpr std::uint32_t kTex = kTsIip | kTsTme;
  QuadState states[] = {
      {"32-bit texels into a 16S frame, 24-bit depth written, alpha test, source over", PSMCT16S, PSMZ24, 2, false, 6,
       0, kTex | kTsAbe, 0x0141, false, true, false, false, PSMCT32, 0, false},
      {"32-bit texels bilinear into a 32-bit frame, 32-bit depth greater, fog", PSMCT32, PSMZ32, 3, false, -1, 0,
       kTex | kTsFge, 0x0000, false, true, false, false, PSMCT32, 0, true},
      {"8-bit indices in the top byte, 16S frame, depth not written, blended", PSMCT16S, PSMZ24, 2, true, 5, 1,
       kTex | kTsAbe, 0x0141, false, true, false, false, PSMT8H, 0, false},
      {"8-bit indices in the top byte into 16-bit colours, bilinear, 16-bit depth", PSMCT16, PSMZ16, 2, false, -1, 0,
       kTex, 0x0000, false, true, false, false, PSMT8H, 1, true, true},
      {"16-bit texels, which go eight at a time whatever the span", PSMCT16S, PSMZ24, 2, false, 5, 0, kTex | kTsAbe,
       0x0141, false, true, false, false, PSMCT16, 0, false},
      {"untextured Gouraud, 16-bit frame, 16-bit depth, destination alpha", PSMCT16, PSMZ16, 2, false, -1, 0,
       kTsIip | kTsAbe, 0x0212, false, false, false, false, PSMCT32, 0, false},
      {"untextured flat colour, 32-bit frame masked, depth always", PSMCT32, PSMZ24, 1, false, 7, 3, kTsAbe, 0x1021,
       true, true, true, true, PSMCT32, 0, false},
  };
  for (QuadState& state : states) state.narrow = true;
  ExpectFastAsGeneral(states, 4, DrawQuadState);
  // Behind one another, so that whole runs of both halves fail the depth test.
  for (QuadState& state : states) state.layers = true;
  ExpectFastAsGeneral(states, 2, DrawQuadState);
}

// Rows of 1 to 20 pixels that start in either quad of an eight and cross one or two multiples of 8 draw what the
// general path draws: an eight of such a row holds the last quad of one eight and the first of the next, whose
// words in a 16-bit frame or depth buffer may lie side by side or apart.
TEST(GSRasteriserFastPath, RowsAcrossTheEightsDrawAsTheGeneralPath) {
  constexpr std::uint32_t kTex = kTsIip | kTsTme;
  QuadState states[] = {
      {"32-bit texels into a 16S frame, 24-bit depth written, alpha test, source over", PSMCT16S, PSMZ24, 2, false, 6,
       0, kTex | kTsAbe, 0x0141, false, true, false, false, PSMCT32, 0, false},
      {"32-bit texels bilinear into a 32-bit frame masked, 32-bit depth greater, fog", PSMCT32, PSMZ32, 3, false, -1,
       0, kTex | kTsFge, 0x0000, false, true, false, true, PSMCT32, 0, true},
      {"8-bit indices in the top byte, 16S frame, blended by a fixed factor, PABE", PSMCT16S, PSMZ24, 2, true, 5, 1,
       kTex | kTsAbe, 0x0120, true, true, false, false, PSMT8H, 0, false},
      {"8-bit indices in the top byte into 16-bit colours, 16-bit frame and depth, bilinear", PSMCT16, PSMZ16, 2,
       false, -1, 0, kTex, 0x0000, false, true, false, false, PSMT8H, 1, true, true},
      {"16-bit texels into a 16-bit frame, 16S depth written, highlight", PSMCT16, PSMZ16S, 2, false, 5, 3,
       kTex | kTsAbe, 0x0141, false, true, true, false, PSMCT16, 2, false},
      {"untextured Gouraud with fog, 16S frame, 16-bit depth, destination alpha", PSMCT16S, PSMZ16, 3, false, -1, 0,
       kTsIip | kTsFge | kTsAbe, 0x0212, false, false, false, false, PSMCT32, 0, false},
      {"untextured flat colour, 24-bit frame, 24-bit depth always", PSMCT24, PSMZ24, 1, false, 7, 2, kTsAbe, 0x1021,
       false, true, false, true, PSMCT32, 0, false},
  };
  for (QuadState& state : states) {
    state.narrow = true;
    state.narrowWidths = 20;
  }
  ExpectFastAsGeneral(states, 4, DrawQuadState);
  for (QuadState& state : states) state.layers = true;
  ExpectFastAsGeneral(states, 2, DrawQuadState);
}

// A blend of Cs × FIX 128 gives the source back and draws as no blend: every frame format, with PABE, COLCLAMP off,
// FBA, masks and alpha tests, textured and not; blends a step away from it (FIX 127 and 129, the source's alpha as
// the factor, the destination added) stay blends.
TEST(GSRasteriserFastPath, BlendsThatGiveTheSourceBackDrawAsTheGeneralPath) {
  constexpr std::uint32_t kTex = kTsIip | kTsTme;
  QuadState states[] = {
      {"32-bit texels into a 16S frame, 24-bit depth written, alpha test", PSMCT16S, PSMZ24, 2, false, 5, 0,
       kTex | kTsAbe, 0x0222, false, true, false, false, PSMCT32, 0, false},
      {"32-bit texels, bilinear, fog, into a 32-bit frame, PABE, colours wrap", PSMCT32, PSMZ32, 3, false, -1, 0,
       kTex | kTsAbe | kTsFge, 0x0323, true, false, false, false, PSMCT32, 0, true},
      {"8-bit indices in the top byte, highlight, 24-bit frame, FBA", PSMCT24, PSMZ16, 2, false, 6, 1, kTex | kTsAbe,
       0x0222, false, true, true, false, PSMT8H, 2, false},
      {"16-bit texels, 16-bit frame under a mask, alpha failure writes colour", PSMCT16, PSMZ16S, 2, false, 5, 3,
       kTex | kTsAbe, 0x0322, true, false, false, true, PSMCT16, 0, true},
      {"untextured Gouraud into a 16S frame, depth always", PSMCT16S, PSMZ24, 1, false, -1, 0, kTsIip | kTsAbe,
       0x0223, false, true, false, false, PSMCT32, 0, false},
      {"untextured flat colour, 32-bit frame masked", PSMCT32, PSMZ24, 2, false, 7, 0, kTsAbe, 0x0222, false, false,
       true, true, PSMCT32, 0, false},
      {"FIX 127: a blend", PSMCT16S, PSMZ24, 2, false, 5, 0, kTex | kTsAbe, 0x0222, false, true, false, false, PSMCT32,
       0, false, false, -1, false, 127},
      {"FIX 129: a blend that wraps", PSMCT32, PSMZ32, 2, false, -1, 0, kTex | kTsAbe, 0x0222, false, false, false,
       false, PSMCT32, 0, false, false, -1, false, 129},
      {"the source's alpha as the factor", PSMCT16, PSMZ16, 2, false, -1, 0, kTsIip | kTsAbe, 0x0202, false, true,
       false, false, PSMCT32, 0, false, false, -1, false, 128},
      {"the destination added", PSMCT32, PSMZ24, 2, false, -1, 0, kTex | kTsAbe, 0x0221, false, false, false, false,
       PSMT8H, 0, false, false, -1, false, 128},
  };
  for (QuadState& state : states) {
    if (state.fix < 0) state.fix = 128;
  }
  ExpectFastAsGeneral(states, 4, DrawQuadState);
}

// Pixels behind those drawn before them leave memory as it is, whole runs of eight of them or some of a run, however
// their colour would have come out: in every depth format, with the depth written or not, textured by 32-bit texels,
// indices and 16-bit texels, and untextured.
TEST(GSRasteriserFastPath, PixelsHiddenByNearerOnesDrawAsTheGeneralPath) {
  constexpr std::uint32_t kTex = kTsIip | kTsTme;
  QuadState states[] = {
      {"32-bit texels, 16S frame, 24-bit depth greater or equal, alpha test, blended", PSMCT16S, PSMZ24, 2, false, 5, 0,
       kTex | kTsAbe, 0x0141, false, true, false, false, PSMCT32, 0, false},
      {"32-bit texels, bilinear, 32-bit depth greater", PSMCT32, PSMZ32, 3, false, -1, 0, kTex, 0x0000, false, true,
       false, false, PSMCT32, 0, true},
      {"8-bit indices in the top byte into 16-bit colours, 16S frame, 24-bit depth, fog", PSMCT16S, PSMZ24, 2, false, 6,
       1, kTex | kTsAbe | kTsFge, 0x0141, false, true, false, false, PSMT8H, 0, false, true},
      {"16-bit texels, 16-bit frame and depth, alpha failure writes depth", PSMCT16, PSMZ16, 2, false, 5, 2,
       kTex | kTsAbe, 0x0102, true, false, false, false, PSMCT16, 0, false},
      {"untextured Gouraud, 32-bit frame, 16S depth greater", PSMCT32, PSMZ16S, 3, false, -1, 0, kTsIip | kTsAbe,
       0x0141, false, true, true, true, PSMCT32, 0, false},
  };
  for (QuadState& state : states) state.layers = true;
  ExpectFastAsGeneral(states, 4, DrawQuadState);
}

// Triangles waiting in batches between transfers, CLUT loads and other primitives are drawn as one thread
// draws them one at a time, and as the general path draws them.
TEST(GSRasteriserFastPath, BatchedScenesDrawWhatOneThreadDraws) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  int differing = 0;
  for (std::uint32_t seed = 1; seed <= 12 && differing < 3; ++seed) {
    workers.Limit(1);
    const std::vector<std::uint32_t> alone = DrawScene(seed, true);
    workers.Limit(threads);
    differing += !Same(seed, alone, DrawScene(seed, true));
    differing += !Same(seed, DrawScene(seed, false), alone);
  }
}

// Lines, line strips and points among triangles, in a 256 × 256 frame with depth, textured through the CLUT now and
// then (reloaded between them), fogged, blended: they wait with the triangles and are drawn in the stripes their rows
// fall to. Now and then one reads the frame it draws into, which no batch takes, or an upload lands over the frame.
// Returns the memory afterwards.
std::vector<std::uint32_t> DrawLinesAndPoints(std::uint32_t seed, bool fast) {
  // The frame at block 0 (PSMCT32, 256 × 256), depth at 1,024, a 64 × 64 texture at 2,048, CLUT at 2,112.
  constexpr std::uint32_t kDepth = 1024, kTexture = 2048, kClut = 2112;
  constexpr std::uint32_t kWords = 2176 * 64;
  Case c(seed);
  Reset();
  UseFastPixelPaths(fast);
  const std::vector<std::uint32_t>& noise = Noise(c.random(), kWords);
  for (int strip = 0; strip < 4; ++strip) {
    tsGsUpload(PSMCT32, 0, 16, 0, 34 * strip, 1024, 34, noise.data() + strip * 1024 * 34, 1024 * 34 * 4);
  }
  GS_FRAME frame{};
  frame.FBW = 4;
  GS_ZBUF zbuf{};
  zbuf.ZBP = kDepth / 32;
  GS_SCISSOR scissor{};
  scissor.SCAX0 = c.Next(8);
  scissor.SCAX1 = 255 - c.Next(8);
  scissor.SCAY0 = c.Next(8);
  scissor.SCAY1 = 255 - c.Next(8);
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {FOGCOL, 0x406080},
             {PRMODECONT, 1}});
  static constexpr std::uint32_t kKinds[] = {kPoint, kLine, kLineStrip, kTriangleStrip, kSprite};
  for (int step = 0; step < 80; ++step) {
    if (c.Chance(8)) {
      // A CLUT load, or an upload over part of the frame.
      if (c.Chance(50)) {
        GS_TEX0 load{};
        load.TBP0 = kTexture;
        load.PSM = PSMT8;
        load.CBP = kClut + 4 * c.Next(16);
        load.CLD = 1;
        tsGsWrite({{TEX0_1, gsValue(load)}});
      } else {
        std::vector<std::uint32_t> block(16 * 16);
        for (std::uint32_t& word : block) word = c.random()();
        tsGsUpload(PSMCT32, 0, 4, static_cast<int>(c.Next(240)), static_cast<int>(c.Next(240)), 16, 16, block.data(),
                   block.size() * 4);
      }
      continue;
    }
    GS_TEST test{};
    test.ZTE = 1;
    test.ZTST = c.Chance(60) ? 1 : c.Next(4);
    test.ATE = c.Chance(20);
    test.ATST = c.Next(8);
    test.AREF = c.Next(256);
    GS_TEX0 tex0{};
    // The texture is the frame now and then: its pixels read what others write, so it is drawn at once.
    const bool fromFrame = c.Chance(10);
    tex0.TBP0 = fromFrame ? 0 : kTexture;
    tex0.TBW = fromFrame ? 4 : 1;
    tex0.PSM = c.Chance(60) ? PSMCT32 : PSMT8;
    tex0.TW = fromFrame ? 8 : 6;
    tex0.TH = fromFrame ? 8 : 6;
    tex0.TCC = c.Next(2);
    tex0.TFX = c.Next(4);
    tex0.CBP = kClut;
    GS_TEX1 tex1{};
    tex1.MMAG = c.Next(2);
    tex1.MMIN = c.Chance(60) ? tex1.MMAG : c.Next(6);
    tex1.MXL = c.Next(2);
    tex1.K = c.Next(256);
    GS_ZBUF depth = zbuf;
    depth.ZMSK = c.Chance(30);
    const std::uint32_t kind = kKinds[c.Next(5)];
    tsGsWrite({{TEST_1, gsValue(test)},
               {ZBUF_1, gsValue(depth)},
               {ALPHA_1, c.random()() & 0xFF00000000FFull},
               {TEX0_1, gsValue(tex0)},
               {TEX1_1, gsValue(tex1)},
               {PRIM, tsPrim(kind, (c.Chance(50) ? kTsIip : 0) | (c.Chance(60) ? kTsTme : 0) |
                                       (c.Chance(20) ? kTsFge : 0) | (c.Chance(50) ? kTsAbe : 0) |
                                       (c.Chance(50) ? kTsFst : 0))}});
    const int vertices = kind == kPoint ? 1 + static_cast<int>(c.Next(8))
                         : kind == kSprite ? 2 * (1 + static_cast<int>(c.Next(3)))
                                           : 3 + static_cast<int>(c.Next(6));
    for (int vertex = 0; vertex < vertices; ++vertex) {
      const float q = 0.5f + static_cast<float>(c.Next(32)) / 16.0f;
      // Points and lines reach a little past the scissor and the frame's edges.
      tsGsWrite(
          {{RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), c.Next(256), q)},
           {ST, tsSt(q * static_cast<float>(c.Next(1024)) / 1024.0f, q * static_cast<float>(c.Next(1024)) / 1024.0f)},
           {UV, tsUv(c.Next(1024), c.Next(1024))},
           {FOG, static_cast<std::uint64_t>(c.Next(256)) << 56},
           {XYZ2, tsXyz(static_cast<int>(c.Next(264 * 16)) - 4 * 16, static_cast<int>(c.Next(264 * 16)) - 4 * 16,
                        c.random()())}});
    }
  }
  UseFastPixelPaths(true);
  std::vector<std::uint32_t> memory(kWords);
  for (std::uint32_t w = 0; w < memory.size(); ++w) memory[w] = ReadLocalWord(w);
  return memory;
}

// Lines and points waiting among triangles are drawn as one thread draws them one at a time, and as the general path
// draws them (which draws each at once).
TEST(GSRasteriserFastPath, LinesAndPointsAmongTrianglesDrawWhatOneThreadDraws) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  int differing = 0;
  for (std::uint32_t seed = 1; seed <= 16 && differing < 3; ++seed) {
    const std::vector<std::uint32_t> general = DrawLinesAndPoints(seed, false);
    workers.Limit(1);
    const std::vector<std::uint32_t> alone = DrawLinesAndPoints(seed, true);
    workers.Limit(threads);
    differing += !Same(seed, general, alone);
    differing += !Same(seed, general, DrawLinesAndPoints(seed, true));
  }
}

// A line or a point waits to be drawn with the triangles while its pixels read nothing they write, and is drawn once
// the drawing is flushed; one textured from its own frame is drawn at once.
TEST(GSRasteriserFastPath, LinesAndPointsWaitUnlessTheyReadTheirOwnFrame) {
  struct Shape {
    const char* name;
    std::uint32_t kind;
    std::vector<std::pair<int, int>> vertices;  // pixels
    bool fromFrame;
    std::vector<std::pair<int, int>> probes = {};  // pixels it draws
  };
  const Shape shapes[] = {
      {"a point", kPoint, {{10, 20}}, false, {{10, 20}}},
      {"a line", kLine, {{8, 30}, {40, 30}}, false, {{8, 30}, {39, 30}}},
      {"a line strip", kLineStrip, {{8, 40}, {40, 40}, {40, 90}}, false, {{8, 40}, {40, 40}, {40, 89}}},
      {"a point textured from its frame", kPoint, {{10, 20}}, true},
      {"a line textured from its frame", kLine, {{8, 30}, {40, 30}}, true},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Reset();
    UseFastPixelPaths(true);
    tsGsDrawingContext(256, 256);
    GS_TEX0 tex0{};
    tex0.TBP0 = shape.fromFrame ? 0 : 2048;
    tex0.TBW = shape.fromFrame ? 4 : 1;
    tex0.TW = tex0.TH = 6;
    tsGsWrite({{TEX0_1, gsValue(tex0)},
               {PRIM, tsPrim(shape.kind, shape.fromFrame ? kTsTme | kTsFst : 0)},
               {RGBAQ, tsRgbaq(0x10, 0x20, 0x40, 0x80, 1.0f)}});
    // Texels from under the pixels themselves.
    for (const auto& [x, y] : shape.vertices) {
      tsGsWrite({{UV, tsUv(static_cast<std::uint32_t>(x) * 16, static_cast<std::uint32_t>(y) * 16)},
                 {XYZ2, tsXyz(x * 16, y * 16, 0)}});
    }
    EXPECT_EQ(gsDrawingTouches(0, 1023, false), !shape.fromFrame);
    gsFlushDrawing();
    EXPECT_FALSE(gsDrawingTouches(0, 1023, false));
    if (!shape.fromFrame) {
      // The first vertex of each segment is drawn; a strip's second segment goes down column 40.
      for (const auto& [x, y] : shape.probes) EXPECT_EQ(ReadLocalPixel(PSMCT32, 0, 4, x, y), 0x80402010u);
    }
  }
}

// Bands of triangles textured through the CLUT, the CLUT loaded with another colour before each band: a band handed
// to the drawing threads keeps the colour it was given while the next loads are made. `sameTex0`: every load writes
// the TEX0 the triangles draw with, so their state never changes; else the loads go through the other context.
void DrawBandsThroughReloadedCluts(bool sameTex0, std::uint32_t (&colours)[16]) {
  // A 256 × 256 frame at block 0 (1,024 blocks), an 8-bit texture of index 0 alone at 1,024, the CLUT image at 1,088.
  constexpr std::uint32_t kTexture = 1024, kClut = 1088;
  Reset();
  tsGsDrawingContext(256, 256);
  GS_TEX0 tex0{};
  tex0.TBP0 = kTexture;
  tex0.TBW = 2;
  tex0.PSM = PSMT8;
  tex0.TW = 4;
  tex0.TH = 4;
  tex0.TCC = 1;
  tex0.TFX = 1;  // decal: the pixel is the CLUT entry
  tex0.CBP = kClut;
  tex0.CPSM = PSMCT32;
  GS_TEX0 load = tex0;
  load.CLD = 1;
  for (int band = 0; band < 16; ++band) {
    const std::uint32_t colour =
        0x01000000u * static_cast<std::uint32_t>(band + 1) + 0x00102030u * static_cast<std::uint32_t>(band + 3);
    colours[band] = colour;
    // CLUT entries 0 … 3, the first row of its 16 × 16 image.
    const std::uint32_t entries[4] = {colour, colour, colour, colour};
    tsGsUpload(PSMCT32, kClut, 1, 0, 0, 4, 1, entries, sizeof entries);
    tsGsWrite({{sameTex0 ? TEX0_1 : TEX0_2, gsValue(load)}});
    tsGsWrite({{TEX0_1, gsValue(sameTex0 ? load : tex0)}, {PRIM, tsPrim(kTriangleStrip, kTsIip | kTsTme | kTsFst)}});
    // Four strips of two triangles over the band's 16 rows, Gouraud so that no rectangle path takes them.
    for (int strip = 0; strip < 4; ++strip) {
      const int x0 = strip * 64 * 16, x1 = (strip + 1) * 64 * 16, y0 = band * 16 * 16, y1 = (band + 1) * 16 * 16;
      for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
        tsGsWrite({{RGBAQ, tsRgbaq(x / 16, y / 16, band * 8, 0x80)}, {UV, tsUv(8, 8)}, {XYZ2, tsXyz(x, y, 0)}});
      }
    }
  }
}

TEST(GSRasteriserFastPath, ACLutLoadLeavesTheTrianglesWaitingWithTheColoursTheyWereGiven) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (const int drawing : {1, threads}) {
    for (const bool sameTex0 : {true, false}) {
      SCOPED_TRACE(std::to_string(drawing) + (sameTex0 ? " threads, loads through the drawing TEX0"
                                                       : " threads, loads through the other context"));
      workers.Limit(drawing);
      std::uint32_t colours[16];
      DrawBandsThroughReloadedCluts(sameTex0, colours);
      int wrong = 0;
      for (int y = 0; y < 256 && wrong < 5; ++y) {
        for (int x = 0; x < 256 && wrong < 5; x += 5) {
          const std::uint32_t pixel = ReadLocalPixel(PSMCT32, 0, 4, x, y);
          if (pixel != colours[y / 16]) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel << ", band colour "
                          << colours[y / 16];
            ++wrong;
          }
        }
      }
    }
  }
  workers.Limit(threads);
}

// A scissor wider than the frame: pixels past the frame's width land in the memory of rows further down, drawn in
// other stripes. Blended triangles over it leave what one thread leaves, every time.
std::vector<std::uint32_t> DrawPastTheWidth(std::uint32_t seed) {
  // A 64-pixel-wide frame at block 0 drawn 128 pixels wide: columns 64 … 127 of row y are row y + 32's 0 … 63.
  constexpr std::uint32_t kWords = 256 * 64;
  Case c(seed);
  StartSmallDraw(c, true, kWords);
  GS_FRAME frame{};
  frame.FBW = 1;
  frame.PSM = PSMCT32;
  GS_ZBUF zbuf{};
  zbuf.ZMSK = 1;
  GS_TEST test{};
  test.ZTE = 1;
  test.ZTST = 1;
  GS_SCISSOR scissor{};
  scissor.SCAX1 = 127;
  scissor.SCAY1 = 95;
  // Cs × FIX + Cd: every triangle over a pixel adds to it
  const std::uint64_t alpha = tsAlpha(0, 2, 2, 1, 16);
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {TEST_1, gsValue(test)},
             {ALPHA_1, alpha},
             {PRMODECONT, 1},
             {PRIM, tsPrim(kTriangle, kTsIip | kTsAbe)}});
  for (int triangle = 0; triangle < 400; ++triangle) {
    for (int vertex = 0; vertex < 3; ++vertex) {
      tsGsWrite(
          {{RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), 0x80)},
           {XYZ2, tsXyz(static_cast<int>(c.Next(136 * 16)) - 4 * 16, static_cast<int>(c.Next(104 * 16)) - 4 * 16, 0)}});
    }
  }
  return FinishSmallDraw(kWords);
}

TEST(GSRasteriserFastPath, TrianglesPastTheFrameWidthDrawWhatOneThreadDraws) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    workers.Limit(1);
    const std::vector<std::uint32_t> alone = DrawPastTheWidth(seed);
    workers.Limit(threads);
    for (int run = 0; run < 3; ++run) {
      if (!Same(seed, alone, DrawPastTheWidth(seed))) return;
    }
  }
}

}  // namespace

namespace {

// 32-bit textures as the four-pixel path reads them: every wrap mode on either axis, odd buffer widths, the depth
// format's turned-round pages, one texel or four, 4-bit indices from a CLUT entry other than the first.
struct TexelState {
  const char* name;
  std::uint32_t texturePsm;
  std::uint32_t tbw;
  int tw, th;
  int wms, wmt;
  bool linear;
  std::uint32_t csa;
  bool clut16 = false;  // indexed textures: a CLUT of 16-bit colours, whose entries from 256 on are read too
};

std::vector<std::uint32_t> DrawTexels(const TexelState& state, std::uint32_t seed, bool fast) {
  // A 128 × 128 frame at block 0, the texture at 512 over random memory (region repeat may read texels up to
  // 1,023 across and down, past it).
  constexpr std::uint32_t kWords = 1536 * 64;
  Case c(seed);
  StartSmallDraw(c, fast, kWords);
  GS_FRAME frame{};
  frame.FBW = 2;
  GS_TEST test{};
  test.ZTE = 1;
  test.ZTST = 1;
  GS_ZBUF zbuf{};
  zbuf.ZMSK = 1;
  const std::uint64_t alpha = tsAlpha(0, 1, 0, 1);
  GS_TEX0 tex0{};
  tex0.TBP0 = 512;
  tex0.TBW = state.tbw;
  tex0.PSM = state.texturePsm;
  tex0.TW = static_cast<std::uint64_t>(state.tw);
  tex0.TH = static_cast<std::uint64_t>(state.th);
  tex0.TCC = 1;
  tex0.TFX = c.Next(2);
  // Indexed textures read a CLUT of random colours.
  tex0.CBP = 1472;
  tex0.CPSM = state.clut16 ? PSMCT16 : PSMCT32;
  tex0.CLD = 1;
  tex0.CSA = state.csa;
  GS_TEX1 tex1{};
  tex1.MMAG = state.linear;
  tex1.MMIN = state.linear;
  // 16-bit texels take their alpha from TEXA, black ones with AEM too.
  GS_TEXA texa{};
  texa.TA0 = c.Next(256);
  texa.TA1 = c.Next(256);
  texa.AEM = c.Chance(50);
  GS_CLAMP clamp{};
  clamp.WMS = static_cast<std::uint64_t>(state.wms);
  clamp.WMT = static_cast<std::uint64_t>(state.wmt);
  // Clamp regions may be empty (minimum past maximum); repeat regions mask and set any bits.
  clamp.MINU = c.Next(1024);
  clamp.MAXU = c.Next(1024);
  clamp.MINV = c.Next(1024);
  clamp.MAXV = c.Next(1024);
  if (state.wms == 2 && c.Chance(70)) clamp.MAXU = clamp.MINU + c.Next(64);
  if (state.wmt == 2 && c.Chance(70)) clamp.MAXV = clamp.MINV + c.Next(64);
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(SmallScissor(c))},
             {TEST_1, gsValue(test)},
             {ALPHA_1, alpha},
             {TEX0_1, gsValue(tex0)},
             {TEX1_1, gsValue(tex1)},
             {CLAMP_1, gsValue(clamp)},
             {TEXA, gsValue(texa)},
             {COLCLAMP, 1},
             {PRMODECONT, 1},
             {PRIM, tsPrim(kTriangle, kTsTme | kTsIip | (c.Chance(50) ? kTsAbe : 0))}});
  for (int triangle = 0; triangle < 40; ++triangle) {
    const int size = c.Chance(30) ? 6 * 16 : 128 * 16;
    const int cx = static_cast<int>(c.Next(128 * 16)), cy = static_cast<int>(c.Next(128 * 16));
    for (int vertex = 0; vertex < 3; ++vertex) {
      // Texel coordinates from well before the texture to well past it, one Q a triangle.
      const float q = triangle % 2 ? 1.0f : 0.75f;
      tsGsWrite({{RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), c.Next(256), q)},
                 {ST, tsSt(q * (static_cast<float>(c.Next(4096)) / 1024.0f - 1.5f),
                           q * (static_cast<float>(c.Next(4096)) / 1024.0f - 1.5f))},
                 {XYZ2, tsXyz(cx + static_cast<int>(c.Next(static_cast<std::uint32_t>(size))) - size / 2,
                              cy + static_cast<int>(c.Next(static_cast<std::uint32_t>(size))) - size / 2, 0)}});
    }
  }
  return FinishSmallDraw(kWords);
}

TEST(GSRasteriserFastPath, FourPixelsReadTexelsAsTheGeneralPath) {
  const TexelState states[] = {
      {"repeat, bilinear", PSMCT32, 1, 6, 6, 0, 0, true, 0},
      {"clamp, bilinear, buffer three pages wide", PSMCT32, 3, 7, 5, 1, 1, true, 0},
      {"region clamp across, region repeat down, bilinear", PSMCT32, 2, 6, 7, 2, 3, true, 0},
      {"region repeat across, clamp down, nearest", PSMCT32, 5, 5, 6, 3, 1, false, 0},
      {"region clamp both ways, nearest", PSMCT32, 1, 6, 6, 2, 2, false, 0},
      {"depth-format texture, repeat across, region clamp down, bilinear", PSMZ32, 3, 6, 6, 0, 2, true, 0},
      {"depth-format texture, region repeat both ways, nearest", PSMZ32, 2, 7, 7, 3, 3, false, 0},
      {"8-bit indices in the top byte, region clamp across, repeat down, bilinear", PSMT8H, 3, 6, 6, 2, 0, true, 0},
      {"4-bit indices in the top nibble, region repeat both ways, nearest", PSMT4HH, 2, 7, 7, 3, 3, false, 0},
      {"4-bit indices in the top nibble, CLUT from entry 112, clamp both ways, nearest", PSMT4HH, 2, 6, 6, 1, 1, false, 7},
      {"4-bit indices below the top nibble, CLUT from entry 240, repeat both ways, bilinear", PSMT4HL, 1, 6, 6, 0, 0, true,
       15},
      {"8-bit indices in the top byte, repeat both ways, nearest", PSMT8H, 2, 7, 6, 0, 0, false, 0},
      // 16-bit texels, read from either half of their words, and indices into 16-bit colours from either half of the
      // CLUT.
      {"16-bit texels, repeat, bilinear", PSMCT16, 1, 6, 6, 0, 0, true, 0},
      {"16-bit texels, region clamp across, region repeat down, nearest, buffer three pages wide", PSMCT16, 3, 7, 5, 2, 3,
       false, 0},
      {"16S texels, clamp both ways, bilinear", PSMCT16S, 2, 6, 7, 1, 1, true, 0},
      {"16-bit depth-format texture, region repeat across, clamp down, nearest", PSMZ16, 2, 6, 6, 3, 1, false, 0},
      {"16S depth-format texture, repeat, bilinear", PSMZ16S, 1, 7, 7, 0, 0, true, 0},
      {"4-bit indices in the top nibble, 16-bit CLUT from entry 272, repeat, bilinear", PSMT4HH, 2, 6, 6, 0, 0, true, 17,
       true},
      {"4-bit indices below the top nibble, 16-bit CLUT from entry 496, region clamp, nearest", PSMT4HL, 1, 6, 6, 2, 2,
       false, 31, true},
      {"8-bit indices in the top byte, 16-bit CLUT, region repeat across, bilinear", PSMT8H, 2, 7, 6, 3, 0, true, 0,
       true},
  };
  ExpectFastAsGeneral(states, 4, DrawTexels);
}

}  // namespace

namespace {

// Indices kept in the top bits of the words of a 24-bit buffer: the texture shares its words with the depth buffer
// or the frame. Where only the bits below are written the texels never change, and the triangles may be drawn in
// any order; where the frame writes the whole word they read what other triangles wrote.
struct SharedWordsState {
  const char* name;
  std::uint32_t texturePsm;
  bool inFrame;  // the texture lies in the frame's words (else in the depth buffer's)
  std::uint32_t framePsm;
  bool zmsk;
};

std::vector<std::uint32_t> DrawSharedWords(const SharedWordsState& state, std::uint32_t seed, bool fast) {
  // A 128 × 128 frame at block 0 (a 24- or 32-bit one reaching block 255), 24-bit depth at 256, CLUT at 640.
  constexpr std::uint32_t kWords = 704 * 64;
  Case c(seed);
  StartSmallDraw(c, fast, kWords);
  GS_FRAME frame{};
  frame.FBW = 2;
  frame.PSM = state.framePsm;
  GS_ZBUF zbuf{};
  zbuf.ZBP = 8;
  zbuf.PSM = PSMZ24 & 0xF;
  zbuf.ZMSK = state.zmsk;
  GS_TEST test{};
  test.ZTE = 1;
  test.ZTST = 2 + c.Next(2);
  GS_TEX0 tex0{};
  tex0.TBP0 = state.inFrame ? 0 : 256;
  tex0.TBW = 2;
  tex0.PSM = state.texturePsm;
  tex0.TW = 7;
  tex0.TH = 7;
  tex0.TCC = 1;
  tex0.CBP = 640;
  tex0.CSA = c.Next(16);
  tex0.CLD = 1;
  const GS_SCISSOR scissor = SmallScissor(c);
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {TEST_1, gsValue(test)},
             {ALPHA_1, tsAlpha(0, 1, 0, 1)},
             {TEX0_1, gsValue(tex0)},
             {TEX1_1, c.Next(2) ? 0x60 : 0},
             {PRMODECONT, 1},
             {PRIM, tsPrim(kTriangle, kTsIip | kTsTme | kTsAbe | kTsFst)}});
  for (int triangle = 0; triangle < 300; ++triangle) {
    const int size = c.Chance(50) ? 16 * 16 : 96 * 16;
    const int cx = static_cast<int>(c.Next(128 * 16)), cy = static_cast<int>(c.Next(128 * 16));
    for (int vertex = 0; vertex < 3; ++vertex) {
      tsGsWrite({{RGBAQ, tsRgbaq(c.Next(256), c.Next(256), c.Next(256), c.Next(256))},
                 {UV, tsUv(c.Next(128 * 16), c.Next(128 * 16))},
                 {XYZ2, tsXyz(cx + static_cast<int>(c.Next(static_cast<std::uint32_t>(size))) - size / 2,
                              cy + static_cast<int>(c.Next(static_cast<std::uint32_t>(size))) - size / 2,
                              c.random()())}});
    }
  }
  return FinishSmallDraw(kWords);
}

TEST(GSRasteriserFastPath, IndicesInTheTopBitsOfWrittenWordsDrawAsTheGeneralPath) {
  const SharedWordsState states[] = {
      {"8-bit indices over the depth written", PSMT8H, false, PSMCT16S, false},
      {"4-bit indices over the depth tested only", PSMT4HH, false, PSMCT16, true},
      {"4-bit indices over a 24-bit frame", PSMT4HL, true, PSMCT24, true},
      {"8-bit indices in a 32-bit frame's own alpha", PSMT8H, true, PSMCT32, true},
      {"8-bit indices in a 32-bit frame, depth written", PSMT8H, true, PSMCT32, false},
  };
  ExpectFastAsGeneral(states, 3, DrawSharedWords);
}

}  // namespace
