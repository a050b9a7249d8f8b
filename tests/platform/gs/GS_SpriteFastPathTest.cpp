// Rectangles whose texel coordinates split by axis (sprites, rectangles cut into 32-pixel columns of triangle strips
// as the surface operations draw them, and rectangles cut into triangles of any orientation) take a short pixel path.
// Drawn over random memory with the shortcuts on and off, they must leave every word of memory the same, whatever the
// state and whatever changes between two of them, and drawn in bands on the worker threads the same as on one thread.
#include "platform/gs/GS_SpriteFastPath.h"

#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Census.h"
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
#include <utility>
#include <vector>

namespace {

using namespace platform::gs;

// A 256 × 256 frame at block 0, depth at 1,024, a 128 × 128 texture at 2,048 (or the frame itself); 4,096
// blocks of random memory.
constexpr std::uint32_t kUsedWords = 4096 * 64;
constexpr std::uint32_t kDepthBlock = 1024;
constexpr std::uint32_t kTextureBlock = 2048;
constexpr std::uint32_t kFrameWidth = 4;  // × 64 pixels

// One state the surface passes and the display lists use, and the shapes it is drawn with.
struct State {
  const char* name;
  std::uint32_t framePsm, texturePsm;
  bool texture, bilinear;
  int tfx;
  bool tcc;
  bool blend;
  std::uint64_t alpha;  // ALPHA_1
  std::uint64_t test;   // TEST_1
  bool depthWrite;
  int scanmsk;
  bool pabe, fba, colclamp;
  std::uint32_t fbmsk;
  int wrap;       // CLAMP WMS and WMT
  bool feedback;  // the texture is the frame itself
  int shift = 0;  // not 0: texels this far from the pixels, 1/16 texel, at the same scale
  std::uint32_t feedbackWidth = kFrameWidth;  // the texture's buffer width when it is the frame
};

constexpr std::uint64_t kAlwaysNoDepthTest = 0x30000;  // ZTE, ZTST always
constexpr std::uint64_t kOpaque = 0x80000000A8ull;     // Cs × FIX 128
constexpr std::uint64_t kAlphaLerp = 0x44;             // (Cs − Cd) × As + Cd
constexpr std::uint64_t kAdd = 0x8000000068ull;        // Cs × FIX 128 + Cd
constexpr std::uint64_t kDestAlpha = 0x54;             // (Cs − Cd) × Ad + Cd
constexpr std::uint64_t kSubtract = 0x8000000062ull;   // Cd − Cs × FIX 128, the bright pass
constexpr std::uint64_t kNearlyOpaque = 0x81000000A8ull;  // Cs × FIX 129

const State kStates[] = {
    {"copy 16 to 16, bilinear", PSMCT16S, PSMCT16S, true, true, 0, true, false, kOpaque, kAlwaysNoDepthTest, false, 0,
     false, false, true, 0, 0, false},
    {"motion blur 16 over 16, odd rows", PSMCT16S, PSMCT16S, true, true, 0, true, true, kAlphaLerp, kAlwaysNoDepthTest,
     false, 2, false, false, true, 0, 0, false},
    {"resample of a frame onto itself", PSMCT32, PSMCT32, true, true, 0, true, false, kOpaque, kAlwaysNoDepthTest,
     false, 0, false, false, true, 0, 2, true},
    {"blend of a frame onto itself, even rows", PSMCT16S, PSMCT16S, true, true, 0, true, true, kAlphaLerp,
     kAlwaysNoDepthTest, false, 3, false, false, true, 0, 0, true},
    {"blend of a frame onto itself 7.25 pixels to the right", PSMCT32, PSMCT32, true, true, 1, true, true, kAlphaLerp,
     kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, true, -116},
    {"a 32-bit frame read through its 16-bit view", PSMCT32, PSMCT16, true, true, 0, true, true, kAlphaLerp,
     kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, true},
    {"add 32 over 32 with an alpha test", PSMCT32, PSMCT32, true, true, 0, true, true, kAdd, 0x3000B, false, 0, false,
     false, true, 0, 1, false},
    {"nearest decal 24-bit texture", PSMCT32, PSMCT24, true, false, 1, false, true, kDestAlpha, kAlwaysNoDepthTest,
     false, 0, true, true, false, 0, 3, false},
    {"highlight from a depth buffer into a 24-bit frame", PSMCT24, PSMZ16, true, true, 2, true, true, kAlphaLerp,
     kAlwaysNoDepthTest, false, 0, false, false, false, 0x00F0F00F, 0, false},
    {"alpha test failing to the frame only", PSMCT16, PSMCT32, true, true, 3, true, true, kAdd,
     0x30000 | 0x1 | (2 << 1) | (0x40 << 4) | (1 << 12), false, 0, true, true, false, 0, 1, false},
    {"clear with depth", PSMCT16S, PSMCT32, false, false, 0, false, true, kOpaque, kAlwaysNoDepthTest, true, 0, false,
     true, true, 0, 0, false},
    {"untextured blend over the frame", PSMCT32, PSMCT32, false, false, 0, false, true, kSubtract, kAlwaysNoDepthTest,
     true, 0, false, false, true, 0xFF000000, 0, false},
    {"untextured 16-bit blend over the frame under a mask, odd rows", PSMCT16S, PSMCT16S, false, false, 0, false, true,
     kAlphaLerp, kAlwaysNoDepthTest, true, 2, true, true, true, 0x80F800F8, 0, false},
    {"untextured 32-bit blend by the frame's alpha, alpha test failing to the frame only", PSMCT32, PSMCT32, false,
     false, 0, false, true, kDestAlpha, 0x30000 | 0x1 | (6 << 1) | (0x80 << 4) | (1 << 12), false, 0, false, false,
     false, 0, 0, false},
    {"fill under a write mask", PSMCT32, PSMCT32, false, false, 0, false, false, kOpaque, kAlwaysNoDepthTest, true, 0,
     false, true, false, 0x00FF00F0, 0, false},
    {"16-bit fill under a write mask", PSMCT16S, PSMCT16S, false, false, 0, false, false, kOpaque, kAlwaysNoDepthTest,
     true, 0, false, true, false, 0x8000F800, 0, false},
    {"untextured, alpha test keeping depth only", PSMCT32, PSMCT32, false, false, 0, false, false, kOpaque,
     0x30000 | 0x1 | (2 << 12), true, 0, false, false, false, 0, 0, false},
    {"16-bit resample a fraction of a texel over", PSMCT16, PSMCT16, true, true, 0, true, false, kOpaque,
     kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, false, 24},
    {"24-bit texture resampled a fraction of a texel back", PSMCT32, PSMCT24, true, true, 1, false, false, kOpaque,
     kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, false, -40},
    {"clear of a 32-bit frame with depth", PSMCT32, PSMCT32, false, false, 0, false, false, kOpaque, kAlwaysNoDepthTest,
     true, 0, false, false, false, 0, 0, false},
    // Blends of Cs × FIX 128 give the source back and draw as no blend; FIX 129 is a blend.
    {"copy 16 to 16 through a blend that gives the source back, bilinear, odd rows", PSMCT16S, PSMCT16S, true, true, 0,
     true, true, kOpaque, kAlwaysNoDepthTest, false, 2, true, false, false, 0, 0, false},
    {"nearest 32-bit decal through a blend that gives the source back, PABE, FBA, mask", PSMCT32, PSMCT32, true, false,
     1, true, true, kOpaque, 0x3000B, false, 0, true, true, false, 0x00F0F00F, 1, false},
    {"32-bit blend of FIX 129, colours wrap", PSMCT32, PSMCT24, true, true, 0, true, true, kNearlyOpaque,
     kAlwaysNoDepthTest, false, 0, false, false, false, 0, 0, false},
    {"16-bit copy on the pixels' own columns through a blend that gives the source back", PSMCT16, PSMCT16, true, true,
     0, true, true, kOpaque, kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, false, 8},
    // Pixels that read the texels of their own columns.
    {"16-bit blend on the pixels' own columns", PSMCT16, PSMCT16, true, true, 0, true, true, kAlphaLerp,
     kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, false, 8},
    {"16-bit copy on the pixels' own columns under a write mask", PSMCT16S, PSMCT16S, true, true, 1, false, false,
     kOpaque, kAlwaysNoDepthTest, false, 0, false, true, true, 0x80F800F8, 1, false, 8},
    {"16-bit frame onto itself on its own columns, odd rows", PSMCT16S, PSMCT16S, true, true, 0, true, true, kDestAlpha,
     kAlwaysNoDepthTest, false, 2, true, true, false, 0, 0, true, 8},
    {"nearest 16-bit highlight on the pixels' own columns", PSMCT16, PSMCT16, true, false, 2, true, true, kAdd,
     kAlwaysNoDepthTest, false, 0, false, false, true, 0, 3, false, 8},
    {"32-bit blend on the pixels' own columns", PSMCT32, PSMCT32, true, true, 0, true, true, kAlphaLerp,
     kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, false, 8},
    {"32-bit copy on the pixels' own columns under a write mask", PSMCT32, PSMCT32, true, true, 1, true, false, kOpaque,
     kAlwaysNoDepthTest, false, 0, false, true, false, 0x00FF00F0, 1, false, 8},
    {"32-bit frame onto itself on its own columns, even rows", PSMCT32, PSMCT32, true, true, 0, true, true, kDestAlpha,
     kAlwaysNoDepthTest, false, 3, true, false, false, 0, 0, true, 8},
    {"nearest 32-bit decal on the pixels' own columns", PSMCT32, PSMCT32, true, false, 1, false, true, kAdd,
     kAlwaysNoDepthTest, false, 0, false, false, true, 0, 2, false, 8},
    // A frame read through another layout of its own memory, texels and pixels of one size: some pixels read what
    // a pixel just before them wrote, others not.
    {"green into alpha: one 16-bit view of a frame onto the other, 8 pixels back", PSMZ16, PSMCT16, true, false, 1,
     true, true, kOpaque, kAlwaysNoDepthTest, false, 0, false, false, true, 0x3FFF, 0, true, -128},
    {"16-bit frame over its other 16-bit layout 2.5 pixels back, bilinear", PSMCT16S, PSMCT16, true, true, 0, true,
     true, kAlphaLerp, kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, true, -40},
    {"32-bit frame over its depth layout 1.5 pixels on, nearest, odd rows", PSMCT32, PSMZ32, true, false, 1, true,
     true, kAdd, kAlwaysNoDepthTest, false, 2, false, true, false, 0, 1, true, 24},
};

GS_TEX0 Texture(const State& s) {
  GS_TEX0 tex0{};
  tex0.TBP0 = s.feedback ? 0 : kTextureBlock;
  tex0.TBW = s.feedback ? s.feedbackWidth : 2;
  tex0.PSM = s.texturePsm;
  tex0.TW = 7;
  tex0.TH = 7;
  tex0.TCC = s.tcc;
  tex0.TFX = static_cast<std::uint64_t>(s.tfx);
  return tex0;
}

void SetState(const State& s, std::mt19937& random) {
  GS_FRAME frame{};
  frame.FBW = kFrameWidth;
  frame.PSM = s.framePsm;
  frame.FBMSK = s.fbmsk;
  GS_ZBUF zbuf{};
  zbuf.ZBP = kDepthBlock / 32;
  zbuf.PSM = random() % 3;
  zbuf.ZMSK = !s.depthWrite;
  GS_TEX1 tex1{};
  tex1.MMAG = s.bilinear;
  tex1.MMIN = s.bilinear;
  GS_CLAMP clamp{};
  clamp.WMS = static_cast<std::uint64_t>(s.wrap);
  clamp.WMT = static_cast<std::uint64_t>(s.wrap);
  clamp.MINU = random() % 64;
  clamp.MAXU = 64 + random() % 64;
  clamp.MINV = random() % 64;
  clamp.MAXV = 64 + random() % 64;
  GS_TEXA texa{};
  texa.TA0 = random() % 256;
  texa.TA1 = random() % 256;
  texa.AEM = random() % 2;
  GS_SCISSOR scissor{};
  scissor.SCAX0 = random() % 8;
  scissor.SCAX1 = 248 + random() % 8;
  scissor.SCAY0 = random() % 8;
  scissor.SCAY1 = 248 + random() % 8;
  tsGsWrite({{FRAME_1, gsValue(frame)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {TEST_1, s.test},
             {ALPHA_1, s.alpha},
             {TEX0_1, gsValue(Texture(s))},
             {TEX1_1, gsValue(tex1)},
             {CLAMP_1, gsValue(clamp)},
             {TEXA, gsValue(texa)},
             {PABE, s.pabe},
             {FBA_1, s.fba},
             {COLCLAMP, s.colclamp},
             {SCANMSK, static_cast<std::uint64_t>(s.scanmsk)},
             {PRMODECONT, 1}});
}

// A rectangle in 1/16 pixels and the texels it maps, in 1/16 texels.
struct Rectangle {
  int x0, y0, x1, y1;
  int u0, v0, u1, v1;
};

// `minimum` to `minimum` + 100 pixels wide and high.
Rectangle RandomRectangle(std::mt19937& random, int minimum) {
  // Mostly on pixel and half-pixel edges as the surface passes draw, sometimes anywhere.
  auto coordinate = [&](int range) {
    const int pixels = static_cast<int>(random() % static_cast<std::uint32_t>(range));
    return pixels * 16 + static_cast<int>(random() % 3 == 0 ? random() % 16 : 8 * (random() % 2));
  };
  Rectangle r{coordinate(40), coordinate(40), 0, 0, coordinate(64), coordinate(64), 0, 0};
  r.x1 = r.x0 + 16 * minimum + coordinate(100);
  r.y1 = r.y0 + 16 * minimum + coordinate(100);
  // Same size, half, double or any scale.
  const int scale = static_cast<int>(random() % 4);
  const int w = r.x1 - r.x0, h = r.y1 - r.y0;
  r.u1 = r.u0 + (scale == 0 ? w : scale == 1 ? w / 2 : scale == 2 ? 2 * w : coordinate(128));
  r.v1 = r.v0 + (scale == 0 ? h : scale == 1 ? h / 2 : scale == 2 ? 2 * h : coordinate(128));
  return r;
}

void SendVertex(bool st, float s, float t, int x, int y, std::uint32_t z, int colour) {
  const int a = colour >> 24;
  if (st) {
    tsGsWrite({{RGBAQ, tsRgbaq(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, a, 1.0f)},
               {ST, tsSt(s / (16.0f * 128.0f), t / (16.0f * 128.0f))},
               {XYZ2, tsXyz(x, y, z)}});
  } else {
    tsGsWrite({{RGBAQ, tsRgbaq(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, a, 1.0f)},
               {UV, tsUv(static_cast<int>(s), static_cast<int>(t))},
               {XYZ2, tsXyz(x, y, z)}});
  }
}

void DrawSprite(const Rectangle& r, std::uint32_t flags, bool st, std::uint32_t z, int colour) {
  tsGsWrite({{PRIM, tsPrim(kSprite, flags | (st ? 0 : kTsFst))}});
  SendVertex(st, static_cast<float>(r.u0), static_cast<float>(r.v0), r.x0, r.y0, z, colour);
  SendVertex(st, static_cast<float>(r.u1), static_cast<float>(r.v1), r.x1, r.y1, z, colour);
}

// One strip of 32-pixel columns, each edge bottom then top, as the surface blends cut a rectangle.
void DrawColumns(const Rectangle& r, std::uint32_t flags, bool st, std::uint32_t z, int colour) {
  tsGsWrite({{PRIM, tsPrim(kTriangleStrip, flags | (st ? 0 : kTsFst))}});
  std::vector<int> edges{r.x0};
  for (int x = (r.x0 / 512 + 1) * 512; x < r.x1; x += 512) edges.push_back(x);
  edges.push_back(r.x1);
  for (int x : edges) {
    const float u = static_cast<float>(r.u0) +
                    static_cast<float>(x - r.x0) * static_cast<float>(r.u1 - r.u0) / static_cast<float>(r.x1 - r.x0);
    SendVertex(st, u, static_cast<float>(r.v1), x, r.y1, z, colour);
    SendVertex(st, u, static_cast<float>(r.v0), x, r.y0, z, colour);
  }
}

enum class Shape { kSprite, kColumns };

// Random memory: the generator's next kUsedWords words. Every state and shape draws over the memory of the
// same few seeds, both ways: each is made once, and the generator is left as making it leaves it.
const std::vector<std::uint32_t>& Noise(std::mt19937& random) {
  struct Made {
    std::mt19937 before, after;
    std::vector<std::uint32_t> words;
  };
  static std::vector<Made> made;
  for (const Made& m : made) {
    if (m.before == random) {
      random = m.after;
      return m.words;
    }
  }
  Made m{random, random, std::vector<std::uint32_t>(kUsedWords)};
  for (std::uint32_t& word : m.words) word = m.after();
  random = m.after;
  if (made.size() == 8) made.erase(made.begin());
  made.push_back(std::move(m));
  return made.back().words;
}

// Random memory and the state, drawn with the shortcuts on or off from here.
void StartDrawing(const State& state, std::mt19937& random, bool fast) {
  Reset();
  UseFastPixelPaths(fast);
  const std::vector<std::uint32_t>& noise = Noise(random);
  // 1,024 × 64 words at a time: a GIF tag carries at most 32,767 quadwords.
  const std::size_t strip = 1024 * 64;
  for (std::size_t k = 0; k < kUsedWords / strip; ++k) {
    tsGsUpload(PSMCT32, 0, 16, 0, static_cast<int>(64 * k), 1024, 64, noise.data() + k * strip, strip * 4);
  }
  SetState(state, random);
}

// The memory drawn, the shortcuts back on.
std::vector<std::uint32_t> Memory() {
  UseFastPixelPaths(true);
  const std::vector<std::uint32_t>& memory = gsState().memory;
  return {memory.begin(), memory.begin() + kUsedWords};
}

// Random memory, the state, and a few rectangles of `shape`; the memory afterwards.
std::vector<std::uint32_t> Draw(const State& state, Shape shape, std::uint32_t seed, bool fast, int minimum = 1) {
  std::mt19937 random(seed);
  StartDrawing(state, random, fast);
  const std::uint32_t flags = (state.texture ? kTsTme : 0) | (state.blend ? kTsAbe : 0);
  for (int n = 0; n < 3; ++n) {
    Rectangle r = RandomRectangle(random, minimum);
    if (state.shift != 0) {
      r.u0 = r.x0 + state.shift;
      r.v0 = r.y0;
      r.u1 = r.x1 + state.shift;
      r.v1 = r.y1;
    }
    const bool st = random() % 2 == 0;
    const std::uint32_t z = random();
    // Alpha near the 0x80 of a weight of 1.0 half the time, so the tests and PABE go both ways.
    const int alpha = random() % 2 ? 0x7F + static_cast<int>(random() % 3) : static_cast<int>(random() % 256);
    const int colour = static_cast<int>((random() & 0xFFFFFF) | (static_cast<std::uint32_t>(alpha) << 24));
    if (shape == Shape::kSprite) {
      DrawSprite(r, flags, st, z, colour);
    } else {
      DrawColumns(r, flags, st, z, colour);
    }
  }
  return Memory();
}

TEST(GSSpriteFastPath, DrawsEveryWordAsTheGeneralPath) {
  for (const State& state : kStates) {
    for (Shape shape : {Shape::kSprite, Shape::kColumns}) {
      for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const std::string what = std::string(state.name) + (shape == Shape::kSprite ? ", sprites" : ", columns") +
                                 ", seed " + std::to_string(seed);
        if (!tsSameWords(what, Draw(state, shape, seed, false), Draw(state, shape, seed, true))) break;
      }
    }
  }
}

// Big sprites are drawn in bands on the worker threads when no pixel reads what another writes: the
// picture is the general path's, on one thread or several.
TEST(GSSpriteFastPath, BandsOnTheWorkerThreadsDrawWhatOneThreadDraws) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (const State& state : kStates) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      const std::string what = std::string(state.name) + ", seed " + std::to_string(seed);
      const std::vector<std::uint32_t> general = Draw(state, Shape::kSprite, seed, false, 190);
      workers.Limit(1);
      const std::vector<std::uint32_t> alone = Draw(state, Shape::kSprite, seed, true, 190);
      workers.Limit(threads);
      const std::vector<std::uint32_t> banded = Draw(state, Shape::kSprite, seed, true, 190);
      if (!tsSameWords(what + ", one thread", general, alone) || !tsSameWords(what + ", threads", general, banded))
        break;
    }
  }
}

