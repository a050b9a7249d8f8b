#include "platform/gs/GS_Rasteriser.h"

#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Census.h"
#include "platform/gs/GS_SimdLevel.h"
#include "platform/gs/GS_PixelRules.h"
#include "platform/gs/GS_SpriteBatch.h"
#include "platform/gs/GS_SpriteFastPath.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Testing.h"
#include "platform/gs/GS_Texture.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <vector>

namespace platform::gs {

namespace {

// Depth limits of the depth formats.
constexpr double kMaxDepth32 = 4294967295.0;
constexpr std::uint32_t kMaxDepth24 = 0xFFFFFF;
constexpr std::uint32_t kMaxDepth16 = 0xFFFF;

// Interpolated values are truncated as the hardware does; the bias keeps values that are exact in
// theory from falling below an integer through the rounding of the plane evaluation.
constexpr double kTruncationBias = 1.0 / 4096;

// Primitives whose bounding box holds two bands' worth of pixels are drawn in bands on the worker threads:
// a few bands a thread, so that a thread the host keeps waiting holds up little, each with enough pixels
// to be worth handing over and at least kMinRowsPerBand rows.
constexpr std::int64_t kPixelsPerBand = 16384;
constexpr int kBandsPerThread = 4;
constexpr int kMinRowsPerBand = 8;
// Triangles wait in a batch, drawn together in stripes of rows on the worker threads once the batch covers
// enough pixels to be worth handing over; a batch is drawn when it is this big, or before anything else
// touches local memory.
constexpr std::int64_t kMinBatchPixelsToShare = 4096;
constexpr std::int64_t kMaxBatchPixels = 1 << 20;
constexpr std::size_t kMaxBatchTriangles = 2048;
constexpr std::size_t kMinBatchTrianglesToHand = 256;
// A triangle that can be drawn as a rectangle is, when no triangle waits or when it covers this many pixels.
constexpr std::int64_t kMinRectanglePixelsToFlush = 4096;

bool g_fastPixelPaths = true;
bool g_drawing = true;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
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

std::uint16_t Mask16(std::uint32_t m) {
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
  bool UsesDepth() const { return useDepth_; }
  // True when pixel columns up to x1 lie inside the buffers' width: past it a pixel lands in the memory of a row
  // further down, which a thread drawing other rows may be drawing too.
  bool InsideWidth(int x1) const { return x1 < static_cast<int>(fbw_) * 64; }
  bool Frame16() const { return frame16_; }
  bool Blends() const { return abe_; }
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
      frameRow_ = GS_RowIndex(*frameLayout_, fbp_, fbw_, y);
      if constexpr (kDepth) depthRow_ = GS_RowIndex(*zLayout_, zbp_, fbw_, y);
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
  // FastQuad for the pixels of `lanes` (bit k: pixel x + k) of x … x + 7 of a row, x a multiple of 8, for code built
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

  // Fills `d` for the pixels x … x + 7 of row y at depths z8[0 … 7] (x a multiple of 8) and returns the lanes of
  // `lanes` that pass the depth test, which alone may change memory. Nothing is written here, so taking the
  // test first reads what the pixels would read after their texels.
  template <bool kDepth>
  [[gnu::target("avx2"), gnu::always_inline]] int DepthTestOct(int x, int y, int lanes, const double* z8, OctDepth& d) {
    const __m256i ones = _mm256_set1_epi32(-1);
    if (y != rowY_) {
      rowY_ = y;
      frameRow_ = GS_RowIndex(*frameLayout_, fbp_, fbw_, y);
      if constexpr (kDepth) depthRow_ = GS_RowIndex(*zLayout_, zbp_, fbw_, y);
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
      d.depths = _mm256_set_m128i(DepthQuad(z8 + 4), DepthQuad(z8));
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

  // OutputQuad for the pixels of `lanes` of x … x + 7 of row y, x a multiple of 8, for code built for AVX2: the tests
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
      frameRow_ = GS_RowIndex(*frameLayout_, fbp_, fbw_, y);
      if constexpr (kDepth) depthRow_ = GS_RowIndex(*zLayout_, zbp_, fbw_, y);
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
  int scissorX0_ = 0, scissorX1_ = 0, scissorY0_ = 0, scissorY1_ = 0;
  // The last frame and depth blocks of the rectangle Clip left.
  std::uint32_t frameLast_ = 0, depthLast_ = 0;
};

// Texture coordinates of a vertex in 1/16 texels: UV as given, or S/Q and T/Q scaled by the texture size.
void TexelCoordinates(const GS_Vertex& v, bool fst, const GS_Sampler& sampler, double& u, double& w) {
  if (fst) {
    u = v.u;
    w = v.v;
  } else {
    const double q = v.q != 0 ? v.q : 1e-30;
    u = v.s / q * sampler.Width() * 16.0;
    w = v.t / q * sampler.Height() * 16.0;
  }
}

[[gnu::always_inline]] inline int TexelFloor(double v) {
  return Floor(std::clamp(v, -1e9, 1e9));
}

// A value over a triangle: value(i, j) = base + di × i + dj × j at pixel centre (i, j).
struct Plane {
  double base = 0, di = 0, dj = 0;
  double At(int i, int j) const { return base + di * i + dj * j; }
  // At(i … i + 3, j), two at a time: `columns` holds i, i + 1 and i + 2, i + 3; the sums are At's, in its order.
  [[gnu::always_inline]] void At4(const __m128d (&columns)[2], int j, __m128d (&out)[2]) const {
    const __m128d b = _mm_set1_pd(base), d = _mm_set1_pd(di), row = _mm_set1_pd(dj * j);
    out[0] = _mm_add_pd(_mm_add_pd(b, _mm_mul_pd(d, columns[0])), row);
    out[1] = _mm_add_pd(_mm_add_pd(b, _mm_mul_pd(d, columns[1])), row);
  }
};

// Floor of four values (two lanes each) as Floor does it, conversion overflow included.
[[gnu::always_inline]] inline __m128i Floor4(const __m128d (&v)[2]) {
  __m128i halves[2];
#pragma GCC unroll 4
  for (int k = 0; k < 2; ++k) {
    const __m128i truncated = _mm_cvttpd_epi32(v[k]);
    const __m128i below = _mm_castpd_si128(_mm_cmplt_pd(v[k], _mm_cvtepi32_pd(truncated)));
    halves[k] = _mm_add_epi32(truncated, _mm_shuffle_epi32(below, _MM_SHUFFLE(3, 3, 2, 0)));
  }
  return _mm_unpacklo_epi64(halves[0], halves[1]);
}

// Channel of four values: their bytes, lowest first.
[[gnu::always_inline]] inline std::uint32_t Channel4(__m128d (&v)[2]) {
  const __m128d bias = _mm_set1_pd(kTruncationBias);
  v[0] = _mm_add_pd(v[0], bias);
  v[1] = _mm_add_pd(v[1], bias);
  const __m128i floors = Floor4(v);
  // Saturating to 16 bits and then to unsigned 8 keeps exactly what clamping to 0 … 255 keeps.
  const __m128i words = _mm_packs_epi32(floors, floors);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

// TexelFloor of four values.
[[gnu::always_inline]] inline void TexelFloor4(__m128d (&v)[2], int (&out)[4]) {
  // max(lo, v) and min(hi, v) keep a NaN as std::clamp does.
  const __m128d lo = _mm_set1_pd(-1e9), hi = _mm_set1_pd(1e9);
  v[0] = _mm_min_pd(hi, _mm_max_pd(lo, v[0]));
  v[1] = _mm_min_pd(hi, _mm_max_pd(lo, v[1]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Floor4(v));
}

// The same for the AVX2 build, four doubles a register: every lane computed as the two-lane forms compute it.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d PlaneAt4Wide(const Plane& plane, __m256d columns, int j) {
  return _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(plane.base), _mm256_mul_pd(_mm256_set1_pd(plane.di), columns)),
                       _mm256_set1_pd(plane.dj * j));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i Floor4Wide(__m256d v) {
  const __m128i truncated = _mm256_cvttpd_epi32(v);
  const __m256d below = _mm256_cmp_pd(v, _mm256_cvtepi32_pd(truncated), _CMP_LT_OS);
  // The low halves of the four 64-bit masks.
  const __m256i low = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(below), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
  return _mm_add_epi32(truncated, _mm256_castsi256_si128(low));
}
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t Channel4Wide(__m256d v) {
  const __m128i floors = Floor4Wide(_mm256_add_pd(v, _mm256_set1_pd(kTruncationBias)));
  const __m128i words = _mm_packs_epi32(floors, floors);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i TexelFloors4Wide(__m256d v) {
  return Floor4Wide(_mm256_min_pd(_mm256_set1_pd(1e9), _mm256_max_pd(_mm256_set1_pd(-1e9), v)));
}
// Channel of eight values, whose lower and upper four are `low` and `high`: 0 … 255 a lane.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Channel8Wide(__m256d low, __m256d high) {
  const __m256d bias = _mm256_set1_pd(kTruncationBias);
  const __m256i floors =
      _mm256_set_m128i(Floor4Wide(_mm256_add_pd(high, bias)), Floor4Wide(_mm256_add_pd(low, bias)));
  return _mm256_min_epi32(_mm256_max_epi32(floors, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}
[[gnu::target("avx2"), gnu::always_inline]] inline void TexelFloor4Wide(__m256d v, int (&out)[4]) {
  v = _mm256_min_pd(_mm256_set1_pd(1e9), _mm256_max_pd(_mm256_set1_pd(-1e9), v));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Floor4Wide(v));
}

// Draws rows y0 … y1 of the rectangle (x0, y0)-(x1, y1) through band(first, last): all at once on this
// thread, or, for a big primitive whose rows do not depend on one another, in horizontal bands on the
// worker threads. Either way every row is drawn once and the call returns when all are done.
template <class Band>
void DrawBands(const Pipeline& pipeline, int x0, int y0, int x1, int y1, const Band& band) {
  const int rows = y1 - y0 + 1;
  const std::int64_t pixels = static_cast<std::int64_t>(x1 - x0 + 1) * rows;
  GS_BandWorkers* workers = pixels < 2 * kPixelsPerBand ? nullptr : &GS_BandWorkers::Instance();
  const int bands = workers == nullptr ? 1
                                       : std::min({workers->Threads() * kBandsPerThread, rows / kMinRowsPerBand,
                                                   static_cast<int>(pixels / kPixelsPerBand)});
  if (bands <= 1 || !pipeline.FootprintOf(x0, y0).Independent() || !pipeline.InsideWidth(x1)) {
    band(y0, y1);
    return;
  }
  // Band edges fall on even rows, so no two bands share a line of the cache.
  struct Split {
    const Band* band;
    int y0, y1, rows, bands;
    int Edge(int k) const {
      return k == 0 ? y0 : k == bands ? y1 + 1 : std::clamp((y0 + rows * k / bands) & ~1, y0, y1 + 1);
    }
  } split{&band, y0, y1, rows, bands};
  workers->Run(
      bands,
      [](void* context, int k) {
        const Split& s = *static_cast<const Split*>(context);
        const int first = s.Edge(k), last = s.Edge(k + 1) - 1;
        if (first <= last) (*s.band)(first, last);
      },
      &split);
}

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

void DrawPoint(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& v) {
  int x = (v.x + 8) >> 4, y = (v.y + 8) >> 4;
  int x1 = x, y1 = y;
  if (!pipeline.Clip(x, y, x1, y1)) return;
  if (GS_Census::On()) GS_Census::Count(pipeline.CensusOf("point", "pixels", x, y, x1, y1), 1);
  Fragment f{v.r, v.g, v.b, v.a, v.f, static_cast<double>(v.z), v.u, v.v, v.q};
  if (prim.TME && !prim.FST) {
    double u, w;
    TexelCoordinates(v, false, pipeline.Sampler(), u, w);
    f.u = TexelFloor(u);
    f.v = TexelFloor(w);
  }
  pipeline.Pixel(x, y, f);
}

// A sprite's texture coordinates: linear in x and y from the first vertex.
struct Sprite {
  double ua, va, du, dv, ax, ay;

  template <class DrawPixel>
  [[gnu::always_inline]] void Walk(const Pipeline& pipeline, Fragment f, int x0, int y0, int x1, int y1, bool tme,
                                   DrawPixel&& draw) const {
    for (int y = y0; y <= y1; ++y) {
      if (pipeline.RowMasked(y)) continue;
      if (tme) f.v = TexelFloor(va + dv * (16.0 * y - ay));
      for (int x = x0; x <= x1; ++x) {
        if (tme) f.u = TexelFloor(ua + du * (16.0 * x - ax));
        draw(x, y, f);
      }
    }
  }

  static constexpr bool kAvx2 = false;
  using Function = void (*)(const Pipeline&, const Sprite&, const Fragment&, int, int, int, int);
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend>
  static void Rows(const Pipeline& shared, const Sprite& sprite, const Fragment& f, int x0, int y0, int x1, int y1) {
    DrawBands(shared, x0, y0, x1, y1, [&](int first, int last) {
      // Copies of their own: the compiler then knows that pixel writes leave them alone.
      Pipeline pipeline = shared;
      const Sprite local = sprite;
      local.Walk(pipeline, f, x0, first, x1, last, kTexture, [&pipeline](int x, int y, const Fragment& fragment) {
        pipeline.FastPixel<kTexture, K, kDepth, kFrame16, kBlend>(x, y, fragment);
      });
    });
  }
};

void DrawSprite(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& a, const GS_Vertex& b) {
  int x0 = static_cast<int>(CeilDiv(std::min(a.x, b.x), 16));
  int x1 = static_cast<int>(CeilDiv(std::max(a.x, b.x), 16)) - 1;
  int y0 = static_cast<int>(CeilDiv(std::min(a.y, b.y), 16));
  int y1 = static_cast<int>(CeilDiv(std::max(a.y, b.y), 16)) - 1;
  if (!pipeline.Clip(x0, y0, x1, y1) || pipeline.DrawsNothing(true, b.a)) return;
  Fragment f{b.r, b.g, b.b, b.a, b.f, static_cast<double>(b.z), 0, 0, b.q};
  double ua = 0, va = 0, ub = 0, vb = 0, du = 0, dv = 0;
  if (prim.TME) {
    TexelCoordinates(a, prim.FST, pipeline.Sampler(), ua, va);
    TexelCoordinates(b, prim.FST, pipeline.Sampler(), ub, vb);
    du = b.x != a.x ? (ub - ua) / (b.x - a.x) : 0;
    dv = b.y != a.y ? (vb - va) / (b.y - a.y) : 0;
  }
  pipeline.FixQ(b.q);
  const Sprite sprite{ua, va, du, dv, static_cast<double>(a.x), static_cast<double>(a.y)};
  if (!g_fastPixelPaths) {
    GS_BandWorkers::Instance().Wait();
    sprite.Walk(pipeline, f, x0, y0, x1, y1, prim.TME,
                [&pipeline](int x, int y, const Fragment& fragment) { pipeline.Pixel(x, y, fragment); });
    return;
  }
  if (gsDrawSeparable(
          pipeline.State(), prim,
          {.x0 = x0, .y0 = y0, .x1 = x1, .y1 = y1, .r = f.r, .g = f.g, .b = f.b, .a = f.a, .z = f.z, .q = b.q},
          [&](int x) { return TexelFloor(sprite.ua + sprite.du * (16.0 * x - sprite.ax)); },
          [&](int y) { return TexelFloor(sprite.va + sprite.dv * (16.0 * y - sprite.ay)); }))
    return;
  pipeline.PrepareFastPixels();
  if (GS_Census::On()) {
    GS_Census::Count(pipeline.CensusOf("sprite", "pixels", x0, y0, x1, y1),
                     static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1));
  }
  PickRows<Sprite>(prim, pipeline)(pipeline, sprite, f, x0, y0, x1, y1);
}

void DrawLine(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& a, const GS_Vertex& b) {
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return;
  const bool majorX = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t major0 = majorX ? a.x : a.y, dMajor = majorX ? dx : dy;
  const std::int64_t minor0 = majorX ? a.y : a.x, dMinor = majorX ? dy : dx;
  // Pixel centres 16i from the first vertex (inclusive) to the last (exclusive), in either direction.
  std::int64_t first, last;
  if (dMajor > 0) {
    first = CeilDiv(major0, 16);
    last = CeilDiv(major0 + dMajor, 16) - 1;
  } else {
    first = FloorDiv(major0 + dMajor, 16) + 1;
    last = FloorDiv(major0, 16);
  }
  int bx0 = static_cast<int>(majorX ? first : 0), bx1 = static_cast<int>(majorX ? last : 0);
  if (!majorX) {
    bx0 = static_cast<int>(std::min(FloorDiv(a.x + 8, 16), FloorDiv(b.x + 8, 16)));
    bx1 = static_cast<int>(std::max(FloorDiv(a.x + 8, 16), FloorDiv(b.x + 8, 16)));
  }
  int by0 = static_cast<int>(!majorX ? first : std::min(FloorDiv(a.y + 8, 16), FloorDiv(b.y + 8, 16)));
  int by1 = static_cast<int>(!majorX ? last : std::max(FloorDiv(a.y + 8, 16), FloorDiv(b.y + 8, 16)));
  if (!pipeline.Clip(bx0, by0, bx1, by1)) return;
  double ua = 0, va = 0, ub = 0, vb = 0;
  if (prim.TME) {
    TexelCoordinates(a, prim.FST, pipeline.Sampler(), ua, va);
    TexelCoordinates(b, prim.FST, pipeline.Sampler(), ub, vb);
  }
  const std::int64_t sign = dMajor > 0 ? 1 : -1;
  if (GS_Census::On()) GS_Census::Count(pipeline.CensusOf("line", "pixels", bx0, by0, bx1, by1), last - first + 1);
  for (std::int64_t i = first; i <= last; ++i) {
    // Minor coordinate of this centre, exactly: minor0 + (16i - major0) × dMinor / dMajor; its pixel is the
    // one whose square holds it.
    const std::int64_t numerator = (minor0 * dMajor + (16 * i - major0) * dMinor) * sign;
    const std::int64_t j = FloorDiv(numerator + 8 * dMajor * sign, 16 * dMajor * sign);
    const int x = static_cast<int>(majorX ? i : j), y = static_cast<int>(majorX ? j : i);
    if (x < bx0 || x > bx1 || y < by0 || y > by1) continue;
    const double t = static_cast<double>(16 * i - major0) / static_cast<double>(dMajor);
    Fragment f{b.r, b.g, b.b, b.a, b.f, a.z + t * (static_cast<double>(b.z) - a.z), 0, 0, b.q};
    if (prim.IIP) {
      f.r = Channel(a.r + t * (b.r - a.r));
      f.g = Channel(a.g + t * (b.g - a.g));
      f.b = Channel(a.b + t * (b.b - a.b));
      f.a = Channel(a.a + t * (b.a - a.a));
      f.f = Channel(a.f + t * (b.f - a.f));
    }
    if (prim.TME) {
      if (prim.FST) {
        f.u = TexelFloor(ua + t * (ub - ua));
        f.v = TexelFloor(va + t * (vb - va));
      } else {
        const double s = a.s + t * (b.s - a.s), tt = a.t + t * (b.t - a.t);
        f.q = static_cast<float>(a.q + t * (b.q - a.q));
        const double q = f.q != 0 ? f.q : 1e-30;
        f.u = TexelFloor(s / q * pipeline.Sampler().Width() * 16.0);
        f.v = TexelFloor(tt / q * pipeline.Sampler().Height() * 16.0);
      }
    }
    pipeline.Pixel(x, y, f);
  }
}

// A triangle set up for drawing: its edges and the planes of the values it interpolates.
struct Triangle {
  // Edge k runs from p[k] to p[k+1]; inside is E >= 0, strictly on right and bottom edges.
  struct Edge {
    std::int64_t a, b, c;  // E(i, j) = a·i + b·j + c at pixel centre (i, j)
    std::int64_t threshold;
  } edges[3];
  Plane z, r, g, b, a, f, s, t, q;
  bool iip = false, tme = false, fst = false, fog = false;
  // Q that does not change over the triangle: its reciprocal is the same at every pixel (a plane with no
  // slope is its base everywhere; a zero's sign does not matter).
  bool constantQ = false;
  double inverseQ = 0;
  // Depth that does not change over the triangle: the fragment carries it from the start.
  bool constantZ = false;
  double width16 = 0, height16 = 0;

  // Pixels [lo, hi] of row j inside all three edges.
  [[gnu::always_inline]] void Span(int j, std::int64_t& lo, std::int64_t& hi) const {
    for (const Edge& e : edges) {
      const std::int64_t rest = e.b * j + e.c;  // need a·i + rest >= threshold
      if (e.a > 0) {
        lo = std::max(lo, CeilDiv(e.threshold - rest, e.a));
      } else if (e.a < 0) {
        hi = std::min(hi, FloorDiv(rest - e.threshold, -e.a));
      } else if (rest < e.threshold) {
        hi = lo - 1;
      }
    }
  }

  // The interpolated values of pixels (i … i + 3, j) into out[0 … 3] (copies of `frag` for what does not
  // change), exactly as Interpolate finds them, two pixels at a time.
  template <bool kDepth>
  [[gnu::always_inline]] void Interpolate4(int i, int j, const Fragment& frag, Fragment (&out)[4]) const {
    const __m128d columns[2] = {_mm_set_pd(i + 1, i), _mm_set_pd(i + 3, i + 2)};
    for (Fragment& f : out) f = frag;
    __m128d v[2];
    if constexpr (kDepth) {
      if (!constantZ) {
        alignas(16) double zs[4];
        z.At4(columns, j, v);
        _mm_store_pd(zs, v[0]);
        _mm_store_pd(zs + 2, v[1]);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) out[k].z = zs[k];
      }
    }
    if (iip) {
      std::uint32_t bytes[5];
      const Plane* planes[5] = {&r, &g, &b, &a, &f};
      for (int c = 0; c < (fog ? 5 : 4); ++c) {
        planes[c]->At4(columns, j, v);
        bytes[c] = Channel4(v);
      }
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        out[k].r = static_cast<int>((bytes[0] >> (8 * k)) & 0xFF);
        out[k].g = static_cast<int>((bytes[1] >> (8 * k)) & 0xFF);
        out[k].b = static_cast<int>((bytes[2] >> (8 * k)) & 0xFF);
        out[k].a = static_cast<int>((bytes[3] >> (8 * k)) & 0xFF);
        if (fog) out[k].f = static_cast<int>((bytes[4] >> (8 * k)) & 0xFF);
      }
    }
    if (!tme) return;
    alignas(16) int us[4], vs[4];
    alignas(16) float qs[4];
    const bool qVaries = Texels4(columns, j, us, vs, qs);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      out[k].u = us[k];
      out[k].v = vs[k];
      if (qVaries) out[k].q = qs[k];
    }
  }

