// Rectangles of the short pixel way wait in a batch drawn in stripes of rows or in groups of columns, on one thread
// or several. Passes that copy between buffers, read back what earlier ones wrote or what they write themselves,
// blend and fill, sent with no flush between them, must leave memory as the general pipeline leaves it, word for
// word.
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

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A namespace of its own: the test programs are built as unity files.
namespace gs_sprite_batch_test {

using namespace platform::gs;

struct WaysItem final : GS_BatchItem {
  void Draw(int, int, int, int) const override {}
};

// The ways a rectangle touching `joining` may be drawn after one touching `waiting`; the batch is left empty.
unsigned WaysAfter(const GS_BatchAccess& waiting, const GS_BatchAccess& joining) {
  GS_SpriteBatch& batch = GS_SpriteBatch::Instance();
  auto first = std::make_unique<WaysItem>();
  first->accesses = {waiting};
  batch.Add(std::move(first));
  WaysItem second;
  second.accesses = {joining};
  const unsigned ways = batch.Ways(second);
  batch.Flush();
  return ways;
}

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
  for (const Case& c : cases) {
    EXPECT_EQ(WaysAfter(c.waiting, c.joining) != GS_SpriteBatch::kNoWay, c.fits) << c.name;
    WaysItem joining;
    joining.accesses = {c.joining};
    EXPECT_TRUE(GS_SpriteBatch::Instance().Fits(joining)) << c.name << ": an empty batch takes anything";
  }
}

// Column groups: accesses local to their pixels' columns through the same buffer, or one whole page rows further
// down, keep every word in one group; stripes and column groups each need their own kind of locality.
TEST(GSSpriteBatch, WaysFollowTheLocalityOfEveryAccessThatMeetsAWrite) {
  const GS_PsmLayout* ct32 = gsLayout(PSMCT32);
  const GS_PsmLayout* ct16 = gsLayout(PSMCT16);
  // Blocks 0 … 255 of a 32-bit buffer two pages (64 blocks a page row) wide.
  auto at = [&](std::uint32_t bp, bool write, bool rows, bool columns, const GS_PsmLayout* layout = nullptr,
                std::uint32_t bw = 2) {
    return GS_BatchAccess{layout ? layout : ct32, bp, bw, bp, bp + 255, write, rows, columns};
  };
  struct Case {
    const char* name;
    GS_BatchAccess waiting, joining;
    unsigned ways;
  };
  const Case cases[] = {
      {"columns of the same buffer", at(0, true, false, true), at(0, false, false, true), GS_SpriteBatch::kColumns},
      {"rows and columns of the same buffer", at(0, true, true, true), at(0, true, true, true),
       GS_SpriteBatch::kEitherWay},
      {"columns one page row further down", at(0, true, false, true), at(64, false, false, true),
       GS_SpriteBatch::kColumns},
      {"rows one page row further down", at(0, true, true, false), at(64, false, true, false), GS_SpriteBatch::kNoWay},
      {"columns half a page row along", at(0, true, false, true), at(32, false, false, true), GS_SpriteBatch::kNoWay},
      {"columns at another width", at(0, true, false, true), at(0, false, false, true, ct32, 4),
       GS_SpriteBatch::kNoWay},
      {"columns through another layout", at(0, true, false, true), at(0, false, false, true, ct16),
       GS_SpriteBatch::kNoWay},
      {"a read that strays from its columns", at(0, true, false, true), at(0, false, false, false),
       GS_SpriteBatch::kNoWay},
      {"a write that strays from its columns, apart", at(0, false, false, true), at(512, true, true, false),
       GS_SpriteBatch::kStripes},
  };
  for (const Case& c : cases) EXPECT_EQ(WaysAfter(c.waiting, c.joining), c.ways) << c.name;
}