// What the short way does not draw it leaves to the caller untouched: fog, a depth test that reads the
// buffer, an indexed texture, a texture level past 0.
TEST(GSSpriteFastPath, StatesItDoesNotDrawLeaveMemoryAlone) {
  struct Refusal {
    const char* name;
    std::uint32_t reg;
    std::uint64_t value;
    bool fog;
  };
  GS_TEX0 indexed{};
  indexed.TBP0 = kTextureBlock;
  indexed.TBW = 2;
  indexed.PSM = PSMT8;
  indexed.TW = indexed.TH = 7;
  GS_TEX1 level1{};
  level1.LCM = 1;
  level1.K = 16;  // level of detail 1.0
  level1.MXL = 2;
  level1.MMIN = 2;
  const Refusal refusals[] = {
      {"fog", PABE, 0, true},
      {"depth test greater", TEST_1, 0x30000 | (3u << 17), false},
      {"indexed texture", TEX0_1, gsValue(indexed), false},
      {"second texture level", TEX1_1, gsValue(level1), false},
  };
  for (const Refusal& refusal : refusals) {
    std::mt19937 random(7);
    Reset();
    SetState(kStates[0], random);
    tsGsWrite({{refusal.reg, refusal.value}});
    GS_State& gs = gsState();
    const std::vector<std::uint32_t> before = gs.memory;
    std::vector<int> u(32, 100), v(32, 100);
    GS_PRIM prim{};
    prim.TME = 1;
    prim.FGE = refusal.fog;
    const GS_FastRect rect{.x0 = 0, .y0 = 0, .x1 = 31, .y1 = 31, .a = 0x80, .u = u.data(), .v = v.data()};
    // The rasteriser asks first, so that a triangle the short way will not take goes to the triangle batch without
    // handing the waiting triangles over.
    EXPECT_FALSE(gsFastRectKnowsState(gs, prim, rect.q)) << refusal.name;
    EXPECT_FALSE(gsDrawFastRect(gs, prim, rect)) << refusal.name;
    EXPECT_TRUE(gs.memory == before) << refusal.name << " changed memory";
  }
}

