#include "platform/gs/GS_SpriteFastPath.h"

#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_MemoryHazards.h"
#include "platform/gs/GS_Census.h"
#include "platform/gs/GS_PixelRules.h"
#include "platform/gs/GS_SpriteBatch.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Texture.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace platform::gs {

namespace {

// Depth limits of the depth formats.
constexpr double kRectMaxDepth32 = 4294967295.0;
constexpr double kRectMaxDepth24 = 0xFFFFFF;
constexpr double kRectMaxDepth16 = 0xFFFF;

// Rectangles of two bands' worth of pixels whose rows do not depend on one another are drawn in bands on
// the worker threads: a few bands a thread, each of at least kRectMinRowsPerBand rows.
constexpr std::int64_t kRectPixelsPerBand = 16384;
constexpr int kRectBandsPerThread = 4;
constexpr int kRectMinRowsPerBand = 8;

// How raw texels become colours: 32-bit colour, 24-bit colour with TEXA alpha, 16-bit colour; or no texture (the
// vertex colour alone).
enum class Texels { k32, k24, k16, kNone };

// Everything a pixel needs, read once per primitive.
struct RectState {
  std::uint32_t* memory = nullptr;
  int r = 0, g = 0, b = 0, a = 0;
  int scanmsk = 0;
  // Frame.
  const GS_PsmLayout* frameLayout = nullptr;
  GS_SplitIndex frameIndex, depthIndex, texIndex;  // where the pixels of the frame, depth and texture live
  std::uint32_t fbp = 0, fbw = 0, fbmsk = 0;
  std::uint16_t fbmsk16 = 0;
  bool frame24 = false;
  // Depth: written only (the test always passes).
  bool depth = false;
  const GS_PsmLayout* zLayout = nullptr;
  std::uint32_t zbp = 0, zPsm = 0, z = 0;
  // Alpha test.
  bool ate = false;
  int atst = 1, aref = 0, afail = 0;
  // Blending.
  bool pabe = false, clamp = false, fba = false;
  int blendA = 0, blendB = 0, blendC = 0, blendD = 0, blendFix = 0;
  // Texture (level 0 alone).
  const GS_PsmLayout* texLayout = nullptr;
  std::uint32_t tbp = 0, tbw = 0;
  int wms = 0, wmt = 0, widthShift = 0, heightShift = 0;
  int minU = 0, maxU = 0, minV = 0, maxV = 0;
  int ta0 = 0, ta1 = 0;
  bool aem = false;
  int tfx = 0;
  bool tcc = false;
  bool linear = false;
  // The texture is the frame, read through the same layout: texel (x, y) is pixel (x, y).
  bool sameBuffer = false;
  // The texture may overlap the frame elsewhere: each row is checked for reading the pages it writes.
  bool rowChecks = false;
  int lastColumn = 0;  // the highest texel column read
};

// Per-column parts of the addresses (GS_SplitIndex::Column) for the frame, the depth buffer and the one or two
// texel columns a pixel reads, with the bilinear weight; padded by a group of pixels, for whole-group loads.
struct ColumnTables {
  std::vector<std::uint32_t> frame, depth, tex0, tex1;
  std::vector<std::int16_t> fu;
  // A texture that is the frame: 1 where a texel column the pixel reads is one of the columns just before it.
  std::vector<std::uint8_t> backward;
  // Every pixel reads texel column x + columnShift of its own column x alone (weight 0 for the next one); a shift of
  // 0 reads its own column.
  bool shiftedColumns = false;
  int columnShift = 0;
};

// Pixels a SIMD group holds: eight 16-bit lanes a channel.
constexpr int kGroup = 8;

[[gnu::always_inline]] inline int WrapTexel(int c, int mode, int size, int minimum, int maximum) {
  return GS_Sampler::WrapCoordinate(c, mode, size, minimum, maximum);
}

std::uint16_t FrameMask16(std::uint32_t m) {
  return static_cast<std::uint16_t>(((m >> 3) & 0x1F) | (((m >> 11) & 0x1F) << 5) | (((m >> 19) & 0x1F) << 10) |
                                    (((m >> 31) & 1) << 15));
}

// Reads the drawing state; false when it needs something the short way does not do (fog, a depth test
// that reads the buffer, an indexed texture, more than level 0).
bool ReadState(const GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect, RectState& s, Texels& texels) {
  if (prim.FGE) return false;
  const int c = prim.CTXT ? 1 : 0;
  const GS_FRAME frame = gsFields<GS_FRAME>(gs.regs[c ? FRAME_2 : FRAME_1]);
  const GS_ZBUF zbuf = gsFields<GS_ZBUF>(gs.regs[c ? ZBUF_2 : ZBUF_1]);
  const GS_TEST test = gsFields<GS_TEST>(gs.regs[c ? TEST_2 : TEST_1]);
  const GS_ALPHA alpha = gsFields<GS_ALPHA>(gs.regs[c ? ALPHA_2 : ALPHA_1]);
  s.frameLayout = gsLayout(static_cast<std::uint32_t>(frame.PSM));
  if (s.frameLayout == nullptr || s.frameLayout->columnOffsets == nullptr || frame.FBW == 0) return false;
  s.memory = const_cast<std::uint32_t*>(gs.memory.data());
  s.r = rect.r;
  s.g = rect.g;
  s.b = rect.b;
  s.a = rect.a;
  s.scanmsk = static_cast<int>(gsFields<GS_SCANMSK>(gs.regs[SCANMSK]).MSK);
  s.fbp = static_cast<std::uint32_t>(frame.FBP) * 32;
  s.fbw = static_cast<std::uint32_t>(frame.FBW);
  s.frameIndex = GS_SplitIndex(*s.frameLayout, s.fbp, s.fbw);
  s.fbmsk = static_cast<std::uint32_t>(frame.FBMSK);
  s.frame24 = frame.PSM == PSMCT24 || frame.PSM == PSMZ24;
  if (s.frame24) s.fbmsk |= 0xFF000000u;
  s.fbmsk16 = FrameMask16(s.fbmsk);

  const int ztst = test.ZTE ? static_cast<int>(test.ZTST) : 1;
  if (ztst != 1) return false;
  s.depth = !zbuf.ZMSK;
  if (s.depth) {
    s.zPsm = static_cast<std::uint32_t>(zbuf.PSM) | 0x30;
    s.zLayout = gsLayout(s.zPsm);
    if (s.zLayout == nullptr) return false;
    s.zbp = static_cast<std::uint32_t>(zbuf.ZBP) * 32;
    s.depthIndex = GS_SplitIndex(*s.zLayout, s.zbp, s.fbw);
    const double zMax = s.zPsm == PSMZ32 ? kRectMaxDepth32 : s.zLayout->bits == 16 ? kRectMaxDepth16 : kRectMaxDepth24;
    const double clamped = std::min(rect.z, zMax);
    s.z = clamped <= 0 ? 0u : static_cast<std::uint32_t>(clamped);
  }
  s.ate = test.ATE;
  s.atst = static_cast<int>(test.ATST);
  s.aref = static_cast<int>(test.AREF);
  s.afail = static_cast<int>(test.AFAIL);
  s.blendA = static_cast<int>(alpha.A);
  s.blendB = static_cast<int>(alpha.B);
  s.blendC = static_cast<int>(alpha.C);
  s.blendD = static_cast<int>(alpha.D);
  s.blendFix = static_cast<int>(alpha.FIX);
  s.pabe = gsFields<GS_PABE>(gs.regs[PABE]).PABE;
  s.clamp = gsFields<GS_COLCLAMP>(gs.regs[COLCLAMP]).CLAMP;
  s.fba = gsFields<GS_FBA>(gs.regs[c ? FBA_2 : FBA_1]).FBA;
  if (!prim.TME) return true;

  const GS_TEX0 tex0 = gsFields<GS_TEX0>(gs.regs[c ? TEX0_2 : TEX0_1]);
  s.texLayout = gsLayout(static_cast<std::uint32_t>(tex0.PSM));
  if (s.texLayout == nullptr || s.texLayout->columnOffsets == nullptr) return false;
  GS_Sampler sampler;
  sampler.Setup(gs, c);
  switch (sampler.TexelKind()) {
    case GS_Sampler::Kind::k32:
      texels = Texels::k32;
      break;
    case GS_Sampler::Kind::k24:
      texels = Texels::k24;
      break;
    case GS_Sampler::Kind::k16:
      texels = Texels::k16;
      break;
    default:
      return false;
  }
  const GS_Sampler::Mode mode = sampler.ModeFor(rect.q);
  if (mode.level != 0 || mode.nextWeight >= 0) return false;
  s.linear = mode.linear;
  const GS_CLAMP clampRegister = gsFields<GS_CLAMP>(gs.regs[c ? CLAMP_2 : CLAMP_1]);
  const GS_TEXA texa = gsFields<GS_TEXA>(gs.regs[TEXA]);
  s.tbp = static_cast<std::uint32_t>(tex0.TBP0);
  s.tbw = static_cast<std::uint32_t>(tex0.TBW);
  s.texIndex = GS_SplitIndex(*s.texLayout, s.tbp, s.tbw);
  s.widthShift = std::min<int>(static_cast<int>(tex0.TW), 10);
  s.heightShift = std::min<int>(static_cast<int>(tex0.TH), 10);
  s.wms = static_cast<int>(clampRegister.WMS);
  s.wmt = static_cast<int>(clampRegister.WMT);
  s.minU = static_cast<int>(clampRegister.MINU);
  s.maxU = static_cast<int>(clampRegister.MAXU);
  s.minV = static_cast<int>(clampRegister.MINV);
  s.maxV = static_cast<int>(clampRegister.MAXV);
  s.ta0 = static_cast<int>(texa.TA0);
  s.ta1 = static_cast<int>(texa.TA1);
  s.aem = texa.AEM;
  s.tfx = static_cast<int>(tex0.TFX);
  s.tcc = tex0.TCC;
  return true;
}

// True when no pixel of the rectangle reads what another writes: the texels it reads, in the page rows
// `pageRows` (bit n: page row n) up to column `lastColumn`, lie apart from the frame and depth buffers, and
// those apart from each other. Rows may then be drawn in any order, or at once.
bool RowsIndependent(const RectState& s, const GS_PRIM& prim, const GS_FastRect& rect, int lastColumn,
                     std::uint64_t pageRows) {
  const std::uint32_t frameLast = gsLastBlock(*s.frameLayout, s.fbp, s.fbw, rect.x0, rect.y0, rect.x1, rect.y1);
  std::uint32_t depthLast = 0;
  if (s.depth) {
    depthLast = gsLastBlock(*s.zLayout, s.zbp, s.fbw, rect.x0, rect.y0, rect.x1, rect.y1);
    if (s.zbp <= frameLast && s.fbp <= depthLast) return false;
  }
  if (!prim.TME) return true;
  const GS_PsmLayout& layout = *s.texLayout;
  const std::uint32_t pagesPerRow = (s.tbw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift;
  const auto lastPage = static_cast<std::uint32_t>(lastColumn) >> layout.pageWidthShift;
  for (std::uint64_t rows = pageRows; rows != 0; rows &= rows - 1) {
    const auto row = static_cast<std::uint32_t>(__builtin_ctzll(rows));
    // Every block of the row's pages from the first to the last column read.
    const std::uint32_t first = s.tbp + row * pagesPerRow * 32;
    const std::uint32_t last = first + lastPage * 32 + 31;
    if (last >= kBlockCount) return false;
    if (first <= frameLast && s.fbp <= last) return false;
    if (s.depth && first <= depthLast && s.zbp <= last) return false;
  }
  return true;
}

// The column tables; `highest` is the highest texel column a pixel reads, `weighed` the highest one whose
// bilinear weight is not 0; `ownGroups`: every texel column a pixel reads lies in the pixel's column group.
void BuildColumns(const RectState& s, const GS_PRIM& prim, const GS_FastRect& rect, ColumnTables& t, int& highest,
                  int& weighed, bool& ownGroups) {
  const auto width = static_cast<std::size_t>(rect.x1 - rect.x0 + 1);
  t.frame.assign(width + kGroup, 0);
  if (s.depth) t.depth.assign(width + kGroup, 0);
  if (prim.TME) {
    t.tex0.assign(width + kGroup, 0);
    if (s.linear) {
      t.tex1.assign(width + kGroup, 0);
      t.fu.assign(width + kGroup, 0);
    }
    t.backward.assign(width + kGroup, 0);
  }
  const int size = 1 << s.widthShift;
  highest = weighed = 0;
  ownGroups = true;
  t.shiftedColumns = prim.TME;
  for (std::size_t k = 0; k < width; ++k) {
    const int x = rect.x0 + static_cast<int>(k);
    t.frame[k] = s.frameIndex.Column(x);
    if (s.depth) t.depth[k] = s.depthIndex.Column(x);
    if (!prim.TME) continue;
    const int u = rect.u[k];
    int c0 = 0, c1 = 0;
    if (!s.linear) {
      c0 = c1 = WrapTexel(u >> 4, s.wms, size, s.minU, s.maxU) & 2047;
      t.tex0[k] = s.texIndex.Column(c0);
    } else {
      // Bilinear: texel centres sit at half-texel positions; weights in sixteenths.
      const int shifted = gsHalfTexelBack(u);
      const int column = shifted >> 4;
      t.fu[k] = static_cast<std::int16_t>(shifted & 15);
      c0 = WrapTexel(column, s.wms, size, s.minU, s.maxU) & 2047;
      // A second texel of weight 0 adds nothing: the pixel reads the first one twice, and no other column.
      c1 = t.fu[k] != 0 ? WrapTexel(column + 1, s.wms, size, s.minU, s.maxU) & 2047 : c0;
      t.tex0[k] = s.texIndex.Column(c0);
      t.tex1[k] = s.texIndex.Column(c1);
    }
    // Read as the frame, a texel column among the few just before the pixel's may be written by an earlier
    // pixel of its group. A texel of weight 0 adds nothing whatever it holds.
    const bool weighs = s.linear && t.fu[k] != 0;
    auto behind = [x](int c) { return c < x && c >= x - (kGroup - 1); };
    t.backward[k] = behind(c0) || (weighs && behind(c1));
    if (k == 0) t.columnShift = c0 - x;
    t.shiftedColumns = t.shiftedColumns && c0 == x + t.columnShift && !weighs;
    highest = std::max({highest, c0, c1});
    weighed = std::max(weighed, weighs ? std::max(c0, c1) : c0);
    const int group = GS_SpriteBatch::GroupOf(x);
    ownGroups = ownGroups && GS_SpriteBatch::GroupOf(c0) == group && GS_SpriteBatch::GroupOf(c1) == group;
  }
}

// BuildColumns, keeping what it built for the next rectangle: the two triangles of a column share their columns.
// The tables are shared, never changed once built: a rectangle that waits holds them while the next is set up,
// and the worker threads only read them.
std::shared_ptr<const ColumnTables> Columns(const RectState& s, const GS_PRIM& prim, const GS_FastRect& rect,
                                            int& highest, int& weighed, bool& ownGroups) {
  // Everything BuildColumns reads but the texels' u.
  struct Key {
    int x0 = 0, x1 = 0;
    const GS_PsmLayout *frameLayout = nullptr, *zLayout = nullptr, *texLayout = nullptr;
    bool depth = false, texture = false, linear = false;
    int widthShift = 0, wms = 0, minU = 0, maxU = 0;
    bool operator==(const Key&) const = default;
  };
  struct Kept {
    bool valid = false;
    Key key;
    std::vector<int> u;
    std::shared_ptr<const ColumnTables> tables;
    int highest = 0, weighed = 0;
    bool ownGroups = true;
  };
  // Only the thread that drives the synthesiser comes here; never destroyed, as a static destructor may still draw.
  static Kept& kept = *new Kept;
  const bool texture = prim.TME;
  Key key{rect.x0, rect.x1, s.frameLayout, s.zLayout, nullptr, s.depth, texture};
  if (texture) {
    key.texLayout = s.texLayout;
    key.linear = s.linear;
    key.widthShift = s.widthShift;
    key.wms = s.wms;
    key.minU = s.minU;
    key.maxU = s.maxU;
  }
  const std::size_t columns = texture ? static_cast<std::size_t>(rect.x1 - rect.x0 + 1) : 0;
  if (kept.valid && kept.key == key && std::equal(kept.u.begin(), kept.u.end(), rect.u, rect.u + columns)) {
    highest = kept.highest;
    weighed = kept.weighed;
    ownGroups = kept.ownGroups;
    return kept.tables;
  }
  auto tables = std::make_shared<ColumnTables>();
  BuildColumns(s, prim, rect, *tables, highest, weighed, ownGroups);
  kept.valid = true;
  kept.key = key;
  kept.u.assign(rect.u, rect.u + columns);
  kept.tables = tables;
  kept.highest = highest;
  kept.weighed = weighed;
  kept.ownGroups = ownGroups;
  return tables;
}

// The page rows of the texels the rectangle reads (bit n: page row n), the highest texel row whose bilinear
// weight is not 0, and whether every row's weighed texel rows lie in the row's own stripe of a waiting batch.
struct TexelRowsFound {
  std::uint64_t pageRows = 0;
  int weighed = 0;
  bool local = true;
  bool fine = true;  // ... and in the row's own quarter stripe
};

template <int kMode, bool kLinear>
TexelRowsFound FindTexelRows(const RectState& s, const GS_FastRect& rect) {
  const int th = 1 << s.heightShift;
  const int shift = s.texLayout->pageHeightShift;
  TexelRowsFound found;
  bool local = true, fine = true;
  std::uint64_t pageRows = 0;
  int weighed = 0;
  for (int y = rect.y0; y <= rect.y1; ++y) {
    const int v = kLinear ? gsHalfTexelBack(rect.v[y - rect.y0]) : rect.v[y - rect.y0];
    const int r0 = WrapTexel(v >> 4, kMode, th, s.minV, s.maxV) & 2047;
    const int r1 = kLinear ? WrapTexel((v >> 4) + 1, kMode, th, s.minV, s.maxV) & 2047 : r0;
    pageRows |= (std::uint64_t{1} << (r0 >> shift)) | (std::uint64_t{1} << (r1 >> shift));
    const bool between = kLinear && (v & 15) != 0;
    weighed = std::max(weighed, between ? std::max(r0, r1) : r0);
    const int stripe = GS_SpriteBatch::StripeOf(y);
    local = local && GS_SpriteBatch::StripeOf(r0) == stripe && (!between || GS_SpriteBatch::StripeOf(r1) == stripe);
    const int quarter = GS_SpriteBatch::FineStripeOf(y);
    fine = fine && GS_SpriteBatch::FineStripeOf(r0) == quarter &&
           (!between || GS_SpriteBatch::FineStripeOf(r1) == quarter);
  }
  found.pageRows = pageRows;
  found.weighed = weighed;
  found.local = local;
  found.fine = fine;
  return found;
}

template <int kMode>
TexelRowsFound FindTexelRows(const RectState& s, const GS_FastRect& rect) {
  return s.linear ? FindTexelRows<kMode, true>(s, rect) : FindTexelRows<kMode, false>(s, rect);
}

// The same found for the last rectangle, kept for the next: the columns of a pass share their rows' texels.
TexelRowsFound TexelRows(const RectState& s, const GS_FastRect& rect) {
  // Everything FindTexelRows reads but the texels' v.
  struct Key {
    int y0 = 0, wmt = 0, heightShift = 0, minV = 0, maxV = 0, pageHeightShift = 0;
    bool linear = false;
    bool operator==(const Key&) const = default;
  };
  struct Kept {
    bool valid = false;
    Key key;
    std::vector<int> v;
    TexelRowsFound found;
  };
  // Only the thread that drives the synthesiser comes here; never destroyed, as a static destructor may still draw.
  static Kept& kept = *new Kept;
  const Key key{rect.y0, s.wmt, s.heightShift, s.minV, s.maxV, s.texLayout->pageHeightShift, s.linear};
  const auto rows = static_cast<std::size_t>(rect.y1 - rect.y0 + 1);
  if (kept.valid && kept.key == key && std::equal(kept.v.begin(), kept.v.end(), rect.v, rect.v + rows)) {
    return kept.found;
  }
  switch (s.wmt) {
    case 0:
      kept.found = FindTexelRows<0>(s, rect);
      break;
    case 1:
      kept.found = FindTexelRows<1>(s, rect);
      break;
    case 2:
      kept.found = FindTexelRows<2>(s, rect);
      break;
    default:
      kept.found = FindTexelRows<3>(s, rect);
      break;
  }
  kept.valid = true;
  kept.key = key;
  kept.v.assign(rect.v, rect.v + rows);
  return kept.found;
}

struct Colour {
  int r, g, b, a;
};

// One row of a buffer: its part of the pixels' element indices, to which a column's part adds.
struct RowPart {
  std::uint32_t base;
  RowPart(const GS_SplitIndex& buffer, int y) : base(buffer.Row(y)) {}
  [[gnu::always_inline]] std::uint32_t Index(std::uint32_t column) const { return base + column; }
};

template <Texels T>
[[gnu::always_inline]] inline Colour Texel(const RectState& s, std::uint32_t index) {
  if constexpr (T == Texels::k16) {
    const std::uint32_t v = reinterpret_cast<const std::uint16_t*>(s.memory)[index & (kLocalMemoryBytes / 2 - 1)];
    const int alpha = (v & 0x8000) ? s.ta1 : (s.aem && (v & 0x7FFF) == 0) ? 0 : s.ta0;
    return {static_cast<int>((v & 0x1F) << 3), static_cast<int>(((v >> 5) & 0x1F) << 3),
            static_cast<int>(((v >> 10) & 0x1F) << 3), alpha};
  } else {
    const std::uint32_t v = s.memory[index & (kLocalMemoryWords - 1)];
    if constexpr (T == Texels::k24) {
      const std::uint32_t rgb = v & 0xFFFFFF;
      return {static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb >> 16),
              (s.aem && rgb == 0) ? 0 : s.ta0};
    } else {
      return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
              static_cast<int>(v >> 24)};
    }
  }
}

