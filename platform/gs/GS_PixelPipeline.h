// The pixel pipeline of the rasteriser: everything a pixel needs from the registers, read once per primitive
// (Pipeline), the pixels' values one, four and eight at a time, and the choice of the rows function that draws a
// primitive's pixels (PickRows). Shared by the rasteriser and the files that build its triangle rows.
#pragma once
#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Census.h"
#include "platform/gs/GS_PixelRules.h"
#include "platform/gs/GS_SimdLevel.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Texture.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace platform::gs::raster {

// Depth limits of the depth formats.
constexpr double kMaxDepth32 = 4294967295.0;
constexpr std::uint32_t kMaxDepth24 = 0xFFFFFF;
constexpr std::uint32_t kMaxDepth16 = 0xFFFF;

// Interpolated values are truncated as the hardware does; the bias keeps values that are exact in
// theory from falling below an integer through the rounding of the plane evaluation.
constexpr double kTruncationBias = 1.0 / 4096;

// True while the shortcuts of the synthesiser are on (UseFastPixelPaths).
inline bool g_fastPixelPaths = true;

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}

// floor() of a value inside the int range, without a call or a rounding-mode change.
[[gnu::always_inline]] inline int Floor(double v) {
  const int truncated = static_cast<int>(v);
  return truncated - (v < truncated);
}

[[gnu::always_inline]] inline int Channel(double v) {
  return std::clamp(Floor(v + kTruncationBias), 0, 255);
}

struct Fragment {
  int r, g, b, a, f;
  double z;
  int u, v;  // 1/16 texel
  float q;
};

// Four pixels of a row side by side, as the four-pixel back end takes them: colour and fog 0 … 255 in 32-bit
// lanes, texel coordinates (1/16 texel) and depth one lane each.
struct Quad {
  __m128i r, g, b, a, f;
  alignas(16) int u[4], v[4];
  alignas(16) double z[4];
};

// Eight pixels of a row side by side, as the AVX2 build's eight-pixel rows take them: as a quad's, a lane each.
struct Oct {
  __m256i r, g, b, a, f, u, v;
  alignas(32) double z[8];
};

// Lanes of 0 … 255 from four bytes, lowest first.
[[gnu::always_inline]] inline __m128i QuadBytes(std::uint32_t bytes) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), zero), zero);
}
// (x × y) >> shift of lanes of 0 … 255 (the product fits the lanes' low halves).
[[gnu::always_inline]] inline __m128i QuadByteProduct(__m128i x, __m128i y, int shift) {
  return _mm_srli_epi32(_mm_mullo_epi16(x, y), shift);
}
// min(v, limit) of lanes of -32,768 … 32,767.
[[gnu::always_inline]] inline __m128i QuadMin(__m128i v, int limit) {
  return _mm_min_epi16(v, _mm_set1_epi32(limit));
}
// All ones in lane k where bit k of `lanes` is set.
[[gnu::always_inline]] inline __m128i QuadLanes(int lanes) {
  const __m128i bits = _mm_set_epi32(8, 4, 2, 1);
  return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(lanes), bits), bits);
}

inline std::uint16_t Mask16(std::uint32_t m) {
  return static_cast<std::uint16_t>(((m >> 3) & 0x1F) | (((m >> 11) & 0x1F) << 5) | (((m >> 19) & 0x1F) << 10) |
                                    (((m >> 31) & 1) << 15));
}

// A run of blocks, first … last; empty when first > last.
struct Blocks {
  std::uint32_t first = 1, last = 0;
  bool Meets(const Blocks& other) const {
    return first <= last && other.first <= other.last && first <= other.last && other.first <= last;
  }
  void Add(const Blocks& other) {
    if (other.first > other.last) return;
    if (first > last) {
      *this = other;
      return;
    }
    first = std::min(first, other.first);
    last = std::max(last, other.last);
  }
};

// What drawing some pixels writes (the frame blocks, and the depth blocks unless depth writes are masked) and reads
// besides them (the depth and texture blocks), with the bits of the 32-bit words each touches at most: a texture of
// indices in the words' top bits may share its words with a 24-bit depth buffer or frame.
struct Footprint {
  Blocks frame, depth, texture;
  std::uint32_t frameBits = ~0u, depthBits = ~0u, textureBits = ~0u;
  bool depthWritten = false;
  bool readsKnown = true;  // false when the texture wraps past the end of local memory

  // True when the pixels may be drawn in any order, or at once: no pixel reads bits another writes, and no two
  // buffers written share a word (a write stores its whole word back, the bits it keeps included).
  bool Independent() const {
    return readsKnown && !(frame.Meets(depth) && (depthWritten || (frameBits & depthBits) != 0)) &&
           !(texture.Meets(frame) && (textureBits & frameBits) != 0) &&
           !(depthWritten && texture.Meets(depth) && (textureBits & depthBits) != 0);
  }
  void Add(const Footprint& other) {
    frame.Add(other.frame);
    depth.Add(other.depth);
    texture.Add(other.texture);
    frameBits |= other.frameBits;
    depthBits |= other.depthBits;
    textureBits |= other.textureBits;
    depthWritten = depthWritten || other.depthWritten;
    readsKnown = readsKnown && other.readsKnown;
  }
};

// Texture coordinates (1/16 texel of level 0) a primitive stays inside, when known.
struct TexelBounds {
  bool known = false;
  int u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct Target {
  std::uint32_t fbp, fbw, framePsm, zbp, zPsm;
  bool operator==(const Target&) const = default;
};

// Everything a pixel needs from the registers, read once per primitive.
class Pipeline {
 public:
  Pipeline(GS_State& gs, const GS_PRIM& prim) : gs_(gs), memory_(gs.memory.data()), prim_(prim) {
    const int c = prim.CTXT ? 1 : 0;
    const GS_FRAME frame = gsFields<GS_FRAME>(gs.regs[c ? FRAME_2 : FRAME_1]);
    const GS_ZBUF zbuf = gsFields<GS_ZBUF>(gs.regs[c ? ZBUF_2 : ZBUF_1]);
    const GS_TEST test = gsFields<GS_TEST>(gs.regs[c ? TEST_2 : TEST_1]);
    const GS_SCISSOR scissor = gsFields<GS_SCISSOR>(gs.regs[c ? SCISSOR_2 : SCISSOR_1]);
    const GS_ALPHA alpha = gsFields<GS_ALPHA>(gs.regs[c ? ALPHA_2 : ALPHA_1]);
    context_ = c;
    framePsm_ = static_cast<std::uint32_t>(frame.PSM);
    frameLayout_ = gsLayout(framePsm_);
    switch (framePsm_) {
      case PSMCT32:
      case PSMCT24:
      case PSMCT16:
      case PSMCT16S:
      case PSMZ32:
      case PSMZ24:
      case PSMZ16:
      case PSMZ16S:
        break;
      default:
        platform::ee::Fail("gs: FRAME_%d PSM 0x%02X is not a format the GS draws into", c + 1, framePsm_);
    }
    if (frame.FBW == 0) platform::ee::Fail("gs: FRAME_%d FBW is 0", c + 1);
    fbp_ = static_cast<std::uint32_t>(frame.FBP) * 32;
    fbw_ = static_cast<std::uint32_t>(frame.FBW);
    fbmsk_ = static_cast<std::uint32_t>(frame.FBMSK);
    frameRows_ = GS_RowMaker(*frameLayout_, fbp_, fbw_);
    frame24_ = framePsm_ == PSMCT24 || framePsm_ == PSMZ24;
    frame16_ = frameLayout_->bits == 16;
    if (frame24_) fbmsk_ |= 0xFF000000u;
    fbmsk16_ = Mask16(fbmsk_);

    zte_ = test.ZTE;
    ztst_ = zte_ ? static_cast<int>(test.ZTST) : 1;
    zmsk_ = zbuf.ZMSK;
    zPsm_ = static_cast<std::uint32_t>(zbuf.PSM) | 0x30;
    useDepth_ = ztst_ >= 2 || ztst_ == 0 || !zmsk_;
    if (useDepth_) {
      zLayout_ = gsLayout(zPsm_);
      if (zLayout_ == nullptr) platform::ee::Fail("gs: ZBUF_%d PSM 0x%02X is not a depth format", c + 1, zPsm_);
      zbp_ = static_cast<std::uint32_t>(zbuf.ZBP) * 32;
      depthRows_ = GS_RowMaker(*zLayout_, zbp_, fbw_);
      zMax_ = zPsm_ == PSMZ32 ? kMaxDepth32 : zLayout_->bits == 16 ? kMaxDepth16 : kMaxDepth24;
    }
    ate_ = test.ATE;
    atst_ = static_cast<int>(test.ATST);
    aref_ = static_cast<int>(test.AREF);
    afail_ = static_cast<int>(test.AFAIL);

    abe_ = prim.ABE;
    blendA_ = static_cast<int>(alpha.A);
    blendB_ = static_cast<int>(alpha.B);
    blendC_ = static_cast<int>(alpha.C);
    blendD_ = static_cast<int>(alpha.D);
    blendFix_ = static_cast<int>(alpha.FIX);
    pabe_ = gsFields<GS_PABE>(gs.regs[PABE]).PABE;
    clamp_ = gsFields<GS_COLCLAMP>(gs.regs[COLCLAMP]).CLAMP;
    fba_ = gsFields<GS_FBA>(gs.regs[c ? FBA_2 : FBA_1]).FBA;
    const GS_FOGCOL fog = gsFields<GS_FOGCOL>(gs.regs[FOGCOL]);
    fogR_ = static_cast<int>(fog.FCR);
    fogG_ = static_cast<int>(fog.FCG);
    fogB_ = static_cast<int>(fog.FCB);
    scanmsk_ = static_cast<int>(gsFields<GS_SCANMSK>(gs.regs[SCANMSK]).MSK);
    const GS_TEX0 tex0 = gsFields<GS_TEX0>(gs.regs[c ? TEX0_2 : TEX0_1]);
    tfx_ = static_cast<int>(tex0.TFX);
    tcc_ = tex0.TCC;
    texturePsm_ = static_cast<int>(tex0.PSM);
    if (prim.TME) {
      sampler_.Setup(gs, c);
      mode_ = sampler_.ModeFor(1.0f);
      modePerPixel_ = sampler_.LodVaries();
    }

    scissorX0_ = static_cast<int>(scissor.SCAX0);
    scissorX1_ = static_cast<int>(scissor.SCAX1);
    scissorY0_ = static_cast<int>(scissor.SCAY0);
    scissorY1_ = static_cast<int>(scissor.SCAY1);
    freshMode_ = mode_;
    freshModePerPixel_ = modePerPixel_;
  }