// A rectangle by itself: stripes need rows that do not read one another; column groups need every write local to
// its columns and every read of what it writes local too.
TEST(GSSpriteBatch, ARectangleThatReadsWhatItWritesGoesOnlyInColumnGroups) {
  const GS_PsmLayout* ct32 = gsLayout(PSMCT32);
  const GS_BatchAccess frame{ct32, 0, 2, 0, 255, true, true, true};
  const GS_BatchAccess strayWrite{ct32, 0, 2, 0, 255, true, true, false};
  const GS_BatchAccess ownColumns{ct32, 0, 2, 0, 255, false, false, true};
  const GS_BatchAccess ownRowsOnly{ct32, 0, 2, 0, 255, false, true, false};
  const GS_BatchAccess elsewhere{ct32, 512, 2, 512, 767, false, false, false};
  struct Case {
    const char* name;
    bool rowsApart;
    std::vector<GS_BatchAccess> accesses;
    unsigned ways;
  };
  const Case cases[] = {
      {"a copy from elsewhere", true, {frame, elsewhere}, GS_SpriteBatch::kEitherWay},
      {"a write that strays from its columns", true, {strayWrite, elsewhere}, GS_SpriteBatch::kStripes},
      {"rows that read rows above, in their columns", false, {frame, ownColumns}, GS_SpriteBatch::kColumns},
      {"rows that read other columns", false, {frame, ownRowsOnly}, GS_SpriteBatch::kNoWay},
      {"a stray write that reads itself", false, {strayWrite, ownColumns}, GS_SpriteBatch::kNoWay},
  };
  GS_SpriteBatch& batch = GS_SpriteBatch::Instance();
  for (const Case& c : cases) {
    WaysItem item;
    item.rowsApart = c.rowsApart;
    item.accesses = c.accesses;
    EXPECT_EQ(GS_SpriteBatch::WaysAlone(item), c.ways) << c.name;
    EXPECT_EQ(batch.Ways(item), c.ways) << c.name << ": after an empty queue";
  }
}

// Quarter stripes: a queue with too few stripes for the threads is cut finer only when every access that meets a
// write keeps to the rows of its own quarter stripe.
TEST(GSSpriteBatch, QuarterStripesNeedEveryRowReadInItsOwnQuarter) {
  const GS_PsmLayout* ct32 = gsLayout(PSMCT32);
  // Blocks 0 … 255 of a 32-bit buffer two pages wide: rows local to their stripe, and to their quarter or not.
  auto at = [&](std::uint32_t bp, bool write, bool fine) {
    return GS_BatchAccess{ct32, bp, 2, bp, bp + 255, write, true, false, fine};
  };
  struct Case {
    const char* name;
    GS_BatchAccess waiting, joining;
    bool rowsApart;
    bool fine;
  };
  const Case cases[] = {
      {"reads rows written, each in its quarter", at(0, true, true), at(0, false, true), true, true},
      {"reads rows written elsewhere in the stripe", at(0, true, true), at(0, false, false), true, false},
      {"writes rows read elsewhere in the stripe", at(0, false, false), at(0, true, true), true, false},
      {"reads another buffer's rows anywhere in the stripe", at(0, true, true), at(512, false, false), true, true},
      {"two reads anywhere in the stripe", at(0, false, false), at(0, false, false), true, true},
      {"pixels that read what others of the rectangle write", at(512, false, true), at(0, true, true), false, false},
  };
  GS_SpriteBatch& batch = GS_SpriteBatch::Instance();
  for (const Case& c : cases) {
    auto first = std::make_unique<WaysItem>();
    first->accesses = {c.waiting};
    batch.Add(std::move(first));
    WaysItem second;
    second.accesses = {c.joining};
    second.rowsApart = c.rowsApart;
    EXPECT_EQ(batch.FineAfter(second), c.fine) << c.name;
    EXPECT_EQ((batch.Ways(second) & GS_SpriteBatch::kStripes) != 0, c.rowsApart) << c.name << ": whole stripes";
    batch.Flush();
  }
}