// Two texels mixed by f sixteenths of the second: the bilinear sum when the other two weigh 0.
[[gnu::always_inline]] inline Colour Mix(const Colour& c0, const Colour& c1, int f) {
  return {(c0.r * (16 - f) + c1.r * f) >> 4, (c0.g * (16 - f) + c1.g * f) >> 4, (c0.b * (16 - f) + c1.b * f) >> 4,
          (c0.a * (16 - f) + c1.a * f) >> 4};
}

[[gnu::always_inline]] inline void Combine(const RectState& s, const Colour& t, int& r, int& g, int& b, int& a) {
  switch (s.tfx) {
    case 0:  // modulate
      r = std::min((t.r * r) >> 7, 255);
      g = std::min((t.g * g) >> 7, 255);
      b = std::min((t.b * b) >> 7, 255);
      if (s.tcc) a = std::min((t.a * a) >> 7, 255);
      break;
    case 1:  // decal
      r = t.r;
      g = t.g;
      b = t.b;
      if (s.tcc) a = t.a;
      break;
    default:  // highlight (2) and highlight2 (3)
      r = std::min(((t.r * r) >> 7) + a, 255);
      g = std::min(((t.g * g) >> 7) + a, 255);
      b = std::min(((t.b * b) >> 7) + a, 255);
      if (s.tcc) a = s.tfx == 2 ? std::min(t.a + a, 255) : t.a;
      break;
  }
}

[[gnu::always_inline]] inline bool AlphaPasses(const RectState& s, int a) {
  switch (s.atst) {
    case 0:
      return false;
    case 1:
      return true;
    case 2:
      return a < s.aref;
    case 3:
      return a <= s.aref;
    case 4:
      return a == s.aref;
    case 5:
      return a >= s.aref;
    case 6:
      return a > s.aref;
    default:
      return a != s.aref;
  }
}

// What a pixel that failed the alpha test still writes; false when nothing.
[[gnu::always_inline]] inline bool AlphaFailWrites(const RectState& s, bool& writeFrame, bool& writeDepth,
                                                   bool& writeAlpha) {
  return gsAlphaFailWrites(s.afail, writeFrame, writeDepth, writeAlpha);
}

[[gnu::always_inline]] inline int Blend(const RectState& s, int cs, int cd, int as, int ad) {
  return gsBlend(s.blendA, s.blendB, s.blendC, s.blendD, s.blendFix, s.clamp, cs, cd, as, ad);
}

