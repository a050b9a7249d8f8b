#include "platform/gs/GS_SpriteFastPath.h"

#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Texture.h"

#include <algorithm>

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

// How raw texels become colours: 32-bit colour, 24-bit colour with TEXA alpha, 16-bit colour.
enum class Texels { k32, k24, k16 };

// Everything a pixel needs, read once per primitive.
struct RectState {
  std::uint32_t* memory = nullptr;
  int r = 0, g = 0, b = 0, a = 0;
  int scanmsk = 0;
  // Frame.
  const GS_PsmLayout* frameLayout = nullptr;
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
};

// Per-column parts of the addresses: the page step and place inside the page row of a column, for the
// frame, the depth buffer and the one or two texel columns a pixel reads, with the bilinear weight.
struct ColumnTables {
  std::vector<std::uint32_t> framePage, frameIn, depthPage, depthIn, texPage0, texIn0, texPage1, texIn1;
  std::vector<int> fu;
};

[[gnu::always_inline]] inline int WrapTexel(int c, int mode, int size, int minimum, int maximum) {
  switch (mode) {
    case 0:
      return c & (size - 1);
    case 1:
      return c < 0 ? 0 : c > size - 1 ? size - 1 : c;
    case 2:
      return c < minimum ? minimum : c > maximum ? maximum : c;
    default:
      return (c & minimum) | maximum;
  }
}

std::uint16_t FrameMask16(std::uint32_t m) {
  return static_cast<std::uint16_t>(((m >> 3) & 0x1F) | (((m >> 11) & 0x1F) << 5) | (((m >> 19) & 0x1F) << 10) |
                                    (((m >> 31) & 1) << 15));
}