// Page rows: a pass that reads its buffer through another layout of the same memory keeps each page row's words in
// one part when both layouts have pages of one size and every access that meets a write keeps to its rows; such a
// queue takes only what may go no other way.
TEST(GSSpriteBatch, PageRowsNeedTheSameBaseWidthAndPageSize) {
  const GS_PsmLayout* z16 = gsLayout(PSMZ16);
  const GS_PsmLayout* ct16 = gsLayout(PSMCT16);
  const GS_PsmLayout* ct32 = gsLayout(PSMCT32);
  // Blocks 0 … 127 of a 16-bit buffer two pages (64 blocks a page row) wide.
  auto at = [](const GS_PsmLayout* layout, std::uint32_t bp, bool write, bool rows, std::uint32_t bw = 2) {
    return GS_BatchAccess{layout, bp, bw, bp, bp + 127, write, rows, false};
  };
  struct Case {
    const char* name;
    GS_BatchAccess waiting, joining;
    bool pageRows;
  };
  const Case cases[] = {
      {"another layout with pages alike", at(z16, 0, true, true), at(ct16, 0, false, true), true},
      {"written back through the other layout", at(ct16, 0, false, true), at(z16, 0, true, true), true},
      {"pages of another height", at(ct32, 0, true, true), at(ct16, 0, false, true), false},
      {"another base", at(z16, 0, true, true), at(ct16, 32, false, true), false},
      {"another width", at(z16, 0, true, true), at(ct16, 0, false, true, 4), false},
      {"a read that strays from its rows", at(z16, 0, true, true), at(ct16, 0, false, false), false},
      {"a write that strays from its rows", at(ct16, 512, false, false), at(z16, 0, true, false), false},
      {"blocks apart", at(z16, 0, true, true), at(ct16, 128, false, false), true},
  };
  GS_SpriteBatch& batch = GS_SpriteBatch::Instance();
  for (const Case& c : cases) {
    WaysItem alone;
    alone.accesses = {c.waiting, c.joining};
    alone.rowsApart = false;
    EXPECT_EQ(GS_SpriteBatch::PageRowsAlone(alone), c.pageRows) << c.name << ": by itself";
    auto first = std::make_unique<WaysItem>();
    first->accesses = {c.waiting};
    batch.Add(std::move(first));
    WaysItem second;
    second.accesses = {c.joining};
    EXPECT_EQ(batch.PageRowsAfter(second), c.pageRows) << c.name;
    batch.Flush();
  }
  // Stripes and column groups go first: a queue that may go in stripes hands itself over rather than take a
  // rectangle that may go only in page rows; a queue that goes only in page rows takes another.
  WaysItem otherView;
  otherView.rowsApart = false;
  otherView.accesses = {at(z16, 0, true, true), at(ct16, 0, false, true)};
  ASSERT_EQ(GS_SpriteBatch::WaysAlone(otherView), GS_SpriteBatch::kNoWay);
  EXPECT_TRUE(batch.Fits(otherView)) << "an empty batch";
  auto stripes = std::make_unique<WaysItem>();
  stripes->accesses = {at(z16, 0, true, true)};
  batch.Add(std::move(stripes));
  EXPECT_FALSE(batch.Fits(otherView)) << "behind a queue that may go in stripes";
  batch.Flush();
  batch.Add(std::make_unique<WaysItem>(otherView));
  EXPECT_TRUE(batch.Fits(otherView)) << "behind a queue that goes in page rows";
  WaysItem stray;
  stray.accesses = {at(ct16, 0, false, false)};
  EXPECT_FALSE(batch.Fits(stray)) << "a read of other rows behind the page rows";
  batch.Flush();
}