template <bool kFrame16, bool kBlend>
[[gnu::always_inline]] inline void WriteColour(const RectState& s, std::uint32_t index, int r, int g, int b, int a,
                                               bool writeAlpha) {
  if constexpr (kFrame16) {
    std::uint16_t& pixel = reinterpret_cast<std::uint16_t*>(s.memory)[index & (kLocalMemoryBytes / 2 - 1)];
    if (kBlend && (!s.pabe || (a & 0x80))) {
      const int dr = (pixel & 0x1F) << 3, dg = ((pixel >> 5) & 0x1F) << 3, db = ((pixel >> 10) & 0x1F) << 3;
      const int da = (pixel & 0x8000) ? 0x80 : 0;
      r = Blend(s, r, dr, a, da);
      g = Blend(s, g, dg, a, da);
      b = Blend(s, b, db, a, da);
    } else if (!s.clamp) {
      r &= 0xFF, g &= 0xFF, b &= 0xFF;
    }
    if (s.fba) a |= 0x80;
    const auto value =
        static_cast<std::uint16_t>((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10) | (((a >> 7) & 1) << 15));
    const std::uint16_t mask = writeAlpha ? s.fbmsk16 : static_cast<std::uint16_t>(s.fbmsk16 | 0x8000);
    pixel = static_cast<std::uint16_t>((pixel & mask) | (value & ~mask));
    return;
  }
  std::uint32_t mask = s.fbmsk;
  if (!writeAlpha) mask |= 0xFF000000u;
  std::uint32_t& word = s.memory[index & (kLocalMemoryWords - 1)];
  if (kBlend && (!s.pabe || (a & 0x80))) {
    const std::uint32_t d = word;
    const int da = s.frame24 ? 0x80 : static_cast<int>(d >> 24);
    r = Blend(s, r, static_cast<int>(d & 0xFF), a, da);
    g = Blend(s, g, static_cast<int>((d >> 8) & 0xFF), a, da);
    b = Blend(s, b, static_cast<int>((d >> 16) & 0xFF), a, da);
  }
  if (s.fba) a |= 0x80;
  const std::uint32_t value = static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
                              (static_cast<std::uint32_t>(b & 0xFF) << 16) |
                              (static_cast<std::uint32_t>(a & 0xFF) << 24);
  word = (word & mask) | (value & ~mask);
}

[[gnu::always_inline]] inline void WriteDepth(const RectState& s, std::uint32_t index) {
  if (s.zLayout->bits == 16) {
    reinterpret_cast<std::uint16_t*>(s.memory)[index & (kLocalMemoryBytes / 2 - 1)] = static_cast<std::uint16_t>(s.z);
    return;
  }
  std::uint32_t& word = s.memory[index & (kLocalMemoryWords - 1)];
  word = s.zPsm == PSMZ24 ? (word & 0xFF000000u) | s.z : s.z;
}

// Rows yFirst … yLast, each pixel read, combined and written in the order the general pipeline takes, so that
// a texture that overlaps the frame reads what it would read there.
// Where the pixels of row y and the texels they read live, and the row's bilinear weight.
struct RowParts {
  RowPart frame, depth, tex0, tex1;
  int fv = 0;
  int texelRow0 = 0, texelRow1 = 0;
};

template <bool kTexture, bool kLinear>
[[gnu::always_inline]] inline RowParts Row(const RectState& s, const GS_FastRect& rect, int y) {
  const RowPart frame(s.frameIndex, y);
  RowParts p{frame, s.depth ? RowPart(s.depthIndex, y) : frame, frame, frame};
  if constexpr (kTexture) {
    const int th = 1 << s.heightShift;
    int v = rect.v[y - rect.y0];
    if constexpr (kLinear) {
      v = gsHalfTexelBack(v);
      p.fv = v & 15;
    }
    const int ty = v >> 4;
    p.texelRow0 = WrapTexel(ty, s.wmt, th, s.minV, s.maxV) & 2047;
    p.texelRow1 = kLinear ? WrapTexel(ty + 1, s.wmt, th, s.minV, s.maxV) & 2047 : p.texelRow0;
    p.tex0 = RowPart(s.texIndex, p.texelRow0);
    p.tex1 = kLinear ? RowPart(s.texIndex, p.texelRow1) : p.tex0;
  }
  return p;
}

// The part of a rectangle one call draws: rows yFirst … yLast, columns xFirst … xLast.
struct Area {
  int yFirst, yLast, xFirst, xLast;
};

// The pixels of row y drawn: those SCANMSK keeps, from the row's first to its last inside the area's columns;
// false when none.
[[gnu::always_inline]] inline bool RowSpan(const RectState& s, const GS_FastRect& rect, const Area& area, int y,
                                           int& first, int& last) {
  if (s.scanmsk >= 2 && (y & 1) == (s.scanmsk & 1)) return false;
  const int row = y - rect.y0;
  first = std::max(rect.first ? std::max(rect.first[row], rect.x0) : rect.x0, area.xFirst);
  last = std::min(rect.last ? std::min(rect.last[row], rect.x1) : rect.x1, area.xLast);
  return first <= last;
}

// Pixel k of a row: read, combined and written as the general pipeline does.
template <bool kTexture, Texels T, bool kLinear, bool kFrame16, bool kBlend>
[[gnu::always_inline]] inline void DrawPixel(const RectState& s, const ColumnTables& t, const RowParts& p,
                                             std::size_t k) {
  int r = s.r, g = s.g, b = s.b, a = s.a;
  if constexpr (kTexture) {
    Colour c;
    if constexpr (kLinear) {
      // Texels of weight 0 add nothing to the sum: a pixel on a texel column or row reads fewer.
      const int fv = p.fv;
      const std::uint32_t column0 = t.tex0[k];
      const Colour c00 = Texel<T>(s, p.tex0.Index(column0));
      const int fu = t.fu[k];
      if (fu == 0) {
        if (fv == 0) {
          c = c00;
        } else {
          const Colour c01 = Texel<T>(s, p.tex1.Index(column0));
          c = Mix(c00, c01, fv);
        }
      } else {
        const std::uint32_t column1 = t.tex1[k];
        const Colour c10 = Texel<T>(s, p.tex0.Index(column1));
        if (fv == 0) {
          c = Mix(c00, c10, fu);
        } else {
          const Colour c01 = Texel<T>(s, p.tex1.Index(column0));
          const Colour c11 = Texel<T>(s, p.tex1.Index(column1));
          const int w00 = (16 - fu) * (16 - fv), w10 = fu * (16 - fv), w01 = (16 - fu) * fv, w11 = fu * fv;
          c = {(c00.r * w00 + c10.r * w10 + c01.r * w01 + c11.r * w11) >> 8,
               (c00.g * w00 + c10.g * w10 + c01.g * w01 + c11.g * w11) >> 8,
               (c00.b * w00 + c10.b * w10 + c01.b * w01 + c11.b * w11) >> 8,
               (c00.a * w00 + c10.a * w10 + c01.a * w01 + c11.a * w11) >> 8};
        }
      }
    } else {
      c = Texel<T>(s, p.tex0.Index(t.tex0[k]));
    }
    Combine(s, c, r, g, b, a);
  }
  bool writeFrame = true, writeDepth = s.depth, writeAlpha = true;
  if (s.ate && !AlphaPasses(s, a) && !AlphaFailWrites(s, writeFrame, writeDepth, writeAlpha)) return;
  if (writeFrame) WriteColour<kFrame16, kBlend>(s, p.frame.Index(t.frame[k]), r, g, b, a, writeAlpha);
  if (writeDepth) WriteDepth(s, p.depth.Index(t.depth[k]));
}

// Rows yFirst … yLast one pixel at a time in the general pipeline's order, so that a texture that overlaps
// the frame reads what it would read there.
template <bool kTexture, Texels T, bool kLinear, bool kFrame16, bool kBlend>
void DrawRows(const RectState& s, const GS_FastRect& rect, const ColumnTables& t, const Area& area) {
  for (int y = area.yFirst; y <= area.yLast; ++y) {
    int first = 0, last = 0;
    if (!RowSpan(s, rect, area, y, first, last)) continue;
    const RowParts p = Row<kTexture, kLinear>(s, rect, y);
    for (int x = first; x <= last; ++x) {
      DrawPixel<kTexture, T, kLinear, kFrame16, kBlend>(s, t, p, static_cast<std::size_t>(x - rect.x0));
    }
  }
}

// The value and mask an untextured rectangle writes to every pixel, when it does not depend on what is there.
// `apart`: the frame and depth buffers share no block, so a row's frame and depth may be written one after the other.
struct FlatWrite {
  std::uint32_t value = 0, mask = 0;
  bool frame = true, depth = false;
  bool apart = false;
  // The frame's and the depth buffer's layouts keep the columns of a run together (HasRuns).
  bool groups = false, depthGroups = false;
};

// True when every run of columns from a multiple of the run's width lies in memory as the offsets of the layout's
// element size say (sixteen columns as kRun16Offsets, or eight as kRun32Offsets), in a format whose places split.
bool HasRuns(const GS_PsmLayout& layout) {
  return layout.columnOffsets != nullptr && gsKeepsRuns(layout);
}

bool ReadsDestination(const RectState& s, bool blend) {
  if (!blend || (s.pabe && !(s.a & 0x80))) return false;
  return s.blendA == 1 || s.blendB == 1 || s.blendC == 1 || s.blendD == 1;
}

FlatWrite FlatValue(const RectState& s, bool blend) {
  FlatWrite w;
  int r = s.r, g = s.g, b = s.b, a = s.a;
  bool writeAlpha = true;
  w.depth = s.depth;
  if (s.ate && !AlphaPasses(s, a) && !AlphaFailWrites(s, w.frame, w.depth, writeAlpha)) w.frame = w.depth = false;
  const bool blends = blend && (!s.pabe || (a & 0x80));
  if (blends) {
    r = Blend(s, r, 0, a, 0);
    g = Blend(s, g, 0, a, 0);
    b = Blend(s, b, 0, a, 0);
  }
  if (s.fba) a |= 0x80;
  if (s.frameLayout->bits == 16) {
    if (!blends && !s.clamp) r &= 0xFF, g &= 0xFF, b &= 0xFF;
    w.value = static_cast<std::uint32_t>((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10) | (((a >> 7) & 1) << 15));
    w.mask = writeAlpha ? s.fbmsk16 : static_cast<std::uint16_t>(s.fbmsk16 | 0x8000);
    w.value &= ~w.mask & 0xFFFF;
  } else {
    w.value = static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
              (static_cast<std::uint32_t>(b & 0xFF) << 16) | (static_cast<std::uint32_t>(a & 0xFF) << 24);
    w.mask = s.fbmsk | (writeAlpha ? 0u : 0xFF000000u);
    w.value &= ~w.mask;
  }
  w.groups = HasRuns(*s.frameLayout);
  w.depthGroups = w.depth && HasRuns(*s.zLayout);
  return w;
}

// Eight bytes of local memory at `at` set to `value` where `keep` is clear.
[[gnu::always_inline]] inline void MergePiece(void* at, std::uint64_t value, std::uint64_t keep) {
  std::uint64_t piece = 0;
  std::memcpy(&piece, at, sizeof piece);
  piece = (piece & keep) | value;
  std::memcpy(at, &piece, sizeof piece);
}