// Every state the short way draws it says it knows, whatever the rectangle: the rasteriser's question and the
// drawing agree.
TEST(GSSpriteFastPath, StatesItDrawsItKnows) {
  for (const State& state : kStates) {
    std::mt19937 random(11);
    Reset();
    SetState(state, random);
    GS_State& gs = gsState();
    GS_PRIM prim{};
    prim.TME = state.texture;
    prim.ABE = state.blend;
    EXPECT_TRUE(gsFastRectKnowsState(gs, prim, 1.0f)) << state.name;
    std::vector<int> u(32, 100), v(32, 100);
    for (const GS_FastRect& rect : {GS_FastRect{.x0 = 0, .y0 = 0, .x1 = 31, .y1 = 31, .a = 0x80},
                                    GS_FastRect{.x0 = 40, .y0 = 3, .x1 = 40, .y1 = 3, .z = 1e12}}) {
      GS_FastRect drawn = rect;
      if (prim.TME) {
        drawn.u = u.data();
        drawn.v = v.data();
      }
      EXPECT_TRUE(gsDrawFastRect(gs, prim, drawn)) << state.name;
    }
  }
}

// Halves of rectangles as triangles of their own: a rectangle in 1/16 pixels, the texels at its corners in 1/16 texels
// (either way round), cut into columns of `columnWidth` pixels, each column into two triangles across one diagonal or
// the other, their vertices sent in either turn. Their row spans and tables are built in bulk, and what one builds
// for its rows and columns is kept for the next.
struct Cut {
  Rectangle r;
  int columnWidth;
  bool st;
  std::uint32_t seed;  // diagonals and vertex orders
};

