// A triangle set up for drawing: the planes of the values it interpolates, found one, four or eight pixels at a time
// (Triangle), and the spans of its rows walked without a division (RowSpans).
#pragma once
#include "platform/gs/GS_PixelPipeline.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::gs::raster {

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

// For the AVX2 build, four doubles a register: the floors Channel takes of four colour or fog values v plus
// kTruncationBias, rounded down and converted. A pixel the primitive covers has values between its vertices' (0 … 255,
// up to the rounding of the planes), far inside the int range, where this is Floor's result at two instructions
// instead of Floor4's five. Lanes outside the range, which only pixels left out of the writes could have, would give
// 0 where Floor4 gives 255 for the most negative.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i ChannelFloors4Wide(__m256d v) {
  return _mm256_cvttpd_epi32(
      _mm256_round_pd(_mm256_add_pd(v, _mm256_set1_pd(kTruncationBias)), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t Channel4Wide(__m256d v) {
  const __m128i floors = ChannelFloors4Wide(v);
  const __m128i words = _mm_packs_epi32(floors, floors);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
// TexelFloor of four values. Clamped, a value is a NaN or inside the int range, where rounding down and truncating
// give Floor's result (a NaN gives the conversion's overflow value either way).
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i TexelFloors4Wide(__m256d v) {
  const __m256d clamped = _mm256_min_pd(_mm256_set1_pd(1e9), _mm256_max_pd(_mm256_set1_pd(-1e9), v));
  return _mm256_cvttpd_epi32(_mm256_round_pd(clamped, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}
// Channel of eight values, whose lower and upper four are `low` and `high`: 0 … 255 a lane.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Channel8Wide(__m256d low, __m256d high) {
  const __m256i floors = _mm256_set_m128i(ChannelFloors4Wide(high), ChannelFloors4Wide(low));
  return _mm256_min_epi32(_mm256_max_epi32(floors, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// The part of a triangle's planes that depends on the column alone, base + di × i, for the columns its rows may
// cover, found once a triangle by the AVX2 rows: a pixel then adds its row's dj × j, which is Plane::At's sum in
// its own order (so the same double), at a load and an add instead of a multiply and two adds. Each drawing thread
// has its own.
class ColumnTerms {
 public:
  enum Which { kZ, kR, kG, kB, kA, kF, kS, kT, kQ, kPlanes };
  // Columns a triangle may cover: the scissor keeps it inside the GS's 2048, the rows' starts round down to multiples
  // of 8 and their eights reach 7 columns past their ends.
  static constexpr std::size_t kMaxColumns = 2048 + 16;
  // The drawing thread's own. Its storage is fixed: the helper threads draw beside the game, whose heap is not
  // theirs to allocate from (the game's operator new is the main thread's alone). Nothing to destroy.
  static ColumnTerms& OfThisThread() {
    thread_local ColumnTerms terms;
    return terms;
  }

  // Where the terms of each plane are and the planes' dj, held by the rows of one triangle themselves: a copy local
  // to their loop, which the pixels' writes to local memory cannot reach, so the compiler keeps it in registers
  // instead of reading it again after every write.
  class Held {
   public:
    // Plane::At(i … i + 3, j) of plane `which`, filled, for i … i + 3 among the columns filled.
    [[gnu::target("avx2"), gnu::always_inline]] __m256d At4(Which which, int i, int j) const {
      return _mm256_add_pd(_mm256_loadu_pd(column_[which] + (i - origin_)), _mm256_set1_pd(dj_[which] * j));
    }

   private:
    friend class ColumnTerms;
    int origin_;
    const double* column_[kPlanes];
    double dj_[kPlanes];
  };

  // Columns first … last (first a multiple of 4) of the planes `wanted` holds (bit k: plane k).
  [[gnu::target("avx2")]] void Fill(const Plane* const (&planes)[kPlanes], unsigned wanted, int first, int last) {
    origin_ = first;
    last = std::max(last, first);
    const std::size_t width = std::min(static_cast<std::size_t>(((last - first) | 3) + 1), kMaxColumns);
    for (int k = 0; k < kPlanes; ++k) {
      column_[k] = storage_ + static_cast<std::size_t>(k) * width;
      dj_[k] = (wanted >> k & 1) != 0 ? planes[k]->dj : 0.0;
      if ((wanted >> k & 1) == 0) continue;
      const __m256d base = _mm256_set1_pd(planes[k]->base), di = _mm256_set1_pd(planes[k]->di);
      __m256d columns = _mm256_setr_pd(first, first + 1, first + 2, first + 3);
      const __m256d four = _mm256_set1_pd(4.0);
      for (std::size_t c = 0; c < width; c += 4) {
        // The columns are whole numbers far inside a double's exact range: adding 4 keeps them exact.
        _mm256_storeu_pd(column_[k] + c, _mm256_add_pd(base, _mm256_mul_pd(di, columns)));
        columns = _mm256_add_pd(columns, four);
      }
    }
  }
  // The terms filled last, to be held by the rows that read them.
  [[gnu::always_inline]] Held Hold() const {
    Held held;
    held.origin_ = origin_;
    for (int k = 0; k < kPlanes; ++k) {
      held.column_[k] = column_[k];
      held.dj_[k] = dj_[k];
    }
    return held;
  }

 private:
  int origin_ = 0;
  double storage_[kPlanes * kMaxColumns];
  double* column_[kPlanes] = {};
  double dj_[kPlanes] = {};
};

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

  // The column terms of the planes the AVX2 rows read, for columns first … last (first a multiple of 4); depth when
  // `kDepth`.
  template <bool kDepth>
  [[gnu::target("avx2")]] void FillColumns(ColumnTerms& terms, int first, int last) const {
    const Plane* const planes[ColumnTerms::kPlanes] = {&z, &r, &g, &b, &a, &f, &s, &t, &q};
    unsigned wanted = 0;
    if (kDepth && !constantZ) wanted |= 1u << ColumnTerms::kZ;
    if (iip) {
      wanted |= 1u << ColumnTerms::kR | 1u << ColumnTerms::kG | 1u << ColumnTerms::kB | 1u << ColumnTerms::kA;
      if (fog) wanted |= 1u << ColumnTerms::kF;
    }
    if (tme) {
      wanted |= 1u << ColumnTerms::kS | 1u << ColumnTerms::kT;
      if (!fst && !constantQ) wanted |= 1u << ColumnTerms::kQ;
    }
    terms.Fill(planes, wanted, first, last);
  }

  // InterpolateQuad for the AVX2 build: the same values, four doubles a register, the planes' column terms from
  // `terms` (as FillColumns<kDepth> filled them).
  template <bool kDepth>
  [[gnu::target("avx2"), gnu::always_inline]] void InterpolateQuadWide(int i, int j, const Fragment& frag,
                                                                       const ColumnTerms::Held& terms,
                                                                       Quad& out) const {
    using W = ColumnTerms::Which;
    if constexpr (kDepth) {
      if (constantZ) {
        for (double& value : out.z) value = frag.z;
      } else {
        _mm256_storeu_pd(out.z, terms.At4(W::kZ, i, j));
      }
    }
    if (iip) {
      // No lambda: its body would be built for the baseline, and could not take in the AVX2 forms.
      out.r = QuadBytes(Channel4Wide(terms.At4(W::kR, i, j)));
      out.g = QuadBytes(Channel4Wide(terms.At4(W::kG, i, j)));
      out.b = QuadBytes(Channel4Wide(terms.At4(W::kB, i, j)));
      out.a = QuadBytes(Channel4Wide(terms.At4(W::kA, i, j)));
      out.f = fog ? QuadBytes(Channel4Wide(terms.At4(W::kF, i, j))) : _mm_set1_epi32(frag.f);
    } else {
      FlatColours(frag, out);
    }
    if (!tme) return;
    __m128i us, vs;
    TexelsWide(i, j, terms, us, vs);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.u), us);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.v), vs);
  }

  // The depths of InterpolateQuadWide for the eight pixels (i … i + 7, j), found first: the depth test comes before
  // the rest of the pixels' values.
  [[gnu::target("avx2"), gnu::always_inline]] void InterpolateOctDepths(int i, int j, const Fragment& frag,
                                                                        const ColumnTerms::Held& terms,
                                                                        Oct& out) const {
    if (constantZ) {
      for (double& value : out.z) value = frag.z;
    } else {
      _mm256_store_pd(out.z, terms.At4(ColumnTerms::kZ, i, j));
      _mm256_store_pd(out.z + 4, terms.At4(ColumnTerms::kZ, i + 4, j));
    }
  }
  // The other values of InterpolateQuadWide for the eight pixels (i … i + 7, j); their texel coordinates when
  // `kTexture`.
  template <bool kTexture>
  [[gnu::target("avx2"), gnu::always_inline]] void InterpolateOctWide(int i, int j, const Fragment& frag,
                                                                      const ColumnTerms::Held& terms, Oct& out) const {
    using W = ColumnTerms::Which;
    if (iip) {
      out.r = Channel8Wide(terms.At4(W::kR, i, j), terms.At4(W::kR, i + 4, j));
      out.g = Channel8Wide(terms.At4(W::kG, i, j), terms.At4(W::kG, i + 4, j));
      out.b = Channel8Wide(terms.At4(W::kB, i, j), terms.At4(W::kB, i + 4, j));
      out.a = Channel8Wide(terms.At4(W::kA, i, j), terms.At4(W::kA, i + 4, j));
      out.f = fog ? Channel8Wide(terms.At4(W::kF, i, j), terms.At4(W::kF, i + 4, j)) : _mm256_set1_epi32(frag.f);
    } else {
      out.r = _mm256_set1_epi32(frag.r);
      out.g = _mm256_set1_epi32(frag.g);
      out.b = _mm256_set1_epi32(frag.b);
      out.a = _mm256_set1_epi32(frag.a);
      out.f = _mm256_set1_epi32(frag.f);
    }
    if constexpr (!kTexture) return;
    __m128i us[2], vs[2];
    TexelsWide(i, j, terms, us[0], vs[0]);
    TexelsWide(i + 4, j, terms, us[1], vs[1]);
    out.u = _mm256_set_m128i(us[1], us[0]);
    out.v = _mm256_set_m128i(vs[1], vs[0]);
  }

  // Texel coordinates of pixels (i … i + 3, j) as Interpolate finds them, four doubles a register.
  [[gnu::target("avx2"), gnu::always_inline]] void TexelsWide(int i, int j, const ColumnTerms::Held& terms, __m128i& us,
                                                              __m128i& vs) const {
    __m256d sv = terms.At4(ColumnTerms::kS, i, j), tv = terms.At4(ColumnTerms::kT, i, j);
    const __m256d bias = _mm256_set1_pd(kTruncationBias);
    if (fst) {
      sv = _mm256_add_pd(sv, bias);
      tv = _mm256_add_pd(tv, bias);
    } else {
      __m256d inverse = _mm256_set1_pd(inverseQ);
      if (!constantQ) {
        const __m256d qv = terms.At4(ColumnTerms::kQ, i, j);
        const __m256d isZero = _mm256_cmp_pd(qv, _mm256_setzero_pd(), _CMP_EQ_OQ);
        inverse = _mm256_or_pd(_mm256_and_pd(isZero, _mm256_set1_pd(1e30)),
                               _mm256_andnot_pd(isZero, _mm256_div_pd(_mm256_set1_pd(1.0), qv)));
      }
      sv = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(sv, inverse), _mm256_set1_pd(width16)), bias);
      tv = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(tv, inverse), _mm256_set1_pd(height16)), bias);
    }
    us = TexelFloors4Wide(sv);
    vs = TexelFloors4Wide(tv);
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

}  // namespace platform::gs::raster