// Rectangles that may be drawn no way but whole wait in a queue of their own, drawn by one thread: each whole in one
// call, in the order they came, after every part of the queue before them and before any part of the one after;
// a queue of them takes no other rectangle.
struct Drawn {
  int item, yFirst, yLast, xFirst, xLast;
};
struct RecordingItem final : GS_BatchItem {
  // Filled by the drawing threads: room for every call, taken by an atomic count (they allocate nothing).
  static inline Drawn calls[256];
  static inline std::atomic<int> count{0};
  int name = 0;
  void Draw(int yFirst, int yLast, int xFirst, int xLast) const override {
    const int at = count.fetch_add(1);
    if (at < 256) calls[at] = {name, yFirst, yLast, xFirst, xLast};
  }
};

TEST(GSSpriteBatch, RectanglesThatMayGoNoWayAreDrawnWholeInTheirTurn) {
  const GS_PsmLayout* z16 = gsLayout(PSMZ16);
  const GS_PsmLayout* ct16 = gsLayout(PSMCT16);
  const GS_PsmLayout* ct32 = gsLayout(PSMCT32);
  auto item = [](int name, std::vector<GS_BatchAccess> accesses, bool rowsApart) {
    auto made = std::make_unique<RecordingItem>();
    made->name = name;
    made->x0 = 0;
    made->x1 = 127;
    made->y0 = 0;
    made->y1 = 127;
    made->pixels = 128 * 128;
    made->rowsApart = rowsApart;
    made->accesses = std::move(accesses);
    return made;
  };
  // A fill of a 32-bit buffer that goes in stripes, two rectangles that read a 16-bit buffer through its other view
  // from rows of another base (no way but whole), and another fill of the 32-bit buffer.
  const GS_BatchAccess fill{ct32, 0, 2, 0, 255, true, true, true, true};
  const std::vector<GS_BatchAccess> otherView = {{z16, 512, 2, 512, 639, true, true, false, true},
                                                 {ct16, 576, 2, 576, 703, false, false, false, false}};
  GS_SpriteBatch& batch = GS_SpriteBatch::Instance();
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (const int drawing : {1, threads}) {
    SCOPED_TRACE(std::to_string(drawing) + " threads");
    workers.Limit(drawing);
    RecordingItem::count = 0;
    batch.Add(item(0, {fill}, true));
    auto second = item(1, otherView, false);
    ASSERT_EQ(GS_SpriteBatch::WaysAlone(*second), GS_SpriteBatch::kNoWay);
    ASSERT_FALSE(GS_SpriteBatch::PageRowsAlone(*second));
    batch.AddWhole(std::move(second));
    batch.AddWhole(item(2, otherView, false));
    auto fourth = item(3, {fill}, true);
    EXPECT_FALSE(batch.Fits(*fourth)) << "a rectangle that may go in stripes behind rectangles drawn whole";
    batch.Hand();
    batch.Add(std::move(fourth));
    batch.Flush();
    const int calls = RecordingItem::count.load();
    ASSERT_LE(calls, 256);
    std::vector<int> order;
    for (int k = 0; k < calls; ++k) {
      const Drawn& d = RecordingItem::calls[k];
      if (order.empty() || order.back() != d.item) order.push_back(d.item);
      if (d.item == 1 || d.item == 2) {
        EXPECT_TRUE(d.yFirst == 0 && d.yLast == 127 && d.xFirst == 0 && d.xLast == 127)
            << "rectangle " << d.item << " drawn in part: rows " << d.yFirst << "-" << d.yLast << ", columns "
            << d.xFirst << "-" << d.xLast;
      }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3})) << "each rectangle's calls in a run of their own, in order";
  }
  workers.Limit(threads);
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

// What a pass sets besides its buffers.
struct PassState {
  bool bilinear = false, depth = false;
  std::uint32_t zPsm = 0, heightShift = 7;
  bool tcc = false, tfx = false;
  std::uint32_t wms = 1, wmt = 1;
  std::uint64_t alpha = kBlends[0];
  std::uint32_t fbmsk = 0;
};