Cut RandomCut(std::mt19937& random) {
  Cut c{RandomRectangle(random, 1), 8 + static_cast<int>(random() % 33), random() % 2 == 0,
        static_cast<std::uint32_t>(random())};
  if (random() % 3 == 0) std::swap(c.r.u0, c.r.u1);
  if (random() % 3 == 0) std::swap(c.r.v0, c.r.v1);
  return c;
}

void DrawCut(const Cut& c, std::uint32_t flags, std::uint32_t z, int colour) {
  const Rectangle& r = c.r;
  std::mt19937 random(c.seed);
  tsGsWrite({{PRIM, tsPrim(kTriangle, flags | (c.st ? 0 : kTsFst))}});
  // Texels follow x alone and y alone.
  auto send = [&](int x, int y) {
    const float u = static_cast<float>(r.u0) +
                    static_cast<float>(x - r.x0) * static_cast<float>(r.u1 - r.u0) / static_cast<float>(r.x1 - r.x0);
    const float v = static_cast<float>(r.v0) +
                    static_cast<float>(y - r.y0) * static_cast<float>(r.v1 - r.v0) / static_cast<float>(r.y1 - r.y0);
    SendVertex(c.st, u, v, x, y, z, colour);
  };
  for (int xa = r.x0; xa < r.x1; xa += 16 * c.columnWidth) {
    const int xb = std::min(xa + 16 * c.columnWidth, r.x1);
    const std::pair<int, int> tl{xa, r.y0}, tr{xb, r.y0}, bl{xa, r.y1}, br{xb, r.y1};
    // "/" or "\" across the column.
    const bool rising = random() % 2 == 0;
    const std::pair<int, int> halves[2][3] = {{tl, rising ? tr : br, bl}, {rising ? tr : tl, br, rising ? bl : tr}};
    for (const auto& half : halves) {
      // Counter-clockwise or clockwise.
      const bool flip = random() % 2 == 0;
      for (int k = 0; k < 3; ++k) send(half[flip ? 2 - k : k].first, half[flip ? 2 - k : k].second);
    }
  }
}