  // The fragment's one colour and fog in every lane, for primitives shaded flat.
  [[gnu::always_inline]] static void FlatColours(const Fragment& frag, Quad& out) {
    out.r = _mm_set1_epi32(frag.r);
    out.g = _mm_set1_epi32(frag.g);
    out.b = _mm_set1_epi32(frag.b);
    out.a = _mm_set1_epi32(frag.a);
    out.f = _mm_set1_epi32(frag.f);
  }

  // Interpolate4 into a quad.
  template <bool kDepth>
  [[gnu::always_inline]] void InterpolateQuad(int i, int j, const Fragment& frag, Quad& out) const {
    const __m128d columns[2] = {_mm_set_pd(i + 1, i), _mm_set_pd(i + 3, i + 2)};
    __m128d v[2];
    if constexpr (kDepth) {
      if (constantZ) {
        for (double& value : out.z) value = frag.z;
      } else {
        z.At4(columns, j, v);
        _mm_store_pd(out.z, v[0]);
        _mm_store_pd(out.z + 2, v[1]);
      }
    }
    if (iip) {
      auto channel = [&](const Plane& plane) {
        plane.At4(columns, j, v);
        return QuadBytes(Channel4(v));
      };
      out.r = channel(r);
      out.g = channel(g);
      out.b = channel(b);
      out.a = channel(a);
      out.f = fog ? channel(f) : _mm_set1_epi32(frag.f);
    } else {
      FlatColours(frag, out);
    }
    if (!tme) return;
    alignas(16) float qs[4];
    Texels4(columns, j, out.u, out.v, qs);
  }