  // True when `other` draws every pixel as this one does: made from the same registers, with the same level of
  // detail settled.
  bool DrawsAs(const Pipeline& other) const {
    return serial_ == other.serial_ && mode_ == other.mode_ && modePerPixel_ == other.modePerPixel_ &&
           level0Only_ == other.level0Only_;
  }
  void SetSerial(std::uint64_t serial) { serial_ = serial; }
  std::uint64_t Serial() const { return serial_; }

  // Forgets what the last primitive settled (level of detail, rectangle, row): as made from the registers again.
  void Renew() {
    RenewMode();
    rowY_ = -1;
    frameLast_ = depthLast_ = 0;
  }
  // Forgets the level of detail the last primitive settled.
  void RenewMode() {
    mode_ = freshMode_;
    modePerPixel_ = freshModePerPixel_;
    level0Only_ = false;
  }
  const GS_PRIM& Prim() const { return prim_; }

  const GS_Sampler& Sampler() const { return sampler_; }
  GS_State& State() const { return gs_; }
  int ScissorX0() const { return scissorX0_; }
  int ScissorX1() const { return scissorX1_; }

  // Rows SCANMSK keeps from being drawn.
  [[gnu::always_inline]] bool RowMasked(int y) const { return scanmsk_ >= 2 && (y & 1) == (scanmsk_ & 1); }

  // True when no pixel of the primitive can change memory: the depth test never passes, or every pixel has
  // alpha `a` (flat colour, texture alpha unused) and fails an alpha test that keeps nothing.
  bool DrawsNothing(bool flatAlpha, int a) const {
    if (!g_fastPixelPaths) return false;
    if (ztst_ == 0) return true;
    return flatAlpha && (!prim_.TME || !tcc_) && ate_ && afail_ == 0 && !AlphaPasses(a);
  }

  // Every pixel of the primitive has this Q: the level of detail is chosen once.
  void FixQ(float q) {
    if (!modePerPixel_ || !g_fastPixelPaths) return;
    mode_ = sampler_.ModeFor(q);
    modePerPixel_ = false;
  }

  // Clips a pixel rectangle to the scissor; false when nothing is left. The buffers it reaches are checked
  // against the end of local memory.
  bool Clip(int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(x0, scissorX0_);
    y0 = std::max(y0, scissorY0_);
    x1 = std::min(x1, scissorX1_);
    y1 = std::min(y1, scissorY1_);
    if (x0 > x1 || y0 > y1) return false;
    frameLast_ = gsLastBlock(*frameLayout_, fbp_, fbw_, x0, y0, x1, y1);
    depthLast_ = useDepth_ ? gsLastBlock(*zLayout_, zbp_, fbw_, x0, y0, x1, y1) : 0;
    if (frameLast_ >= kBlockCount) {
      platform::ee::Fail("gs: drawing (%d,%d)-(%d,%d) into FRAME_%d (FBP %u, FBW %u, PSM 0x%02X) runs past 4 MiB", x0,
                         y0, x1, y1, context_ + 1, fbp_ / 32, fbw_, framePsm_);
    }
    if (useDepth_ && depthLast_ >= kBlockCount) {
      platform::ee::Fail("gs: drawing (%d,%d)-(%d,%d) with ZBUF_%d (ZBP %u, PSM 0x%02X) runs past 4 MiB", x0, y0, x1,
                         y1, context_ + 1, zbp_ / 32, zPsm_);
    }
    return true;
  }

  // The texture function: texel `t` with the fragment's colour.
  [[gnu::always_inline]] void Combine(const GS_Colour& t, int& r, int& g, int& b, int& a) const {
    switch (tfx_) {
      case 0:  // modulate
        r = std::min((t.r * r) >> 7, 255);
        g = std::min((t.g * g) >> 7, 255);
        b = std::min((t.b * b) >> 7, 255);
        if (tcc_) a = std::min((t.a * a) >> 7, 255);
        break;
      case 1:  // decal
        r = t.r;
        g = t.g;
        b = t.b;
        if (tcc_) a = t.a;
        break;
      default:  // highlight (2) and highlight2 (3)
        r = std::min(((t.r * r) >> 7) + a, 255);
        g = std::min(((t.g * g) >> 7) + a, 255);
        b = std::min(((t.b * b) >> 7) + a, 255);
        if (tcc_) a = tfx_ == 2 ? std::min(t.a + a, 255) : t.a;
        break;
    }
  }

  GS_Sampler::Kind TexelKind() const { return sampler_.TexelKind(); }
  // True when pixels look texels up in the CLUT buffer.
  bool ReadsClut() const {
    return prim_.TME && (TexelKind() == GS_Sampler::Kind::kIndexed32 || TexelKind() == GS_Sampler::Kind::kIndexed16);
  }
  // Pixels look texels up in `copy` of the CLUT buffer from now on (ReadsClut: else they read no CLUT).
  void ReadClutFrom(const GS_ClutCopy& copy) { sampler_.ReadClutFrom(copy); }
  // True when pixels look texels up in the CLUT buffer itself, which a CLUT load rewrites.
  bool ReadsClutBuffer() const { return ReadsClut() && sampler_.ReadsClutBuffer(gs_.clut); }
  bool UsesDepth() const { return useDepth_; }
  // True when pixel columns up to x1 lie inside the buffers' width: past it a pixel lands in the memory of a row
  // further down, which a thread drawing other rows may be drawing too.
  bool InsideWidth(int x1) const { return x1 < static_cast<int>(fbw_) * 64; }
  bool Frame16() const { return frame16_; }
  // True when pixels blend with what the frame holds: a blend that gives the source back draws as none.
  bool Blends() const { return abe_ && !gsBlendKeepsSource(blendA_, blendB_, blendC_, blendD_, blendFix_); }
  // True when the texture is read from level 0 alone, with the level chosen once (FixQ comes first).
  bool Level0Only() const { return !modePerPixel_ && mode_.level == 0 && mode_.nextWeight < 0; }

  // The blocks drawing from (x0, y0) to the corner Clip left writes and reads, at most; `texels`, when known,
  // bounds the texture coordinates.
  Footprint FootprintOf(int x0, int y0, const TexelBounds& texels = {}) const {
    Footprint f;
    f.frame = {gsFirstBlock(*frameLayout_, fbp_, fbw_, x0, y0), frameLast_};
    f.frameBits = frame16_ ? ~0u : ~fbmsk_;
    if (useDepth_) {
      f.depth = {gsFirstBlock(*zLayout_, zbp_, fbw_, x0, y0), depthLast_};
      f.depthBits = zPsm_ == PSMZ24 ? 0xFFFFFFu : ~0u;
      f.depthWritten = !zmsk_;
    }
    if (prim_.TME) {
      f.textureBits = sampler_.WordBits();
      f.readsKnown = texels.known && Level0Only() ? sampler_.Level0Blocks(texels.u0, texels.v0, texels.u1, texels.v1,
                                                                          mode_.linear, f.texture.first, f.texture.last)
                                                  : AllTextureBlocks(f.texture.first, f.texture.last);
    }
    return f;
  }

  // Q stays between `lo` and `hi` over the primitive: when both ends choose the same level of detail, every pixel
  // does (the choice only moves one way as |Q| grows), and it is made once. The ends are widened a little for
  // the rounding of the values in between.
  void FixQBetween(double lo, double hi) {
    if (!modePerPixel_ || !g_fastPixelPaths) return;
    lo -= std::fabs(lo) * 1e-6;
    hi += std::fabs(hi) * 1e-6;
    if (!(lo > 0 || hi < 0)) return;
    const GS_Sampler::Mode low = ModeOf(static_cast<float>(lo));
    if (!(low == ModeOf(static_cast<float>(hi)))) return;
    mode_ = low;
    modePerPixel_ = false;
  }

  // The sampler's Blocks, found once.
  bool AllTextureBlocks(std::uint32_t& first, std::uint32_t& last) const {
    if (!textureBlocksFound_) {
      textureReadsKnown_ = sampler_.Blocks(textureFirst_, textureLast_);
      textureBlocksFound_ = true;
    }
    first = textureFirst_;
    last = textureLast_;
    return textureReadsKnown_;
  }

  // The sampler's mode for `q`, remembered for the last few values: the vertices of a strip come back in the
  // triangles after it.
  GS_Sampler::Mode ModeOf(float q) {
    const std::uint32_t key = std::bit_cast<std::uint32_t>(q);
    for (int k = 0; k < modesKnown_; ++k) {
      if (modeKeys_[k] == key) return modes_[k];
    }
    const int slot = modesKnown_ < kModesKept ? modesKnown_++ : static_cast<int>(nextMode_++ % kModesKept);
    modeKeys_[slot] = key;
    modes_[slot] = sampler_.ModeFor(q);
    return modes_[slot];
  }

  // The buffers a primitive draws into: primitives with the same target put each pixel at the same place.
  Target TargetOf() const { return {fbp_, fbw_, framePsm_, useDepth_ ? zbp_ : ~0u, useDepth_ ? zPsm_ : ~0u}; }