// Pixels k0 … k1 of a row of 16-bit or 32-bit elements set to `value` where `mask` is clear. Pixel k is column
// x0 + k; with `groups` (HasRuns), each whole run of sixteen columns from a multiple of 16 (16-bit) or eight from a
// multiple of 8 (32-bit) takes four stores of eight bytes (under a mask, four merges).
template <bool k16>
void FillSpan(std::uint32_t* memory, const RowPart& row, const std::uint32_t* columns, std::size_t k0, std::size_t k1,
              std::uint32_t value, std::uint32_t mask, int x0 = 0, bool groups = false) {
  if constexpr (k16) {
    auto* halves = reinterpret_cast<std::uint16_t*>(memory);
    const auto v = static_cast<std::uint16_t>(value), m = static_cast<std::uint16_t>(mask);
    if (m == 0) {
      // A pixel and the one eight columns on sit side by side in memory in the 16-bit layouts: the two take one
      // store, and the second is passed over when the walk comes to it (bit n of `done`: pixel k + n is written).
      const std::uint32_t pair = v | (std::uint32_t{v} << 16);
      auto pixels = [&](std::size_t from, std::size_t to) {
        std::uint32_t done = 0;
        for (std::size_t k = from; k <= to; ++k, done >>= 1) {
          if (done & 1) continue;
          const std::uint32_t index = row.Index(columns[k]) & (kLocalMemoryBytes / 2 - 1);
          if (k + 8 <= to && (index & 1) == 0 && columns[k + 8] == columns[k] + 1) {
            std::memcpy(halves + index, &pair, sizeof pair);
            done |= 1u << 8;
          } else {
            halves[index] = v;
          }
        }
      };
      const std::size_t aligned = k0 + ((16 - ((x0 + static_cast<int>(k0)) & 15)) & 15);
      if (!groups || aligned + 15 > k1) {
        pixels(k0, k1);
        return;
      }
      if (aligned > k0) pixels(k0, aligned - 1);
      const std::uint64_t quad = pair | (std::uint64_t{pair} << 32);
      std::size_t k = aligned;
      for (; k + 15 <= k1; k += 16) {
        // A run starts at a multiple of four half-words inside its block: the four stores never wrap memory.
        std::uint16_t* run = halves + (row.Index(columns[k]) & (kLocalMemoryBytes / 2 - 1));
        std::memcpy(run, &quad, sizeof quad);
        std::memcpy(run + 8, &quad, sizeof quad);
        std::memcpy(run + 16, &quad, sizeof quad);
        std::memcpy(run + 24, &quad, sizeof quad);
      }
      if (k <= k1) pixels(k, k1);
    } else {
      auto pixels = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k <= to; ++k) {
          std::uint16_t& pixel = halves[row.Index(columns[k]) & (kLocalMemoryBytes / 2 - 1)];
          pixel = static_cast<std::uint16_t>((pixel & m) | v);
        }
      };
      const std::size_t aligned = k0 + ((16 - ((x0 + static_cast<int>(k0)) & 15)) & 15);
      if (!groups || aligned + 15 > k1) {
        pixels(k0, k1);
        return;
      }
      if (aligned > k0) pixels(k0, aligned - 1);
      // A whole run's four pieces of eight bytes hold its sixteen pixels and nothing else: each is read, merged under
      // the mask and written back whole.
      const std::uint64_t quad = v * std::uint64_t{0x0001000100010001};
      const std::uint64_t keep = m * std::uint64_t{0x0001000100010001};
      std::size_t k = aligned;
      for (; k + 15 <= k1; k += 16) {
        std::uint16_t* run = halves + (row.Index(columns[k]) & (kLocalMemoryBytes / 2 - 1));
        for (int piece = 0; piece < 4; ++piece) MergePiece(run + 8 * piece, quad, keep);
      }
      if (k <= k1) pixels(k, k1);
    }
  } else if (mask == 0) {
    // Two pixels side by side in memory (an even column and the next, in the 32-bit layouts) take one store.
    const std::uint64_t pair = value | (std::uint64_t{value} << 32);
    auto pixels = [&](std::size_t from, std::size_t to) {
      for (std::size_t k = from; k <= to;) {
        const std::uint32_t index = row.Index(columns[k]) & (kLocalMemoryWords - 1);
        if (k < to && (index & 1) == 0 && columns[k + 1] == columns[k] + 1) {
          std::memcpy(memory + index, &pair, sizeof pair);
          k += 2;
        } else {
          memory[index] = value;
          ++k;
        }
      }
    };
    const std::size_t aligned = k0 + ((8 - ((x0 + static_cast<int>(k0)) & 7)) & 7);
    if (!groups || aligned + 7 > k1) {
      pixels(k0, k1);
      return;
    }
    if (aligned > k0) pixels(k0, aligned - 1);
    std::size_t k = aligned;
    for (; k + 7 <= k1; k += 8) {
      // A run lies inside its block: the four stores never wrap memory.
      std::uint32_t* run = memory + (row.Index(columns[k]) & (kLocalMemoryWords - 1));
      std::memcpy(run, &pair, sizeof pair);
      std::memcpy(run + 4, &pair, sizeof pair);
      std::memcpy(run + 8, &pair, sizeof pair);
      std::memcpy(run + 12, &pair, sizeof pair);
    }
    if (k <= k1) pixels(k, k1);
  } else {
    auto pixels = [&](std::size_t from, std::size_t to) {
      for (std::size_t k = from; k <= to; ++k) {
        std::uint32_t& word = memory[row.Index(columns[k]) & (kLocalMemoryWords - 1)];
        word = (word & mask) | value;
      }
    };
    const std::size_t aligned = k0 + ((8 - ((x0 + static_cast<int>(k0)) & 7)) & 7);
    if (!groups || aligned + 7 > k1) {
      pixels(k0, k1);
      return;
    }
    if (aligned > k0) pixels(k0, aligned - 1);
    // A whole run's four pairs of words are its eight pixels and nothing else: each pair is read, merged under the
    // mask and written back whole.
    const std::uint64_t pair = value | (std::uint64_t{value} << 32);
    const std::uint64_t keep = mask | (std::uint64_t{mask} << 32);
    std::size_t k = aligned;
    for (; k + 7 <= k1; k += 8) {
      std::uint32_t* run = memory + (row.Index(columns[k]) & (kLocalMemoryWords - 1));
      for (int piece = 0; piece < 4; ++piece) MergePiece(run + 4 * piece, pair, keep);
    }
    if (k <= k1) pixels(k, k1);
  }
}

// An untextured rectangle whose pixels all get the same value: masked stores, a row of the frame and then the
// row of the depth buffer when the two lie apart.
template <bool kFrame16>
void DrawFlatRows(const RectState& s, const GS_FastRect& rect, const ColumnTables& t, const FlatWrite& w,
                  const Area& area) {
  const bool depth16 = w.depth && s.zLayout->bits == 16;
  const std::uint32_t depthMask = w.depth && s.zPsm == PSMZ24 ? 0xFF000000u : 0u;
  for (int y = area.yFirst; y <= area.yLast; ++y) {
    int first = 0, last = 0;
    if (!RowSpan(s, rect, area, y, first, last)) continue;
    const RowPart frameRow(s.frameIndex, y);
    const RowPart depthRow = s.depth ? RowPart(s.depthIndex, y) : frameRow;
    if (w.apart || !w.depth) {
      const auto k0 = static_cast<std::size_t>(first - rect.x0), k1 = static_cast<std::size_t>(last - rect.x0);
      if (w.frame) FillSpan<kFrame16>(s.memory, frameRow, t.frame.data(), k0, k1, w.value, w.mask, rect.x0, w.groups);
      if (w.depth && depth16) {
        FillSpan<true>(s.memory, depthRow, t.depth.data(), k0, k1, s.z, 0, rect.x0, w.depthGroups);
      } else if (w.depth) {
        FillSpan<false>(s.memory, depthRow, t.depth.data(), k0, k1, s.z, depthMask, rect.x0, w.depthGroups);
      }
      continue;
    }
    for (int x = first; x <= last; ++x) {
      const auto k = static_cast<std::size_t>(x - rect.x0);
      if (w.frame) {
        const std::uint32_t index = frameRow.Index(t.frame[k]);
        if constexpr (kFrame16) {
          std::uint16_t& pixel = reinterpret_cast<std::uint16_t*>(s.memory)[index & (kLocalMemoryBytes / 2 - 1)];
          pixel = static_cast<std::uint16_t>((pixel & w.mask) | w.value);
        } else {
          std::uint32_t& word = s.memory[index & (kLocalMemoryWords - 1)];
          word = (word & w.mask) | w.value;
        }
      }
      if (w.depth) WriteDepth(s, depthRow.Index(t.depth[k]));
    }
  }
}

// Eight pixels at once for rectangles whose texture lies apart from the frame: the texels and the pixels
// already there are gathered one by one, the filter, texture function, alpha test and blend run on all
// eight in SSE2 with the general pipeline's integer arithmetic, and the results are stored one by one.
struct Lanes {
  __m128i r, g, b, a;
};

[[gnu::always_inline]] inline __m128i Lane16(int v) {
  return _mm_set1_epi16(static_cast<std::int16_t>(v));
}

// Eight 32-bit words, in two registers.
struct Words8 {
  __m128i lo, hi;
};

// The words of local memory at eight word indices, read one by one straight into registers: stored to memory and
// loaded back whole, they would wait for each store to land.
[[gnu::always_inline]] inline Words8 GatherWords(const std::uint32_t* memory, const std::uint32_t* index) {
  auto at = [&](int j) { return static_cast<int>(memory[index[j] & (kLocalMemoryWords - 1)]); };
  return {_mm_setr_epi32(at(0), at(1), at(2), at(3)), _mm_setr_epi32(at(4), at(5), at(6), at(7))};
}

// The 16-bit values of local memory at eight half-word indices, as eight 16-bit lanes.
[[gnu::always_inline]] inline __m128i GatherHalves(const std::uint32_t* memory, const std::uint32_t* index) {
  const auto* halves = reinterpret_cast<const std::uint16_t*>(memory);
  auto at = [&](int j) { return static_cast<short>(halves[index[j] & (kLocalMemoryBytes / 2 - 1)]); };
  return _mm_setr_epi16(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
}

// Eight 32-bit words as four channels of 16-bit lanes.
[[gnu::always_inline]] inline Lanes Split32(const Words8& raw) {
  const __m128i lo = raw.lo, hi = raw.hi;
  const __m128i byte = _mm_set1_epi32(0xFF);
  return {_mm_packs_epi32(_mm_and_si128(lo, byte), _mm_and_si128(hi, byte)),
          _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 8), byte), _mm_and_si128(_mm_srli_epi32(hi, 8), byte)),
          _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 16), byte), _mm_and_si128(_mm_srli_epi32(hi, 16), byte)),
          _mm_packs_epi32(_mm_srli_epi32(lo, 24), _mm_srli_epi32(hi, 24))};
}

[[gnu::always_inline]] inline void Channels16(__m128i v, Lanes& c) {
  const __m128i five = Lane16(0x1F);
  c.r = _mm_slli_epi16(_mm_and_si128(v, five), 3);
  c.g = _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(v, 5), five), 3);
  c.b = _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(v, 10), five), 3);
}

// Eight 16-bit texels as colour, their alpha from TEXA.
[[gnu::always_inline]] inline Lanes Texels16(const RectState& s, __m128i v) {
  Lanes c;
  Channels16(v, c);
  const __m128i high = _mm_srai_epi16(v, 15);
  __m128i low = Lane16(s.ta0);
  if (s.aem) low = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(v, Lane16(0x7FFF)), _mm_setzero_si128()), low);
  c.a = _mm_or_si128(_mm_and_si128(high, Lane16(s.ta1)), _mm_andnot_si128(high, low));
  return c;
}

// The texels at eight element indices as colour.
template <Texels T>
[[gnu::always_inline]] inline Lanes Texels8(const RectState& s, const std::uint32_t* index) {
  if constexpr (T == Texels::k32) {
    return Split32(GatherWords(s.memory, index));
  } else if constexpr (T == Texels::k24) {
    const Words8 words = GatherWords(s.memory, index);
    Lanes c = Split32(words);
    const __m128i rgb = _mm_set1_epi32(0xFFFFFF);
    const __m128i black = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_and_si128(words.lo, rgb), _mm_setzero_si128()),
                                          _mm_cmpeq_epi32(_mm_and_si128(words.hi, rgb), _mm_setzero_si128()));
    c.a = s.aem ? _mm_andnot_si128(black, Lane16(s.ta0)) : Lane16(s.ta0);
    return c;
  } else {
    return Texels16(s, GatherHalves(s.memory, index));
  }
}

[[gnu::always_inline]] inline __m128i Weighted(__m128i c00, __m128i c10, __m128i c01, __m128i c11, __m128i w00,
                                               __m128i w10, __m128i w01, __m128i w11) {
  // Each product and the sum stay below 65,536: the weights add up to 256.
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(c00, w00), _mm_mullo_epi16(c10, w10)),
                                    _mm_add_epi16(_mm_mullo_epi16(c01, w01), _mm_mullo_epi16(c11, w11)));
  return _mm_srli_epi16(sum, 8);
}

