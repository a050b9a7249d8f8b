// Texture reads: the CLUT buffer loads that TEX0/TEX2 trigger, and the sampler a primitive sets up from
// TEX0, TEX1, CLAMP, MIPTBP1/2 and TEXA: wrap modes, nearest and bilinear filters, mip levels.
#pragma once
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"

#include <immintrin.h>

#include <cstdint>

namespace platform::gs {

// c - 8 in 1/16 texel, half a texel back, as the bilinear filter takes its first texel: past the int range it wraps
// round, as the hardware's adder does (a coordinate from a NaN is the most negative int).
[[gnu::always_inline]] inline int gsHalfTexelBack(int c) {
  return static_cast<int>(static_cast<std::uint32_t>(c) - 8u);
}

struct GS_State;

// Loads the CLUT buffer as TEX0.CLD asks (indexed formats only).
void gsLoadClut(GS_State& gs, const GS_TEX0& tex0);

// The CLUT buffer as a load left it (GS_State::clut and clutColours): drawing that waits reads a copy, so that the
// next load need not wait for it.
struct GS_ClutCopy {
  std::uint16_t clut[512];
  std::uint32_t colours[256];
};

// A colour as the pixel pipeline carries it.
struct GS_Colour {
  int r = 0, g = 0, b = 0, a = 0;
};

class GS_Sampler {
 public:
  // Which level(s) a texel comes from and how it is filtered: one level, or `level` and `level` + 1 mixed by
  // `nextWeight` sixteenths (-1: one level only).
  struct Mode {
    int level = 0;
    bool linear = false;
    int nextWeight = -1;
    bool operator==(const Mode&) const = default;
  };

  // How raw texels become colours. kAny: decided per texel from the format.
  enum class Kind { k32, k24, k16, kIndexed32, kIndexed16, kAny };

  // Reads the texture state of context `context` (0 or 1).
  void Setup(const GS_State& gs, int context);

  // The mode for a pixel whose Q is `q` (Q is only read when the filters differ between magnification and
  // minification; then `LodVaries` is true).
  Mode ModeFor(float q) const;
  bool LodVaries() const { return needsLod_; }

  // The filtered texel at texture coordinates (u, v) in 1/16 texel units of level 0.
  GS_Colour Sample(int u, int v, float q) const { return Sample(u, v, ModeFor(q)); }
  GS_Colour Sample(int u, int v, const Mode& mode) const {
    const GS_Colour a = Filtered<Kind::kAny>(mode.level, u, v, mode.linear);
    if (mode.nextWeight < 0) return a;
    const GS_Colour b = Filtered<Kind::kAny>(mode.level + 1, u, v, mode.linear);
    const int f = mode.nextWeight;
    return {(a.r * (16 - f) + b.r * f) >> 4, (a.g * (16 - f) + b.g * f) >> 4, (a.b * (16 - f) + b.b * f) >> 4,
            (a.a * (16 - f) + b.a * f) >> 4};
  }

  // Reads the CLUT from `copy` (which must outlive the sampler's use) instead of the CLUT buffer Setup named.
  void ReadClutFrom(const GS_ClutCopy& copy) {
    clut_ = copy.clut;
    clutColours_ = copy.colours;
  }
  // True when texels are read through the CLUT buffer `clut` itself (not through a copy).
  bool ReadsClutBuffer(const std::uint16_t* clut) const { return clut_ == clut; }

  // The format's kind, and the filtered texel of level 0 read as kind `K` (K must be this sampler's kind).
  Kind TexelKind() const { return kind_; }
  template <Kind K>
  [[gnu::always_inline]] GS_Colour SampleLevel0(int u, int v, bool linear) const {
    return Filtered<K>(0, u, v, linear);
  }