  // InterpolateQuad for the AVX2 build: the same values, four doubles a register.
  template <bool kDepth>
  [[gnu::target("avx2"), gnu::always_inline]] void InterpolateQuadWide(int i, int j, const Fragment& frag,
                                                                        Quad& out) const {
    const __m256d columns = _mm256_setr_pd(i, i + 1, i + 2, i + 3);
    if constexpr (kDepth) {
      if (constantZ) {
        for (double& value : out.z) value = frag.z;
      } else {
        _mm256_storeu_pd(out.z, PlaneAt4Wide(z, columns, j));
      }
    }
    if (iip) {
      // No lambda: its body would be built for the baseline, and could not take in the AVX2 forms.
      out.r = QuadBytes(Channel4Wide(PlaneAt4Wide(r, columns, j)));
      out.g = QuadBytes(Channel4Wide(PlaneAt4Wide(g, columns, j)));
      out.b = QuadBytes(Channel4Wide(PlaneAt4Wide(b, columns, j)));
      out.a = QuadBytes(Channel4Wide(PlaneAt4Wide(a, columns, j)));
      out.f = fog ? QuadBytes(Channel4Wide(PlaneAt4Wide(f, columns, j))) : _mm_set1_epi32(frag.f);
    } else {
      FlatColours(frag, out);
    }
    if (!tme) return;
    __m256d sv = PlaneAt4Wide(s, columns, j), tv = PlaneAt4Wide(t, columns, j);
    const __m256d bias = _mm256_set1_pd(kTruncationBias);
    if (fst) {
      sv = _mm256_add_pd(sv, bias);
      tv = _mm256_add_pd(tv, bias);
    } else {
      __m256d inverse = _mm256_set1_pd(inverseQ);
      if (!constantQ) {
        const __m256d qv = PlaneAt4Wide(q, columns, j);
        const __m256d isZero = _mm256_cmp_pd(qv, _mm256_setzero_pd(), _CMP_EQ_OQ);
        inverse = _mm256_or_pd(_mm256_and_pd(isZero, _mm256_set1_pd(1e30)),
                               _mm256_andnot_pd(isZero, _mm256_div_pd(_mm256_set1_pd(1.0), qv)));
      }
      sv = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(sv, inverse), _mm256_set1_pd(width16)), bias);
      tv = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(tv, inverse), _mm256_set1_pd(height16)), bias);
    }
    TexelFloor4Wide(sv, out.u);
    TexelFloor4Wide(tv, out.v);
  }

  // The depths of InterpolateQuadWide for the eight pixels (i … i + 7, j), found first: the depth test comes before
  // the rest of the pixels' values.
  [[gnu::target("avx2"), gnu::always_inline]] void InterpolateOctDepths(int i, int j, const Fragment& frag,
                                                                        Oct& out) const {
    if (constantZ) {
      for (double& value : out.z) value = frag.z;
    } else {
      _mm256_store_pd(out.z, PlaneAt4Wide(z, _mm256_setr_pd(i, i + 1, i + 2, i + 3), j));
      _mm256_store_pd(out.z + 4, PlaneAt4Wide(z, _mm256_setr_pd(i + 4, i + 5, i + 6, i + 7), j));
    }
  }
  // The other values of InterpolateQuadWide for the eight pixels (i … i + 7, j); their texel coordinates when
  // `kTexture`.
  template <bool kTexture>
  [[gnu::target("avx2"), gnu::always_inline]] void InterpolateOctWide(int i, int j, const Fragment& frag,
                                                                      Oct& out) const {
    const __m256d low = _mm256_setr_pd(i, i + 1, i + 2, i + 3), high = _mm256_setr_pd(i + 4, i + 5, i + 6, i + 7);
    if (iip) {
      out.r = Channel8Wide(PlaneAt4Wide(r, low, j), PlaneAt4Wide(r, high, j));
      out.g = Channel8Wide(PlaneAt4Wide(g, low, j), PlaneAt4Wide(g, high, j));
      out.b = Channel8Wide(PlaneAt4Wide(b, low, j), PlaneAt4Wide(b, high, j));
      out.a = Channel8Wide(PlaneAt4Wide(a, low, j), PlaneAt4Wide(a, high, j));
      out.f = fog ? Channel8Wide(PlaneAt4Wide(f, low, j), PlaneAt4Wide(f, high, j)) : _mm256_set1_epi32(frag.f);
    } else {
      out.r = _mm256_set1_epi32(frag.r);
      out.g = _mm256_set1_epi32(frag.g);
      out.b = _mm256_set1_epi32(frag.b);
      out.a = _mm256_set1_epi32(frag.a);
      out.f = _mm256_set1_epi32(frag.f);
    }
    if constexpr (!kTexture) return;
    __m128i us[2], vs[2];
    const __m256d columns[2] = {low, high};
    const __m256d bias = _mm256_set1_pd(kTruncationBias);
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      __m256d sv = PlaneAt4Wide(s, columns[h], j), tv = PlaneAt4Wide(t, columns[h], j);
      if (fst) {
        sv = _mm256_add_pd(sv, bias);
        tv = _mm256_add_pd(tv, bias);
      } else {
        __m256d inverse = _mm256_set1_pd(inverseQ);
        if (!constantQ) {
          const __m256d qv = PlaneAt4Wide(q, columns[h], j);
          const __m256d isZero = _mm256_cmp_pd(qv, _mm256_setzero_pd(), _CMP_EQ_OQ);
          inverse = _mm256_or_pd(_mm256_and_pd(isZero, _mm256_set1_pd(1e30)),
                                 _mm256_andnot_pd(isZero, _mm256_div_pd(_mm256_set1_pd(1.0), qv)));
        }
        sv = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(sv, inverse), _mm256_set1_pd(width16)), bias);
        tv = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(tv, inverse), _mm256_set1_pd(height16)), bias);
      }
      us[h] = TexelFloors4Wide(sv);
      vs[h] = TexelFloors4Wide(tv);
    }
    out.u = _mm256_set_m128i(us[1], us[0]);
    out.v = _mm256_set_m128i(vs[1], vs[0]);
  }

  // Texel coordinates of pixels (i … i + 3, j) (`columns` as At4 takes them), as Interpolate finds them; true
  // when Q changes over the triangle, and then its values are in `qs`.
  [[gnu::always_inline]] bool Texels4(const __m128d (&columns)[2], int j, int (&us)[4], int (&vs)[4],
                                      float (&qs)[4]) const {
    __m128d sv[2], tv[2], v[2];
    s.At4(columns, j, sv);
    t.At4(columns, j, tv);
    const __m128d bias = _mm_set1_pd(kTruncationBias);
    const bool qVaries = !fst && !constantQ;
    if (fst) {
#pragma GCC unroll 4
      for (int k = 0; k < 2; ++k) {
        sv[k] = _mm_add_pd(sv[k], bias);
        tv[k] = _mm_add_pd(tv[k], bias);
      }
    } else {
      __m128d inverse[2] = {_mm_set1_pd(inverseQ), _mm_set1_pd(inverseQ)};
      if (qVaries) {
        q.At4(columns, j, v);
        const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0), huge = _mm_set1_pd(1e30);
#pragma GCC unroll 4
        for (int k = 0; k < 2; ++k) {
          const __m128d isZero = _mm_cmpeq_pd(v[k], zero);
          inverse[k] = _mm_or_pd(_mm_and_pd(isZero, huge), _mm_andnot_pd(isZero, _mm_div_pd(one, v[k])));
        }
        _mm_storeu_ps(qs, _mm_movelh_ps(_mm_cvtpd_ps(v[0]), _mm_cvtpd_ps(v[1])));
      }
      const __m128d w = _mm_set1_pd(width16), h = _mm_set1_pd(height16);
#pragma GCC unroll 4
      for (int k = 0; k < 2; ++k) {
        sv[k] = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(sv[k], inverse[k]), w), bias);
        tv[k] = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(tv[k], inverse[k]), h), bias);
      }
    }
    TexelFloor4(sv, us);
    TexelFloor4(tv, vs);
    return qVaries;
  }

  // Interpolate's texel coordinates of pixel (i, j) one at a time, for a triangle textured by UV or with one Q.
  int TexelU(int i, int j) const {
    return fst ? TexelFloor(s.At(i, j) + kTruncationBias)
               : TexelFloor(s.At(i, j) * inverseQ * width16 + kTruncationBias);
  }
  int TexelV(int i, int j) const {
    return fst ? TexelFloor(t.At(i, j) + kTruncationBias)
               : TexelFloor(t.At(i, j) * inverseQ * height16 + kTruncationBias);
  }
  // TexelV(i, j) of rows j0 … j1 into out[0 …], four rows at a time in TexelV's own order of operations. The rows of
  // the last call are kept: the columns of a pass read the same rows of texels.
  void TexelVs(int i, int j0, int j1, int* out) const {
    struct Kept {
      double column = 0, slope = 0, inverse = 0, height = 0;
      int j0 = 0;
      bool fst = false;
      std::vector<int> rows;
    };
    // Only the thread that drives the synthesiser comes here; never destroyed, as a static destructor may still draw.
    static Kept& kept = *new Kept;
    const double column = t.base + t.di * i;
    const auto count = static_cast<std::size_t>(j1 - j0 + 1);
    // Compared by value (zeros of either sign give the same rows; a NaN never matches).
    if (kept.rows.size() == count && kept.j0 == j0 && kept.fst == fst && kept.column == column && kept.slope == t.dj &&
        (fst || (kept.inverse == inverseQ && kept.height == height16))) {
      std::copy(kept.rows.begin(), kept.rows.end(), out);
      return;
    }
    const __m128d base = _mm_set1_pd(column), slope = _mm_set1_pd(t.dj), bias = _mm_set1_pd(kTruncationBias);
    const __m128d inverse = _mm_set1_pd(inverseQ), h = _mm_set1_pd(height16), four = _mm_set1_pd(4.0);
    __m128d rows[2] = {_mm_set_pd(j0 + 1, j0), _mm_set_pd(j0 + 3, j0 + 2)};
    int* at = out;
    int j = j0;
    for (; j + 3 <= j1; j += 4, at += 4) {
      __m128d v[2];
      for (int k = 0; k < 2; ++k) {
        v[k] = _mm_add_pd(base, _mm_mul_pd(slope, rows[k]));
        v[k] = fst ? _mm_add_pd(v[k], bias) : _mm_add_pd(_mm_mul_pd(_mm_mul_pd(v[k], inverse), h), bias);
        rows[k] = _mm_add_pd(rows[k], four);
      }
      int floors[4];
      TexelFloor4(v, floors);
      std::copy(floors, floors + 4, at);
    }
    for (; j <= j1; ++j) *at++ = TexelV(i, j);
    kept.column = column;
    kept.slope = t.dj;
    kept.inverse = inverseQ;
    kept.height = height16;
    kept.j0 = j0;
    kept.fst = fst;
    kept.rows.assign(out, out + count);
  }

  // The interpolated values of pixel (i, j); depth only when `kDepth`.
  template <bool kDepth>
  [[gnu::always_inline]] void Interpolate(int i, int j, Fragment& frag) const {
    if constexpr (kDepth) {
      if (!constantZ) frag.z = z.At(i, j);
    }
    if (iip) {
      frag.r = Channel(r.At(i, j));
      frag.g = Channel(g.At(i, j));
      frag.b = Channel(b.At(i, j));
      frag.a = Channel(a.At(i, j));
      if (fog) frag.f = Channel(f.At(i, j));
    }
    if (tme) {
      if (fst) {
        frag.u = TexelFloor(s.At(i, j) + kTruncationBias);
        frag.v = TexelFloor(t.At(i, j) + kTruncationBias);
      } else {
        double inverse = inverseQ;
        if (!constantQ) {
          const double qq = q.At(i, j);
          inverse = qq != 0 ? 1.0 / qq : 1e30;
          frag.q = static_cast<float>(qq);
        }
        frag.u = TexelFloor(s.At(i, j) * inverse * width16 + kTruncationBias);
        frag.v = TexelFloor(t.At(i, j) * inverse * height16 + kTruncationBias);
      }
    }
  }
};