[[gnu::always_inline]] inline __m128i Modulate(__m128i t, __m128i c) {
  return _mm_min_epi16(_mm_srli_epi16(_mm_mullo_epi16(t, c), 7), Lane16(255));
}

// ((a − b) × factor) >> 7 with the product in 32 bits.
[[gnu::always_inline]] inline __m128i Scaled(__m128i difference, __m128i factor) {
  const __m128i lo = _mm_mullo_epi16(difference, factor);
  const __m128i hi = _mm_mulhi_epi16(difference, factor);
  return _mm_packs_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 7), _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 7));
}

[[gnu::always_inline]] inline __m128i AlphaPasses8(const RectState& s, __m128i a) {
  const __m128i ref = Lane16(s.aref);
  const __m128i all = _mm_set1_epi32(-1);
  switch (s.atst) {
    case 0:
      return _mm_setzero_si128();
    case 1:
      return all;
    case 2:
      return _mm_cmplt_epi16(a, ref);
    case 3:
      return _mm_xor_si128(_mm_cmpgt_epi16(a, ref), all);
    case 4:
      return _mm_cmpeq_epi16(a, ref);
    case 5:
      return _mm_xor_si128(_mm_cmplt_epi16(a, ref), all);
    case 6:
      return _mm_cmpgt_epi16(a, ref);
    default:
      return _mm_xor_si128(_mm_cmpeq_epi16(a, ref), all);
  }
}

// The vertex colour in lanes.
struct VertexLanes {
  __m128i r, g, b, a;
  explicit VertexLanes(const RectState& s) : r(Lane16(s.r)), g(Lane16(s.g)), b(Lane16(s.b)), a(Lane16(s.a)) {}
};

// The texture function of eight texels `c` (filtered) and the vertex colour.
[[gnu::always_inline]] inline Lanes TextureFunction8(const RectState& s, const VertexLanes& vertex, const Lanes& c) {
  const __m128i byte = Lane16(0xFF);
  Lanes p;
  switch (s.tfx) {
    case 0:
      p = {Modulate(c.r, vertex.r), Modulate(c.g, vertex.g), Modulate(c.b, vertex.b),
           s.tcc ? Modulate(c.a, vertex.a) : vertex.a};
      break;
    case 1:
      p = {c.r, c.g, c.b, s.tcc ? c.a : vertex.a};
      break;
    default: {
      auto highlight = [&](__m128i tc, __m128i vc) {
        return _mm_min_epi16(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(tc, vc), 7), vertex.a), byte);
      };
      p = {highlight(c.r, vertex.r), highlight(c.g, vertex.g), highlight(c.b, vertex.b), vertex.a};
      if (s.tcc) p.a = s.tfx == 2 ? _mm_min_epi16(_mm_add_epi16(c.a, vertex.a), byte) : c.a;
      break;
    }
  }
  return p;
}

// The pixels of a 16-bit frame as colour: alpha 0x80 where the top bit is set.
[[gnu::always_inline]] inline Lanes Destination16(__m128i dv) {
  Lanes d;
  Channels16(dv, d);
  d.a = _mm_and_si128(_mm_srai_epi16(dv, 15), Lane16(0x80));
  return d;
}

// Blends the colour of eight pixels `p` with what the frame holds there, `d` (alpha unchanged).
[[gnu::always_inline]] inline void Blend8(const RectState& s, Lanes& p, const Lanes& d) {
  const __m128i zero = _mm_setzero_si128(), byte = Lane16(0xFF);
  const __m128i fix = Lane16(s.blendFix);
  const __m128i factor = s.blendC == 0 ? p.a : s.blendC == 1 ? d.a : fix;
  auto blend = [&](__m128i cs, __m128i cd) {
    auto pick = [&](int which) { return which == 0 ? cs : which == 1 ? cd : zero; };
    const __m128i value = _mm_add_epi16(Scaled(_mm_sub_epi16(pick(s.blendA), pick(s.blendB)), factor), pick(s.blendD));
    return s.clamp ? _mm_min_epi16(_mm_max_epi16(value, zero), byte) : _mm_and_si128(value, byte);
  };
  // PABE: only pixels whose alpha has its top bit blend.
  const __m128i blends =
      s.pabe ? _mm_cmpeq_epi16(_mm_and_si128(p.a, Lane16(0x80)), Lane16(0x80)) : _mm_set1_epi32(-1);
  auto select = [&](__m128i blended, __m128i plain) {
    return _mm_or_si128(_mm_and_si128(blends, blended), _mm_andnot_si128(blends, plain));
  };
  p.r = select(blend(p.r, d.r), p.r);
  p.g = select(blend(p.g, d.g), p.g);
  p.b = select(blend(p.b, d.b), p.b);
}

// Eight colours as 16-bit pixels.
[[gnu::always_inline]] inline __m128i Pack16(const Lanes& p) {
  return _mm_or_si128(_mm_or_si128(_mm_srli_epi16(p.r, 3), _mm_slli_epi16(_mm_srli_epi16(p.g, 3), 5)),
                      _mm_or_si128(_mm_slli_epi16(_mm_srli_epi16(p.b, 3), 10), _mm_slli_epi16(_mm_srli_epi16(p.a, 7), 15)));
}

// Eight colours as 32-bit pixels, four a register.
[[gnu::always_inline]] inline void Pack32(const Lanes& p, __m128i& lo, __m128i& hi) {
  const __m128i byte = Lane16(0xFF);
  const __m128i rg = _mm_or_si128(_mm_and_si128(p.r, byte), _mm_slli_epi16(_mm_and_si128(p.g, byte), 8));
  const __m128i ba = _mm_or_si128(_mm_and_si128(p.b, byte), _mm_slli_epi16(_mm_and_si128(p.a, byte), 8));
  lo = _mm_unpacklo_epi16(rg, ba);
  hi = _mm_unpackhi_epi16(rg, ba);
}

// True when texel rows `row0` and `row1` may share blocks with pixels first … last of frame row y: page rows
// from their first to their last page read.
bool RowReadsItsPages(const RectState& s, int y, int first, int last, int row0, int row1) {
  const GS_PsmLayout& frame = *s.frameLayout;
  const std::uint32_t framePages = (s.fbw * 64 + frame.pageWidth - 1) >> frame.pageWidthShift;
  const std::uint32_t framePageRow = s.fbp + (static_cast<std::uint32_t>(y) >> frame.pageHeightShift) * framePages * 32;
  const std::uint32_t frameFirst = framePageRow + (static_cast<std::uint32_t>(first) >> frame.pageWidthShift) * 32;
  const std::uint32_t frameLast = framePageRow + (static_cast<std::uint32_t>(last) >> frame.pageWidthShift) * 32 + 31;
  const GS_PsmLayout& texture = *s.texLayout;
  const std::uint32_t texturePages = (s.tbw * 64 + texture.pageWidth - 1) >> texture.pageWidthShift;
  for (int row : {row0, row1}) {
    const std::uint32_t start =
        s.tbp + (static_cast<std::uint32_t>(row) >> texture.pageHeightShift) * texturePages * 32;
    const std::uint32_t end = start + (static_cast<std::uint32_t>(s.lastColumn) >> texture.pageWidthShift) * 32 + 31;
    if (end >= kBlockCount || (start <= frameLast && frameFirst <= end)) return true;
  }
  return false;
}

// Lanes j of a group whose texel element (`texels`, lanes past `live` aside) is the frame element an earlier
// pixel i < j of the group writes (`frame`): all ones where pixel j would read what the group has just written
// when its pixels go one at a time. Both hold element indices of one size, already wrapped to local memory.
[[gnu::always_inline]] inline __m128i ReadsEarlierWrites(const std::uint32_t* frame, __m128i texelsLo,
                                                         __m128i texelsHi, __m128i liveLo, __m128i liveHi, int n) {
  // Lanes after lane i, in each half.
  alignas(16) static constexpr std::int32_t kAfter[kGroup][kGroup] = {
      {0, -1, -1, -1, -1, -1, -1, -1}, {0, 0, -1, -1, -1, -1, -1, -1}, {0, 0, 0, -1, -1, -1, -1, -1},
      {0, 0, 0, 0, -1, -1, -1, -1},    {0, 0, 0, 0, 0, -1, -1, -1},    {0, 0, 0, 0, 0, 0, -1, -1},
      {0, 0, 0, 0, 0, 0, 0, -1},       {0, 0, 0, 0, 0, 0, 0, 0}};
  __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
  for (int i = 0; i + 1 < n; ++i) {
    const __m128i written = _mm_set1_epi32(static_cast<int>(frame[i]));
    const auto* after = reinterpret_cast<const __m128i*>(kAfter[i]);
    lo = _mm_or_si128(lo, _mm_and_si128(_mm_cmpeq_epi32(written, texelsLo), _mm_load_si128(after)));
    hi = _mm_or_si128(hi, _mm_and_si128(_mm_cmpeq_epi32(written, texelsHi), _mm_load_si128(after + 1)));
  }
  return _mm_or_si128(_mm_and_si128(lo, liveLo), _mm_and_si128(hi, liveHi));
}