std::vector<std::uint32_t> DrawCuts(const State& state, std::uint32_t seed, bool fast) {
  std::mt19937 random(seed);
  StartDrawing(state, random, fast);
  const std::uint32_t flags = (state.texture ? kTsTme : 0) | (state.blend ? kTsAbe : 0);
  for (int n = 0; n < 3; ++n) {
    const Cut cut = RandomCut(random);
    const std::uint32_t z = random();
    const int colour = static_cast<int>((random() & 0xFFFFFF) | 0x7Fu << 24);
    DrawCut(cut, flags, z, colour);
  }
  return Memory();
}

TEST(GSSpriteFastPath, HalvesOfRectanglesDrawAsTheGeneralPathOnOneThreadOrSeveral) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (const State& state : kStates) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      const std::string what = std::string(state.name) + ", cut, seed " + std::to_string(seed);
      const std::vector<std::uint32_t> general = DrawCuts(state, seed, false);
      workers.Limit(1);
      const std::vector<std::uint32_t> alone = DrawCuts(state, seed, true);
      workers.Limit(threads);
      const std::vector<std::uint32_t> shared = DrawCuts(state, seed, true);
      if (!tsSameWords(what + ", one thread", general, alone) || !tsSameWords(what + ", threads", general, shared))
        break;
    }
  }
}