// Triangle::Span row after row without a division: each edge keeps floor((b·j + c - threshold) / |a|) and its
// remainder, and steps them by b's quotient and remainder as j goes up by one. A row that does not follow the
// one before starts the walk again.
class RowSpans {
 public:
  explicit RowSpans(const Triangle& tri) : tri_(tri) {}

  [[gnu::always_inline]] void Span(int j, std::int64_t& lo, std::int64_t& hi) {
    if (!started_ || j != row_ + 1) {
      started_ = true;
      Start(j);
    } else {
      for (Walk& w : walks_) {
        if (w.divisor == 0) {
          w.quotient += w.stepQuotient;
        } else {
          Step(w);
        }
      }
    }
    row_ = j;
    for (const Walk& w : walks_) {
      if (w.side > 0) {
        lo = std::max(lo, -w.quotient);
      } else if (w.side < 0) {
        hi = std::min(hi, w.quotient);
      } else if (w.quotient < 0) {
        hi = lo - 1;
      }
    }
  }

  // The spans of rows j0 … j1 into first[0 …] and last[0 …]: Span's wherever it finds pixels, first > last where it
  // finds none. Bounds the same on every row are taken once, each sloping edge is walked over all the rows by itself,
  // and the rows an edge along the rows leaves out form one run at the top or the bottom.
  void Fill(int j0, int j1, int x0, int x1, int* first, int* last) {
    Start(j0);
    // The walks stay at j0: a later Span starts again.
    started_ = false;
    const int rows = j1 - j0 + 1;
    std::int64_t lo = x0, hi = x1;
    for (const Walk& w : walks_) {
      if (w.divisor == 0 || w.stepQuotient != 0 || w.stepRemainder != 0) continue;
      if (w.side > 0) {
        lo = std::max(lo, -w.quotient);
      } else {
        hi = std::min(hi, w.quotient);
      }
    }
    // The first sloping edge of a side writes its table, the others narrow it; a side with none takes its bound.
    bool firstWritten = false, lastWritten = false;
    for (const Walk& w : walks_) {
      if (w.divisor == 0 || (w.stepQuotient == 0 && w.stepRemainder == 0)) continue;
      Walk walk = w;
      if (!(w.side > 0 ? firstWritten : lastWritten) &&
          WriteFromSteps(w, rows, w.side > 0 ? lo : hi, w.side > 0 ? first : last)) {
        (w.side > 0 ? firstWritten : lastWritten) = true;
      } else if (w.side > 0 && !firstWritten) {
        for (int k = 0; k < rows; ++k, Step(walk)) first[k] = static_cast<int>(std::max(lo, -walk.quotient));
        firstWritten = true;
      } else if (w.side > 0) {
        for (int k = 0; k < rows; ++k, Step(walk)) {
          first[k] = static_cast<int>(std::max<std::int64_t>(first[k], -walk.quotient));
        }
      } else if (!lastWritten) {
        for (int k = 0; k < rows; ++k, Step(walk)) last[k] = static_cast<int>(std::min(hi, walk.quotient));
        lastWritten = true;
      } else {
        for (int k = 0; k < rows; ++k, Step(walk)) {
          last[k] = static_cast<int>(std::min<std::int64_t>(last[k], walk.quotient));
        }
      }
    }
    if (!firstWritten) FillRows(first, rows, static_cast<int>(lo));
    if (!lastWritten) FillRows(last, rows, static_cast<int>(hi));
    for (const Walk& w : walks_) {
      if (w.divisor != 0) continue;
      // Rows k with quotient + k·step < 0.
      const std::int64_t q = w.quotient, step = w.stepQuotient;
      std::int64_t from = 0, to = rows;
      if (step > 0) {
        to = std::clamp<std::int64_t>(CeilDiv(-q, step), 0, rows);
      } else if (step < 0) {
        from = std::clamp<std::int64_t>(FloorDiv(q, -step) + 1, 0, rows);
      } else if (q >= 0) {
        from = rows;
      }
      for (std::int64_t k = from; k < to; ++k) last[k] = first[k] - 1;
    }
  }