template <Texels T, bool kLinear, bool kFrame16, bool kBlend>
void DrawRowsSimd(const RectState& s, const GS_FastRect& rect, const ColumnTables& t, const Area& area) {
  // Texel and frame elements of one size: a group's reads can be matched against its writes one by one.
  constexpr bool kSameElements = (T == Texels::k16) == kFrame16;
  constexpr bool kTexture = T != Texels::kNone;
  constexpr std::uint32_t kElements = kFrame16 ? kLocalMemoryBytes / 2 - 1 : kLocalMemoryWords - 1;
  const VertexLanes vertex(s);
  const __m128i zero = _mm_setzero_si128(), sixteen = Lane16(16);
  alignas(16) std::uint32_t t00[kGroup], t10[kGroup], t01[kGroup], t11[kGroup], index[kGroup];
  alignas(16) std::uint16_t result[kGroup * 2], keep[kGroup];
  for (int y = area.yFirst; y <= area.yLast; ++y) {
    int first = 0, last = 0;
    if (!RowSpan(s, rect, area, y, first, last)) continue;
    const RowParts p = Row<kTexture, kLinear>(s, rect, y);
    const RowPart& frameRow = p.frame;
    const RowPart& depthRow = p.depth;
    const RowPart& texRow0 = p.tex0;
    const RowPart& texRow1 = p.tex1;
    // A texture that is the frame: a pixel that reads its own row may read what an earlier pixel of its
    // group has just written, and such groups go one pixel at a time.
    const bool ownRow = s.sameBuffer && (p.texelRow0 == y || (p.fv != 0 && p.texelRow1 == y));
    // Any other texture over the frame: a row that reads the pages it writes checks each group for a texel an
    // earlier pixel of the group writes (such a group goes one pixel at a time), or, with texels and pixels of
    // different sizes, goes one pixel at a time.
    const bool groupChecks =
        kTexture && s.rowChecks && !s.sameBuffer && RowReadsItsPages(s, y, first, last, p.texelRow0, p.texelRow1);
    if (groupChecks && !kSameElements) {
      for (int x = first; x <= last; ++x) {
        DrawPixel<kTexture, T, kLinear, kFrame16, kBlend>(s, t, p, static_cast<std::size_t>(x - rect.x0));
      }
      continue;
    }
    const __m128i fvLanes = Lane16(p.fv);
    for (int x = first; x <= last; x += kGroup) {
      const int n = std::min(kGroup, last - x + 1);
      const auto k0 = static_cast<std::size_t>(x - rect.x0);
      if (ownRow) {
        // Eight flags at once (the table is padded); the ones past `n` are not the group's.
        std::uint64_t flags = 0;
        std::memcpy(&flags, t.backward.data() + k0, sizeof flags);
        const bool backward = (flags & (~std::uint64_t{0} >> (8 * (kGroup - n)))) != 0;
        if (backward) {
          for (int j = 0; j < n; ++j) {
            DrawPixel<kTexture, T, kLinear, kFrame16, kBlend>(s, t, p, k0 + static_cast<std::size_t>(j));
          }
          continue;
        }
      }
      // Texels of weight 0 add nothing: a group on texel columns, or a row on a texel row, reads fewer.
      const __m128i fu = kLinear ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.fu.data() + k0)) : zero;
      const bool between = kLinear && _mm_movemask_epi8(_mm_cmpeq_epi16(fu, zero)) != 0xFFFF;
      const bool below = kLinear && p.fv != 0;
      // The element indices of the group: the row's part and the columns'. The lanes past `n` read the group's
      // first pixel again (they are not written, and other threads may be drawing the pixels after).
      const __m128i count = _mm_set1_epi32(n);
      const __m128i liveLow = _mm_cmpgt_epi32(count, _mm_setr_epi32(0, 1, 2, 3));
      const __m128i liveHigh = _mm_cmpgt_epi32(count, _mm_setr_epi32(4, 5, 6, 7));
      auto indices = [&](std::uint32_t* out, const RowPart& row, const std::vector<std::uint32_t>& columns) {
        const std::uint32_t* from = columns.data() + k0;
        const __m128i base = _mm_set1_epi32(static_cast<int>(row.base));
        const __m128i first = _mm_set1_epi32(static_cast<int>(from[0]));
        const auto* four = reinterpret_cast<const __m128i*>(from);
        auto live = [&](__m128i lanes, __m128i columns) {
          return _mm_add_epi32(base, _mm_or_si128(_mm_and_si128(lanes, columns), _mm_andnot_si128(lanes, first)));
        };
        _mm_store_si128(reinterpret_cast<__m128i*>(out), live(liveLow, _mm_loadu_si128(four)));
        _mm_store_si128(reinterpret_cast<__m128i*>(out + 4), live(liveHigh, _mm_loadu_si128(four + 1)));
      };
      if constexpr (kTexture) {
        indices(t00, texRow0, t.tex0);
        if (between) indices(t10, texRow0, t.tex1);
        if (below) {
          indices(t01, texRow1, t.tex0);
          if (between) indices(t11, texRow1, t.tex1);
        }
      }
      indices(index, frameRow, t.frame);
      if (groupChecks) {
        const __m128i wrap = _mm_set1_epi32(static_cast<int>(kElements));
        alignas(16) std::uint32_t written[kGroup];
        _mm_store_si128(reinterpret_cast<__m128i*>(written),
                        _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(index)), wrap));
        _mm_store_si128(reinterpret_cast<__m128i*>(written + 4),
                        _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(index + 4)), wrap));
        auto reads = [&](const std::uint32_t* texels) {
          return ReadsEarlierWrites(
              written, _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(texels)), wrap),
              _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(texels + 4)), wrap), liveLow, liveHigh, n);
        };
        // Texels of weight 0 are not read.
        __m128i clash = reads(t00);
        if (between) clash = _mm_or_si128(clash, reads(t10));
        if (below) clash = _mm_or_si128(clash, reads(t01));
        if (below && between) clash = _mm_or_si128(clash, reads(t11));
        if (_mm_movemask_epi8(clash) != 0) {
          for (int j = 0; j < n; ++j) {
            DrawPixel<kTexture, T, kLinear, kFrame16, kBlend>(s, t, p, k0 + static_cast<std::size_t>(j));
          }
          continue;
        }
      }
      // The filtered texels through the texture function, or the vertex colour.
      auto colour = [&]() __attribute__((always_inline)) {
        if constexpr (!kTexture) {
          return Lanes{vertex.r, vertex.g, vertex.b, vertex.a};
        } else {
          auto fetch = [&](const std::uint32_t* texels) { return Texels8<T>(s, texels); };
          Lanes c = fetch(t00);
          if constexpr (kLinear) {
            const Lanes c10 = between ? fetch(t10) : c;
            const Lanes c01 = below ? fetch(t01) : c;
            const Lanes c11 = below && between ? fetch(t11) : c01;
            const __m128i gu = _mm_sub_epi16(sixteen, fu), gv = _mm_sub_epi16(sixteen, fvLanes);
            const __m128i w00 = _mm_mullo_epi16(gu, gv), w10 = _mm_mullo_epi16(fu, gv);
            const __m128i w01 = _mm_mullo_epi16(gu, fvLanes), w11 = _mm_mullo_epi16(fu, fvLanes);
            c = {Weighted(c.r, c10.r, c01.r, c11.r, w00, w10, w01, w11),
                 Weighted(c.g, c10.g, c01.g, c11.g, w00, w10, w01, w11),
                 Weighted(c.b, c10.b, c01.b, c11.b, w00, w10, w01, w11),
                 Weighted(c.a, c10.a, c01.a, c11.a, w00, w10, w01, w11)};
          }
          return TextureFunction8(s, vertex, c);
        }
      };
      Lanes p = colour();
      const __m128i pass = s.ate ? AlphaPasses8(s, p.a) : _mm_set1_epi32(-1);
      // The pixels of a row lie at different addresses: a masked store may read its pixel as it writes it.
      const bool keepsBits = kFrame16 ? s.fbmsk16 != 0 : s.fbmsk != 0;
      // Blending reads the pixels there; under a write mask their kept bits are merged in here, as nothing else
      // writes them before the group's stores.
      [[maybe_unused]] __m128i there16;
      [[maybe_unused]] Words8 there32;
      if constexpr (kBlend) {
        Lanes d;
        if constexpr (kFrame16) {
          there16 = GatherHalves(s.memory, index);
          d = Destination16(there16);
        } else {
          there32 = GatherWords(s.memory, index);
          d = Split32(there32);
          if (s.frame24) d.a = Lane16(0x80);
        }
        Blend8(s, p, d);
      }
      if (s.fba) p.a = _mm_or_si128(p.a, Lane16(0x80));
      _mm_store_si128(reinterpret_cast<__m128i*>(keep), pass);
      // Pixels merged under the mask already, or written whole.
      const bool merged = kBlend || !keepsBits;
      // The stores stay one pixel at a time: in the 16-bit layouts a group's pixels share their words with the
      // pixels eight columns on, and in every layout their pieces of eight bytes with pixels of other groups, which
      // the rectangle may not cover. A store of whole words would write those back as read, and lose what another
      // band or rectangle drawing on another thread writes there meanwhile.
      // A whole group kept and no depth: plain stores, of pixels merged under the mask here if they are not yet (the
      // group's pixels lie at eight different places, so reading all eight before the first store reads what each
      // would read just before its own).
      const bool whole = n == kGroup && !s.depth && _mm_movemask_epi8(pass) == 0xFFFF;
      auto mergeMask = [](__m128i value, __m128i there, __m128i mask) {
        return _mm_or_si128(_mm_andnot_si128(mask, value), _mm_and_si128(mask, there));
      };
      if constexpr (kFrame16) {
        __m128i packed = Pack16(p);
        if constexpr (kBlend) {
          if (keepsBits) packed = mergeMask(packed, there16, Lane16(static_cast<std::int16_t>(s.fbmsk16)));
        }
        const std::uint16_t mask = merged ? 0 : s.fbmsk16;
        if (whole && !merged) {
          packed = mergeMask(packed, GatherHalves(s.memory, index), Lane16(static_cast<std::int16_t>(mask)));
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(result), packed);
        if (whole) {
          auto* halves = reinterpret_cast<std::uint16_t*>(s.memory);
#pragma GCC unroll 8
          for (int j = 0; j < kGroup; ++j) halves[index[j] & (kLocalMemoryBytes / 2 - 1)] = result[j];
          continue;
        }
        for (int j = 0; j < n; ++j) {
          if (!keep[j]) continue;
          std::uint16_t& pixel = reinterpret_cast<std::uint16_t*>(s.memory)[index[j] & (kLocalMemoryBytes / 2 - 1)];
          pixel = static_cast<std::uint16_t>((pixel & mask) | (result[j] & ~mask));
        }
      } else {
        __m128i lo, hi;
        Pack32(p, lo, hi);
        if constexpr (kBlend) {
          if (keepsBits) {
            const __m128i mask = _mm_set1_epi32(static_cast<int>(s.fbmsk));
            lo = mergeMask(lo, there32.lo, mask);
            hi = mergeMask(hi, there32.hi, mask);
          }
        }
        const std::uint32_t mask = merged ? 0 : s.fbmsk;
        if (whole && !merged) {
          const Words8 there = GatherWords(s.memory, index);
          const __m128i keepBits = _mm_set1_epi32(static_cast<int>(mask));
          lo = mergeMask(lo, there.lo, keepBits);
          hi = mergeMask(hi, there.hi, keepBits);
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(result), lo);
        _mm_store_si128(reinterpret_cast<__m128i*>(result + kGroup), hi);
        const std::uint32_t* words = reinterpret_cast<const std::uint32_t*>(result);
        if (whole) {
#pragma GCC unroll 8
          for (int j = 0; j < kGroup; ++j) s.memory[index[j] & (kLocalMemoryWords - 1)] = words[j];
          continue;
        }
        for (int j = 0; j < n; ++j) {
          if (!keep[j]) continue;
          std::uint32_t& word = s.memory[index[j] & (kLocalMemoryWords - 1)];
          word = (word & mask) | (words[j] & ~mask);
        }
      }
      if (s.depth) {
        for (int j = 0; j < n; ++j) {
          if (keep[j]) WriteDepth(s, depthRow.Index(t.depth[k0 + j]));
        }
      }
    }
  }
}