// The same rectangle drawn twice with one register changed between: what the first built for its rows and columns
// must not stand for the second.
TEST(GSSpriteFastPath, AChangeBetweenTwoAlikeRectanglesDrawsAsTheGeneralPath) {
  auto clamp = [](int wms, int wmt, int minU, int maxU, int minV, int maxV) {
    GS_CLAMP c{};
    c.WMS = static_cast<std::uint64_t>(wms);
    c.WMT = static_cast<std::uint64_t>(wmt);
    c.MINU = static_cast<std::uint64_t>(minU);
    c.MAXU = static_cast<std::uint64_t>(maxU);
    c.MINV = static_cast<std::uint64_t>(minV);
    c.MAXV = static_cast<std::uint64_t>(maxV);
    return gsValue(c);
  };
  auto texture = [](std::uint32_t psm, int tw, int th) {
    GS_TEX0 t{};
    t.TBP0 = kTextureBlock;
    t.TBW = 2;
    t.PSM = psm;
    t.TW = static_cast<std::uint64_t>(tw);
    t.TH = static_cast<std::uint64_t>(th);
    t.TCC = 1;
    return gsValue(t);
  };
  GS_FRAME frame16{};
  frame16.FBW = kFrameWidth;
  frame16.PSM = PSMCT16;
  GS_ZBUF depth{};
  depth.ZBP = kDepthBlock / 32;
  depth.PSM = 1;
  struct Change {
    const char* name;
    std::uint32_t reg;
    std::uint64_t value;
  };
  const Change changes[] = {
      {"rows repeated", CLAMP_1, clamp(1, 0, 0, 0, 0, 0)},
      {"rows in a clamp region", CLAMP_1, clamp(1, 2, 0, 0, 20, 40)},
      {"rows in a repeat region", CLAMP_1, clamp(1, 3, 0, 0, 15, 32)},
      {"columns repeated", CLAMP_1, clamp(0, 1, 0, 0, 0, 0)},
      {"columns in a clamp region", CLAMP_1, clamp(2, 1, 10, 30, 0, 0)},
      {"a shorter texture", TEX0_1, texture(PSMCT32, 7, 5)},
      {"a narrower texture", TEX0_1, texture(PSMCT32, 4, 7)},
      {"16-bit texels", TEX0_1, texture(PSMCT16, 7, 7)},
      {"nearest texels", TEX1_1, 0},
      {"a 16-bit frame", FRAME_1, gsValue(frame16)},
      {"depth written", ZBUF_1, gsValue(depth)},
  };
  // Bilinear 32 over 32, texels clamped: every change above still draws the short way.
  const State& state = kStates[6];
  for (const Change& change : changes) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      std::vector<std::uint32_t> memory[2];
      for (bool fast : {false, true}) {
        std::mt19937 random(seed);
        StartDrawing(state, random, fast);
        tsGsWrite({{CLAMP_1, clamp(1, 1, 0, 0, 0, 0)}});
        Cut cut = RandomCut(random);
        // Texels past the texture's far side, where the wrap modes part.
        cut.r.u1 += 1024;
        cut.r.v1 += 2048;
        // UV and ST; one column, whose two halves both come after the change, or several.
        cut.st = seed > 2;
        if (seed % 2 == 1) cut.columnWidth = 256;
        DrawCut(cut, kTsTme | kTsAbe, 0x1234, 0x7F8090A0);
        tsGsWrite({{change.reg, change.value}});
        DrawCut(cut, kTsTme | kTsAbe, 0x1234, 0x7F8090A0);
        memory[fast] = Memory();
      }
      if (!tsSameWords(std::string(change.name) + ", seed " + std::to_string(seed), memory[0], memory[1])) break;
    }
  }
}