 private:
  // For a = 0 the quotient is the numerator itself, stepped by b.
  struct Walk {
    int side;  // the sign of a
    std::int64_t divisor, quotient, remainder, stepQuotient, stepRemainder;
  };
  // How far the quotient of a walk has gone at each row, for the last two walks asked: an edge moved along the rows
  // by whole pixels (the next column of a pass) has the same divisor, steps and remainder, and its quotients are the
  // same plus a constant.
  struct Steps {
    std::int64_t divisor = 0, remainder = 0, stepQuotient = 0, stepRemainder = 0;
    std::vector<int> gone;
  };
  static const Steps& StepsOf(const Walk& w, int rows) {
    // Only the thread that drives the synthesiser comes here; never destroyed, as a static destructor may still draw.
    static Steps* const kept = new Steps[2];
    static int older = 0;
    for (int k = 0; k < 2; ++k) {
      const Steps& steps = kept[k];
      if (steps.divisor == w.divisor && steps.remainder == w.remainder && steps.stepQuotient == w.stepQuotient &&
          steps.stepRemainder == w.stepRemainder && steps.gone.size() == static_cast<std::size_t>(rows)) {
        return steps;
      }
    }
    Steps& steps = kept[older];
    older ^= 1;
    steps.divisor = w.divisor;
    steps.remainder = w.remainder;
    steps.stepQuotient = w.stepQuotient;
    steps.stepRemainder = w.stepRemainder;
    steps.gone.resize(static_cast<std::size_t>(rows));
    Walk walk = w;
    for (int k = 0; k < rows; ++k, Step(walk))
      steps.gone[static_cast<std::size_t>(k)] = static_cast<int>(walk.quotient - w.quotient);
    return steps;
  }
  // A side's table written from a sloping edge's steps and the side's bound `bound`, four rows at a time: false (and
  // nothing written) where the quotients leave the range of an int.
  static bool WriteFromSteps(const Walk& w, int rows, std::int64_t bound, int* table) {
    constexpr std::int64_t kRange = std::int64_t{1} << 29;
    auto inRange = [](std::int64_t v) { return v >= -kRange && v <= kRange; };
    if (!inRange(w.quotient) || !inRange(bound) || !inRange(w.stepQuotient * rows + rows)) return false;
    const Steps& steps = StepsOf(w, rows);
    const int* gone = steps.gone.data();
    // side > 0: max(bound, -(q + gone)); side < 0: min(bound, q + gone), as max(-bound, -(q + gone)) negated.
    const bool left = w.side > 0;
    const auto q = static_cast<int>(w.quotient);
    const auto b = static_cast<int>(left ? bound : -bound);
    const __m128i start = _mm_set1_epi32(-q), limit = _mm_set1_epi32(b);
    int k = 0;
    for (; k + 4 <= rows; k += 4) {
      const __m128i value = _mm_sub_epi32(start, _mm_loadu_si128(reinterpret_cast<const __m128i*>(gone + k)));
      const __m128i above = _mm_cmpgt_epi32(value, limit);
      __m128i result = _mm_or_si128(_mm_and_si128(above, value), _mm_andnot_si128(above, limit));
      if (!left) result = _mm_sub_epi32(_mm_setzero_si128(), result);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(table + k), result);
    }
    for (; k < rows; ++k) {
      const int value = std::max(b, -q - gone[k]);
      table[k] = left ? value : -value;
    }
    return true;
  }
  static void FillRows(int* table, int rows, int value) {
    const __m128i four = _mm_set1_epi32(value);
    int k = 0;
    for (; k + 4 <= rows; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(table + k), four);
    for (; k < rows; ++k) table[k] = value;
  }
  // One row down for a walk with a divisor.
  [[gnu::always_inline]] static void Step(Walk& w) {
    w.quotient += w.stepQuotient;
    w.remainder += w.stepRemainder;
    if (w.remainder >= w.divisor) {
      w.quotient += 1;
      w.remainder -= w.divisor;
    }
  }
  void Start(int j) {
    for (int k = 0; k < 3; ++k) {
      const Triangle::Edge& e = tri_.edges[k];
      Walk& w = walks_[k];
      const std::int64_t numerator = e.b * j + e.c - e.threshold;
      w.side = e.a > 0 ? 1 : e.a < 0 ? -1 : 0;
      w.divisor = e.a > 0 ? e.a : -e.a;
      if (w.divisor == 0) {
        w.quotient = numerator;
        w.stepQuotient = e.b;
        continue;
      }
      w.quotient = FloorDiv(numerator, w.divisor);
      w.remainder = numerator - w.quotient * w.divisor;
      w.stepQuotient = FloorDiv(e.b, w.divisor);
      w.stepRemainder = e.b - w.stepQuotient * w.divisor;
    }
  }

  const Triangle& tri_;
  Walk walks_[3];
  bool started_ = false;
  int row_ = 0;
};

// Calls row(y) for the rows y0 … y1 (y0 >= 0) that fall to stripe `stripe` of `stripes`. The stripes take runs of
// kStripeRows rows in turn, so every row belongs to one stripe, no two stripes share a block (eight rows high in
// every format drawn into), and a small triangle falls to few stripes.
constexpr int kStripeRowsShift = 3;
constexpr int kStripeRows = 1 << kStripeRowsShift;
inline int FirstRunOfStripe(int y0, int stripe, int stripes) {
  const int firstRun = y0 >> kStripeRowsShift;
  return firstRun + (stripe - firstRun % stripes + stripes) % stripes;
}
// The runs of kStripeRows rows that rows y0 … y1 touch: more stripes than that would leave some without rows.
inline int StripeRunsBetween(int y0, int y1) {
  return (y1 >> kStripeRowsShift) - (y0 >> kStripeRowsShift) + 1;
}
inline bool StripeHasRows(int y0, int y1, int stripe, int stripes) {
  return FirstRunOfStripe(y0, stripe, stripes) << kStripeRowsShift <= y1;
}
template <class Row>
[[gnu::always_inline]] inline void StripeRows(int y0, int y1, int stripe, int stripes, Row&& row) {
  if (stripes == 1) {
    for (int y = y0; y <= y1; ++y) row(y);
    return;
  }
  for (int run = FirstRunOfStripe(y0, stripe, stripes); run << kStripeRowsShift <= y1; run += stripes) {
    const int first = run << kStripeRowsShift;
    const int last = std::min(first + kStripeRows - 1, y1);
    for (int y = std::max(first, y0); y <= last; ++y) row(y);
  }
}

template <bool kDepth, bool kFour, class DrawPixel>
[[gnu::always_inline]] inline void TriangleRows(const Pipeline& pipeline, const Triangle& tri, Fragment frag, int x0,
                                                int y0, int x1, int y1, int stripe, int stripes, DrawPixel&& draw) {
  // The general path finds each row's span on its own: the fast ones walk, and are compared with it.
  RowSpans spans(tri);
  StripeRows(y0, y1, stripe, stripes, [&](int j) __attribute__((always_inline)) {
    if (pipeline.RowMasked(j)) return;
    std::int64_t lo = x0, hi = x1;
    if constexpr (kFour) {
      spans.Span(j, lo, hi);
    } else {
      tri.Span(j, lo, hi);
    }
    if constexpr (kFour) {
      Fragment four[4];
      for (int i = static_cast<int>(lo); i <= hi; i += 4) {
        tri.Interpolate4<kDepth>(i, j, frag, four);
        const int count = static_cast<int>(std::min<std::int64_t>(4, hi - i + 1));
        for (int k = 0; k < count; ++k) draw(i + k, j, four[k]);
      }
    } else {
      for (int i = static_cast<int>(lo); i <= hi; ++i) {
        tri.Interpolate<kDepth>(i, j, frag);
        draw(i, j, frag);
      }
    }
  });
}

struct TriangleDrawer {
  static constexpr bool kAvx2 = true;
  // `pipeline` is the drawing thread's own copy (the compiler then knows that pixel writes leave it alone), kept
  // from one triangle to the next of the same state.
  using Function = void (*)(Pipeline& pipeline, const Triangle&, const Fragment&, int, int, int, int, int, int);
  // Rows of stripe `stripe` of `stripes` (0 of 1: all of them), built for the baseline and for AVX2.
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend>
  static void Rows(Pipeline& pipeline, const Triangle& triangle, const Fragment& frag, int x0, int y0, int x1, int y1,
                   int stripe, int stripes) {
    RowsOf<kTexture, K, kDepth, kFrame16, kBlend, false>(pipeline, triangle, frag, x0, y0, x1, y1, stripe, stripes);
  }
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend>
  [[gnu::target("avx2")]] static void RowsAvx2(Pipeline& pipeline, const Triangle& triangle, const Fragment& frag,
                                               int x0, int y0, int x1, int y1, int stripe, int stripes) {
    RowsOf<kTexture, K, kDepth, kFrame16, kBlend, true>(pipeline, triangle, frag, x0, y0, x1, y1, stripe, stripes);
  }

 private:
  // The quads of RowsOf for the AVX2 build, their values found four doubles a register (InterpolateQuadWide). Built
  // for AVX2 as a whole, and so written without lambdas, whose bodies would be built for the baseline: called once
  // a triangle.
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend>
  [[gnu::target("avx2"), gnu::noinline]] static void QuadRowsWide(Pipeline& pipeline, const Triangle& triangle,
                                                                   const Fragment& frag, int x0, int y0, int x1,
                                                                   int y1, int stripe, int stripes) {
    const Triangle tri = triangle;
    RowSpans spans(tri);
    Quad quad{};
    // StripeRows' rows, in its order.
    for (int run = FirstRunOfStripe(y0, stripe, stripes); run << kStripeRowsShift <= y1; run += stripes) {
      const int last = std::min((run << kStripeRowsShift) + kStripeRows - 1, y1);
      for (int j = std::max(run << kStripeRowsShift, y0); j <= last; ++j) {
        if (pipeline.RowMasked(j)) continue;
        std::int64_t lo = x0, hi = x1;
        spans.Span(j, lo, hi);
        for (int i = static_cast<int>(lo) & ~3; i <= hi; i += 4) {
          tri.InterpolateQuadWide<kDepth>(i, j, frag, quad);
          const int from = std::max(static_cast<int>(lo) - i, 0);
          const int to = static_cast<int>(std::min<std::int64_t>(hi - i, 3));
          pipeline.FastQuad<kTexture, K, kDepth, kFrame16, kBlend, true>(i, j, (0xF >> (3 - to)) & (0xF << from), quad);
        }
      }
    }
  }