  // Level 0's raw 32-bit texels (kind k32) that the filters read for four pixels at texture coordinates u[k], v[k]
  // (1/16 texel), pixel k in lane k: the one nearest, or the four bilinear mixes (x, y), (x + 1, y), (x, y + 1),
  // (x + 1, y + 1) in raw[0 … 3] with the fractions `fu` and `fv` (sixteenths) of the second column and row.
  // `kWide`: read with AVX2 gathers (only from code built for AVX2); the same words either way.
  template <bool kWide = false>
  [[gnu::always_inline]] __m128i Level0Nearest4(const int (&u)[4], const int (&v)[4]) const {
    const Level& level = levels_[0];
    const __m128i us = _mm_load_si128(reinterpret_cast<const __m128i*>(u));
    const __m128i vs = _mm_load_si128(reinterpret_cast<const __m128i*>(v));
    const __m128i columns = ColumnParts4<kWide>(level, WrapU4(level, _mm_srai_epi32(us, 4)));
    const __m128i rows = RowParts4<kWide>(level, WrapV4(level, _mm_srai_epi32(vs, 4)));
    return Gather4<kWide>(_mm_add_epi32(rows, columns));
  }
  template <bool kWide = false>
  [[gnu::always_inline]] void Level0Bilinear4(const int (&u)[4], const int (&v)[4], __m128i (&raw)[4], __m128i& fu,
                                              __m128i& fv) const {
    const Level& level = levels_[0];
    const __m128i eight = _mm_set1_epi32(8), fifteen = _mm_set1_epi32(15), one = _mm_set1_epi32(1);
    const __m128i us = _mm_sub_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(u)), eight);
    const __m128i vs = _mm_sub_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(v)), eight);
    fu = _mm_and_si128(us, fifteen);
    fv = _mm_and_si128(vs, fifteen);
    const __m128i x = _mm_srai_epi32(us, 4), y = _mm_srai_epi32(vs, 4);
    const __m128i column0 = ColumnParts4<kWide>(level, WrapU4(level, x));
    const __m128i column1 = ColumnParts4<kWide>(level, WrapU4(level, _mm_add_epi32(x, one)));
    const __m128i row0 = RowParts4<kWide>(level, WrapV4(level, y));
    const __m128i row1 = RowParts4<kWide>(level, WrapV4(level, _mm_add_epi32(y, one)));
    raw[0] = Gather4<kWide>(_mm_add_epi32(row0, column0));
    raw[1] = Gather4<kWide>(_mm_add_epi32(row0, column1));
    raw[2] = Gather4<kWide>(_mm_add_epi32(row1, column0));
    raw[3] = Gather4<kWide>(_mm_add_epi32(row1, column1));
  }
  // True when the four-pixel reads above serve this texture: texels in 32-bit words (32-bit colour, or the indices
  // the indexed formats keep in the words' top bits) in a format whose places split.
  bool Reads4() const {
    return (kind_ == Kind::k32 || (indexBits_ != 0 && layout_->bits == 32)) && layout_->columnOffsets != nullptr;
  }
  // The bits of the 32-bit words of local memory the texels are read from: the indexed formats kept in the words'
  // top bits read those alone.
  std::uint32_t WordBits() const { return indexBits_ == 0 ? ~0u : indexMask_ << indexShift_; }
  // Four raw texels of kind `K` as the four-pixel reads give them (Reads4), as 32-bit colours: R in the low byte,
  // A in the top one, each channel as Expand makes it. `kWide` as for Level0Nearest4.
  template <Kind K, bool kWide = false>
  [[gnu::always_inline]] __m128i Colours4(__m128i raw) const {
    if constexpr (K == Kind::k32) {
      return raw;
    } else if constexpr (K == Kind::kIndexed32 && kWide) {
      const __m128i entries = _mm_add_epi32(_mm_set1_epi32(clutOffset_),
                                            _mm_and_si128(_mm_srli_epi32(raw, indexShift_),
                                                          _mm_set1_epi32(static_cast<int>(indexMask_))));
      return GatherWide(clutColours_, _mm_and_si128(entries, _mm_set1_epi32(255)));
    } else {
      static_assert(K == Kind::kIndexed32 || K == Kind::kIndexed16, "only 32-bit and indexed texels come in words");
      alignas(16) std::uint32_t index[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_srli_epi32(raw, indexShift_));
      alignas(16) std::uint32_t colour[4];
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        const int entry = clutOffset_ + static_cast<int>(index[k] & indexMask_);
        if constexpr (K == Kind::kIndexed32) {
          colour[k] = clutColours_[entry & 255];
        } else {
          const GS_Colour c = Expand16(clut_[entry & 511]);
          colour[k] = static_cast<std::uint32_t>(c.r | (c.g << 8) | (c.b << 16) | (c.a << 24));
        }
      }
      return _mm_load_si128(reinterpret_cast<const __m128i*>(colour));
    }
  }

  // True when the eight-pixel reads below serve this texture: those Reads4 serves, and 16-bit texels in a format whose
  // places split, read from the halves of their words.
  bool Reads8() const {
    return Reads4() || (kind_ == Kind::k16 && layout_->bits == 16 && layout_->columnOffsets != nullptr);
  }

  // Level0Nearest4, Level0Bilinear4 and Colours4 for eight pixels, pixel k in lane k, by Gather8 (only from code
  // built for AVX2), for the textures Reads8 serves: the same words and colours, lane for lane. `kHalves`: texels of
  // 16 bits (kind k16), each in the low half of its lane.
  template <bool kHalves = false>
  [[gnu::target("avx2"), gnu::always_inline]] __m256i Level0Nearest8(__m256i u, __m256i v) const {
    const __m256i columns = ColumnParts8(Wrap8(_mm256_srai_epi32(u, 4), 0));
    const __m256i rows = RowParts8(Wrap8(_mm256_srai_epi32(v, 4), 1));
    return Elements8<kHalves>(_mm256_add_epi32(rows, columns));
  }
  template <bool kHalves = false>
  [[gnu::target("avx2"), gnu::always_inline]] void Level0Bilinear8(__m256i u, __m256i v, __m256i (&raw)[4],
                                                                   __m256i& fu, __m256i& fv) const {
    const __m256i eight = _mm256_set1_epi32(8), fifteen = _mm256_set1_epi32(15), one = _mm256_set1_epi32(1);
    const __m256i us = _mm256_sub_epi32(u, eight), vs = _mm256_sub_epi32(v, eight);
    fu = _mm256_and_si256(us, fifteen);
    fv = _mm256_and_si256(vs, fifteen);
    const __m256i x = _mm256_srai_epi32(us, 4), y = _mm256_srai_epi32(vs, 4);
    const __m256i column0 = ColumnParts8(Wrap8(x, 0));
    const __m256i column1 = ColumnParts8(Wrap8(_mm256_add_epi32(x, one), 0));
    const __m256i row0 = RowParts8(Wrap8(y, 1));
    const __m256i row1 = RowParts8(Wrap8(_mm256_add_epi32(y, one), 1));
    raw[0] = Elements8<kHalves>(_mm256_add_epi32(row0, column0));
    raw[1] = Elements8<kHalves>(_mm256_add_epi32(row0, column1));
    raw[2] = Elements8<kHalves>(_mm256_add_epi32(row1, column0));
    raw[3] = Elements8<kHalves>(_mm256_add_epi32(row1, column1));
  }
  // Eight raw texels of kind `K` as the eight-pixel reads give them, as 32-bit colours, each channel as Expand makes
  // it.
  template <Kind K>
  [[gnu::target("avx2"), gnu::always_inline]] __m256i Colours8(__m256i raw) const {
    static_assert(K == Kind::k32 || K == Kind::k16 || K == Kind::kIndexed32 || K == Kind::kIndexed16,
                  "eight at a time: 32-bit or 16-bit texels, or indices into the CLUT");
    if constexpr (K == Kind::k32) {
      return raw;
    } else if constexpr (K == Kind::k16) {
      return Expand16x8(raw);
    } else {
      const __m256i entries =
          _mm256_add_epi32(Lanes(eightLanes_.clutOffset),
                           _mm256_and_si256(_mm256_srlv_epi32(raw, Lanes(eightLanes_.indexShift)),
                                            Lanes(eightLanes_.indexMask)));
      const __m256i colours = Gather8(clutColours_, _mm256_and_si256(entries, _mm256_set1_epi32(255)));
      if constexpr (K == Kind::kIndexed32) return colours;
      // Entry e of the 16-bit CLUT (0 … 511) is the low half of clutColours_[e & 255] below 256, the high half above.
      const __m256i half = _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(entries, 8), _mm256_set1_epi32(1)), 4);
      return Expand16x8(_mm256_and_si256(_mm256_srlv_epi32(colours, half), _mm256_set1_epi32(0xFFFF)));
    }
  }

  // The blocks texels can be read from, at most, over every level the filters can reach: first … last. False
  // when they wrap past the end of local memory.
  bool Blocks(std::uint32_t& first, std::uint32_t& last) const;
  // The same for texture coordinates (1/16 texel of level 0) that stay inside (u0, v0)-(u1, v1), read from level
  // 0 alone with the filter `linear`.
  bool Level0Blocks(int u0, int v0, int u1, int v1, bool linear, std::uint32_t& first, std::uint32_t& last) const;

  // A texel coordinate wrapped as CLAMP mode `mode` (0-3) wraps it in a level `size` texels across.
  static int WrapCoordinate(int c, int mode, int size, int minimum, int maximum) {
    return Wrap(c, mode, size, minimum, maximum);
  }

  int Width() const { return 1 << levels_[0].widthShift; }
  int Height() const { return 1 << levels_[0].heightShift; }

 private:
  struct Level {
    std::uint32_t bp, bw;
    int widthShift, heightShift;
    int minU, maxU, minV, maxV;  // the CLAMP region at this level
    GS_SplitIndex split;         // for formats whose places split
  };

  [[gnu::always_inline]] static int Wrap(int c, int mode, int size, int minimum, int maximum) {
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
  [[gnu::always_inline]] int WrapU(const Level& level, int x) const {
    return Wrap(x, wms_, 1 << level.widthShift, level.minU, level.maxU);
  }
  [[gnu::always_inline]] int WrapV(const Level& level, int y) const {
    return Wrap(y, wmt_, 1 << level.heightShift, level.minV, level.maxV);
  }

  // Wrap for four coordinates at once, then limited to the 2,048 texels Read takes.
  [[gnu::always_inline]] static __m128i Wrap4(__m128i c, int mode, int size, int minimum, int maximum) {
    const __m128i limit = _mm_set1_epi32(2047);
    if (mode == 0) return _mm_and_si128(c, _mm_set1_epi32((size - 1) & 2047));
    if (mode == 3)
      return _mm_and_si128(_mm_or_si128(_mm_and_si128(c, _mm_set1_epi32(minimum)), _mm_set1_epi32(maximum)), limit);
    if (mode == 1) {
      minimum = 0;
      maximum = size - 1;
    }
    const __m128i lo = _mm_set1_epi32(minimum), hi = _mm_set1_epi32(maximum);
    const __m128i below = _mm_cmplt_epi32(c, lo), above = _mm_cmpgt_epi32(c, hi);
    const __m128i high = _mm_or_si128(_mm_and_si128(above, hi), _mm_andnot_si128(above, c));
    return _mm_and_si128(_mm_or_si128(_mm_and_si128(below, lo), _mm_andnot_si128(below, high)), limit);
  }
  [[gnu::always_inline]] __m128i WrapU4(const Level& level, __m128i x) const {
    return Wrap4(x, wms_, 1 << level.widthShift, level.minU, level.maxU);
  }
  [[gnu::always_inline]] __m128i WrapV4(const Level& level, __m128i y) const {
    return Wrap4(y, wmt_, 1 << level.heightShift, level.minV, level.maxV);
  }
  // A lane's value in eight lanes, read as an operand straight from memory.
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i Lanes(const std::int32_t (&lanes)[8]) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
  }
  // Wrap4 of level 0 for eight coordinates along `axis` (0: U, 1: V), its bounds from the level's lanes.
  [[gnu::target("avx2"), gnu::always_inline]] __m256i Wrap8(__m256i c, int axis) const {
    const int mode = axis == 0 ? wms_ : wmt_;
    const __m256i low = Lanes(eightLanes_.low[axis]);
    if (mode == 0) return _mm256_and_si256(c, low);
    const __m256i limit = _mm256_set1_epi32(2047), high = Lanes(eightLanes_.high[axis]);
    if (mode == 3) return _mm256_and_si256(_mm256_or_si256(_mm256_and_si256(c, low), high), limit);
    const __m256i below = _mm256_cmpgt_epi32(low, c), above = _mm256_cmpgt_epi32(c, high);
    return _mm256_and_si256(_mm256_blendv_epi8(_mm256_blendv_epi8(c, high, above), low, below), limit);
  }
  // ColumnParts4 and RowParts4 of level 0 for eight columns or rows, the split index's values from the level's lanes
  // (the shifts are below 32, where a shift by lanes is the shift by one count).
  [[gnu::target("avx2"), gnu::always_inline]] __m256i ColumnParts8(__m256i x) const {
    const GS_SplitIndex& split = levels_[0].split;
    const EightLanes& lanes = eightLanes_;
    const __m256i page = _mm256_sllv_epi32(_mm256_srlv_epi32(x, Lanes(lanes.pageShift[0])), Lanes(lanes.elementsShift));
    const __m256i place = _mm256_and_si256(x, Lanes(lanes.pageMask[0]));
    return _mm256_add_epi32(page, split.columnBits ? Scatter8(*split.columnBits, place)
                                                   : Gather8(split.columnOffsets, place));
  }
  [[gnu::target("avx2"), gnu::always_inline]] __m256i RowParts8(__m256i y) const {
    const GS_SplitIndex& split = levels_[0].split;
    const EightLanes& lanes = eightLanes_;
    const __m256i pageRow = _mm256_madd_epi16(_mm256_srlv_epi32(y, Lanes(lanes.pageShift[1])), Lanes(lanes.pagesPerRow));
    const __m256i page = _mm256_add_epi32(Lanes(lanes.base), _mm256_sllv_epi32(pageRow, Lanes(lanes.elementsShift)));
    const __m256i place = _mm256_and_si256(y, Lanes(lanes.pageMask[1]));
    return _mm256_add_epi32(page, split.rowBits ? Scatter8(*split.rowBits, place) : Gather8(split.rowOffsets, place));
  }
  // The offsets of a bit-scatter table (GS_BitScatter) at eight places, worked out in the lanes. A table has few
  // runs: each taken in a line of its own from the most, with no count to test after each (the runs' bits are
  // apart, so the order they are joined in does not matter).
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i ScatterRun8(const GS_BitScatter& bits, int k,
                                                                         __m256i place) {
    const __m256i mask = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits.maskLanes[k]));
    const __m256i shift = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits.shiftLanes[k]));
    return _mm256_sllv_epi32(_mm256_and_si256(place, mask), shift);
  }
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i Scatter8(const GS_BitScatter& bits, __m256i place) {
    static_assert(GS_BitScatter::kMaxRuns == 8, "a line for each run");
    __m256i offset = _mm256_setzero_si256();
    switch (bits.runs) {
      case 8:
        offset = ScatterRun8(bits, 7, place);
        [[fallthrough]];
      case 7:
        offset = _mm256_or_si256(offset, ScatterRun8(bits, 6, place));
        [[fallthrough]];
      case 6:
        offset = _mm256_or_si256(offset, ScatterRun8(bits, 5, place));
        [[fallthrough]];
      case 5:
        offset = _mm256_or_si256(offset, ScatterRun8(bits, 4, place));
        [[fallthrough]];
      case 4:
        offset = _mm256_or_si256(offset, ScatterRun8(bits, 3, place));
        [[fallthrough]];
      case 3:
        offset = _mm256_or_si256(offset, ScatterRun8(bits, 2, place));
        [[fallthrough]];
      case 2:
        offset = _mm256_or_si256(offset, ScatterRun8(bits, 1, place));
        [[fallthrough]];
      case 1:
        offset = _mm256_or_si256(offset, ScatterRun8(bits, 0, place));
        [[fallthrough]];
      default:
        break;
    }
    return offset;
  }
  // The elements of local memory at eight element indices, wrapped at its end: 32-bit words, or with `kHalves` 16-bit
  // values in the low halves of the lanes, read from the words that hold them.
  template <bool kHalves>
  [[gnu::target("avx2"), gnu::always_inline]] __m256i Elements8(__m256i index) const {
    if constexpr (kHalves) {
      const __m256i halves = _mm256_and_si256(index, _mm256_set1_epi32(kLocalMemoryBytes / 2 - 1));
      const __m256i words = Gather8(memory_, _mm256_srli_epi32(halves, 1));
      const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(halves, _mm256_set1_epi32(1)), 4);
      return _mm256_and_si256(_mm256_srlv_epi32(words, shift), _mm256_set1_epi32(0xFFFF));
    } else {
      return Gather8(memory_, _mm256_and_si256(index, _mm256_set1_epi32(kLocalMemoryWords - 1)));
    }
  }
  // Expand16 of eight 16-bit colours (in the low halves of the lanes) as 32-bit colours.
  [[gnu::target("avx2"), gnu::always_inline]] __m256i Expand16x8(__m256i v) const {
    const __m256i five = _mm256_set1_epi32(0x1F);
    const __m256i rgb = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(v, five), 3),
                        _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(v, 5), five), 11)),
        _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(v, 10), five), 19));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i top = _mm256_set1_epi32(0x8000);
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(v, top), top);
    __m256i low = Lanes(eightLanes_.ta0);
    if (aem_) low = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0x7FFF)), zero), low);
    const __m256i alpha = _mm256_blendv_epi8(low, Lanes(eightLanes_.ta1), opaque);
    return _mm256_or_si256(rgb, _mm256_slli_epi32(alpha, 24));
  }
  // table[index[k]] in lane k of eight, a load a lane: on the processors measured (gs_fill_rate) an AVX2 gather of
  // eight words takes longer than its eight loads, and the texel reads take three gathers.
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i Gather8(const std::uint32_t* table, __m256i index) {
    alignas(32) std::uint32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    return _mm256_setr_epi32(static_cast<int>(table[at[0]]), static_cast<int>(table[at[1]]),
                             static_cast<int>(table[at[2]]), static_cast<int>(table[at[3]]),
                             static_cast<int>(table[at[4]]), static_cast<int>(table[at[5]]),
                             static_cast<int>(table[at[6]]), static_cast<int>(table[at[7]]));
  }
  // GS_SplitIndex's parts for four texel columns or rows of 0 … 2,047: the page's worked out in the lanes, the
  // place inside it from the tables.
  template <bool kWide>
  [[gnu::always_inline]] static __m128i Lookup4(const std::uint32_t* table, __m128i places) {
    if constexpr (kWide) return GatherWide(table, places);
    alignas(16) std::uint32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), places);
    return _mm_setr_epi32(static_cast<int>(table[at[0]]), static_cast<int>(table[at[1]]),
                          static_cast<int>(table[at[2]]), static_cast<int>(table[at[3]]));
  }
  template <bool kWide>
  [[gnu::always_inline]] static __m128i ColumnParts4(const Level& level, __m128i x) {
    const GS_SplitIndex& split = level.split;
    const __m128i page = _mm_sll_epi32(_mm_srl_epi32(x, _mm_cvtsi32_si128(split.pageWidthShift)),
                                       _mm_cvtsi32_si128(split.pageElementsShift));
    const __m128i place = _mm_and_si128(x, _mm_set1_epi32(static_cast<int>(split.pageWidthMask)));
    return _mm_add_epi32(page, split.columnBits ? Scatter4(*split.columnBits, place)
                                                : Lookup4<kWide>(split.columnOffsets, place));
  }
  template <bool kWide>
  [[gnu::always_inline]] static __m128i RowParts4(const Level& level, __m128i y) {
    const GS_SplitIndex& split = level.split;
    // Page rows (below 64) times pages a row (below 64): the 16-bit multiply-add is the product.
    const __m128i pageRow = _mm_madd_epi16(_mm_srl_epi32(y, _mm_cvtsi32_si128(split.pageHeightShift)),
                                           _mm_set1_epi32(static_cast<int>(split.pagesPerRow)));
    const __m128i page = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(split.base)),
                                       _mm_sll_epi32(pageRow, _mm_cvtsi32_si128(split.pageElementsShift)));
    const __m128i place = _mm_and_si128(y, _mm_set1_epi32(static_cast<int>(split.pageHeightMask)));
    return _mm_add_epi32(page, split.rowBits ? Scatter4(*split.rowBits, place) : Lookup4<kWide>(split.rowOffsets, place));
  }
  // Scatter8 for four places.
  [[gnu::always_inline]] static __m128i ScatterRun4(const GS_BitScatter& bits, int k, __m128i place) {
    return _mm_sll_epi32(_mm_and_si128(place, _mm_set1_epi32(static_cast<int>(bits.mask[k]))),
                         _mm_cvtsi32_si128(bits.shift[k]));
  }
  [[gnu::always_inline]] static __m128i Scatter4(const GS_BitScatter& bits, __m128i place) {
    __m128i offset = _mm_setzero_si128();
    switch (bits.runs) {
      case 8:
        offset = ScatterRun4(bits, 7, place);
        [[fallthrough]];
      case 7:
        offset = _mm_or_si128(offset, ScatterRun4(bits, 6, place));
        [[fallthrough]];
      case 6:
        offset = _mm_or_si128(offset, ScatterRun4(bits, 5, place));
        [[fallthrough]];
      case 5:
        offset = _mm_or_si128(offset, ScatterRun4(bits, 4, place));
        [[fallthrough]];
      case 4:
        offset = _mm_or_si128(offset, ScatterRun4(bits, 3, place));
        [[fallthrough]];
      case 3:
        offset = _mm_or_si128(offset, ScatterRun4(bits, 2, place));
        [[fallthrough]];
      case 2:
        offset = _mm_or_si128(offset, ScatterRun4(bits, 1, place));
        [[fallthrough]];
      case 1:
        offset = _mm_or_si128(offset, ScatterRun4(bits, 0, place));
        [[fallthrough]];
      default:
        break;
    }
    return offset;
  }
  // The 32-bit words at four element indices, wrapped at the end of local memory.
  template <bool kWide>
  [[gnu::always_inline]] __m128i Gather4(__m128i index) const {
    if constexpr (kWide) return GatherWide(memory_, _mm_and_si128(index, _mm_set1_epi32(kLocalMemoryWords - 1)));
    alignas(16) std::uint32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_and_si128(index, _mm_set1_epi32(kLocalMemoryWords - 1)));
    return _mm_setr_epi32(static_cast<int>(memory_[at[0]]), static_cast<int>(memory_[at[1]]),
                          static_cast<int>(memory_[at[2]]), static_cast<int>(memory_[at[3]]));
  }

  // table[index[k]] in lane k for the AVX2 build, a load a lane, as Gather8 reads its eight: an AVX2 gather of four
  // words takes longer than its four loads on the processors measured. Not forced inline: the baseline code that
  // names it for its AVX2 build cannot take in its body, the AVX2 functions that inline that code do.
  [[gnu::target("avx2")]] static __m128i GatherWide(const std::uint32_t* table, __m128i index) {
    return _mm_setr_epi32(static_cast<int>(table[static_cast<std::uint32_t>(_mm_cvtsi128_si32(index))]),
                          static_cast<int>(table[static_cast<std::uint32_t>(_mm_extract_epi32(index, 1))]),
                          static_cast<int>(table[static_cast<std::uint32_t>(_mm_extract_epi32(index, 2))]),
                          static_cast<int>(table[static_cast<std::uint32_t>(_mm_extract_epi32(index, 3))]));
  }

  // Region modes can name texels outside the texture; memory wraps like the hardware's.
  template <Kind K>
  [[gnu::always_inline]] std::uint32_t Read(const Level& level, int x, int y) const {
    if constexpr (K == Kind::k32) {
      return memory_[gsPixelIndex(*layout_, level.bp, level.bw, x & 2047, y & 2047) & (kLocalMemoryWords - 1)];
    } else if constexpr (K == Kind::k16) {
      return reinterpret_cast<const std::uint16_t*>(
          memory_)[gsPixelIndex(*layout_, level.bp, level.bw, x & 2047, y & 2047) & (kLocalMemoryBytes / 2 - 1)];
    } else {
      return gsReadPixel(memory_, *layout_, level.bp, level.bw, x & 2047, y & 2047);
    }
  }

  [[gnu::always_inline]] static GS_Colour Expand32(std::uint32_t v) {
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
            static_cast<int>(v >> 24)};
  }
  [[gnu::always_inline]] GS_Colour Expand16(std::uint32_t v) const {
    GS_Colour c;
    c.r = static_cast<int>((v & 0x1F) << 3);
    c.g = static_cast<int>(((v >> 5) & 0x1F) << 3);
    c.b = static_cast<int>(((v >> 10) & 0x1F) << 3);
    if (v & 0x8000) {
      c.a = ta1_;
    } else {
      c.a = (aem_ && (v & 0x7FFF) == 0) ? 0 : ta0_;
    }
    return c;
  }
  template <Kind K>
  [[gnu::always_inline]] GS_Colour Expand(std::uint32_t raw) const {
    if constexpr (K == Kind::k32) {
      return Expand32(raw);
    } else if constexpr (K == Kind::k24) {
      GS_Colour c = Expand32(raw);
      c.a = (aem_ && (raw & 0xFFFFFF) == 0) ? 0 : ta0_;
      return c;
    } else if constexpr (K == Kind::k16) {
      return Expand16(raw);
    } else if constexpr (K == Kind::kIndexed32) {
      return Expand32(clutColours_[(clutOffset_ + static_cast<int>(raw)) & 255]);
    } else if constexpr (K == Kind::kIndexed16) {
      return Expand16(clut_[(clutOffset_ + static_cast<int>(raw)) & 511]);
    } else {
      switch (kind_) {
        case Kind::k32:
          return Expand<Kind::k32>(raw);
        case Kind::k24:
          return Expand<Kind::k24>(raw);
        case Kind::k16:
          return Expand<Kind::k16>(raw);
        case Kind::kIndexed32:
          return Expand<Kind::kIndexed32>(raw);
        default:
          return Expand<Kind::kIndexed16>(raw);
      }
    }
  }

  template <Kind K>
  [[gnu::always_inline]] GS_Colour Filtered(int levelIndex, int u, int v, bool linear) const {
    const Level& level = levels_[levelIndex];
    u >>= levelIndex;
    v >>= levelIndex;
    if (!linear) return Expand<K>(Read<K>(level, WrapU(level, u >> 4), WrapV(level, v >> 4)));
    // Bilinear: texel centres sit at half-texel positions; weights in sixteenths.
    u = gsHalfTexelBack(u);
    v = gsHalfTexelBack(v);
    const int x = u >> 4, y = v >> 4, fu = u & 15, fv = v & 15;
    const int x0 = WrapU(level, x), y0 = WrapV(level, y);
    // On a texel centre the other three weigh nothing: the texel as it is (copies of a picture land here).
    if ((fu | fv) == 0) return Expand<K>(Read<K>(level, x0, y0));
    const int x1 = WrapU(level, x + 1), y1 = WrapV(level, y + 1);
    const GS_Colour c00 = Expand<K>(Read<K>(level, x0, y0));
    const GS_Colour c10 = Expand<K>(Read<K>(level, x1, y0));
    const GS_Colour c01 = Expand<K>(Read<K>(level, x0, y1));
    const GS_Colour c11 = Expand<K>(Read<K>(level, x1, y1));
    const int w00 = (16 - fu) * (16 - fv), w10 = fu * (16 - fv), w01 = (16 - fu) * fv, w11 = fu * fv;
    return {(c00.r * w00 + c10.r * w10 + c01.r * w01 + c11.r * w11) >> 8,
            (c00.g * w00 + c10.g * w10 + c01.g * w01 + c11.g * w11) >> 8,
            (c00.b * w00 + c10.b * w10 + c01.b * w01 + c11.b * w11) >> 8,
            (c00.a * w00 + c10.a * w10 + c01.a * w01 + c11.a * w11) >> 8};
  }

  // The values that the eight-pixel reads take (of level 0), each in eight lanes (SetEightLanes): the operands of
  // their instructions straight from memory, instead of read and spread over the lanes again every eight pixels.
  struct EightLanes {
    // Wrap8's bounds by axis (U, V): repeat's mask in `low`; the region repeat's mask and bits; the clamps' least
    // and greatest.
    std::int32_t low[2][8], high[2][8];
    // The split index's: its page shifts and masks by axis, its page's elements shift, pages a row and base.
    std::int32_t pageShift[2][8], pageMask[2][8], elementsShift[8], pagesPerRow[8], base[8];
    // The CLUT's offset, the indices' shift and mask, TEXA's alphas.
    std::int32_t clutOffset[8], indexShift[8], indexMask[8], ta0[8], ta1[8];
  };
  void SetEightLanes();

  EightLanes eightLanes_ = {};
  const std::uint32_t* memory_ = nullptr;
  const std::uint16_t* clut_ = nullptr;
  const std::uint32_t* clutColours_ = nullptr;  // the 32-bit entries (GS_State::clutColours)
  const GS_PsmLayout* layout_ = nullptr;
  Level levels_[7] = {};
  Kind kind_ = Kind::k32;
  int wms_ = 0, wmt_ = 0;
  int ta0_ = 0, ta1_ = 0;
  bool aem_ = false;
  GS_TEX1 tex1_{};
  int clutOffset_ = 0;
  // The indexed formats kept in 32-bit words: the index is (word >> indexShift_) & indexMask_ (indexBits_ 0: other
  // formats).
  int indexBits_ = 0, indexShift_ = 0;
  std::uint32_t indexMask_ = 0;
  bool needsLod_ = false;
};

}  // namespace platform::gs