// A texture that is the frame itself, where a change of wrap mode alone brings the texels read from rows far below
// onto the rows being drawn: each pixel then reads the one just drawn to its left, and must see it drawn.
TEST(GSSpriteFastPath, AWrapThatBringsTheTexelsOntoTheRowsDrawnIsFollowed) {
  GS_TEX0 frameTexture{};
  frameTexture.TBW = kFrameWidth;
  frameTexture.PSM = PSMCT32;
  frameTexture.TW = 8;
  frameTexture.TH = 8;
  frameTexture.TCC = 1;
  GS_CLAMP farRows{};
  farRows.WMS = 1;
  farRows.WMT = 2;
  farRows.MINV = 200;
  farRows.MAXV = 200;
  GS_CLAMP ownRows = farRows;
  ownRows.WMT = 1;
  // Pixels 16 … 79 read texel columns 15 … 78 of their own rows (of row 200 first).
  const Cut cut{{16 * 16, 8 * 16, 80 * 16, 72 * 16, 15 * 16, 8 * 16, 79 * 16, 72 * 16}, 256, false, 1};
  std::vector<std::uint32_t> memory[2];
  for (bool fast : {false, true}) {
    std::mt19937 random(5);
    StartDrawing(kStates[2], random, fast);
    tsGsWrite({{TEX0_1, gsValue(frameTexture)}, {CLAMP_1, gsValue(farRows)}});
    DrawCut(cut, kTsTme, 0, 0x80808080);
    tsGsWrite({{CLAMP_1, gsValue(ownRows)}});
    DrawCut(cut, kTsTme, 0, 0x80808080);
    memory[fast] = Memory();
  }
  tsSameWords("own rows after far ones", memory[0], memory[1]);
}

// Passes whose pixels read the texel column a whole number of half runs from their own (eight or sixteen columns of a
// 16-bit row, four or eight of a 32-bit one, either way) go a run of columns at a time, whatever layout of the frame's
// element size the texture has, and draw as the general path: on their own texture, and on the frame's memory read
// through another layout, where some runs read what earlier pixels of the run write. A texture that is the frame in
// its own layout never goes by shifted runs.
TEST(GSSpriteFastPath, PassesOnColumnsHalfRunsAwayGoByRunsAndDrawAsTheGeneralPath) {
  struct Pass {
    State state;
    bool byRuns;  // drawn by shifted runs (as the census names the way)
  };
  const Pass kPasses[] = {
      {{"16-bit copy 8 pixels on from another layout", PSMCT16S, PSMCT16, true, false, 1, true, false, kOpaque,
        kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, false, 8 + 128},
       true},
      {{"16-bit blend 8 pixels back, bilinear on texel centres, under a write mask", PSMCT16, PSMCT16, true, true, 0,
        true, true, kAlphaLerp, kAlwaysNoDepthTest, false, 0, false, true, true, 0x80F800F8, 0, false, 8 - 128},
       true},
      {{"16-bit highlight 24 pixels on into a depth layout, odd rows, PABE", PSMZ16, PSMCT16S, true, false, 2, true,
        true, kAdd, kAlwaysNoDepthTest, false, 2, true, false, true, 0, 1, false, 8 + 384},
       true},
      {{"16-bit copy a whole run back", PSMCT16, PSMCT16, true, false, 1, true, false, kOpaque, kAlwaysNoDepthTest,
        false, 0, false, false, true, 0, 0, false, 8 - 256},
       true},
      {{"32-bit blend 4 pixels on, bilinear on texel centres", PSMCT32, PSMCT32, true, true, 0, true, true, kAlphaLerp,
        kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, false, 8 + 64},
       true},
      {{"32-bit copy 12 pixels back from a depth layout, FBA, under a write mask", PSMCT32, PSMZ32, true, false, 1,
        false, false, kOpaque, kAlwaysNoDepthTest, false, 0, false, true, false, 0x00FF00F0, 0, false, 8 - 192},
       true},
      {{"32-bit frame over its depth layout 4 pixels back", PSMCT32, PSMZ32, true, false, 1, true, true, kAdd,
        kAlwaysNoDepthTest, false, 0, false, false, false, 0, 0, true, 8 - 64},
       true},
      {{"16-bit colour view of a frame onto its depth view 8 pixels on", PSMZ16, PSMCT16, true, false, 1, true, true,
        kOpaque, kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, true, 8 + 128},
       true},
      // Read as a buffer half as wide, the frame's first row of pages is the texture's: pixels read what the pixels
      // eight or four columns before them, in their own run, have just written.
      {{"16-bit frame onto itself 8 pixels back, read as a narrower buffer", PSMCT16, PSMCT16, true, false, 1, true,
        false, kOpaque, kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, true, 8 - 128, 2},
       true},
      {{"32-bit frame onto itself 4 pixels back, read as a narrower buffer, blend", PSMCT32, PSMCT32, true, false, 0,
        true, true, kAlphaLerp, kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, true, 8 - 64, 2},
       true},
      {{"16-bit frame onto itself 8 pixels back", PSMCT16S, PSMCT16S, true, false, 1, true, false, kOpaque,
        kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, true, 8 - 128},
       false},
      {{"32-bit frame onto itself 4 pixels back, bilinear on texel centres", PSMCT32, PSMCT32, true, true, 0, true,
        true, kAlphaLerp, kAlwaysNoDepthTest, false, 0, false, false, true, 0, 0, true, 8 - 64},
       false},
  };
  for (const Pass& pass : kPasses) {
    bool byRuns = false;
    for (Shape shape : {Shape::kSprite, Shape::kColumns}) {
      for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const std::string what = std::string(pass.state.name) + (shape == Shape::kSprite ? ", sprites" : ", columns") +
                                 ", seed " + std::to_string(seed);
        const std::vector<std::uint32_t> general = Draw(pass.state, shape, seed, false);
        GS_Census::Start(0);
        const std::vector<std::uint32_t> fast = Draw(pass.state, shape, seed, true);
        byRuns = byRuns || GS_Census::Report().find("runs of shifted columns") != std::string::npos;
        GS_Census::Stop();
        if (!tsSameWords(what, general, fast)) break;
      }
    }
    EXPECT_EQ(byRuns, pass.byRuns) << pass.state.name;
  }
}