  // QuadRowsWide for untextured triangles and textured ones whose texels the sampler's eight-pixel reads serve: eight
  // pixels at a time from multiples of 8. `kSourceOver` as for FastOct.
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend, bool kSourceOver>
  [[gnu::target("avx2"), gnu::noinline]] static void OctRowsWide(Pipeline& pipeline, const Triangle& triangle,
                                                                  const Fragment& frag, int x0, int y0, int x1, int y1,
                                                                  int stripe, int stripes) {
    const Triangle tri = triangle;
    RowSpans spans(tri);
    Oct oct{};
    Pipeline::OctDepth depth;
    for (int run = FirstRunOfStripe(y0, stripe, stripes); run << kStripeRowsShift <= y1; run += stripes) {
      const int last = std::min((run << kStripeRowsShift) + kStripeRows - 1, y1);
      for (int j = std::max(run << kStripeRowsShift, y0); j <= last; ++j) {
        if (pipeline.RowMasked(j)) continue;
        std::int64_t lo = x0, hi = x1;
        spans.Span(j, lo, hi);
        for (int i = static_cast<int>(lo) & ~7; i <= hi; i += 8) {
          const int from = std::max(static_cast<int>(lo) - i, 0);
          const int to = static_cast<int>(std::min<std::int64_t>(hi - i, 7));
          if constexpr (kDepth) tri.InterpolateOctDepths(i, j, frag, oct);
          // Pixels that fail the depth test change nothing: their colours and texels are not found.
          const int lanes = pipeline.DepthTestOct<kDepth>(i, j, (0xFF >> (7 - to)) & (0xFF << from), oct.z, depth);
          if (lanes == 0) continue;
          tri.InterpolateOctWide<kTexture>(i, j, frag, oct);
          pipeline.FastOct<kTexture, K, kDepth, kFrame16, kBlend, kSourceOver>(i, lanes, oct, depth);
        }
      }
    }
  }

  // Everything inlined into the entry points, so that each is compiled whole for its instruction set.
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend, bool kWide>
  [[gnu::always_inline]] static void RowsOf(Pipeline& pipeline, const Triangle& triangle, const Fragment& frag, int x0,
                                            int y0, int x1, int y1, int stripe, int stripes) {
    if (!StripeHasRows(y0, y1, stripe, stripes)) return;
    const Triangle tri = triangle;
    if (pipeline.QuadsDraw<kTexture, K>()) {
      if constexpr (kWide && (!kTexture || (K != GS_Sampler::Kind::kAny && K != GS_Sampler::Kind::k24))) {
        if (!kTexture || pipeline.Words8()) {
          if (kBlend && pipeline.BlendsSourceOver()) {
            OctRowsWide<kTexture, K, kDepth, kFrame16, kBlend, true>(pipeline, tri, frag, x0, y0, x1, y1, stripe,
                                                                    stripes);
          } else {
            OctRowsWide<kTexture, K, kDepth, kFrame16, kBlend, false>(pipeline, tri, frag, x0, y0, x1, y1, stripe,
                                                                     stripes);
          }
          return;
        }
      }
      if constexpr (kWide) {
        QuadRowsWide<kTexture, K, kDepth, kFrame16, kBlend>(pipeline, tri, frag, x0, y0, x1, y1, stripe, stripes);
        return;
      }
      RowSpans spans(tri);
      Quad quad{};
      StripeRows(y0, y1, stripe, stripes, [&](int j) __attribute__((always_inline)) {
        if (pipeline.RowMasked(j)) return;
        std::int64_t lo = x0, hi = x1;
        spans.Span(j, lo, hi);
        // Quads from multiples of 4, their lanes outside the span left out.
        for (int i = static_cast<int>(lo) & ~3; i <= hi; i += 4) {
          tri.InterpolateQuad<kDepth>(i, j, frag, quad);
          const int from = std::max(static_cast<int>(lo) - i, 0);
          const int to = static_cast<int>(std::min<std::int64_t>(hi - i, 3));
          pipeline.FastQuad<kTexture, K, kDepth, kFrame16, kBlend>(i, j, (0xF >> (3 - to)) & (0xF << from), quad);
        }
      });
      return;
    }
    TriangleRows<kDepth, true>(pipeline, tri, frag, x0, y0, x1, y1, stripe, stripes,
                               [&pipeline](int i, int j, const Fragment& f) __attribute__((always_inline)) {
                                 pipeline.FastPixel<kTexture, K, kDepth, kFrame16, kBlend>(i, j, f);
                               });
  }
};

// A triangle as kicked, before set-up: its vertices counter-clockwise on the screen (`area` is twice its area, in
// 1/256 pixel), what PRIM asks of it, and the texture's size in 1/16 texels.
struct TriangleSource {
  GS_Vertex v[3];
  std::int64_t area = 0;
  double width16 = 0, height16 = 0;
  bool iip = false, fog = false, tme = false, fst = false;
};

[[gnu::always_inline]] inline bool Flat(const Plane& plane) {
  return plane.di == 0 && plane.dj == 0;
}

// The plane of a value over a triangle from its values at the vertices.
class PlaneMaker {
 public:
  explicit PlaneMaker(const TriangleSource& source)
      : ax_(source.v[0].x),
        ay_(source.v[0].y),
        e1x_(source.v[1].x - ax_),
        e1y_(source.v[1].y - ay_),
        e2x_(source.v[2].x - ax_),
        e2y_(source.v[2].y - ay_),
        det_(static_cast<double>(source.area)) {}

  [[gnu::always_inline]] Plane operator()(double a0, double a1, double a2) const {
    const double dx = ((a1 - a0) * e2y_ - (a2 - a0) * e1y_) / det_;
    const double dy = ((a2 - a0) * e1x_ - (a1 - a0) * e2x_) / det_;
    return Plane{a0 - dx * ax_ - dy * ay_, dx * 16, dy * 16};
  }
  bool Flat(double a0, double a1, double a2) const { return gs::Flat((*this)(a0, a1, a2)); }
  // No slope across rows (`alongRows`: along them).
  bool FlatAlong(double a0, double a1, double a2, bool alongRows) const {
    const Plane plane = (*this)(a0, a1, a2);
    return (alongRows ? plane.di : plane.dj) == 0;
  }

 private:
  double ax_, ay_, e1x_, e1y_, e2x_, e2y_, det_;
};

// Edges and attribute planes from the vertices as kicked (counter-clockwise, `area` twice the area in 1/256
// pixel): what the pixels of a triangle need, found by the thread that draws them. With the fast paths on,
// values with no slope are folded into `frag`, which carries them to every pixel.
void SetUp(const TriangleSource& source, bool fast, Triangle& tri, Fragment& frag) {
  const GS_Vertex* p[3] = {&source.v[0], &source.v[1], &source.v[2]};
  for (int k = 0; k < 3; ++k) {
    const GS_Vertex& s = *p[k];
    const GS_Vertex& e = *p[(k + 1) % 3];
    const std::int64_t ex = e.x - s.x, ey = e.y - s.y;
    const bool topLeft = ey < 0 || (ey == 0 && ex > 0);
    tri.edges[k] = {-ey * 16, ex * 16, ey * s.x - ex * s.y, topLeft ? 0 : 1};
  }
  const PlaneMaker plane(source);
  auto attribute = [&](auto member) { return plane(member(*p[0]), member(*p[1]), member(*p[2])); };
  tri.z = attribute([](const GS_Vertex& v) { return static_cast<double>(v.z); });
  tri.iip = source.iip;
  tri.fog = source.fog;
  if (source.iip) {
    tri.r = attribute([](const GS_Vertex& v) { return static_cast<double>(v.r); });
    tri.g = attribute([](const GS_Vertex& v) { return static_cast<double>(v.g); });
    tri.b = attribute([](const GS_Vertex& v) { return static_cast<double>(v.b); });
    tri.a = attribute([](const GS_Vertex& v) { return static_cast<double>(v.a); });
    if (source.fog) tri.f = attribute([](const GS_Vertex& v) { return static_cast<double>(v.f); });
  }
  tri.tme = source.tme;
  tri.fst = source.fst;
  if (source.tme) {
    if (source.fst) {
      tri.s = attribute([](const GS_Vertex& v) { return static_cast<double>(v.u); });
      tri.t = attribute([](const GS_Vertex& v) { return static_cast<double>(v.v); });
    } else {
      tri.s = attribute([](const GS_Vertex& v) { return static_cast<double>(v.s); });
      tri.t = attribute([](const GS_Vertex& v) { return static_cast<double>(v.t); });
      tri.q = attribute([](const GS_Vertex& v) { return static_cast<double>(v.q); });
      tri.constantQ = fast && Flat(tri.q);
      if (tri.constantQ) tri.inverseQ = tri.q.base != 0 ? 1.0 / tri.q.base : 1e30;
    }
    tri.width16 = source.width16;
    tri.height16 = source.height16;
  }
  if (!fast) return;
  if (Flat(tri.z)) {
    tri.constantZ = true;
    frag.z = tri.z.base;
  }
  if (tri.iip && Flat(tri.r) && Flat(tri.g) && Flat(tri.b) && Flat(tri.a) && (!tri.fog || Flat(tri.f))) {
    tri.iip = false;
    frag.r = Channel(tri.r.base);
    frag.g = Channel(tri.g.base);
    frag.b = Channel(tri.b.base);
    frag.a = Channel(tri.a.base);
    if (tri.fog) frag.f = Channel(tri.f.base);
  }
}