void WritePass(const Buffer& frame, const Buffer& texture, const PassState& p) {
  GS_FRAME f{};
  f.FBP = frame.bp / 32;
  f.FBW = kWidth;
  f.PSM = frame.psm;
  f.FBMSK = p.fbmsk;
  GS_ZBUF zbuf{};
  zbuf.ZBP = kDepthBlock / 32;
  zbuf.PSM = p.zPsm;
  zbuf.ZMSK = !p.depth;
  GS_TEX0 tex0{};
  tex0.TBP0 = texture.bp;
  tex0.TBW = kWidth;
  tex0.PSM = texture.psm;
  tex0.TW = 7;
  tex0.TH = p.heightShift;
  tex0.TCC = p.tcc;
  tex0.TFX = p.tfx;
  GS_TEX1 tex1{};
  tex1.MMAG = p.bilinear;
  tex1.MMIN = p.bilinear;
  GS_CLAMP clamp{};
  clamp.WMS = p.wms;
  clamp.WMT = p.wmt;
  GS_SCISSOR scissor{};
  scissor.SCAX1 = 127;
  scissor.SCAY1 = 127;
  tsGsWrite({{FRAME_1, gsValue(f)},
             {ZBUF_1, gsValue(zbuf)},
             {XYOFFSET_1, 0},
             {SCISSOR_1, gsValue(scissor)},
             {TEST_1, kAlwaysNoDepthTest},
             {ALPHA_1, p.alpha},
             {TEX0_1, gsValue(tex0)},
             {TEX1_1, gsValue(tex1)},
             {CLAMP_1, gsValue(clamp)},
             {PRMODECONT, 1}});
}

void SetPass(std::mt19937& random, const Buffer& frame, const Buffer& texture, bool bilinear, bool depth) {
  PassState p;
  p.bilinear = bilinear;
  p.depth = depth;
  p.zPsm = random() % 3;
  p.heightShift = 7 + random() % 2;
  p.tcc = random() % 2;
  p.tfx = random() % 2;
  p.wms = random() % 2;
  p.wmt = random() % 2;
  p.alpha = kBlends[random() % 4];
  WritePass(frame, texture, p);
}

void Vertex(int u, int v, int x, int y, std::uint32_t z, std::uint32_t colour) {
  tsGsWrite({{RGBAQ, tsRgbaq(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, colour >> 24, 1.0f)},
             {UV, tsUv(u, v)},
             {XYZ2, tsXyz(x, y, z)}});
}

// A rectangle as the surface operations draw it: one sprite (shape 0), or 32-pixel columns of sprites (1) or of
// triangle strips (2).
template <class U, class V>
void DrawRectangle(int shape, std::uint32_t flags, int x0, int y0, int x1, int y1, U u, V v, std::uint32_t z,
                   std::uint32_t colour) {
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

// One full-screen pass: texels at the same scale a little off the pixels, at half the scale, or anywhere.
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
  DrawRectangle(static_cast<int>(random() % 3), flags, x0, y0, x1, y1, u, v, z, colour);
}

// A Gouraud triangle, which the short way does not draw: the batch goes first.
void DrawShadedTriangle(std::mt19937& random) {
  tsGsWrite({{PRIM, tsPrim(kTriangle, kTsIip)}});
  for (int k = 0; k < 3; ++k) {
    tsGsWrite({{RGBAQ, tsRgbaq(random() % 256, random() % 256, random() % 256, random() % 256)},
               {XYZ2, tsXyz(static_cast<int>(random() % 2048), static_cast<int>(random() % 2048), 0)}});
  }
}

// Copies between the buffers, fills and blends, now and then a triangle the short way does not draw.
void DrawMixedPass(std::mt19937& random) {
  const Buffer& frame = kFrames[random() % std::size(kFrames)];
  const Buffer& texture = kTextures[random() % std::size(kTextures)];
  const bool textured = random() % 5 != 0;
  SetPass(random, frame, texture, random() % 4 != 0, random() % 6 == 0);
  if (random() % 8 == 0) DrawShadedTriangle(random);
  DrawPass(random, textured, random() % 2 == 0);
}