// Flat fills of triangles drawn as rectangles: their rows start and end anywhere in a run of columns (a pixel, a
// few, a run and a bit, two runs in part), so the fills that write runs whole and in part must write exactly the
// general path's pixels, under a write mask or not, in 16-bit and 32-bit frames and every depth format.
TEST(GSSpriteFastPath, FlatFillsOfRowsThatStartAndEndAnywhereInARunDrawAsTheGeneralPath) {
  const State kFills[] = {
      {"16S fill with depth", PSMCT16S, PSMCT32, false, false, 0, false, false, kOpaque, kAlwaysNoDepthTest, true, 0,
       false, false, true, 0, 0, false},
      {"16 fill under a write mask, FBA", PSMCT16, PSMCT32, false, false, 0, false, false, kOpaque,
       kAlwaysNoDepthTest, false, 0, false, true, true, 0x0000801F, 0, false},
      {"16S blend that reads no frame, with depth, odd rows", PSMCT16S, PSMCT32, false, false, 0, false, true,
       kOpaque, kAlwaysNoDepthTest, true, 2, false, false, true, 0, 0, false},
      {"32 fill with depth", PSMCT32, PSMCT32, false, false, 0, false, false, kOpaque, kAlwaysNoDepthTest, true, 0,
       false, false, false, 0, 0, false},
      {"32 fill under a write mask", PSMCT32, PSMCT32, false, false, 0, false, false, kOpaque, kAlwaysNoDepthTest,
       false, 0, false, false, false, 0xFF0000F0, 0, false},
      {"24 fill with depth", PSMCT24, PSMCT32, false, false, 0, false, false, kOpaque, kAlwaysNoDepthTest, true, 0,
       false, false, false, 0, 0, false},
  };
  auto draw = [](const State& state, std::uint32_t seed, bool fast) {
    std::mt19937 random(seed);
    StartDrawing(state, random, fast);
    tsGsWrite({{PRIM, tsPrim(kTriangle, state.blend ? kTsAbe : 0)}});
    for (int n = 0; n < 120; ++n) {
      // 1 to 40 pixels wide and high, on pixel edges or anywhere inside a pixel.
      auto at = [&](int from, int span) {
        return 16 * (from + static_cast<int>(random() % static_cast<std::uint32_t>(span))) +
               static_cast<int>(random() % 2 ? 0 : random() % 16);
      };
      const int x = at(8, 200), y = at(8, 200);
      const int w = 16 + at(0, 40), h = 16 + at(0, 40);
      const std::uint32_t z = random();
      const int colour = static_cast<int>(random());
      // A slanted edge on the left or the right: its rows start or end at every place in a run.
      const bool left = random() % 2 == 0;
      SendVertex(false, 0, 0, left ? x + w : x, y, z, colour);
      SendVertex(false, 0, 0, x + (left ? 0 : w), y + h, z, colour);
      SendVertex(false, 0, 0, left ? x + w : x, y + h, z, colour);
    }
    return Memory();
  };
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (const State& state : kFills) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      const std::string what = std::string(state.name) + ", seed " + std::to_string(seed);
      const std::vector<std::uint32_t> general = draw(state, seed, false);
      workers.Limit(1);
      const std::vector<std::uint32_t> alone = draw(state, seed, true);
      workers.Limit(threads);
      const std::vector<std::uint32_t> shared = draw(state, seed, true);
      if (!tsSameWords(what + ", one thread", general, alone) || !tsSameWords(what + ", threads", general, shared))
        break;
    }
  }
}

}  // namespace