  // The census's name for primitives of this state drawn over (x0, y0)-(x1, y1) (clipped) by `path`.
  GS_CensusState CensusOf(const char* primitive, const char* path, int x0, int y0, int x1, int y1) const {
    GS_CensusState c;
    c.primitive = primitive;
    c.path = path;
    c.framePsm = static_cast<int>(framePsm_);
    if (prim_.TME) {
      c.texturePsm = texturePsm_;
      c.filter = modePerPixel_ ? "lod per pixel"
                 : mode_.nextWeight >= 0 ? (mode_.linear ? "trilinear" : "mip blend")
                 : mode_.level > 0       ? (mode_.linear ? "mip bilinear" : "mip nearest")
                 : mode_.linear          ? "bilinear"
                                         : "nearest";
    }
    c.blend = abe_;
    c.fog = prim_.FGE;
    c.alphaTest = ate_ && atst_ != 1;
    c.depthTest = useDepth_ ? ztst_ : -1;
    c.depthPsm = static_cast<int>(zPsm_);
    c.depthWrite = useDepth_ && !zmsk_;
    c.wholeScissor = x0 == scissorX0_ && y0 == scissorY0_ && x1 == scissorX1_ && y1 == scissorY1_;
    return c;
  }

  // Pixel for every primitive while the fast paths are on, with the decisions a primitive cannot change
  // made at compile time: texturing and the texel kind `K` (kAny: read per texel), a depth buffer, a 16-bit
  // frame, blending. Draws exactly what Pixel draws (rows SCANMSK hides are skipped by the caller).
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend>
  [[gnu::always_inline]] void FastPixel(int x, int y, const Fragment& in) {
    int r = in.r, g = in.g, b = in.b, a = in.a;
    if constexpr (kTexture) {
      // The texel kinds other than kAny are picked only for level 0 alone: that path calls nothing out of
      // line, so the compiler can keep the pipeline's fields in registers across pixel writes.
      if (K != GS_Sampler::Kind::kAny || level0Only_) {
        Combine(sampler_.SampleLevel0<K>(in.u, in.v, mode_.linear), r, g, b, a);
      } else {
        Combine(sampler_.Sample(in.u, in.v, modePerPixel_ ? sampler_.ModeFor(in.q) : mode_), r, g, b, a);
      }
    }
    if (prim_.FGE) Fog(in.f, r, g, b);
    bool writeFrame = true, writeDepth = kDepth && !zmsk_, writeAlpha = true;
    if (ate_ && !AlphaPasses(a)) {
      if (!AlphaFailWrites(writeFrame, writeDepth, writeAlpha)) return;
    }
    if (y != rowY_) {
      rowY_ = y;
      frameRow_ = frameRows_.Row(y);
      if constexpr (kDepth) depthRow_ = depthRows_.Row(y);
    }
    std::uint32_t z = 0, zIndex = 0;
    if constexpr (kDepth) {
      zIndex = depthRow_.Index(x);
      if (!DepthPasses(in.z, zIndex, z)) return;
    }
    if (writeFrame) WriteColourAs<kFrame16, kBlend>(frameRow_.Index(x), r, g, b, a, writeAlpha);
    if constexpr (kDepth) {
      if (writeDepth) WriteDepth(zIndex, z);
    }
  }

  // Settles what FastPixel and FastQuad read once per primitive.
  void PrepareFastPixels() {
    level0Only_ = Level0Only();
    words4_ = prim_.TME && sampler_.Reads4();
    words8_ = prim_.TME && sampler_.Reads8();
  }

  // Whether FastQuad may draw the primitive: its pixels read nothing another writes (`independent`, from the
  // caller), and its texels come from level 0 as one kind.
  template <bool kTexture, GS_Sampler::Kind K>
  bool QuadsDraw() const {
    return independent_ && (!kTexture || (K != GS_Sampler::Kind::kAny && level0Only_ &&
                                          (K != GS_Sampler::Kind::k32 || sampler_.Reads4())));
  }
  void SetIndependent(bool independent) { independent_ = independent; }

  // FastPixel for the pixels of `lanes` (bit k: pixel x + k) of x … x + 3 of row y at once, x a multiple of 4: the
  // same writes, as every pixel touches words of its own (QuadsDraw). The four lie in one block row of one column of
  // the frame and of the depth buffer, whose element indices are the first's plus gsQuadOffsets: the quad's words are
  // read and written back whole, a lane left out unchanged. They hold pixels of the quad's own pair of rows alone,
  // which only the thread drawing those rows writes (stripes and bands start on even rows). `kWide`: called from
  // code built for AVX2, whose gathers read the texels and the CLUT.
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend, bool kWide = false>
  [[gnu::always_inline]] void FastQuad(int x, int y, int lanes, const Quad& in) {
    __m128i r = in.r, g = in.g, b = in.b, a = in.a;
    constexpr bool kWordTexels =
        K == GS_Sampler::Kind::k32 || K == GS_Sampler::Kind::kIndexed32 || K == GS_Sampler::Kind::kIndexed16;
    if (kTexture && kWordTexels && words4_) {
      // Texels in 32-bit words, made 32-bit colours: every lane's texels are read (the lanes past `count` are not
      // written).
      __m128i texels;
      if (mode_.linear) {
        __m128i raw[4], fu, fv;
        sampler_.Level0Bilinear4<kWide>(in.u, in.v, raw, fu, fv);
#pragma GCC unroll 4
        for (__m128i& corner : raw) corner = sampler_.Colours4<kWordTexels ? K : GS_Sampler::Kind::k32, kWide>(corner);
        texels = BilinearQuad(raw, fu, fv);
      } else {
        texels = sampler_.Colours4<kWordTexels ? K : GS_Sampler::Kind::k32, kWide>(
            sampler_.Level0Nearest4<kWide>(in.u, in.v));
      }
      const __m128i byte = _mm_set1_epi32(0xFF);
      CombineQuad(_mm_and_si128(texels, byte), _mm_and_si128(_mm_srli_epi32(texels, 8), byte),
                  _mm_and_si128(_mm_srli_epi32(texels, 16), byte), _mm_srli_epi32(texels, 24), r, g, b, a);
    } else if constexpr (kTexture) {
      alignas(16) int texels[4][4] = {};
      for (int k = 0; k < 4; ++k) {
        if (((lanes >> k) & 1) == 0) continue;
        const GS_Colour t = sampler_.SampleLevel0<K>(in.u[k], in.v[k], mode_.linear);
        texels[0][k] = t.r;
        texels[1][k] = t.g;
        texels[2][k] = t.b;
        texels[3][k] = t.a;
      }
      CombineQuad(_mm_load_si128(reinterpret_cast<const __m128i*>(texels[0])),
                  _mm_load_si128(reinterpret_cast<const __m128i*>(texels[1])),
                  _mm_load_si128(reinterpret_cast<const __m128i*>(texels[2])),
                  _mm_load_si128(reinterpret_cast<const __m128i*>(texels[3])), r, g, b, a);
    }
    if (prim_.FGE) {
      const __m128i f = in.f, rest = _mm_sub_epi32(_mm_set1_epi32(255), f);
      auto fog = [&](__m128i c, int colour) {
        return _mm_srli_epi32(_mm_add_epi32(_mm_mullo_epi16(f, c), _mm_mullo_epi16(rest, _mm_set1_epi32(colour))), 8);
      };
      r = fog(r, fogR_);
      g = fog(g, fogG_);
      b = fog(b, fogB_);
    }
    OutputQuad<kDepth, kFrame16, kBlend>(x, y, lanes, r, g, b, a, in.z);
  }

  // The depth test of eight pixels, taken before their colour is found: their depths as the buffer stores them, the
  // elements of the two quads' first pixels, the lanes that pass, and the words of a 32-bit buffer the test read.
  struct OctDepth {
    __m256i depths, words, pass;
    std::uint32_t first[2];
    bool wordsRead;
  };
  // FastQuad for the pixels of `lanes` (bit k: pixel x + k) of x … x + 7 of a row, x a multiple of 4, for code built
  // for AVX2: untextured, or texels of kind `K` read through the sampler's eight-pixel reads (Words8); textured,
  // fogged and tested eight at once, their depth test as DepthTestOct took it (`depth`).
  // `kSourceOver`: the blend is (Cs - Cd) × As + Cd (BlendsSourceOver), settled at compile time.
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend, bool kSourceOver = false>
  [[gnu::target("avx2"), gnu::always_inline]] void FastOct(int x, int lanes, const Oct& in, const OctDepth& depth) {
    __m256i r = in.r, g = in.g, b = in.b, a = in.a;
    if constexpr (kTexture) {
      constexpr bool kHalves = K == GS_Sampler::Kind::k16;
      __m256i texels;
      if (mode_.linear) {
        __m256i raw[4], fu, fv;
        sampler_.Level0Bilinear8<kHalves>(in.u, in.v, raw, fu, fv);
#pragma GCC unroll 4
        for (__m256i& corner : raw) corner = sampler_.Colours8<K>(corner);
        texels = BilinearOct(raw, fu, fv);
      } else {
        texels = sampler_.Colours8<K>(sampler_.Level0Nearest8<kHalves>(in.u, in.v));
      }
      const __m256i byte = _mm256_set1_epi32(0xFF);
      CombineOct(_mm256_and_si256(texels, byte), _mm256_and_si256(_mm256_srli_epi32(texels, 8), byte),
                 _mm256_and_si256(_mm256_srli_epi32(texels, 16), byte), _mm256_srli_epi32(texels, 24), r, g, b, a);
    }
    if (prim_.FGE) {
      const __m256i rest = _mm256_sub_epi32(_mm256_set1_epi32(255), in.f);
      r = FogOct(in.f, rest, r, fogR_);
      g = FogOct(in.f, rest, g, fogG_);
      b = FogOct(in.f, rest, b, fogB_);
    }
    OutputOct<kDepth, kFrame16, kBlend, kSourceOver>(x, lanes, r, g, b, a, depth);
  }
  // True when the sampler's four-pixel or eight-pixel reads serve the primitive's texture (settled by
  // PrepareFastPixels).
  bool Words4() const { return words4_; }
  bool Words8() const { return words8_; }