// Sets the triangle up, settles the level of detail its pixels read the texture at (once for all of them when
// Q allows) and draws its rows of stripe `stripe` of `stripes`.
void SettleLevel(Pipeline& pipeline, const TriangleSource& source, const Triangle& tri, const Fragment& frag) {
  pipeline.RenewMode();
  if (source.tme) {
    if (source.fst) {
      pipeline.FixQ(frag.q);
    } else if (tri.constantQ) {
      pipeline.FixQ(static_cast<float>(tri.q.base));
    } else {
      const GS_Vertex* v = source.v;
      pipeline.FixQBetween(std::min({v[0].q, v[1].q, v[2].q}), std::max({v[0].q, v[1].q, v[2].q}));
    }
  }
  pipeline.PrepareFastPixels();
}

void DrawSource(Pipeline& pipeline, const TriangleSource& source, const Fragment& frag, int x0, int y0, int x1, int y1,
                int stripe, int stripes) {
  Triangle tri;
  Fragment local = frag;
  SetUp(source, true, tri, local);
  SettleLevel(pipeline, source, tri, frag);
  PickRows<TriangleDrawer>(pipeline.Prim(), pipeline)(pipeline, tri, local, x0, y0, x1, y1, stripe, stripes);
}

// Triangles whose pixels wait to be drawn, in the order they came, all into the same buffers. They are drawn
// together in stripes of rows on the worker threads: each stripe takes every triangle in order, so each pixel
// sees the same writes in the same order as when one thread draws them one after the other. A triangle joins
// only while no pixel of the batch reads what another writes (texture against frame and depth); anything that
// reads or writes local memory otherwise draws the batch first (gsFlushDrawing).
class alignas(64) TriangleBatch {
 public:
  // Takes the triangle, or returns false when it must be drawn at once (its own pixels depend on one another, or
  // its rows share memory).
  bool Add(const Pipeline& pipeline, const TriangleSource& source, const Fragment& frag, int x0, int y0, int x1, int y1,
           const TexelBounds& texels) {
    const Footprint footprint = pipeline.FootprintOf(x0, y0, texels);
    if (!footprint.Independent() || !pipeline.InsideWidth(x1)) return false;
    const Target target = pipeline.TargetOf();
    if (!items_.empty()) {
      Footprint joined = footprint_;
      joined.Add(footprint);
      if (!(target == target_) || !joined.Independent()) Hand();
    }
    if (items_.empty()) {
      target_ = target;
      footprint_ = Footprint{};
      pixels_ = 0;
      y0_ = y0;
      y1_ = y1;
    }
    footprint_.Add(footprint);
    y0_ = std::min(y0_, y0);
    y1_ = std::max(y1_, y1);
    // Triangles under one state share one copy of the pipeline.
    if (pipelines_.empty() || !pipelines_.back().DrawsAs(pipeline)) pipelines_.push_back(pipeline);
    items_.push_back({static_cast<std::uint32_t>(pipelines_.size() - 1), source, frag, x0, y0, x1, y1});
    pixels_ += static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    // The worker threads get the batch when it is large, or as soon as they are done with the one before, so
    // that few triangles are left to draw when drawing must be finished.
    if (pixels_ >= kMaxBatchPixels || items_.size() >= kMaxBatchTriangles ||
        (items_.size() >= kMinBatchTrianglesToHand && !GS_BandWorkers::Instance().Busy()))
      Hand();
    return true;
  }

  bool Empty() const { return items_.empty(); }

  // Draws every triangle waiting, and returns when they and every job before them are drawn.
  void Flush() {
    Hand();
    GS_BandWorkers::Instance().Wait();
  }

  // Hands the batch to the worker threads, drawn after everything handed to them before, and starts a new one:
  // setting up the next triangles goes on beside the drawing of these, as it touches no pixel.
  void Hand() {
    if (items_.empty()) return;
    GS_BandWorkers& workers = GS_BandWorkers::Instance();
    Drawing& drawing = drawing_[next_];
    next_ = (next_ + 1) % kInFlight;
    // The batch handed over kInFlight batches ago must be drawn before its place is filled again.
    if (!drawing.items.empty()) workers.WaitFor(drawing.job);
    // A small batch is drawn by one thread in one stripe: each triangle is set up once.
    drawing.stripes = pixels_ < kMinBatchPixelsToShare || workers.Threads() == 1
                          ? 1
                          : std::min(workers.Threads() * kBandsPerThread, StripeRunsBetween(y0_, y1_));
    drawing.y0 = y0_;
    drawing.items.swap(items_);
    drawing.pipelines.swap(pipelines_);
    items_.clear();
    pipelines_.clear();
    drawing.job = workers.Start(
        drawing.stripes,
        [](void* context, int stripe) {
          const Drawing& d = *static_cast<const Drawing*>(context);
          DrawItems(d.items, d.pipelines, stripe, d.stripes);
        },
        &drawing,
        [](const void* context, int stripe) {
          // The rows of its first run, in the stripes rectangle queues name their parts by.
          const Drawing& d = *static_cast<const Drawing*>(context);
          return (FirstRunOfStripe(d.y0, stripe, d.stripes) << kStripeRowsShift) >> GS_SpriteBatch::kStripeShift;
        });
  }

 private:
  struct Item {
    std::uint32_t pipeline;  // in the batch's pipelines
    TriangleSource source;   // set up by each thread that draws rows of it
    Fragment frag;
    int x0, y0, x1, y1;
  };
  // Draws stripe `stripe` of `stripes` of the items, through a copy of each state's pipeline of this thread's own.
  static void DrawItems(const std::vector<Item>& items, const std::vector<Pipeline>& pipelines, int stripe,
                        int stripes) {
    std::optional<Pipeline> local;
    std::uint32_t current = ~0u;
    for (const Item& item : items) {
      if (!StripeHasRows(item.y0, item.y1, stripe, stripes)) continue;
      if (item.pipeline != current) {
        local.reset();
        local.emplace(pipelines[item.pipeline]);
        // A batch's pixels read nothing another writes.
        local->SetIndependent(true);
        current = item.pipeline;
      }
      DrawSource(*local, item.source, item.frag, item.x0, item.y0, item.x1, item.y1, stripe, stripes);
    }
  }
  // A batch handed to the worker threads.
  struct alignas(64) Drawing {
    std::vector<Item> items;
    std::vector<Pipeline> pipelines;
    int stripes = 1, y0 = 0;
    std::uint64_t job = 0;
  };
  // Batches handed over at once: the caller fills the next while the worker threads draw these.
  static constexpr int kInFlight = 8;

  // The worker threads read the batches they draw while the caller fills the next: apart in the cache.
  Drawing drawing_[kInFlight];
  int next_ = 0;
  alignas(64) std::vector<Item> items_;
  std::vector<Pipeline> pipelines_;
  Target target_{};
  Footprint footprint_;
  std::int64_t pixels_ = 0;
  int y0_ = 0, y1_ = 0;
};

TriangleBatch& Batch() {
  // Lives as long as the process: statics destroyed at exit may still draw, and the worker threads may still be
  // drawing a batch.
  static TriangleBatch& batch = *new TriangleBatch;
  return batch;
}

// The texture coordinates a triangle's pixels can have, one texel wider each way for rounding: inside those of
// its vertices, as UV and S and T are interpolated straight and S/Q and T/Q, with Q of one sign, are weighted means
// of the vertices' values. Unknown when Q changes sign or the values are out of range.
TexelBounds TriangleTexels(bool fst, const GS_Sampler& sampler, const GS_Vertex* const* p) {
  constexpr double kLimit = 1e8;
  double u0 = kLimit, v0 = kLimit, u1 = -kLimit, v1 = -kLimit;
  const bool positive = p[0]->q > 0;
  for (int k = 0; k < 3; ++k) {
    if (!fst && (positive ? !(p[k]->q > 0) : !(p[k]->q < 0))) return {};
    double u, v;
    TexelCoordinates(*p[k], fst, sampler, u, v);
    if (!(std::fabs(u) < kLimit && std::fabs(v) < kLimit)) return {};
    u0 = std::min(u0, u);
    v0 = std::min(v0, v);
    u1 = std::max(u1, u);
    v1 = std::max(v1, v);
  }
  return {true, Floor(u0) - 16, Floor(v0) - 16, Floor(u1) + 16, Floor(v1) + 16};
}

// The census's count of a triangle drawn through the triangle batch: its pixels, and the path its rows take.
void CountTriangle(const Pipeline& pipeline, const TriangleSource& source, const Fragment& frag, int x0, int y0, int x1,
                   int y1, const TexelBounds& texels) {
  Pipeline local = pipeline;
  Triangle tri;
  Fragment flat = frag;
  SetUp(source, true, tri, flat);
  SettleLevel(local, source, tri, frag);
  const auto rows = static_cast<std::size_t>(y1 - y0 + 1);
  std::vector<int> first(rows), last(rows);
  RowSpans(tri).Fill(y0, y1, x0, x1, first.data(), last.data());
  std::int64_t pixels = 0;
  for (std::size_t k = 0; k < rows; ++k) {
    if (!local.RowMasked(y0 + static_cast<int>(k))) pixels += std::max(0, last[k] - first[k] + 1);
  }
  const bool independent = local.FootprintOf(x0, y0, texels).Independent() && local.InsideWidth(x1);
  const GS_Sampler::Kind kind = local.TexelKind();
  const bool picked = local.Level0Only() && kind != GS_Sampler::Kind::k24;
  const char* path = "pixels";
  if (!source.tme) {
    path = independent ? "quads" : "pixels";
  } else if (!picked) {
    path = "pixels, texels of any format";
  } else if (independent && (kind != GS_Sampler::Kind::k32 || local.Sampler().Reads4())) {
    path = local.Sampler().Reads4() ? "quads" : "quads, texels one by one";
  }
  GS_Census::Count(local.CensusOf("triangle", path, x0, y0, x1, y1), pixels);
}