// A pass that reads the buffer it draws, as the blur and field passes do: through the same base or one whole page
// rows further down (the same columns), row y from rows near y (above, its own, below) or from row y / 2, each
// pixel from its own texel column (now and then from a neighbour's); every row, or every other one.
void DrawSelfReadingPass(std::mt19937& random) {
  struct Pair {
    Buffer frame, texture;
  };
  const Pair pairs[] = {
      {{0, PSMCT32}, {0, PSMCT32}},     {{0, PSMCT32}, {64, PSMCT32}},      {{64, PSMCT32}, {0, PSMCT32}},
      {{0, PSMCT16}, {0, PSMCT16}},     {{512, PSMCT16S}, {512, PSMCT16S}}, {{512, PSMCT16S}, {576, PSMCT16S}},
      {{256, PSMCT32}, {128, PSMCT32}},
  };
  const Pair& pair = pairs[random() % std::size(pairs)];
  SetPass(random, pair.frame, pair.texture, random() % 4 != 0, random() % 8 == 0);
  tsGsWrite({{SCANMSK, random() % 4}});
  const int rows = static_cast<int>(random() % 3);
  const int dv = static_cast<int>(random() % 49) - 24;
  const int du = random() % 6 == 0 ? static_cast<int>(random() % 41) - 20 : 8;
  auto u = [&](int x) { return x + du; };
  auto v = [&](int y) { return rows == 0 ? y + dv : rows == 1 ? y / 2 + dv + 8 : y / 2 + 64 * 16; };
  const std::uint32_t flags = kTsTme | (random() % 2 ? kTsAbe : 0) | kTsFst;
  const std::uint32_t z = random(), colour = random();
  const int shape = static_cast<int>(random() % 3);
  DrawRectangle(shape, flags, 0, 16 * static_cast<int>(random() % 4), 128 * 16, 128 * 16, u, v, z, colour);
  tsGsWrite({{SCANMSK, 0}});
}

// A pass that reads its buffer through the other layout of the same memory, as the pass that writes the green of a
// 16-bit frame into its alpha does: sprites 8 pixels wide every 16 columns, each reading the 8 columns before it
// through the other view, under a frame mask; now and then from other rows, and through views whose pages differ.
void DrawOtherViewPass(std::mt19937& random) {
  struct Pair {
    Buffer frame, texture;
  };
  const Pair pairs[] = {
      {{512, PSMZ16}, {512, PSMCT16}},   {{512, PSMCT16}, {512, PSMZ16}}, {{512, PSMZ16S}, {512, PSMCT16S}},
      {{0, PSMZ32}, {0, PSMCT32}},       {{256, PSMCT32}, {256, PSMZ24}}, {{0, PSMCT32}, {0, PSMCT16}},
      {{512, PSMCT16S}, {512, PSMZ16S}},
  };
  const Pair& pair = pairs[random() % std::size(pairs)];
  PassState p;
  p.bilinear = random() % 4 == 0;
  p.alpha = kBlends[random() % 4];
  p.fbmsk = random() % 2 ? static_cast<std::uint32_t>(random()) : 0;
  p.tcc = random() % 2;
  p.tfx = random() % 2;
  WritePass(pair.frame, pair.texture, p);
  const int dv = random() % 4 == 0 ? static_cast<int>(random() % 65) - 32 : 0;
  const std::uint32_t flags = kTsTme | (random() % 2 ? kTsAbe : 0) | kTsFst;
  const std::uint32_t z = random(), colour = random();
  for (int left = 8 * 16; left < 128 * 16; left += 16 * 16) {
    tsGsWrite({{PRIM, tsPrim(kSprite, flags)}});
    Vertex(left - 8 * 16, dv, left, 0, z, colour);
    Vertex(left, 128 * 16 + dv, left + 8 * 16, 128 * 16, z, colour);
  }
}