  // Asks the cache for the frame words, and the depth words when `kDepth`, of pixels lo … hi of row y and the row
  // after it (a column of a block holds two rows in one line of the cache, y even): the rows a stripe draws next,
  // whose swizzled lines no prefetcher of the CPU foresees. Reads nothing and changes nothing.
  template <bool kDepth>
  [[gnu::always_inline]] void PrefetchRows(int y, int lo, int hi) const {
    const GS_RowIndex frame = frameRows_.Row(y);
    const int frameShift = frameLayout_->bits == 16 ? 1 : 0;
    // A line holds 16 pixels of a column of a 16-bit block, 8 of a 32-bit one.
    for (int x = lo & ~7; x <= hi; x += 8 << frameShift) {
      _mm_prefetch(reinterpret_cast<const char*>(memory_ + ((frame.Index(x) >> frameShift) & (kLocalMemoryWords - 1))),
                   _MM_HINT_T0);
    }
    if constexpr (kDepth) {
      const GS_RowIndex depth = depthRows_.Row(y);
      const int depthShift = zLayout_->bits == 16 ? 1 : 0;
      for (int x = lo & ~7; x <= hi; x += 8 << depthShift) {
        _mm_prefetch(
            reinterpret_cast<const char*>(memory_ + ((depth.Index(x) >> depthShift) & (kLocalMemoryWords - 1))),
            _MM_HINT_T0);
      }
    }
  }

  // Fills `d` for the pixels x … x + 7 of row y at depths z8[0 … 7] (x a multiple of 4) and returns the lanes of
  // `lanes` that pass the depth test, which alone may change memory. Nothing is written here, so taking the
  // test first reads what the pixels would read after their texels.
  template <bool kDepth>
  [[gnu::target("avx2"), gnu::always_inline]] int DepthTestOct(int x, int y, int lanes, const double* z8, OctDepth& d) {
    const __m256i ones = _mm256_set1_epi32(-1);
    if (y != rowY_) {
      rowY_ = y;
      frameRow_ = frameRows_.Row(y);
      if constexpr (kDepth) depthRow_ = depthRows_.Row(y);
    }
    d.depths = d.words = _mm256_setzero_si256();
    d.pass = ones;
    d.first[0] = d.first[1] = 0;
    d.wordsRead = false;
    if constexpr (!kDepth) {
      return lanes;
    } else {
      d.first[0] = depthRow_.Index(x);
      d.first[1] = depthRow_.Index(x + 4);
      d.depths = _mm256_set_m128i(DepthQuadWide(z8 + 4), DepthQuadWide(z8));
      if (ztst_ == 1) return lanes;
      __m256i pass = _mm256_setzero_si256();
      if (ztst_ >= 2) {
        __m256i stored;
        if (zLayout_->bits == 16) {
          stored = _mm256_set_m128i(ReadDepthQuad(d.first[1]), ReadDepthQuad(d.first[0]));
        } else {
          d.words = _mm256_set_m128i(LoadWordQuad(d.first[1]), LoadWordQuad(d.first[0]));
          d.wordsRead = true;
          stored = zPsm_ == PSMZ24 ? _mm256_and_si256(d.words, _mm256_set1_epi32(0xFFFFFF)) : d.words;
        }
        const __m256i top = _mm256_set1_epi32(static_cast<int>(0x80000000u));
        const __m256i zs = _mm256_xor_si256(d.depths, top), ss = _mm256_xor_si256(stored, top);
        pass = ztst_ == 2 ? _mm256_andnot_si256(_mm256_cmpgt_epi32(ss, zs), ones) : _mm256_cmpgt_epi32(zs, ss);
      }
      d.pass = pass;
      return lanes & _mm256_movemask_ps(_mm256_castsi256_ps(pass));
    }
  }

  // OutputQuad for the pixels of `lanes` of x … x + 7 of row y, x a multiple of 4, for code built for AVX2: the tests
  // and the blend of the eight at once, their frame and depth words read and written as two quads; the depth test
  // as DepthTestOct found it.
  template <bool kDepth, bool kFrame16, bool kBlend, bool kSourceOver = false>
  [[gnu::target("avx2"), gnu::always_inline]] void OutputOct(int x, int lanes, __m256i r, __m256i g, __m256i b,
                                                             __m256i a, const OctDepth& d) {
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i live = OctLanes(lanes);
    __m256i frameLanes = live, depthLanes = kDepth && !zmsk_ ? live : _mm256_setzero_si256();
    __m256i alphaLanes = ones;
    if (ate_) {
      const __m256i pass = AlphaPasses8(a);
      switch (afail_) {
        case 0:
          frameLanes = _mm256_and_si256(frameLanes, pass);
          depthLanes = _mm256_and_si256(depthLanes, pass);
          break;
        case 1:  // frame only
          depthLanes = _mm256_and_si256(depthLanes, pass);
          break;
        case 2:  // depth only
          frameLanes = _mm256_and_si256(frameLanes, pass);
          break;
        default:  // colour without alpha
          depthLanes = _mm256_and_si256(depthLanes, pass);
          alphaLanes = pass;
          break;
      }
    }
    alignas(32) std::uint32_t z[8] = {};
    const std::uint32_t(&zFirst)[2] = d.first;
    if constexpr (kDepth) _mm256_store_si256(reinterpret_cast<__m256i*>(z), d.depths);
    const int frameMask = _mm256_movemask_ps(_mm256_castsi256_ps(frameLanes));
    if (frameMask != 0) WriteColourOct<kFrame16, kBlend, kSourceOver>(x, frameMask, r, g, b, a, alphaLanes);
    if constexpr (kDepth) {
      const int depthMask = _mm256_movemask_ps(_mm256_castsi256_ps(depthLanes));
      if (depthMask != 0 && zLayout_->bits != 16) {
        WriteDepthOct(zFirst, depthMask, d.depths, d.words, d.wordsRead);
      } else {
        if ((depthMask & 0xF) != 0) WriteDepthQuad(zFirst[0], depthMask & 0xF, *reinterpret_cast<const std::uint32_t(*)[4]>(z));
        if ((depthMask >> 4) != 0) {
          WriteDepthQuad(zFirst[1], depthMask >> 4, *reinterpret_cast<const std::uint32_t(*)[4]>(z + 4));
        }
      }
    }
  }

  // WriteDepthQuad for the pixels of `lanes` of eight whose quads start at elements first[0] and first[1] of a 32-bit
  // depth buffer: their words, when `read` the ones the depth test read (the frame, apart from the depth buffer when
  // depths are written, has not touched them since), merged and stored as two quads.
  [[gnu::target("avx2"), gnu::always_inline]] void WriteDepthOct(const std::uint32_t (&first)[2], int lanes,
                                                                 __m256i depths, __m256i words, bool read) {
    if (zPsm_ != PSMZ24 && lanes == 0xFF) {
      StoreWordQuad(first[0], _mm256_castsi256_si128(depths));
      StoreWordQuad(first[1], _mm256_extracti128_si256(depths, 1));
      return;
    }
    if (!read) words = _mm256_set_m128i(LoadWordQuad(first[1]), LoadWordQuad(first[0]));
    __m256i merged = depths;
    if (zPsm_ == PSMZ24) {
      merged = _mm256_or_si256(_mm256_and_si256(words, _mm256_set1_epi32(static_cast<int>(0xFF000000u))), depths);
    }
    if (lanes != 0xFF) merged = SelectOct(OctLanes(lanes), merged, words);
    if ((lanes & 0xF) != 0) StoreWordQuad(first[0], _mm256_castsi256_si128(merged));
    if ((lanes >> 4) != 0) StoreWordQuad(first[1], _mm256_extracti128_si256(merged, 1));
  }