// A run of columns at a time for a pass whose pixels read the texels of their own columns, or of the columns a whole
// number of half runs from them (t.columnShift), through a layout whose runs lie as the frame's do (a copy, blend or
// vertical filter between buffers of one element size): the sixteen columns from a multiple of 16 of a 16-bit row,
// or the eight from a multiple of 8 of a 32-bit one, lie in four pieces of eight bytes, 16 bytes apart, alike in a
// texel row and a frame row. Texels and pixels load and store a run at a time, each lane keeping its pixel, and the
// lanes of columns outside the row's span keep what they hold. A shift of half a run reads the first half's texels
// from the second half of one texel run and the second half's from the first half of the next. A texture that is the
// frame in its own layout is read at its own columns alone, so no pixel reads what another pixel of its row writes;
// in rows of other textures that may read the pages they write, the runs whose texels may lie among their own pixels
// go through DrawRowsSimd.
template <bool kFrame16, bool kLinear, bool kBlend>
void DrawRowsOwnColumns(const RectState& s, const GS_FastRect& rect, const ColumnTables& t, const Area& area) {
  constexpr int kRun = kFrame16 ? 16 : 8;
  constexpr std::uint32_t kElements = kFrame16 ? kLocalMemoryBytes / 2 - 1 : kLocalMemoryWords - 1;
  constexpr std::size_t kElementBytes = kFrame16 ? 2 : 4;
  const std::uint32_t* offsets = kFrame16 ? kRun16Offsets : kRun32Offsets;
  const VertexLanes vertex(s);
  const __m128i sixteen = Lane16(16), none = _mm_setzero_si128(), all = _mm_set1_epi32(-1);
  const __m128i mask =
      kFrame16 ? Lane16(static_cast<std::int16_t>(s.fbmsk16)) : _mm_set1_epi32(static_cast<int>(s.fbmsk));
  // The column in its run of each lane, as `load` gives them (for 16-bit rows, kRun16Offsets the other way round).
  const __m128i columnsLo = kFrame16 ? _mm_setr_epi16(0, 8, 1, 9, 2, 10, 3, 11) : _mm_setr_epi32(0, 1, 2, 3);
  const __m128i columnsHi = kFrame16 ? _mm_setr_epi16(4, 12, 5, 13, 6, 14, 7, 15) : _mm_setr_epi32(4, 5, 6, 7);
  auto* bytes = reinterpret_cast<std::uint8_t*>(s.memory);
  // The four pieces of the run at element `at` (inside its block, so they never wrap memory), in two registers.
  auto load = [bytes](std::uint32_t at, __m128i& lo, __m128i& hi) {
    const std::uint8_t* run = bytes + at * kElementBytes;
    lo = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(run)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(run + 16)));
    hi = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(run + 32)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(run + 48)));
  };
  // Texels half a run from the pixels': for pixels x … end of one run, the first half's from the texel run that holds
  // the texel of a pixel of that half, the second half's from the one after, each loaded only when a pixel of its
  // half is drawn (the lanes of the other stay 0), and moved to the pixels' lanes.
  const bool halfShift = (t.columnShift & (kRun - 1)) != 0;
  auto across = [&](bool early, std::uint32_t earlyAt, bool late, std::uint32_t lateAt, __m128i& lo, __m128i& hi) {
    __m128i earlyLo = none, earlyHi = none, lateLo = none, lateHi = none;
    if (early) load(earlyAt, earlyLo, earlyHi);
    if (late) load(lateAt, lateLo, lateHi);
    if constexpr (kFrame16) {
      // A 32-bit lane holds columns c and c + 8 of a run, in its low and high halves.
      lo = _mm_or_si128(_mm_srli_epi32(earlyLo, 16), _mm_slli_epi32(lateLo, 16));
      hi = _mm_or_si128(_mm_srli_epi32(earlyHi, 16), _mm_slli_epi32(lateHi, 16));
    } else {
      lo = earlyHi;
      hi = lateLo;
    }
  };
  // The first element of the texel run of texel row `row` that holds the texel pixel x reads.
  auto texelRun = [&](const RowPart& row, int x) {
    const auto k = static_cast<std::size_t>(x - rect.x0);
    return (row.Index(t.tex0[k]) - offsets[(x + t.columnShift) & (kRun - 1)]) & kElements;
  };
  // Whether runs from elements a and b may share an element (a run lies inside a block, so neither wraps memory).
  constexpr std::uint32_t kRunSpan = kFrame16 ? 27 : 13;
  auto meets = [](std::uint32_t a, std::uint32_t b) { return a <= b + kRunSpan && b <= a + kRunSpan; };
  for (int y = area.yFirst; y <= area.yLast; ++y) {
    int first = 0, last = 0;
    if (!RowSpan(s, rect, area, y, first, last)) continue;
    const RowParts p = Row<true, kLinear>(s, rect, y);
    // A row that may read the pages it writes: only a pixel that reads what an earlier pixel of its own run writes
    // would read something else here than pixel by pixel (the runs go in the pixels' order, each read before it is
    // written), so runs whose texels may lie among their pixels go pixel by pixel through DrawRowsSimd.
    const bool runChecks = s.rowChecks && !s.sameBuffer && RowReadsItsPages(s, y, first, last, p.texelRow0, p.texelRow1);
    const bool below = kLinear && p.fv != 0;
    const __m128i fv = Lane16(p.fv), gv = _mm_sub_epi16(sixteen, fv);
    // The weights DrawRowsSimd gives a texel column with one of weight 0 beside it.
    const __m128i w00 = _mm_mullo_epi16(sixteen, gv), w01 = _mm_mullo_epi16(sixteen, fv);
    // Eight texels of row 0 (and of row 1, `texels1`, read when they weigh) as colour.
    auto texels = [&](__m128i lo, __m128i hi) { return kFrame16 ? Texels16(s, lo) : Split32({lo, hi}); };
    // Eight lanes' colour from their texels (`c`, and row 1's read by `texels1`) and the pixels there.
    auto shade = [&](Lanes c, auto&& texels1, const Lanes& d) {
      if (below) {
        const Lanes c01 = texels1();
        c = {Weighted(c.r, c.r, c01.r, c01.r, w00, none, w01, none),
             Weighted(c.g, c.g, c01.g, c01.g, w00, none, w01, none),
             Weighted(c.b, c.b, c01.b, c01.b, w00, none, w01, none),
             Weighted(c.a, c.a, c01.a, c01.a, w00, none, w01, none)};
      }
      Lanes q = TextureFunction8(s, vertex, c);
      if constexpr (kBlend) Blend8(s, q, d);
      if (s.fba) q.a = _mm_or_si128(q.a, Lane16(0x80));
      return q;
    };
    // Bits the write mask keeps, and lanes outside the span, stay as they are.
    auto merge = [&](__m128i value, __m128i pixels, __m128i live) {
      const __m128i keep = _mm_or_si128(mask, _mm_xor_si128(live, all));
      return _mm_or_si128(_mm_andnot_si128(keep, value), _mm_and_si128(keep, pixels));
    };
    for (int x = first; x <= last;) {
      const int end = std::min(last, x | (kRun - 1));
      const auto k = static_cast<std::size_t>(x - rect.x0);
      const std::uint32_t offset = offsets[x & (kRun - 1)];
      const int from = (x & (kRun - 1)) - 1, to = (end & (kRun - 1)) + 1;
      auto live = [&](__m128i columns) {
        if constexpr (kFrame16) {
          return _mm_and_si128(_mm_cmpgt_epi16(columns, Lane16(from)), _mm_cmplt_epi16(columns, Lane16(to)));
        } else {
          return _mm_and_si128(_mm_cmpgt_epi32(columns, _mm_set1_epi32(from)),
                               _mm_cmplt_epi32(columns, _mm_set1_epi32(to)));
        }
      };
      // The texel runs read: the one that holds the texels of pixels x … end, or with a shift of half a run, the
      // first half's (`early`) and the second half's (`late`), each where a pixel of its half is drawn.
      const bool early = !halfShift || (x & (kRun - 1)) < kRun / 2;
      const bool late = halfShift && (end & (kRun - 1)) >= kRun / 2;
      const std::uint32_t early0 = early ? texelRun(p.tex0, x) : 0, late0 = late ? texelRun(p.tex0, end) : 0;
      const std::uint32_t early1 = below && early ? texelRun(p.tex1, x) : 0;
      const std::uint32_t late1 = below && late ? texelRun(p.tex1, end) : 0;
      const std::uint32_t at = (p.frame.Index(t.frame[k]) - offset) & kElements;
      if (runChecks && ((early && meets(early0, at)) || (late && meets(late0, at)) ||
                        (below && ((early && meets(early1, at)) || (late && meets(late1, at)))))) {
        DrawRowsSimd<kFrame16 ? Texels::k16 : Texels::k32, kLinear, kFrame16, kBlend>(s, rect, t, {y, y, x, end});
        x = end + 1;
        continue;
      }
      __m128i t0lo, t0hi, t1lo = none, t1hi = none, dlo, dhi;
      if (halfShift) {
        across(early, early0, late, late0, t0lo, t0hi);
        if (below) across(early, early1, late, late1, t1lo, t1hi);
      } else {
        load(early0, t0lo, t0hi);
        if (below) load(early1, t1lo, t1hi);
      }
      load(at, dlo, dhi);
      __m128i lo, hi;
      if constexpr (kFrame16) {
        lo = merge(Pack16(shade(texels(t0lo, t0hi), [&] { return texels(t1lo, t1hi); }, Destination16(dlo))), dlo,
                   live(columnsLo));
        hi = merge(Pack16(shade(texels(t0hi, t0lo), [&] { return texels(t1hi, t1lo); }, Destination16(dhi))), dhi,
                   live(columnsHi));
      } else {
        Pack32(shade(texels(t0lo, t0hi), [&] { return texels(t1lo, t1hi); }, Split32({dlo, dhi})), lo, hi);
        lo = merge(lo, dlo, live(columnsLo));
        hi = merge(hi, dhi, live(columnsHi));
      }
      std::uint8_t* run = bytes + at * kElementBytes;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(run), lo);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(run + 16), _mm_unpackhi_epi64(lo, lo));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(run + 32), hi);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(run + 48), _mm_unpackhi_epi64(hi, hi));
      x = end + 1;
    }
  }
}

using RowsFunction = void (*)(const RectState&, const GS_FastRect&, const ColumnTables&, const Area&);

template <bool kFrame16>
RowsFunction PickOwnColumns(bool linear, bool blend) {
  if (linear) return blend ? DrawRowsOwnColumns<kFrame16, true, true> : DrawRowsOwnColumns<kFrame16, true, false>;
  return blend ? DrawRowsOwnColumns<kFrame16, false, true> : DrawRowsOwnColumns<kFrame16, false, false>;
}

template <bool kTexture, Texels T, bool kLinear, bool kFrame16>
RowsFunction PickBlend(bool blend) {
  return blend ? &DrawRows<kTexture, T, kLinear, kFrame16, true> : &DrawRows<kTexture, T, kLinear, kFrame16, false>;
}
template <bool kTexture, Texels T, bool kLinear>
RowsFunction PickFrame(bool frame16, bool blend) {
  return frame16 ? PickBlend<kTexture, T, kLinear, true>(blend) : PickBlend<kTexture, T, kLinear, false>(blend);
}
template <Texels T>
RowsFunction PickFilter(bool linear, bool frame16, bool blend) {
  return linear ? PickFrame<true, T, true>(frame16, blend) : PickFrame<true, T, false>(frame16, blend);
}
template <Texels T, bool kLinear>
RowsFunction PickSimdTarget(bool frame16, bool blend) {
  if (frame16) return blend ? &DrawRowsSimd<T, kLinear, true, true> : &DrawRowsSimd<T, kLinear, true, false>;
  return blend ? &DrawRowsSimd<T, kLinear, false, true> : &DrawRowsSimd<T, kLinear, false, false>;
}
template <Texels T>
RowsFunction PickSimd(bool linear, bool frame16, bool blend) {
  return linear ? PickSimdTarget<T, true>(frame16, blend) : PickSimdTarget<T, false>(frame16, blend);
}

// Groups of pixels for rectangles whose pixels are independent, or read the frame they draw through its own layout,
// and whose alpha test keeps or drops a pixel whole (whole runs of columns for passes on their own columns; untextured
// ones that do not read the frame are flat fills); one pixel at a time for the rest.
// `path` names the way chosen, for the census.
RowsFunction PickRows(const GS_PRIM& prim, const RectState& s, Texels texels, bool groups, const ColumnTables& t,
                      const char*& path) {
  const bool frame16 = s.frameLayout->bits == 16;
  // A blend that gives the source back draws as none.
  const bool blend = prim.ABE && !gsBlendKeepsSource(s.blendA, s.blendB, s.blendC, s.blendD, s.blendFix);
  path = "pixels";
  if (groups && (!s.ate || s.afail == 0)) {
    if (!prim.TME) {
      path = "groups of eight";
      return PickSimdTarget<Texels::kNone, false>(frame16, blend);
    }
    // Texel runs line up with the pixels' when every pixel reads the column a whole number of half runs from its own
    // (DrawRowsOwnColumns), in a texture of the frame's element size whose runs lie as the frame's do. A texture that
    // is the frame is read at its own columns alone.
    const int halfRun = frame16 ? 8 : 4;
    const bool runsAlign = t.shiftedColumns && (t.columnShift & (halfRun - 1)) == 0 &&
                           (t.columnShift == 0 || !s.sameBuffer) && s.texLayout->bits == s.frameLayout->bits &&
                           HasRuns(*s.texLayout) && HasRuns(*s.frameLayout);
    if (texels == (frame16 ? Texels::k16 : Texels::k32) && runsAlign && !s.ate && !s.depth && !s.frame24) {
      path = t.columnShift == 0 ? "runs of own columns" : "runs of shifted columns";
      return frame16 ? PickOwnColumns<true>(s.linear, blend) : PickOwnColumns<false>(s.linear, blend);
    }
    path = "groups of eight";
    switch (texels) {
      case Texels::k16:
        return PickSimd<Texels::k16>(s.linear, frame16, blend);
      case Texels::k24:
        return PickSimd<Texels::k24>(s.linear, frame16, blend);
      default:
        return PickSimd<Texels::k32>(s.linear, frame16, blend);
    }
  }
  if (!prim.TME) return PickFrame<false, Texels::k32, false>(frame16, blend);
  switch (texels) {
    case Texels::k16:
      return PickFilter<Texels::k16>(s.linear, frame16, blend);
    case Texels::k24:
      return PickFilter<Texels::k24>(s.linear, frame16, blend);
    default:
      return PickFilter<Texels::k32>(s.linear, frame16, blend);
  }
}

// A part of a rectangle, by masked stores when `flat` gives the value, else through `rows`.
void DrawSome(RowsFunction rows, const FlatWrite* flat, const RectState& s, const GS_FastRect& rect,
              const ColumnTables& t, const Area& area) {
  if (flat == nullptr) {
    rows(s, rect, t, area);
  } else if (s.frameLayout->bits == 16) {
    DrawFlatRows<true>(s, rect, t, *flat, area);
  } else {
    DrawFlatRows<false>(s, rect, t, *flat, area);
  }
}

// A rectangle read and set up: everything its rows need.
struct Prepared final : GS_BatchItem {
  RectState s;
  std::shared_ptr<const ColumnTables> tables;
  GS_FastRect rect;
  RowsFunction rows = nullptr;
  bool flatRows = false;
  FlatWrite flat;
  bool independent = false;
  // A waiting rectangle's own per-column and per-row tables: the caller's, taken over or copied.
  std::vector<int> owned;