// Random memory and a sequence of passes with no flush between them; the memory afterwards.
std::vector<std::uint32_t> DrawSequence(std::uint32_t seed, bool fast, void (*pass)(std::mt19937&), int passes) {
  std::mt19937 random(seed);
  Reset();
  UseFastPixelPaths(fast);
  std::vector<std::uint32_t> noise(kUsedWords);
  for (std::uint32_t& word : noise) word = random();
  tsGsUpload(PSMCT32, 0, 16, 0, 0, 1024, 64, noise.data(), noise.size() * 4);
  for (int k = 0; k < passes; ++k) pass(random);
  UseFastPixelPaths(true);
  std::vector<std::uint32_t> memory(kUsedWords);
  for (std::uint32_t w = 0; w < kUsedWords; ++w) memory[w] = ReadLocalWord(w);
  return memory;
}

// The general pipeline, the short way on one thread, and on all of them.
void ExpectTheSameOnOneThreadOrSeveral(void (*pass)(std::mt19937&), int passes, std::uint32_t seeds) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
    const std::string what = "seed " + std::to_string(seed);
    const std::vector<std::uint32_t> general = DrawSequence(seed, false, pass, passes);
    workers.Limit(1);
    const std::vector<std::uint32_t> alone = DrawSequence(seed, true, pass, passes);
    workers.Limit(threads);
    const std::vector<std::uint32_t> shared = DrawSequence(seed, true, pass, passes);
    if (!tsSameWords(what + ", one thread", general, alone) || !tsSameWords(what + ", threads", general, shared)) break;
  }
}

TEST(GSSpriteBatch, PassesDrawWhatTheGeneralPathDrawsOnOneThreadOrSeveral) {
  ExpectTheSameOnOneThreadOrSeveral(DrawMixedPass, 10, 24);
}

// A fill of one buffer, then rectangles each inside one stripe whose rows read the rows four below in the filled
// buffer (and columns further along, so only stripes keep the rule): quarters of the stripes would read rows
// before the fill reaches them.
void DrawReadsFourRowsDown(std::mt19937& random) {
  auto same = [](int c) { return c; };
  const Buffer filled{0, PSMCT32};
  WritePass(filled, filled, {});
  DrawRectangle(0, 0, 0, 0, 128 * 16, 128 * 16, same, same, 0, static_cast<std::uint32_t>(random()));
  WritePass({256, PSMCT32}, filled, {});
  for (int stripe = 0; stripe < 8; ++stripe) {
    const int top = stripe * 16 * 16;
    DrawRectangle(
        0, kTsTme | kTsFst, 0, top, 128 * 16, top + 12 * 16, [](int x) { return x + 40 * 16; },
        [](int y) { return y + 4 * 16; }, 0, static_cast<std::uint32_t>(random()));
  }
}

TEST(GSSpriteBatch, RowsReadFromAnotherQuarterOfTheirStripeKeepTheirOrder) {
  ExpectTheSameOnOneThreadOrSeveral(DrawReadsFourRowsDown, 2, 8);
}

TEST(GSSpriteBatch, PassesThatReadWhatTheyWriteDrawWhatTheGeneralPathDraws) {
  ExpectTheSameOnOneThreadOrSeveral(
      [](std::mt19937& random) { random() % 3 == 0 ? DrawMixedPass(random) : DrawSelfReadingPass(random); }, 10, 24);
}

TEST(GSSpriteBatch, PassesThatReadTheirBufferThroughAnotherLayoutDrawWhatTheGeneralPathDraws) {
  ExpectTheSameOnOneThreadOrSeveral(
      [](std::mt19937& random) { random() % 4 == 0 ? DrawMixedPass(random) : DrawOtherViewPass(random); }, 12, 24);
}

}  // namespace gs_sprite_batch_test