  // All ones in lane k of eight where bit k of `lanes` is set.
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i OctLanes(int lanes) {
    const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(lanes), bits), bits);
  }
  [[gnu::target("avx2"), gnu::always_inline]] __m256i AlphaPasses8(__m256i a) const {
    const __m256i ref = _mm256_set1_epi32(aref_), ones = _mm256_set1_epi32(-1);
    switch (atst_) {
      case 0:
        return _mm256_setzero_si256();
      case 1:
        return ones;
      case 2:
        return _mm256_cmpgt_epi32(ref, a);
      case 3:
        return _mm256_andnot_si256(_mm256_cmpgt_epi32(a, ref), ones);
      case 4:
        return _mm256_cmpeq_epi32(a, ref);
      case 5:
        return _mm256_andnot_si256(_mm256_cmpgt_epi32(ref, a), ones);
      case 6:
        return _mm256_cmpgt_epi32(a, ref);
      default:
        return _mm256_andnot_si256(_mm256_cmpeq_epi32(a, ref), ones);
    }
  }
  // True when the blend is (Cs - Cd) × As + Cd.
  bool BlendsSourceOver() const { return blendA_ == 0 && blendB_ == 1 && blendC_ == 0 && blendD_ == 1; }
  template <bool kSourceOver = false>
  [[gnu::target("avx2"), gnu::always_inline]] __m256i BlendOct(__m256i s, __m256i d, __m256i as, __m256i ad) const {
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (kSourceOver) {
      const __m256i v = _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(_mm256_sub_epi32(s, d), as), 7), d);
      return clamp_ ? _mm256_min_epi16(_mm256_max_epi16(v, zero), _mm256_set1_epi32(255))
                    : _mm256_and_si256(v, _mm256_set1_epi32(0xFF));
    }
    const __m256i factor = blendC_ == 0 ? as : blendC_ == 1 ? ad : _mm256_set1_epi32(blendFix_);
    const __m256i pa = blendA_ == 0 ? s : blendA_ == 1 ? d : zero;
    const __m256i pb = blendB_ == 0 ? s : blendB_ == 1 ? d : zero;
    const __m256i pd = blendD_ == 0 ? s : blendD_ == 1 ? d : zero;
    const __m256i v = _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(_mm256_sub_epi32(pa, pb), factor), 7), pd);
    return clamp_ ? _mm256_min_epi16(_mm256_max_epi16(v, zero), _mm256_set1_epi32(255))
                  : _mm256_and_si256(v, _mm256_set1_epi32(0xFF));
  }
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i SelectOct(__m256i where, __m256i yes, __m256i no) {
    return _mm256_blendv_epi8(no, yes, where);
  }
  // WriteColourQuad for the pixels of `lanes` of x … x + 7.
  template <bool kFrame16, bool kBlend, bool kSourceOver = false>
  [[gnu::target("avx2"), gnu::always_inline]] void WriteColourOct(int x, int lanes, __m256i r, __m256i g, __m256i b,
                                                                  __m256i a, __m256i alphaLanes) {
    const std::uint32_t first[2] = {frameRow_.Index(x), frameRow_.Index(x + 4)};
    const __m256i byte = _mm256_set1_epi32(0xFF), ones = _mm256_set1_epi32(-1);
    __m256i blended = ones;
    if (kBlend && pabe_) {
      blended = _mm256_cmpeq_epi32(_mm256_and_si256(a, _mm256_set1_epi32(0x80)), _mm256_set1_epi32(0x80));
    }
    if constexpr (kFrame16) {
      // Two quads of a 16-bit frame whose words meet are written one after the other, as the second reads the first.
      const std::uint32_t gap = (first[1] >> 1) - (first[0] >> 1) + 5u;
      if (gap <= 10u && gap != 3u && gap != 7u) {
        const __m128i alpha[2] = {_mm256_castsi256_si128(alphaLanes), _mm256_extracti128_si256(alphaLanes, 1)};
        if ((lanes & 0xF) != 0) {
          WriteColourQuad<kFrame16, kBlend>(x, lanes & 0xF, _mm256_castsi256_si128(r), _mm256_castsi256_si128(g),
                                            _mm256_castsi256_si128(b), _mm256_castsi256_si128(a), alpha[0]);
        }
        if ((lanes >> 4) != 0) {
          WriteColourQuad<kFrame16, kBlend>(x + 4, lanes >> 4, _mm256_extracti128_si256(r, 1),
                                            _mm256_extracti128_si256(g, 1), _mm256_extracti128_si256(b, 1),
                                            _mm256_extracti128_si256(a, 1), alpha[1]);
        }
        return;
      }
      const __m256i words = _mm256_set_m128i(LoadWordQuad(first[1] >> 1), LoadWordQuad(first[0] >> 1));
      const __m256i shift = _mm256_set_m128i(_mm_set1_epi32(static_cast<int>(first[1] & 1) * 16),
                                             _mm_set1_epi32(static_cast<int>(first[0] & 1) * 16));
      const __m256i d = _mm256_and_si256(_mm256_srlv_epi32(words, shift), _mm256_set1_epi32(0xFFFF));
      if constexpr (kBlend) {
        const __m256i five = _mm256_set1_epi32(0x1F);
        const __m256i dr = _mm256_slli_epi32(_mm256_and_si256(d, five), 3);
        const __m256i dg = _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(d, 5), five), 3);
        const __m256i db = _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(d, 10), five), 3);
        const __m256i da = _mm256_and_si256(_mm256_srli_epi32(d, 8), _mm256_set1_epi32(0x80));
        r = SelectOct(blended, BlendOct<kSourceOver>(r, dr, a, da), r);
        g = SelectOct(blended, BlendOct<kSourceOver>(g, dg, a, da), g);
        b = SelectOct(blended, BlendOct<kSourceOver>(b, db, a, da), b);
      }
      if (fba_) a = _mm256_or_si256(a, _mm256_set1_epi32(0x80));
      const __m256i value = _mm256_or_si256(
          _mm256_or_si256(_mm256_srli_epi32(r, 3), _mm256_slli_epi32(_mm256_srli_epi32(g, 3), 5)),
          _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(b, 3), 10),
                          _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(a, 7), _mm256_set1_epi32(1)), 15)));
      const __m256i mask =
          _mm256_or_si256(_mm256_set1_epi32(fbmsk16_), _mm256_andnot_si256(alphaLanes, _mm256_set1_epi32(0x8000)));
      const __m256i halves = _mm256_and_si256(
          _mm256_or_si256(_mm256_and_si256(d, mask), _mm256_andnot_si256(mask, value)), _mm256_set1_epi32(0xFFFF));
      const __m256i place = _mm256_sllv_epi32(_mm256_set1_epi32(0xFFFF), shift);
      __m256i merged = _mm256_or_si256(_mm256_andnot_si256(place, words), _mm256_sllv_epi32(halves, shift));
      if (lanes != 0xFF) merged = SelectOct(OctLanes(lanes), merged, words);
      if ((lanes & 0xF) != 0) StoreWordQuad(first[0] >> 1, _mm256_castsi256_si128(merged));
      if ((lanes >> 4) != 0) StoreWordQuad(first[1] >> 1, _mm256_extracti128_si256(merged, 1));
    } else {
      const __m256i d = _mm256_set_m128i(LoadWordQuad(first[1]), LoadWordQuad(first[0]));
      if constexpr (kBlend) {
        const __m256i da = frame24_ ? _mm256_set1_epi32(0x80) : _mm256_srli_epi32(d, 24);
        r = SelectOct(blended, BlendOct<kSourceOver>(r, _mm256_and_si256(d, byte), a, da), r);
        g = SelectOct(blended, BlendOct<kSourceOver>(g, _mm256_and_si256(_mm256_srli_epi32(d, 8), byte), a, da), g);
        b = SelectOct(blended, BlendOct<kSourceOver>(b, _mm256_and_si256(_mm256_srli_epi32(d, 16), byte), a, da), b);
      }
      if (fba_) a = _mm256_or_si256(a, _mm256_set1_epi32(0x80));
      const __m256i value =
          _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(r, byte), _mm256_slli_epi32(_mm256_and_si256(g, byte), 8)),
                          _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(b, byte), 16), _mm256_slli_epi32(a, 24)));
      const __m256i mask =
          _mm256_or_si256(_mm256_set1_epi32(static_cast<int>(fbmsk_)),
                          _mm256_andnot_si256(alphaLanes, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
      __m256i words = _mm256_or_si256(_mm256_and_si256(d, mask), _mm256_andnot_si256(mask, value));
      if (lanes != 0xFF) words = SelectOct(OctLanes(lanes), words, d);
      if ((lanes & 0xF) != 0) StoreWordQuad(first[0], _mm256_castsi256_si128(words));
      if ((lanes >> 4) != 0) StoreWordQuad(first[1], _mm256_extracti128_si256(words, 1));
    }
  }

  // The tests and writes of FastQuad for the pixels of `lanes` of x … x + 3 of row y, coloured (r, g, b, a) after
  // texturing and fog, at depths z[0 … 3].
  template <bool kDepth, bool kFrame16, bool kBlend>
  [[gnu::always_inline]] void OutputQuad(int x, int y, int lanes, __m128i r, __m128i g, __m128i b, __m128i a,
                                         const double* z4) {
    const __m128i live = QuadLanes(lanes);
    __m128i frameLanes = live, depthLanes = kDepth && !zmsk_ ? live : _mm_setzero_si128();
    __m128i alphaLanes = _mm_set1_epi32(-1);
    if (ate_) {
      const __m128i pass = AlphaPasses4(a);
      switch (afail_) {
        case 0:
          frameLanes = _mm_and_si128(frameLanes, pass);
          depthLanes = _mm_and_si128(depthLanes, pass);
          break;
        case 1:  // frame only
          depthLanes = _mm_and_si128(depthLanes, pass);
          break;
        case 2:  // depth only
          frameLanes = _mm_and_si128(frameLanes, pass);
          break;
        default:  // colour without alpha
          depthLanes = _mm_and_si128(depthLanes, pass);
          alphaLanes = pass;
          break;
      }
    }
    if (y != rowY_) {
      rowY_ = y;
      frameRow_ = frameRows_.Row(y);
      if constexpr (kDepth) depthRow_ = depthRows_.Row(y);
    }
    alignas(16) std::uint32_t z[4] = {};
    std::uint32_t zFirst = 0;
    if constexpr (kDepth) {
      zFirst = depthRow_.Index(x);
      const __m128i depths = DepthQuad(z4);
      _mm_store_si128(reinterpret_cast<__m128i*>(z), depths);
      if (ztst_ != 1) {
        __m128i pass = _mm_setzero_si128();
        if (ztst_ >= 2) {
          const __m128i stored = ReadDepthQuad(zFirst);
          // Unsigned comparison through the signed one, the top bits turned over.
          const __m128i top = _mm_set1_epi32(static_cast<int>(0x80000000u));
          const __m128i zs = _mm_xor_si128(depths, top);
          const __m128i ss = _mm_xor_si128(stored, top);
          pass = ztst_ == 2 ? _mm_andnot_si128(_mm_cmplt_epi32(zs, ss), _mm_set1_epi32(-1)) : _mm_cmpgt_epi32(zs, ss);
        }
        frameLanes = _mm_and_si128(frameLanes, pass);
        depthLanes = _mm_and_si128(depthLanes, pass);
      }
    }
    const int frameMask = _mm_movemask_ps(_mm_castsi128_ps(frameLanes));
    if (frameMask != 0) WriteColourQuad<kFrame16, kBlend>(x, frameMask, r, g, b, a, alphaLanes);
    if constexpr (kDepth) {
      const int depthMask = _mm_movemask_ps(_mm_castsi128_ps(depthLanes));
      if (depthMask != 0) WriteDepthQuad(zFirst, depthMask, z);
    }
  }

  void Pixel(int x, int y, const Fragment& in) {
    if (RowMasked(y)) return;
    int r = in.r, g = in.g, b = in.b, a = in.a;
    if (prim_.TME) Combine(sampler_.Sample(in.u, in.v, modePerPixel_ ? sampler_.ModeFor(in.q) : mode_), r, g, b, a);
    if (prim_.FGE) Fog(in.f, r, g, b);
    bool writeFrame = true, writeDepth = !zmsk_, writeAlpha = true;
    if (ate_ && !AlphaPasses(a)) {
      if (!AlphaFailWrites(writeFrame, writeDepth, writeAlpha)) return;
    }
    std::uint32_t z = 0;
    std::uint32_t zIndex = 0;
    if (useDepth_) {
      zIndex = gsPixelIndex(*zLayout_, zbp_, fbw_, x, y);
      if (!DepthPasses(in.z, zIndex, z)) return;
    }
    if (writeFrame) {
      const std::uint32_t index = gsPixelIndex(*frameLayout_, fbp_, fbw_, x, y);
      WriteColour(index, r, g, b, a, writeAlpha);
    }
    if (writeDepth) WriteDepth(zIndex, z);
  }

 private:
  // Combine for four pixels: texels (tr, tg, tb, ta) with the fragments' colours.
  [[gnu::always_inline]] void CombineQuad(__m128i tr, __m128i tg, __m128i tb, __m128i ta, __m128i& r, __m128i& g,
                                          __m128i& b, __m128i& a) const {
    switch (tfx_) {
      case 0:  // modulate
        r = QuadMin(QuadByteProduct(tr, r, 7), 255);
        g = QuadMin(QuadByteProduct(tg, g, 7), 255);
        b = QuadMin(QuadByteProduct(tb, b, 7), 255);
        if (tcc_) a = QuadMin(QuadByteProduct(ta, a, 7), 255);
        break;
      case 1:  // decal
        r = tr;
        g = tg;
        b = tb;
        if (tcc_) a = ta;
        break;
      default:  // highlight (2) and highlight2 (3)
        r = QuadMin(_mm_add_epi32(QuadByteProduct(tr, r, 7), a), 255);
        g = QuadMin(_mm_add_epi32(QuadByteProduct(tg, g, 7), a), 255);
        b = QuadMin(_mm_add_epi32(QuadByteProduct(tb, b, 7), a), 255);
        if (tcc_) a = tfx_ == 2 ? QuadMin(_mm_add_epi32(ta, a), 255) : ta;
        break;
    }
  }

  // CombineQuad, BilinearQuad and FastQuad's fog for eight pixels: each 128-bit half as they do it.
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i OctByteProduct(__m256i x, __m256i y) {
    return _mm256_min_epi16(_mm256_srli_epi32(_mm256_mullo_epi16(x, y), 7), _mm256_set1_epi32(255));
  }
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i OctMin255(__m256i v) {
    return _mm256_min_epi16(v, _mm256_set1_epi32(255));
  }
  [[gnu::target("avx2"), gnu::always_inline]] void CombineOct(__m256i tr, __m256i tg, __m256i tb, __m256i ta,
                                                              __m256i& r, __m256i& g, __m256i& b, __m256i& a) const {
    switch (tfx_) {
      case 0:  // modulate
        r = OctByteProduct(tr, r);
        g = OctByteProduct(tg, g);
        b = OctByteProduct(tb, b);
        if (tcc_) a = OctByteProduct(ta, a);
        break;
      case 1:  // decal
        r = tr;
        g = tg;
        b = tb;
        if (tcc_) a = ta;
        break;
      default:  // highlight (2) and highlight2 (3)
        r = OctMin255(_mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi16(tr, r), 7), a));
        g = OctMin255(_mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi16(tg, g), 7), a));
        b = OctMin255(_mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi16(tb, b), 7), a));
        if (tcc_) a = tfx_ == 2 ? OctMin255(_mm256_add_epi32(ta, a)) : ta;
        break;
    }
  }
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i FogOct(__m256i f, __m256i rest, __m256i c, int colour) {
    return _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_mullo_epi16(f, c), _mm256_mullo_epi16(rest, _mm256_set1_epi32(colour))), 8);
  }
  [[gnu::target("avx2"), gnu::always_inline]] static void SpreadOct(__m256i f, __m256i& low, __m256i& high) {
    const __m256i halves = _mm256_packs_epi32(f, f);
    const __m256i pairs = _mm256_unpacklo_epi16(halves, halves);
    low = _mm256_unpacklo_epi32(pairs, pairs);
    high = _mm256_unpackhi_epi32(pairs, pairs);
  }
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i BilinearOct(const __m256i (&raw)[4], __m256i fu,
                                                                         __m256i fv) {
    const __m256i zero = _mm256_setzero_si256(), sixteen = _mm256_set1_epi16(16);
    __m256i u1[2], v1[2];
    SpreadOct(fu, u1[0], u1[1]);
    SpreadOct(fv, v1[0], v1[1]);
    __m256i sum[2];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const __m256i u0 = _mm256_sub_epi16(sixteen, u1[h]), v0 = _mm256_sub_epi16(sixteen, v1[h]);
      const __m256i weights[4] = {_mm256_mullo_epi16(u0, v0), _mm256_mullo_epi16(u1[h], v0),
                                  _mm256_mullo_epi16(u0, v1[h]), _mm256_mullo_epi16(u1[h], v1[h])};
      __m256i total = zero;
#pragma GCC unroll 4
      for (int n = 0; n < 4; ++n) {
        const __m256i channels = h == 0 ? _mm256_unpacklo_epi8(raw[n], zero) : _mm256_unpackhi_epi8(raw[n], zero);
        total = _mm256_add_epi16(total, _mm256_mullo_epi16(channels, weights[n]));
      }
      sum[h] = _mm256_srli_epi16(total, 8);
    }
    return _mm256_packus_epi16(sum[0], sum[1]);
  }

  // The bilinear filter of four pixels' 32-bit texels raw[0 … 3] (as Level0Bilinear4 reads them) by the fractions
  // fu and fv, as four 32-bit texels. Each pixel's channels sit side by side in 16-bit lanes: every product and the
  // sum of four fit them, the weights adding up to 256.
  [[gnu::always_inline]] static __m128i BilinearQuad(const __m128i (&raw)[4], __m128i fu, __m128i fv) {
    const __m128i zero = _mm_setzero_si128(), sixteen = _mm_set1_epi16(16);
    // A lane's fraction in the four 16-bit lanes of each of its channels: pixels 0 and 1, then 2 and 3.
    auto spread = [](__m128i f, __m128i& low, __m128i& high) {
      const __m128i halves = _mm_packs_epi32(f, f);
      const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
      low = _mm_unpacklo_epi32(pairs, pairs);
      high = _mm_unpackhi_epi32(pairs, pairs);
    };
    __m128i u1[2], v1[2];
    spread(fu, u1[0], u1[1]);
    spread(fv, v1[0], v1[1]);
    __m128i sum[2];
#pragma GCC unroll 4
    for (int h = 0; h < 2; ++h) {
      const __m128i u0 = _mm_sub_epi16(sixteen, u1[h]), v0 = _mm_sub_epi16(sixteen, v1[h]);
      const __m128i weights[4] = {_mm_mullo_epi16(u0, v0), _mm_mullo_epi16(u1[h], v0), _mm_mullo_epi16(u0, v1[h]),
                                  _mm_mullo_epi16(u1[h], v1[h])};
      __m128i total = zero;
#pragma GCC unroll 4
      for (int n = 0; n < 4; ++n) {
        const __m128i channels = h == 0 ? _mm_unpacklo_epi8(raw[n], zero) : _mm_unpackhi_epi8(raw[n], zero);
        total = _mm_add_epi16(total, _mm_mullo_epi16(channels, weights[n]));
      }
      sum[h] = _mm_srli_epi16(total, 8);
    }
    return _mm_packus_epi16(sum[0], sum[1]);
  }

  // AlphaPasses for four pixels: all ones where it passes.
  [[gnu::always_inline]] __m128i AlphaPasses4(__m128i a) const {
    const __m128i ref = _mm_set1_epi32(aref_), ones = _mm_set1_epi32(-1);
    switch (atst_) {
      case 0:
        return _mm_setzero_si128();
      case 1:
        return ones;
      case 2:
        return _mm_cmplt_epi32(a, ref);
      case 3:
        return _mm_andnot_si128(_mm_cmpgt_epi32(a, ref), ones);
      case 4:
        return _mm_cmpeq_epi32(a, ref);
      case 5:
        return _mm_andnot_si128(_mm_cmplt_epi32(a, ref), ones);
      case 6:
        return _mm_cmpgt_epi32(a, ref);
      default:
        return _mm_andnot_si128(_mm_cmpeq_epi32(a, ref), ones);
    }
  }

  // Blend for four pixels.
  [[gnu::always_inline]] __m128i BlendQuad(__m128i s, __m128i d, __m128i as, __m128i ad) const {
    const __m128i zero = _mm_setzero_si128();
    // Picked by branches the state settles: picked from an array, the values would go through memory.
    auto pick = [&](int which) { return which == 0 ? s : which == 1 ? d : zero; };
    const __m128i factor = blendC_ == 0 ? as : blendC_ == 1 ? ad : _mm_set1_epi32(blendFix_);
    // A - B lies in -255 … 255 and the factor in 0 … 255 with nothing in its lanes' high halves: the
    // multiply-add of the 16-bit halves is the product.
    const __m128i difference = _mm_sub_epi32(pick(blendA_), pick(blendB_));
    const __m128i v = _mm_add_epi32(_mm_srai_epi32(_mm_madd_epi16(difference, factor), 7), pick(blendD_));
    // v lies in -509 … 763: clamping the 16-bit halves clamps the lanes.
    return clamp_ ? QuadMin(_mm_max_epi16(v, zero), 255) : _mm_and_si128(v, _mm_set1_epi32(0xFF));
  }

  // WriteColourAs for the pixels of `lanes` (a bit each) of x … x + 3, alpha written where `alphaLanes`.
  template <bool kFrame16, bool kBlend>
  [[gnu::always_inline]] void WriteColourQuad(int x, int lanes, __m128i r, __m128i g, __m128i b, __m128i a,
                                              __m128i alphaLanes) {
    const std::uint32_t first = frameRow_.Index(x);
    const __m128i byte = _mm_set1_epi32(0xFF), ones = _mm_set1_epi32(-1);
    if constexpr (kFrame16) {
      const __m128i words = LoadWordQuad(first >> 1);
      const __m128i d = HalvesOf(words, first);
      if constexpr (kBlend) {
        const __m128i five = _mm_set1_epi32(0x1F);
        const __m128i dr = _mm_slli_epi32(_mm_and_si128(d, five), 3);
        const __m128i dg = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(d, 5), five), 3);
        const __m128i db = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(d, 10), five), 3);
        const __m128i da = _mm_and_si128(_mm_srli_epi32(d, 8), _mm_set1_epi32(0x80));
        __m128i blended = ones;
        if (pabe_) blended = _mm_cmpeq_epi32(_mm_and_si128(a, _mm_set1_epi32(0x80)), _mm_set1_epi32(0x80));
        r = Select(blended, BlendQuad(r, dr, a, da), r);
        g = Select(blended, BlendQuad(g, dg, a, da), g);
        b = Select(blended, BlendQuad(b, db, a, da), b);
      }
      if (fba_) a = _mm_or_si128(a, _mm_set1_epi32(0x80));
      const __m128i value =
          _mm_or_si128(_mm_or_si128(_mm_srli_epi32(r, 3), _mm_slli_epi32(_mm_srli_epi32(g, 3), 5)),
                       _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(b, 3), 10),
                                    _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(a, 7), _mm_set1_epi32(1)), 15)));
      const __m128i mask = _mm_or_si128(_mm_set1_epi32(fbmsk16_), _mm_andnot_si128(alphaLanes, _mm_set1_epi32(0x8000)));
      StoreHalfQuad(first, lanes, words, _mm_or_si128(_mm_and_si128(d, mask), _mm_andnot_si128(mask, value)));
    } else {
      const __m128i d = LoadWordQuad(first);
      if constexpr (kBlend) {
        const __m128i da = frame24_ ? _mm_set1_epi32(0x80) : _mm_srli_epi32(d, 24);
        __m128i blended = ones;
        if (pabe_) blended = _mm_cmpeq_epi32(_mm_and_si128(a, _mm_set1_epi32(0x80)), _mm_set1_epi32(0x80));
        r = Select(blended, BlendQuad(r, _mm_and_si128(d, byte), a, da), r);
        g = Select(blended, BlendQuad(g, _mm_and_si128(_mm_srli_epi32(d, 8), byte), a, da), g);
        b = Select(blended, BlendQuad(b, _mm_and_si128(_mm_srli_epi32(d, 16), byte), a, da), b);
      }
      if (fba_) a = _mm_or_si128(a, _mm_set1_epi32(0x80));
      const __m128i value =
          _mm_or_si128(_mm_or_si128(_mm_and_si128(r, byte), _mm_slli_epi32(_mm_and_si128(g, byte), 8)),
                       _mm_or_si128(_mm_slli_epi32(_mm_and_si128(b, byte), 16), _mm_slli_epi32(a, 24)));
      const __m128i mask = _mm_or_si128(_mm_set1_epi32(static_cast<int>(fbmsk_)),
                                        _mm_andnot_si128(alphaLanes, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
      const __m128i words = _mm_or_si128(_mm_and_si128(d, mask), _mm_andnot_si128(mask, value));
      StoreWordQuad(first, lanes == 0xF ? words : Select(QuadLanes(lanes), words, d));
    }
  }

  // The words of a quad of a 32-bit buffer whose first element is `first`: they lie in one column of one block, two
  // and two side by side (kQuadOffsets32).
  [[gnu::always_inline]] __m128i LoadWordQuad(std::uint32_t first) const {
    const std::uint32_t* words = memory_ + (first & (kLocalMemoryWords - 1));
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + 4)));
  }
  // Stores the words of a quad LoadWordQuad(first) reads.
  [[gnu::always_inline]] void StoreWordQuad(std::uint32_t first, __m128i words) {
    std::uint32_t* quad = memory_ + (first & (kLocalMemoryWords - 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(quad), words);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(quad + 4), _mm_unpackhi_epi64(words, words));
  }
  // A quad of a 16-bit buffer whose first element is `first` (kQuadOffsets16) lies in the words of the 32-bit quad
  // from element first / 2, all in their low halves or all in their high ones as `first` is even or odd. The other
  // halves hold pixels of the same pair of rows, which the thread drawing these rows alone writes: a quad is read
  // and written back as whole words.
  // The halves of `first`'s quad in `words` (LoadWordQuad(first / 2)), in the low halves of the lanes.
  [[gnu::always_inline]] static __m128i HalvesOf(__m128i words, std::uint32_t first) {
    return _mm_and_si128(_mm_srl_epi32(words, _mm_cvtsi32_si128(static_cast<int>(first & 1) * 16)),
                         _mm_set1_epi32(0xFFFF));
  }
  [[gnu::always_inline]] __m128i LoadHalfQuad(std::uint32_t first) const {
    return HalvesOf(LoadWordQuad(first >> 1), first);
  }
  // Writes the low halves of `halves` into the pixels of `lanes` of `first`'s quad, whose words are `words`.
  [[gnu::always_inline]] void StoreHalfQuad(std::uint32_t first, int lanes, __m128i words, __m128i halves) {
    const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(first & 1) * 16);
    const __m128i place = _mm_sll_epi32(_mm_set1_epi32(0xFFFF), shift);
    const __m128i merged =
        _mm_or_si128(_mm_andnot_si128(place, words), _mm_sll_epi32(_mm_and_si128(halves, _mm_set1_epi32(0xFFFF)), shift));
    StoreWordQuad(first >> 1, lanes == 0xF ? merged : Select(QuadLanes(lanes), merged, words));
  }

  // What DepthPasses makes of four depths: clamped to the format's largest, 0 for none above 0 (a NaN included),
  // truncated. Values of 2^31 and more are brought below it to convert, exactly, and put back.
  [[gnu::always_inline]] __m128i DepthQuad(const double* depths) const {
    const __m128d most = _mm_set1_pd(zMax_), zero = _mm_setzero_pd(), half = _mm_set1_pd(2147483648.0);
    __m128i pairs[2];
#pragma GCC unroll 2
    for (int k = 0; k < 2; ++k) {
      // std::min(v, most): `most` where it is below v, else v (a NaN stays).
      __m128d v = _mm_min_pd(most, _mm_load_pd(depths + 2 * k));
      v = _mm_and_pd(v, _mm_cmpgt_pd(v, zero));
      const __m128d high = _mm_cmpge_pd(v, half);
      const __m128i truncated = _mm_cvttpd_epi32(_mm_sub_pd(v, _mm_and_pd(high, half)));
      const __m128i top = _mm_slli_epi32(_mm_shuffle_epi32(_mm_castpd_si128(high), _MM_SHUFFLE(3, 3, 2, 0)), 31);
      pairs[k] = _mm_xor_si128(truncated, top);
    }
    return _mm_unpacklo_epi64(pairs[0], pairs[1]);
  }

  // DepthQuad for code built for AVX2, four doubles a register: the same operations, lane for lane.
  [[gnu::target("avx2"), gnu::always_inline]] __m128i DepthQuadWide(const double* depths) const {
    const __m256d most = _mm256_set1_pd(zMax_), zero = _mm256_setzero_pd(), half = _mm256_set1_pd(2147483648.0);
    __m256d v = _mm256_min_pd(most, _mm256_loadu_pd(depths));
    v = _mm256_and_pd(v, _mm256_cmp_pd(v, zero, _CMP_GT_OS));
    const __m256d high = _mm256_cmp_pd(v, half, _CMP_GE_OS);
    const __m128i truncated = _mm256_cvttpd_epi32(_mm256_sub_pd(v, _mm256_and_pd(high, half)));
    // The low halves of the four 64-bit masks.
    const __m256i low =
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(high), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    return _mm_xor_si128(truncated, _mm_slli_epi32(_mm256_castsi256_si128(low), 31));
  }

  // ReadDepth of a quad whose first element is `first`.
  [[gnu::always_inline]] __m128i ReadDepthQuad(std::uint32_t first) const {
    if (zLayout_->bits == 16) return LoadHalfQuad(first);
    const __m128i words = LoadWordQuad(first);
    return zPsm_ == PSMZ24 ? _mm_and_si128(words, _mm_set1_epi32(0xFFFFFF)) : words;
  }

  // WriteDepth of the pixels of `lanes` of a quad whose first element is `first`.
  // The depths (at most the format's largest) are written as WriteDepth writes them: a 24-bit depth keeps its word's
  // top byte.
  [[gnu::always_inline]] void WriteDepthQuad(std::uint32_t first, int lanes, const std::uint32_t (&z)[4]) {
    const __m128i values = _mm_load_si128(reinterpret_cast<const __m128i*>(z));
    if (zLayout_->bits == 16) {
      StoreHalfQuad(first, lanes, LoadWordQuad(first >> 1), values);
      return;
    }
    if (zPsm_ != PSMZ24 && lanes == 0xF) {
      StoreWordQuad(first, values);
      return;
    }
    const __m128i words = LoadWordQuad(first);
    const __m128i merged =
        zPsm_ == PSMZ24 ? _mm_or_si128(_mm_and_si128(words, _mm_set1_epi32(static_cast<int>(0xFF000000u))), values)
                        : values;
    StoreWordQuad(first, lanes == 0xF ? merged : Select(QuadLanes(lanes), merged, words));
  }

  [[gnu::always_inline]] static __m128i Select(__m128i where, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(where, yes), _mm_andnot_si128(where, no));
  }

  [[gnu::always_inline]] void Fog(int f, int& r, int& g, int& b) const {
    r = (f * r + (255 - f) * fogR_) >> 8;
    g = (f * g + (255 - f) * fogG_) >> 8;
    b = (f * b + (255 - f) * fogB_) >> 8;
  }

  // What a pixel that failed the alpha test still writes; false when nothing.
  [[gnu::always_inline]] bool AlphaFailWrites(bool& writeFrame, bool& writeDepth, bool& writeAlpha) const {
    return gsAlphaFailWrites(afail_, writeFrame, writeDepth, writeAlpha);
  }

  // The depth `z` of a fragment at `depth` whose place in the depth buffer is `zIndex`; false when the test
  // fails.
  [[gnu::always_inline]] bool DepthPasses(double depth, std::uint32_t zIndex, std::uint32_t& z) const {
    const double clamped = std::min(depth, zMax_);
    z = clamped <= 0 ? 0u : static_cast<std::uint32_t>(clamped);
    if (ztst_ == 1) return true;
    if (ztst_ == 0) return false;
    const std::uint32_t stored = ReadDepth(zIndex);
    return ztst_ == 2 ? z >= stored : z > stored;
  }

  [[gnu::always_inline]] bool AlphaPasses(int a) const {
    switch (atst_) {
      case 0:
        return false;
      case 1:
        return true;
      case 2:
        return a < aref_;
      case 3:
        return a <= aref_;
      case 4:
        return a == aref_;
      case 5:
        return a >= aref_;
      case 6:
        return a > aref_;
      default:
        return a != aref_;
    }
  }

  [[gnu::always_inline]] std::uint32_t ReadDepth(std::uint32_t index) const {
    if (zLayout_->bits == 16) {
      return reinterpret_cast<const std::uint16_t*>(memory_)[index & (kLocalMemoryBytes / 2 - 1)];
    }
    const std::uint32_t word = memory_[index & (kLocalMemoryWords - 1)];
    return zPsm_ == PSMZ24 ? word & 0xFFFFFF : word;
  }

  [[gnu::always_inline]] void WriteDepth(std::uint32_t index, std::uint32_t z) {
    if (zLayout_->bits == 16) {
      reinterpret_cast<std::uint16_t*>(memory_)[index & (kLocalMemoryBytes / 2 - 1)] = static_cast<std::uint16_t>(z);
      return;
    }
    std::uint32_t& word = memory_[index & (kLocalMemoryWords - 1)];
    word = zPsm_ == PSMZ24 ? (word & 0xFF000000u) | z : z;
  }

  [[gnu::always_inline]] int Blend(int s, int d, int as, int ad) const {
    return gsBlend(blendA_, blendB_, blendC_, blendD_, blendFix_, clamp_, s, d, as, ad);
  }

  void WriteColour(std::uint32_t index, int r, int g, int b, int a, bool writeAlpha) {
    if (frame16_) {
      abe_ ? WriteColourAs<true, true>(index, r, g, b, a, writeAlpha)
           : WriteColourAs<true, false>(index, r, g, b, a, writeAlpha);
    } else {
      abe_ ? WriteColourAs<false, true>(index, r, g, b, a, writeAlpha)
           : WriteColourAs<false, false>(index, r, g, b, a, writeAlpha);
    }
  }

  template <bool kFrame16, bool kBlend>
  [[gnu::always_inline]] void WriteColourAs(std::uint32_t index, int r, int g, int b, int a, bool writeAlpha) {
    if constexpr (kFrame16) {
      std::uint16_t& pixel = reinterpret_cast<std::uint16_t*>(memory_)[index & (kLocalMemoryBytes / 2 - 1)];
      if (kBlend && (!pabe_ || (a & 0x80))) {
        const int dr = (pixel & 0x1F) << 3, dg = ((pixel >> 5) & 0x1F) << 3, db = ((pixel >> 10) & 0x1F) << 3;
        const int da = (pixel & 0x8000) ? 0x80 : 0;
        r = Blend(r, dr, a, da);
        g = Blend(g, dg, a, da);
        b = Blend(b, db, a, da);
      } else if (!clamp_) {
        r &= 0xFF, g &= 0xFF, b &= 0xFF;
      }
      if (fba_) a |= 0x80;
      const std::uint16_t value =
          static_cast<std::uint16_t>((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10) | (((a >> 7) & 1) << 15));
      const std::uint16_t mask16 = writeAlpha ? fbmsk16_ : static_cast<std::uint16_t>(fbmsk16_ | 0x8000);
      pixel = static_cast<std::uint16_t>((pixel & mask16) | (value & ~mask16));
      return;
    }
    std::uint32_t mask = fbmsk_;
    if (!writeAlpha) mask |= 0xFF000000u;
    std::uint32_t& word = memory_[index & (kLocalMemoryWords - 1)];
    if (kBlend && (!pabe_ || (a & 0x80))) {
      const std::uint32_t d = word;
      const int da = frame24_ ? 0x80 : static_cast<int>(d >> 24);
      r = Blend(r, static_cast<int>(d & 0xFF), a, da);
      g = Blend(g, static_cast<int>((d >> 8) & 0xFF), a, da);
      b = Blend(b, static_cast<int>((d >> 16) & 0xFF), a, da);
    }
    if (fba_) a |= 0x80;
    const std::uint32_t value = static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
                                (static_cast<std::uint32_t>(b & 0xFF) << 16) |
                                (static_cast<std::uint32_t>(a & 0xFF) << 24);
    word = (word & mask) | (value & ~mask);
  }

  GS_State& gs_;
  std::uint32_t* memory_;
  GS_PRIM prim_;
  int context_ = 0;
  std::uint32_t framePsm_ = 0, fbp_ = 0, fbw_ = 0, fbmsk_ = 0;
  std::uint16_t fbmsk16_ = 0;
  bool frame24_ = false, frame16_ = false;
  const GS_PsmLayout* frameLayout_ = nullptr;
  const GS_PsmLayout* zLayout_ = nullptr;
  std::uint32_t zPsm_ = 0, zbp_ = 0;
  double zMax_ = 0;
  bool zte_ = false, zmsk_ = false, useDepth_ = false;
  int ztst_ = 1;
  bool ate_ = false;
  int atst_ = 1, aref_ = 0, afail_ = 0;
  bool abe_ = false, pabe_ = false, clamp_ = false, fba_ = false;
  int blendA_ = 0, blendB_ = 0, blendC_ = 0, blendD_ = 0, blendFix_ = 0;
  int fogR_ = 0, fogG_ = 0, fogB_ = 0;
  int scanmsk_ = 0;
  int tfx_ = 0;
  bool tcc_ = false;
  int texturePsm_ = 0;
  GS_Sampler sampler_;
  GS_Sampler::Mode mode_;
  bool modePerPixel_ = false;
  std::uint64_t serial_ = 0;  // which making of the pipeline this is (0: none counted)
  GS_Sampler::Mode freshMode_;
  bool freshModePerPixel_ = false;
  bool level0Only_ = false;
  bool words4_ = false;  // the sampler's four-pixel reads serve the texture
  bool words8_ = false;  // the sampler's eight-pixel reads serve the texture
  bool independent_ = false;
  // AllTextureBlocks' values.
  mutable bool textureBlocksFound_ = false, textureReadsKnown_ = false;
  mutable std::uint32_t textureFirst_ = 0, textureLast_ = 0;
  // ModeOf's values.
  static constexpr int kModesKept = 4;
  std::uint32_t modeKeys_[kModesKept] = {};
  GS_Sampler::Mode modes_[kModesKept];
  int modesKnown_ = 0;
  std::uint32_t nextMode_ = 0;
  // The row FastPixel drew last, and where its pixels live.
  int rowY_ = -1;
  GS_RowIndex frameRow_, depthRow_;
  // The rows of the frame and, when the primitive uses it, the depth buffer (GS_RowMaker::Row).
  GS_RowMaker frameRows_, depthRows_;
  int scissorX0_ = 0, scissorX1_ = 0, scissorY0_ = 0, scissorY1_ = 0;
  // The last frame and depth blocks of the rectangle Clip left.
  std::uint32_t frameLast_ = 0, depthLast_ = 0;
};