  void Draw(int yFirst, int yLast, int xFirst, int xLast) const override {
    DrawSome(rows, flatRows ? &flat : nullptr, s, rect, *tables, {yFirst, yLast, xFirst, xLast});
  }
};

// What a rectangle reads or writes through a buffer at `bp`: blocks from the buffer's start to `last`. Past the
// end of memory the addresses wrap: the access may then touch any block, in any row.
GS_BatchAccess Access(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, std::uint32_t last, bool write,
                      bool rowLocal, bool columnLocal, bool rowFine) {
  if (last >= kBlockCount) return {&layout, bp, bw, 0, kBlockCount - 1, write, false, false, false};
  return {&layout, bp, bw, bp, last, write, rowLocal, columnLocal, rowFine};
}

// The buffers a waiting rectangle touches. Its frame and depth rows and columns are the pixel rows and columns while
// the rectangle lies inside the buffer's width; its texels are row-local when each row's weighed texel rows lie in
// its stripe (fine when in its quarter stripe), column-local when each pixel's texel columns lie in its column
// group, inside the texture's width.
void Accesses(const GS_PRIM& prim, Prepared& p, int highestColumn, int weighedColumn, std::uint64_t pageRows,
              bool texelRowsLocal, bool texelRowsFine, bool texelColumnsLocal) {
  const RectState& s = p.s;
  const GS_FastRect& rect = p.rect;
  const bool inside = rect.x1 < static_cast<int>(s.fbw) * 64;
  p.accesses.push_back(Access(*s.frameLayout, s.fbp, s.fbw,
                              gsLastBlock(*s.frameLayout, s.fbp, s.fbw, rect.x0, rect.y0, rect.x1, rect.y1), true,
                              inside, inside, inside));
  if (s.depth) {
    p.accesses.push_back(Access(*s.zLayout, s.zbp, s.fbw,
                                gsLastBlock(*s.zLayout, s.zbp, s.fbw, rect.x0, rect.y0, rect.x1, rect.y1), true, inside,
                                inside, inside));
  }
  if (!prim.TME) return;
  const GS_PsmLayout& layout = *s.texLayout;
  const std::uint32_t pagesPerRow = (s.tbw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift;
  const auto lastPage = static_cast<std::uint32_t>(s.lastColumn) >> layout.pageWidthShift;
  const auto lastRow = static_cast<std::uint32_t>(63 - __builtin_clzll(pageRows | 1));
  const std::uint32_t last = s.tbp + lastRow * pagesPerRow * 32 + lastPage * 32 + 31;
  const int textureWidth = static_cast<int>(s.tbw) * 64;
  const bool rowLocal = texelRowsLocal && weighedColumn < textureWidth;
  const bool rowFine = texelRowsFine && weighedColumn < textureWidth;
  const bool columnLocal = texelColumnsLocal && highestColumn < textureWidth;
  p.accesses.push_back(Access(layout, s.tbp, s.tbw, last, false, rowLocal, columnLocal, rowFine));
}

// The census's count of a rectangle drawn by `path`.
void Count(const GS_State& gs, const GS_PRIM& prim, const RectState& s, const GS_FastRect& rect, const char* path) {
  std::int64_t pixels = 0;
  for (int y = rect.y0; y <= rect.y1; ++y) {
    if (s.scanmsk >= 2 && (y & 1) == (s.scanmsk & 1)) continue;
    const std::size_t k = static_cast<std::size_t>(y - rect.y0);
    pixels += rect.first != nullptr ? std::max(0, rect.last[k] - rect.first[k] + 1) : rect.x1 - rect.x0 + 1;
  }
  const GS_SCISSOR scissor = gsFields<GS_SCISSOR>(gs.regs[prim.CTXT ? SCISSOR_2 : SCISSOR_1]);
  GS_CensusState c;
  c.primitive = rect.first != nullptr ? "rectangle of triangles" : "sprite";
  c.path = path;
  c.framePsm = static_cast<int>(s.frameLayout->psm);
  if (prim.TME) {
    c.texturePsm = static_cast<int>(s.texLayout->psm);
    c.filter = s.linear ? "bilinear" : "nearest";
  }
  c.blend = prim.ABE;
  c.alphaTest = s.ate && s.atst != 1;
  c.depthTest = s.depth ? 1 : -1;
  c.depthPsm = static_cast<int>(s.zPsm);
  c.depthWrite = s.depth;
  c.wholeScissor = rect.x0 == static_cast<int>(scissor.SCAX0) && rect.y0 == static_cast<int>(scissor.SCAY0) &&
                   rect.x1 == static_cast<int>(scissor.SCAX1) && rect.y1 == static_cast<int>(scissor.SCAY1);
  GS_Census::Count(c, pixels);
}

// Reads the state and builds the tables; false when the short way does not draw it. With `queued`, the
// rectangle keeps the caller's tables (taking `tables` over when they lie in it, else copies) and lists the buffers
// it touches.
bool Prepare(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect, bool queued, std::vector<int>* tables,
             Prepared& p) {
  p.s = RectState{};
  p.accesses.clear();
  RectState& s = p.s;
  Texels texels = Texels::k32;
  if (!ReadState(gs, prim, rect, s, texels)) return false;
  p.rect = rect;
  int lastColumn = 0, weighedColumn = 0, weighedRow = 0;
  std::uint64_t pageRows = 0;
  bool texelRowsLocal = true, texelRowsFine = true, texelColumnsLocal = true;
  p.tables = Columns(s, prim, rect, lastColumn, weighedColumn, texelColumnsLocal);
  if (prim.TME) {
    const TexelRowsFound found = TexelRows(s, rect);
    pageRows = found.pageRows;
    weighedRow = found.weighed;
    texelRowsLocal = found.local;
    texelRowsFine = found.fine;
  }
  p.independent = RowsIndependent(s, prim, rect, lastColumn, pageRows);
  // Read through the frame's own layout, texel (x, y) is pixel (x, y) while both lie inside the buffer's width
  // and the texels short of the end of memory (texels of weight 0 may lie anywhere).
  const int bufferWidth = static_cast<int>(s.fbw) * 64;
  s.sameBuffer = prim.TME && !p.independent && !s.depth && s.texLayout == s.frameLayout && s.tbp == s.fbp &&
                 s.tbw == s.fbw && rect.x1 < bufferWidth && weighedColumn < bufferWidth &&
                 gsLastBlock(*s.texLayout, s.tbp, s.tbw, 0, 0, bufferWidth - 1, weighedRow) < kBlockCount;
  // One thread draws the rows in order: only a row's reads of what the same row writes can differ in groups.
  s.rowChecks = !p.independent && !s.depth;
  s.lastColumn = lastColumn;
  const bool groups = p.independent || s.rowChecks;
  const char* path = "";
  p.rows = PickRows(prim, s, texels, groups, *p.tables, path);
  p.flatRows = !prim.TME && !ReadsDestination(s, prim.ABE);
  if (p.flatRows) {
    p.flat = FlatValue(s, prim.ABE);
    p.flat.apart = p.independent;
    path = "flat fill";
  }
  if (GS_Census::On()) Count(gs, prim, s, rect, path);
  p.x0 = rect.x0;
  p.x1 = rect.x1;
  p.y0 = rect.y0;
  p.y1 = rect.y1;
  p.pixels = static_cast<std::int64_t>(rect.x1 - rect.x0 + 1) * (rect.y1 - rect.y0 + 1);
  p.rowsApart = p.independent;
  if (!queued) return true;
  if (tables != nullptr) {
    // The vector's memory moves with it: the pointers stay good.
    p.owned.swap(*tables);
  } else {
    const auto width = static_cast<std::size_t>(rect.x1 - rect.x0 + 1);
    const auto height = static_cast<std::size_t>(rect.y1 - rect.y0 + 1);
    p.owned.clear();
    // Reserved whole first, so the copies never move.
    p.owned.reserve((prim.TME ? width + height : 0) + (rect.first ? height : 0) + (rect.last ? height : 0));
    auto keep = [&p](const int* table, std::size_t count) -> const int* {
      if (table == nullptr) return nullptr;
      const std::size_t at = p.owned.size();
      p.owned.insert(p.owned.end(), table, table + count);
      return p.owned.data() + at;
    };
    if (prim.TME) {
      p.rect.u = keep(rect.u, width);
      p.rect.v = keep(rect.v, height);
    }
    p.rect.first = keep(rect.first, height);
    p.rect.last = keep(rect.last, height);
  }
  Accesses(prim, p, lastColumn, weighedColumn, pageRows, texelRowsLocal, texelRowsFine, texelColumnsLocal);
  return true;
}

// Draws a prepared rectangle now: in bands on the worker threads when it is big and no pixel reads what another
// writes.
void DrawNow(const Prepared& p) {
  const GS_FastRect& rect = p.rect;
  const int height = rect.y1 - rect.y0 + 1;
  GS_BandWorkers* workers = p.pixels < 2 * kRectPixelsPerBand ? nullptr : &GS_BandWorkers::Instance();
  const int bands = workers == nullptr
                        ? 1
                        : std::min({workers->Threads() * kRectBandsPerThread, height / kRectMinRowsPerBand,
                                    static_cast<int>(p.pixels / kRectPixelsPerBand)});
  if (bands <= 1 || !p.independent) {
    p.Draw(rect.y0, rect.y1, rect.x0, rect.x1);
    return;
  }
  // Band edges fall on even rows, so no two bands share a line of the cache.
  struct Split {
    const Prepared* prepared;
    int bands;
    int Edge(int k) const {
      const int y0 = prepared->rect.y0, y1 = prepared->rect.y1;
      return k == 0 ? y0 : k == bands ? y1 + 1 : std::clamp((y0 + (y1 - y0 + 1) * k / bands) & ~1, y0, y1 + 1);
    }
  } split{&p, bands};
  workers->Run(
      bands,
      [](void* context, int k) {
        const Split& sp = *static_cast<const Split*>(context);
        const int first = sp.Edge(k), last = sp.Edge(k + 1) - 1;
        if (first <= last) sp.prepared->Draw(first, last, sp.prepared->x0, sp.prepared->x1);
      },
      &split);
}

// Queues a rectangle (see gsQueueFastRect), taking `tables` over when not null.
bool Queue(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect, std::vector<int>* tables) {
  GS_SpriteBatch& batch = GS_SpriteBatch::Instance();
  std::unique_ptr<Prepared> p;
  if (std::unique_ptr<GS_BatchItem> drawn = batch.TakeDrawn()) {
    // Prepared is final: its exact type says so, without a search of the class tree.
    if (typeid(*drawn) == typeid(Prepared)) p.reset(static_cast<Prepared*>(drawn.release()));
  }
  if (!p) p = std::make_unique<Prepared>();
  if (!Prepare(gs, prim, rect, true, tables, *p)) {
    batch.Flush();
    return false;
  }
  if (GS_SpriteBatch::WaysAlone(*p) == GS_SpriteBatch::kNoWay && !GS_SpriteBatch::PageRowsAlone(*p)) {
    // Drawn whole by one drawing thread, after the drawing before it, while the caller goes on.
    batch.AddWhole(std::move(p));
    return true;
  }
  // What it touches may not wait behind the queue: the queue goes to the worker threads, and this one starts a new
  // queue, drawn after it.
  if (!batch.Fits(*p)) batch.Hand();
  batch.Add(std::move(p));
  return true;
}

}  // namespace

bool gsDrawFastRect(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect) {
  Prepared p;
  if (!Prepare(gs, prim, rect, false, nullptr, p)) return false;
  DrawNow(p);
  return true;
}

bool gsFastRectKnowsState(const GS_State& gs, const GS_PRIM& prim, float q) {
  RectState s;
  Texels texels = Texels::k32;
  GS_FastRect rect;
  rect.q = q;
  return ReadState(gs, prim, rect, s, texels);
}

bool gsQueueFastRect(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect) {
  return Queue(gs, prim, rect, nullptr);
}

bool gsQueueFastRect(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect, std::vector<int>& tables) {
  return Queue(gs, prim, rect, &tables);
}

void gsFlushFastRects() {
  GS_SpriteBatch::Instance().Flush();
}

}  // namespace platform::gs
