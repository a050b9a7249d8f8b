// The rows of a triangle, by stripes of rows: the general path pixel by pixel (TriangleRows) and the fast ones four or
// eight pixels at a time (TriangleDrawer). The instances of TriangleDrawer for each texel kind are built in a file of
// their own (GS_TriangleRows*.cpp), so that they compile side by side.
#pragma once
#include "platform/gs/GS_PixelPipeline.h"
#include "platform/gs/GS_Triangle.h"

#include <algorithm>
#include <cstdint>

namespace platform::gs::raster {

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
    ColumnTerms& columns = ColumnTerms::OfThisThread();
    tri.FillColumns<kDepth>(columns, x0 & ~3, x1);
    const ColumnTerms::Held terms = columns.Hold();
    Quad quad{};
    // StripeRows' rows, in its order.
    for (int run = FirstRunOfStripe(y0, stripe, stripes); run << kStripeRowsShift <= y1; run += stripes) {
      const int last = std::min((run << kStripeRowsShift) + kStripeRows - 1, y1);
      for (int j = std::max(run << kStripeRowsShift, y0); j <= last; ++j) {
        if (pipeline.RowMasked(j)) continue;
        std::int64_t lo = x0, hi = x1;
        spans.Span(j, lo, hi);
        for (int i = static_cast<int>(lo) & ~3; i <= hi; i += 4) {
          tri.InterpolateQuadWide<kDepth>(i, j, frag, terms, quad);
          const int from = std::max(static_cast<int>(lo) - i, 0);
          const int to = static_cast<int>(std::min<std::int64_t>(hi - i, 3));
          pipeline.FastQuad<kTexture, K, kDepth, kFrame16, kBlend, true>(i, j, (0xF >> (3 - to)) & (0xF << from), quad);
        }
      }
    }
  }

  // QuadRowsWide for untextured triangles and textured ones whose texels the sampler's eight-pixel reads serve: eight
  // pixels at a time, two quads side by side, from the quad that holds a row's first pixel (a multiple of 4, so that
  // a row of a narrow triangle that crosses a multiple of 8 is one eight, not two quads). `kSourceOver` as for
  // FastOct. Where the last eight of a row leaves its upper half empty, the lower half goes as a quad, whose values,
  // tests and writes are the same lane for lane at half the work; not for 16-bit texels, which quads read one by one.
  template <bool kTexture, GS_Sampler::Kind K, bool kDepth, bool kFrame16, bool kBlend, bool kSourceOver>
  [[gnu::target("avx2"), gnu::noinline]] static void OctRowsWide(Pipeline& pipeline, const Triangle& triangle,
                                                                  const Fragment& frag, int x0, int y0, int x1, int y1,
                                                                  int stripe, int stripes) {
    const Triangle tri = triangle;
    RowSpans spans(tri);
    ColumnTerms& columns = ColumnTerms::OfThisThread();
    // An eight may start at the last multiple of 4 of the span: its columns run to x1 + 7 at most.
    tri.FillColumns<kDepth>(columns, x0 & ~7, x1 + 7);
    const ColumnTerms::Held terms = columns.Hold();
    Oct oct{};
    Quad quad{};
    Pipeline::OctDepth depth;
    constexpr bool kHalves = !kTexture || K != GS_Sampler::Kind::k16;
    for (int run = FirstRunOfStripe(y0, stripe, stripes); run << kStripeRowsShift <= y1; run += stripes) {
      const int last = std::min((run << kStripeRowsShift) + kStripeRows - 1, y1);
      for (int j = std::max(run << kStripeRowsShift, y0); j <= last; ++j) {
        if (pipeline.RowMasked(j)) continue;
        std::int64_t lo = x0, hi = x1;
        spans.Span(j, lo, hi);
        // Rows j + 2 and j + 3 share lines of the cache apart from these two: asked for while these are drawn.
        if ((j & 1) == 0 && j + 2 <= last && lo <= hi) {
          pipeline.PrefetchRows<kDepth>(j + 2, static_cast<int>(lo), static_cast<int>(hi));
        }
        for (int i = static_cast<int>(lo) & ~3; i <= hi; i += 8) {
          // The first eight starts inside the span's first quad, so only a last one can leave a half empty.
          const int from = std::max(static_cast<int>(lo) - i, 0);
          const int to = static_cast<int>(std::min<std::int64_t>(hi - i, 7));
          const int span = (0xFF >> (7 - to)) & (0xFF << from);
          if constexpr (kHalves) {
            if ((span & 0xF0) == 0) {
              tri.InterpolateQuadWide<kDepth>(i, j, frag, terms, quad);
              pipeline.FastQuad<kTexture, K, kDepth, kFrame16, kBlend, true>(i, j, span, quad);
              continue;
            }
          }
          if constexpr (kDepth) tri.InterpolateOctDepths(i, j, frag, terms, oct);
          // Pixels that fail the depth test change nothing: their colours and texels are not found.
          const int lanes = pipeline.DepthTestOct<kDepth>(i, j, span, oct.z, depth);
          if (lanes == 0) continue;
          tri.InterpolateOctWide<kTexture>(i, j, frag, terms, oct);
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

// Built in GS_TriangleRows*.cpp, one file a texel kind.
extern template TriangleDrawer::Function PickTarget<TriangleDrawer, false, GS_Sampler::Kind::kAny>(const Pipeline&);
extern template TriangleDrawer::Function PickTarget<TriangleDrawer, true, GS_Sampler::Kind::k32>(const Pipeline&);
extern template TriangleDrawer::Function PickTarget<TriangleDrawer, true, GS_Sampler::Kind::k16>(const Pipeline&);
extern template TriangleDrawer::Function PickTarget<TriangleDrawer, true, GS_Sampler::Kind::kIndexed32>(
    const Pipeline&);
extern template TriangleDrawer::Function PickTarget<TriangleDrawer, true, GS_Sampler::Kind::kIndexed16>(
    const Pipeline&);
extern template TriangleDrawer::Function PickTarget<TriangleDrawer, true, GS_Sampler::Kind::kAny>(const Pipeline&);

}  // namespace platform::gs::raster