// The instance of `Drawer::Rows` for the primitive's texturing, texel kind, depth buffer, frame size and
// blending, built for the instruction set drawing uses (drawers with `kAvx2` have an AVX2 build, `RowsAvx2`).
template <class Drawer, bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend>
typename Drawer::Function PickSimd() {
  if constexpr (Drawer::kAvx2) {
    if (GS_SimdLevel::Current() == GS_Simd::kAvx2) return &Drawer::template RowsAvx2<kTexture, K, kDepth, kFrame16, kBlend>;
  }
  return &Drawer::template Rows<kTexture, K, kDepth, kFrame16, kBlend>;
}
template <class Drawer, bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16>
typename Drawer::Function PickBlend(const Pipeline& p) {
  return p.Blends() ? PickSimd<Drawer, kTexture, K, kDepth, kFrame16, true>()
                    : PickSimd<Drawer, kTexture, K, kDepth, kFrame16, false>();
}
template <class Drawer, bool kTexture, GS_Sampler::Kind K>
typename Drawer::Function PickTarget(const Pipeline& p) {
  if (p.UsesDepth()) {
    return p.Frame16() ? PickBlend<Drawer, kTexture, K, true, true>(p) : PickBlend<Drawer, kTexture, K, true, false>(p);
  }
  return p.Frame16() ? PickBlend<Drawer, kTexture, K, false, true>(p) : PickBlend<Drawer, kTexture, K, false, false>(p);
}
template <class Drawer>
typename Drawer::Function PickRows(const GS_PRIM& prim, const Pipeline& p) {
  if (!prim.TME) return PickTarget<Drawer, false, GS_Sampler::Kind::kAny>(p);
  if (p.Level0Only() && p.TexelKind() == GS_Sampler::Kind::k32) {
    return PickTarget<Drawer, true, GS_Sampler::Kind::k32>(p);
  }
  if (p.Level0Only() && p.TexelKind() == GS_Sampler::Kind::k16) {
    return PickTarget<Drawer, true, GS_Sampler::Kind::k16>(p);
  }
  if (p.Level0Only() && p.TexelKind() == GS_Sampler::Kind::kIndexed32) {
    return PickTarget<Drawer, true, GS_Sampler::Kind::kIndexed32>(p);
  }
  if (p.Level0Only() && p.TexelKind() == GS_Sampler::Kind::kIndexed16) {
    return PickTarget<Drawer, true, GS_Sampler::Kind::kIndexed16>(p);
  }
  return PickTarget<Drawer, true, GS_Sampler::Kind::kAny>(p);
}

}  // namespace platform::gs::raster