void DrawTriangle(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& v0, const GS_Vertex& v1in,
                  const GS_Vertex& v2in) {
  TriangleSource source;
  source.v[0] = v0;
  source.v[1] = v1in;
  source.v[2] = v2in;
  std::int64_t area = static_cast<std::int64_t>(v1in.x - v0.x) * (v2in.y - v0.y) -
                      static_cast<std::int64_t>(v2in.x - v0.x) * (v1in.y - v0.y);
  if (area == 0) return;
  if (area < 0) {
    std::swap(source.v[1], source.v[2]);
    area = -area;
  }
  source.area = area;
  int x0 = static_cast<int>(CeilDiv(std::min({v0.x, v1in.x, v2in.x}), 16));
  int x1 = static_cast<int>(FloorDiv(std::max({v0.x, v1in.x, v2in.x}), 16));
  int y0 = static_cast<int>(CeilDiv(std::min({v0.y, v1in.y, v2in.y}), 16));
  int y1 = static_cast<int>(FloorDiv(std::max({v0.y, v1in.y, v2in.y}), 16));
  if (!pipeline.Clip(x0, y0, x1, y1) || pipeline.DrawsNothing(!prim.IIP, v2in.a)) return;
  source.iip = prim.IIP;
  source.fog = prim.FGE;
  source.tme = prim.TME;
  source.fst = prim.FST;
  // Flat shading takes the colour of the last vertex kicked.
  Fragment frag{v2in.r, v2in.g, v2in.b, v2in.a, v2in.f, 0, 0, 0, v2in.q};
  if (prim.TME) {
    source.width16 = pipeline.Sampler().Width() * 16.0;
    source.height16 = pipeline.Sampler().Height() * 16.0;
  }

  if (!g_fastPixelPaths) {
    Batch().Flush();
    Triangle tri;
    SetUp(source, false, tri, frag);
    TriangleRows<true, false>(pipeline, tri, frag, x0, y0, x1, y1, 0, 1,
                              [&pipeline](int i, int j, const Fragment& f) { pipeline.Pixel(i, j, f); });
    return;
  }
  const PlaneMaker plane(source);
  const GS_Vertex* p[3] = {&source.v[0], &source.v[1], &source.v[2]};
  // Only a triangle of one colour, one depth and texels along the axes can be drawn as a rectangle: the
  // slopes alone say so, and only then is it set up here.
  auto flatColour = [&] {
    if (!prim.IIP) return true;
    auto flat = [&](auto member) { return plane.Flat(member(*p[0]), member(*p[1]), member(*p[2])); };
    return flat([](const GS_Vertex& v) { return static_cast<double>(v.r); }) &&
           flat([](const GS_Vertex& v) { return static_cast<double>(v.g); }) &&
           flat([](const GS_Vertex& v) { return static_cast<double>(v.b); }) &&
           flat([](const GS_Vertex& v) { return static_cast<double>(v.a); }) &&
           (!prim.FGE || flat([](const GS_Vertex& v) { return static_cast<double>(v.f); }));
  };
  auto axisTexels = [&] {
    if (!prim.TME) return true;
    if (!prim.FST && !plane.Flat(p[0]->q, p[1]->q, p[2]->q)) return false;
    const bool fst = prim.FST;
    auto s = [fst](const GS_Vertex& v) { return fst ? static_cast<double>(v.u) : static_cast<double>(v.s); };
    auto t = [fst](const GS_Vertex& v) { return fst ? static_cast<double>(v.v) : static_cast<double>(v.t); };
    return plane.FlatAlong(s(*p[0]), s(*p[1]), s(*p[2]), false) && plane.FlatAlong(t(*p[0]), t(*p[1]), t(*p[2]), true);
  };
  auto flatDepth = [&] {
    return !pipeline.UsesDepth() ||
           plane.Flat(static_cast<double>(p[0]->z), static_cast<double>(p[1]->z), static_cast<double>(p[2]->z));
  };
  // A small one among triangles that wait is drawn with them: handing the batch over first costs more.
  const bool separable =
      (Batch().Empty() || static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) >= kMinRectanglePixelsToFlush) &&
      flatColour() && axisTexels() && flatDepth();
  // Rectangles may wait in the sprite queue and triangles in the triangle batch: the one that waits is handed to
  // the worker threads first, which draw what they get in order; a triangle drawn at once waits for all of it.
  if (separable) {
    Batch().Hand();
  } else if (!GS_SpriteBatch::Instance().Empty()) {
    GS_SpriteBatch::Instance().Hand();
  }
  if (separable) {
    Triangle tri;
    Fragment flat = frag;
    SetUp(source, true, tri, flat);
    // One Q over the triangle: the level of detail is one.
    if (prim.TME) pipeline.FixQ(prim.FST ? frag.q : static_cast<float>(tri.q.base));
    if (gsDrawSeparable(pipeline.State(), prim,
                        {.x0 = x0,
                         .y0 = y0,
                         .x1 = x1,
                         .y1 = y1,
                         .r = flat.r,
                         .g = flat.g,
                         .b = flat.b,
                         .a = flat.a,
                         .z = flat.z,
                         .q = tri.fst ? flat.q : static_cast<float>(tri.q.base)},
                        [&](int* u, int* v, int* first, int* last) {
                          if (u != nullptr) {
                            for (int i = x0; i <= x1; ++i) *u++ = tri.TexelU(i, y0);
                            tri.TexelVs(x0, y0, y1, v);
                          }
                          RowSpans(tri).Fill(y0, y1, x0, x1, first, last);
                        }))
      return;
  }
  // The level of detail is settled by the thread that draws the triangle; here the texels it reads are bounded
  // when they come from level 0 alone whatever Q is, and otherwise by every level the filters reach.
  const TexelBounds texels =
      prim.TME && pipeline.Level0Only() ? TriangleTexels(prim.FST, pipeline.Sampler(), p) : TexelBounds{};
  if (GS_Census::On()) CountTriangle(pipeline, source, frag, x0, y0, x1, y1, texels);
  if (!Batch().Add(pipeline, source, frag, x0, y0, x1, y1, texels)) {
    Batch().Flush();
    Pipeline local = pipeline;
    local.SetIndependent(false);
    DrawSource(local, source, frag, x0, y0, x1, y1, 0, 1);
  }
}

// The registers a pipeline is made from, by context.
constexpr std::uint32_t kPipelineRegisters[2][16] = {
    {FRAME_1, ZBUF_1, TEST_1, SCISSOR_1, ALPHA_1, FBA_1, TEX0_1, TEX1_1, CLAMP_1, MIPTBP1_1, MIPTBP2_1, PABE, COLCLAMP,
     FOGCOL, SCANMSK, TEXA},
    {FRAME_2, ZBUF_2, TEST_2, SCISSOR_2, ALPHA_2, FBA_2, TEX0_2, TEX1_2, CLAMP_2, MIPTBP1_2, MIPTBP2_2, PABE, COLCLAMP,
     FOGCOL, SCANMSK, TEXA}};

// The pipeline of the last primitive drawn and what it was made from: a run of primitives under one state sets
// it up once.
struct PipelineCache {
  const GS_State* gs = nullptr;
  const std::uint32_t* memory = nullptr;
  std::uint64_t prim = 0;
  std::uint64_t values[16] = {};
  std::optional<Pipeline> pipeline;
  std::uint64_t made = 0;
};

Pipeline& PipelineFor(GS_State& gs, const GS_PRIM& prim) {
  static PipelineCache& cache = *new PipelineCache;
  const std::uint32_t(&registers)[16] = kPipelineRegisters[prim.CTXT ? 1 : 0];
  const std::uint64_t primValue = gsValue(prim);
  bool same =
      cache.pipeline.has_value() && cache.gs == &gs && cache.memory == gs.memory.data() && cache.prim == primValue;
  for (int k = 0; k < 16 && same; ++k) same = cache.values[k] == gs.regs[registers[k]];
  if (same) {
    cache.pipeline->Renew();
    return *cache.pipeline;
  }
  cache.pipeline.reset();
  cache.pipeline.emplace(gs, prim);
  cache.pipeline->SetSerial(++cache.made);
  cache.gs = &gs;
  cache.memory = gs.memory.data();
  cache.prim = primValue;
  for (int k = 0; k < 16; ++k) cache.values[k] = gs.regs[registers[k]];
  return *cache.pipeline;
}

}  // namespace

void gsFlushDrawing() {
  gsFlushFastRects();
  Batch().Flush();
}

void UseFastPixelPaths(bool enabled) {
  gsFlushDrawing();
  g_fastPixelPaths = enabled;
}

bool gsFastPathsOn() {
  return g_fastPixelPaths;
}

void UseDrawing(bool enabled) {
  gsFlushDrawing();
  g_drawing = enabled;
}

GS_PRIM gsDrawingAttributes(const GS_State& gs) {
  if (gsFields<GS_PRMODECONT>(gs.regs[PRMODECONT]).AC) return gsFields<GS_PRIM>(gs.regs[PRIM]);
  GS_PRIM attributes = gsFields<GS_PRIM>(gs.regs[PRMODE]);
  attributes.PRIM = gsFields<GS_PRIM>(gs.regs[PRIM]).PRIM;
  return attributes;
}

void gsDrawPrimitive(GS_State& gs, const GS_Vertex* v, std::uint32_t kind) {
  if (!g_drawing) return;
  const GS_PRIM prim = gsDrawingAttributes(gs);
  Pipeline& pipeline = PipelineFor(gs, prim);
  // Triangles wait in the triangle batch and sprites in the sprite queue, handed to the worker threads in the order
  // they came (a sprite hands the waiting triangles over first); anything else draws after both.
  if (kind != kTriangle && kind != kTriangleStrip && kind != kTriangleFan)
    kind == kSprite ? Batch().Hand() : gsFlushDrawing();
  switch (kind) {
    case kPoint:
      DrawPoint(pipeline, prim, v[0]);
      break;
    case kLine:
    case kLineStrip:
      DrawLine(pipeline, prim, v[0], v[1]);
      break;
    case kTriangle:
    case kTriangleStrip:
    case kTriangleFan:
      DrawTriangle(pipeline, prim, v[0], v[1], v[2]);
      break;
    case kSprite:
      DrawSprite(pipeline, prim, v[0], v[1]);
      break;
    default:
      break;
  }
}

}  // namespace platform::gs