bool IsIndexedFormat(std::uint32_t psm) {
  return psm == PSMT8 || psm == PSMT4 || psm == PSMT8H || psm == PSMT4HL || psm == PSMT4HH;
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
  if (s.frameLayout == nullptr || frame.FBW == 0) return false;
  s.memory = const_cast<std::uint32_t*>(gs.memory.data());
  s.r = rect.r;
  s.g = rect.g;
  s.b = rect.b;
  s.a = rect.a;
  s.scanmsk = static_cast<int>(gsFields<GS_SCANMSK>(gs.regs[SCANMSK]).MSK);
  s.fbp = static_cast<std::uint32_t>(frame.FBP) * 32;
  s.fbw = static_cast<std::uint32_t>(frame.FBW);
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
  const std::uint32_t psm = static_cast<std::uint32_t>(tex0.PSM);
  s.texLayout = gsLayout(psm);
  if (s.texLayout == nullptr || IsIndexedFormat(psm)) return false;
  switch (psm) {
    case PSMCT24:
    case PSMZ24:
      texels = Texels::k24;
      break;
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S:
      texels = Texels::k16;
      break;
    default:
      texels = Texels::k32;
  }
  GS_Sampler sampler;
  sampler.Setup(gs, c);
  const GS_Sampler::Mode mode = sampler.ModeFor(rect.q);
  if (mode.level != 0 || mode.nextWeight >= 0) return false;
  s.linear = mode.linear;
  const GS_CLAMP clampRegister = gsFields<GS_CLAMP>(gs.regs[c ? CLAMP_2 : CLAMP_1]);
  const GS_TEXA texa = gsFields<GS_TEXA>(gs.regs[TEXA]);
  s.tbp = static_cast<std::uint32_t>(tex0.TBP0);
  s.tbw = static_cast<std::uint32_t>(tex0.TBW);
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

// True when no pixel of the rectangle reads what another writes: the texture lies apart from the frame
// and depth buffers, and those apart from each other. Rows may then be drawn in any order, or at once.
bool RowsIndependent(const RectState& s, const GS_PRIM& prim, const GS_FastRect& rect) {
  const std::uint32_t frameLast = gsLastBlock(*s.frameLayout, s.fbp, s.fbw, rect.x0, rect.y0, rect.x1, rect.y1);
  std::uint32_t depthLast = 0;
  if (s.depth) {
    depthLast = gsLastBlock(*s.zLayout, s.zbp, s.fbw, rect.x0, rect.y0, rect.x1, rect.y1);
    if (s.zbp <= frameLast && s.fbp <= depthLast) return false;
  }
  if (!prim.TME) return true;
  // Repeat and clamp stay inside the texture; the region modes reach up to texel 1,023.
  const int width = s.wms < 2 ? 1 << s.widthShift : std::max(1 << s.widthShift, 1024);
  const int height = s.wmt < 2 ? 1 << s.heightShift : std::max(1 << s.heightShift, 1024);
  const std::uint32_t first = s.tbp;
  const std::uint32_t last = gsLastBlock(*s.texLayout, s.tbp, s.tbw, 0, 0, width - 1, height - 1);
  if (last >= kBlockCount) return false;
  if (first <= frameLast && s.fbp <= last) return false;
  return !s.depth || last < s.zbp || depthLast < first;
}

void ColumnParts(const GS_PsmLayout& layout, int x, std::uint32_t& page, std::uint32_t& in) {
  const auto ux = static_cast<std::uint32_t>(x);
  page = (ux >> layout.pageWidthShift) * 32 * layout.elementsPerBlock;
  in = ux & static_cast<std::uint32_t>(layout.pageWidth - 1);
}

void BuildColumns(const RectState& s, const GS_PRIM& prim, const GS_FastRect& rect, ColumnTables& t) {
  const auto width = static_cast<std::size_t>(rect.x1 - rect.x0 + 1);
  t.framePage.resize(width);
  t.frameIn.resize(width);
  if (s.depth) {
    t.depthPage.resize(width);
    t.depthIn.resize(width);
  }
  if (prim.TME) {
    t.texPage0.resize(width);
    t.texIn0.resize(width);
    if (s.linear) {
      t.texPage1.resize(width);
      t.texIn1.resize(width);
      t.fu.resize(width);
    }
  }
  const int size = 1 << s.widthShift;
  for (std::size_t k = 0; k < width; ++k) {
    const int x = rect.x0 + static_cast<int>(k);
    ColumnParts(*s.frameLayout, x, t.framePage[k], t.frameIn[k]);
    if (s.depth) ColumnParts(*s.zLayout, x, t.depthPage[k], t.depthIn[k]);
    if (!prim.TME) continue;
    const int u = rect.u[k];
    if (!s.linear) {
      ColumnParts(*s.texLayout, WrapTexel(u >> 4, s.wms, size, s.minU, s.maxU) & 2047, t.texPage0[k], t.texIn0[k]);
      continue;
    }
    // Bilinear: texel centres sit at half-texel positions; weights in sixteenths.
    const int shifted = u - 8;
    const int column = shifted >> 4;
    t.fu[k] = shifted & 15;
    ColumnParts(*s.texLayout, WrapTexel(column, s.wms, size, s.minU, s.maxU) & 2047, t.texPage0[k], t.texIn0[k]);
    ColumnParts(*s.texLayout, WrapTexel(column + 1, s.wms, size, s.minU, s.maxU) & 2047, t.texPage1[k], t.texIn1[k]);
  }
}

struct Colour {
  int r, g, b, a;
};

// One row of a buffer: the base of its first page and its offsets inside a page.
struct RowPart {
  std::uint32_t base;
  const std::uint32_t* offsets;
  RowPart(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int y) {
    const GS_RowIndex row(layout, bp, bw, y);
    base = row.base;
    offsets = row.offsets;
  }
  [[gnu::always_inline]] std::uint32_t Index(std::uint32_t page, std::uint32_t in) const {
    return base + page + offsets[in];
  }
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

[[gnu::always_inline]] inline int Blend(const RectState& s, int cs, int cd, int as, int ad) {
  const int values[3] = {cs, cd, 0};
  const int factor = s.blendC == 0 ? as : s.blendC == 1 ? ad : s.blendFix;
  const int v = (((values[s.blendA == 3 ? 2 : s.blendA] - values[s.blendB == 3 ? 2 : s.blendB]) * factor) >> 7) +
                values[s.blendD == 3 ? 2 : s.blendD];
  return s.clamp ? std::clamp(v, 0, 255) : v & 0xFF;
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
template <bool kTexture, Texels T, bool kLinear, bool kFrame16, bool kBlend>
void DrawRows(const RectState& s, const GS_FastRect& rect, const ColumnTables& t, int yFirst, int yLast) {
  const int tw = 1 << s.widthShift, th = 1 << s.heightShift;
  (void)tw;
  for (int y = yFirst; y <= yLast; ++y) {
    if (s.scanmsk >= 2 && (y & 1) == (s.scanmsk & 1)) continue;
    const int row = y - rect.y0;
    const int first = rect.first ? std::max(rect.first[row], rect.x0) : rect.x0;
    const int last = rect.last ? std::min(rect.last[row], rect.x1) : rect.x1;
    if (first > last) continue;
    const RowPart frameRow(*s.frameLayout, s.fbp, s.fbw, y);
    const RowPart depthRow = s.depth ? RowPart(*s.zLayout, s.zbp, s.fbw, y) : frameRow;
    int fv = 0;
    RowPart texRow0 = frameRow, texRow1 = frameRow;
    if constexpr (kTexture) {
      int v = rect.v[row];
      if constexpr (kLinear) {
        v -= 8;
        fv = v & 15;
        const int ty = v >> 4;
        texRow0 = RowPart(*s.texLayout, s.tbp, s.tbw, WrapTexel(ty, s.wmt, th, s.minV, s.maxV) & 2047);
        texRow1 = RowPart(*s.texLayout, s.tbp, s.tbw, WrapTexel(ty + 1, s.wmt, th, s.minV, s.maxV) & 2047);
      } else {
        texRow0 = RowPart(*s.texLayout, s.tbp, s.tbw, WrapTexel(v >> 4, s.wmt, th, s.minV, s.maxV) & 2047);
      }
    }
    for (int x = first; x <= last; ++x) {
      const auto k = static_cast<std::size_t>(x - rect.x0);
      int r = s.r, g = s.g, b = s.b, a = s.a;
      if constexpr (kTexture) {
        Colour c;
        if constexpr (kLinear) {
          // Texels of weight 0 add nothing to the sum: a pixel on a texel column or row reads fewer.
          const std::uint32_t p0 = t.texPage0[k], i0 = t.texIn0[k];
          const Colour c00 = Texel<T>(s, texRow0.Index(p0, i0));
          const int fu = t.fu[k];
          if (fu == 0) {
            if (fv == 0) {
              c = c00;
            } else {
              const Colour c01 = Texel<T>(s, texRow1.Index(p0, i0));
              c = Mix(c00, c01, fv);
            }
          } else {
            const std::uint32_t p1 = t.texPage1[k], i1 = t.texIn1[k];
            const Colour c10 = Texel<T>(s, texRow0.Index(p1, i1));
            if (fv == 0) {
              c = Mix(c00, c10, fu);
            } else {
              const Colour c01 = Texel<T>(s, texRow1.Index(p0, i0));
              const Colour c11 = Texel<T>(s, texRow1.Index(p1, i1));
              const int w00 = (16 - fu) * (16 - fv), w10 = fu * (16 - fv), w01 = (16 - fu) * fv, w11 = fu * fv;
              c = {(c00.r * w00 + c10.r * w10 + c01.r * w01 + c11.r * w11) >> 8,
                   (c00.g * w00 + c10.g * w10 + c01.g * w01 + c11.g * w11) >> 8,
                   (c00.b * w00 + c10.b * w10 + c01.b * w01 + c11.b * w11) >> 8,
                   (c00.a * w00 + c10.a * w10 + c01.a * w01 + c11.a * w11) >> 8};
            }
          }
        } else {
          c = Texel<T>(s, texRow0.Index(t.texPage0[k], t.texIn0[k]));
        }
        Combine(s, c, r, g, b, a);
      }
      bool writeFrame = true, writeDepth = s.depth, writeAlpha = true;
      if (s.ate && !AlphaPasses(s, a)) {
        switch (s.afail) {
          case 0:
            continue;
          case 1:  // frame only
            writeDepth = false;
            break;
          case 2:  // depth only
            writeFrame = false;
            break;
          default:  // colour without alpha
            writeDepth = false;
            writeAlpha = false;
            break;
        }
      }
      if (writeFrame)
        WriteColour<kFrame16, kBlend>(s, frameRow.Index(t.framePage[k], t.frameIn[k]), r, g, b, a, writeAlpha);
      if (writeDepth) WriteDepth(s, depthRow.Index(t.depthPage[k], t.depthIn[k]));
    }
  }
}

// The value and mask an untextured rectangle writes to every pixel, when it does not depend on what is there.
struct FlatWrite {
  std::uint32_t value = 0, mask = 0;
  bool frame = true, depth = false;
};

bool ReadsDestination(const RectState& s, bool blend) {
  if (!blend || (s.pabe && !(s.a & 0x80))) return false;
  return s.blendA == 1 || s.blendB == 1 || s.blendC == 1 || s.blendD == 1;
}

FlatWrite FlatValue(const RectState& s, bool blend) {
  FlatWrite w;
  int r = s.r, g = s.g, b = s.b, a = s.a;
  bool writeAlpha = true;
  w.depth = s.depth;
  if (s.ate && !AlphaPasses(s, a)) {
    switch (s.afail) {
      case 0:
        w.frame = w.depth = false;
        break;
      case 1:
        w.depth = false;
        break;
      case 2:
        w.frame = false;
        break;
      default:
        w.depth = false;
        writeAlpha = false;
        break;
    }
  }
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
  return w;
}

// An untextured rectangle whose pixels all get the same value: masked stores.
template <bool kFrame16>
void DrawFlatRows(const RectState& s, const GS_FastRect& rect, const ColumnTables& t, const FlatWrite& w, int yFirst,
                  int yLast) {
  for (int y = yFirst; y <= yLast; ++y) {
    if (s.scanmsk >= 2 && (y & 1) == (s.scanmsk & 1)) continue;
    const int row = y - rect.y0;
    const int first = rect.first ? std::max(rect.first[row], rect.x0) : rect.x0;
    const int last = rect.last ? std::min(rect.last[row], rect.x1) : rect.x1;
    if (first > last) continue;
    const RowPart frameRow(*s.frameLayout, s.fbp, s.fbw, y);
    const RowPart depthRow = s.depth ? RowPart(*s.zLayout, s.zbp, s.fbw, y) : frameRow;
    for (int x = first; x <= last; ++x) {
      const auto k = static_cast<std::size_t>(x - rect.x0);
      if (w.frame) {
        const std::uint32_t index = frameRow.Index(t.framePage[k], t.frameIn[k]);
        if constexpr (kFrame16) {
          std::uint16_t& pixel = reinterpret_cast<std::uint16_t*>(s.memory)[index & (kLocalMemoryBytes / 2 - 1)];
          pixel = static_cast<std::uint16_t>((pixel & w.mask) | w.value);
        } else {
          std::uint32_t& word = s.memory[index & (kLocalMemoryWords - 1)];
          word = (word & w.mask) | w.value;
        }
      }
      if (w.depth) WriteDepth(s, depthRow.Index(t.depthPage[k], t.depthIn[k]));
    }
  }
}

using RowsFunction = void (*)(const RectState&, const GS_FastRect&, const ColumnTables&, int, int);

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
RowsFunction PickRows(const GS_PRIM& prim, const RectState& s, Texels texels) {
  const bool frame16 = s.frameLayout->bits == 16;
  const bool blend = prim.ABE;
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

// Rows yFirst … yLast, by masked stores when `flat` gives the value, else through `rows`.
void DrawSome(RowsFunction rows, const FlatWrite* flat, const RectState& s, const GS_FastRect& rect,
              const ColumnTables& t, int yFirst, int yLast) {
  if (flat == nullptr) {
    rows(s, rect, t, yFirst, yLast);
  } else if (s.frameLayout->bits == 16) {
    DrawFlatRows<true>(s, rect, t, *flat, yFirst, yLast);
  } else {
    DrawFlatRows<false>(s, rect, t, *flat, yFirst, yLast);
  }
}

}  // namespace

bool gsDrawFastRect(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect) {
  RectState s;
  Texels texels = Texels::k32;
  if (!ReadState(gs, prim, rect, s, texels)) return false;
  ColumnTables tables;
  BuildColumns(s, prim, rect, tables);
  RowsFunction rows = PickRows(prim, s, texels);
  FlatWrite flat;
  const bool flatRows = !prim.TME && !ReadsDestination(s, prim.ABE);
  if (flatRows) flat = FlatValue(s, prim.ABE);

  const int height = rect.y1 - rect.y0 + 1;
  const std::int64_t pixels = static_cast<std::int64_t>(rect.x1 - rect.x0 + 1) * height;
  GS_BandWorkers* workers = pixels < 2 * kRectPixelsPerBand ? nullptr : &GS_BandWorkers::Instance();
  const int bands = workers == nullptr
                        ? 1
                        : std::min({workers->Threads() * kRectBandsPerThread, height / kRectMinRowsPerBand,
                                    static_cast<int>(pixels / kRectPixelsPerBand)});
  if (bands <= 1 || !RowsIndependent(s, prim, rect)) {
    DrawSome(rows, flatRows ? &flat : nullptr, s, rect, tables, rect.y0, rect.y1);
    return true;
  }
  // Band edges fall on even rows, so no two bands share a line of the cache.
  struct Split {
    RowsFunction rows;
    const FlatWrite* flat;
    const RectState* state;
    const GS_FastRect* rect;
    const ColumnTables* tables;
    int bands;
    int Edge(int k) const {
      const int y0 = rect->y0, y1 = rect->y1;
      return k == 0 ? y0 : k == bands ? y1 + 1 : std::clamp((y0 + (y1 - y0 + 1) * k / bands) & ~1, y0, y1 + 1);
    }
  } split{rows, flatRows ? &flat : nullptr, &s, &rect, &tables, bands};
  workers->Run(
      bands,
      [](void* context, int k) {
        const Split& sp = *static_cast<const Split*>(context);
        const int first = sp.Edge(k), last = sp.Edge(k + 1) - 1;
        if (first <= last) DrawSome(sp.rows, sp.flat, *sp.state, *sp.rect, *sp.tables, first, last);
      },
      &split);
  return true;
}

}  // namespace platform::gs
