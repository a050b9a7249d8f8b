// Sprites drawn pixel by pixel, the state read once per primitive: those the rectangle fast path does not take (a depth
// test that reads the buffer, fog, indexed texels, …). Their instances are built in GS_SpriteRows.cpp.
#pragma once
#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_PixelPipeline.h"
#include "platform/gs/GS_Triangle.h"

#include <algorithm>
#include <cstdint>

namespace platform::gs::raster {

// Primitives whose bounding box holds two bands' worth of pixels are drawn in bands on the worker threads:
// a few bands a thread, so that a thread the host keeps waiting holds up little, each with enough pixels
// to be worth handing over and at least kMinRowsPerBand rows.
constexpr std::int64_t kPixelsPerBand = 16384;
constexpr int kBandsPerThread = 4;
constexpr int kMinRowsPerBand = 8;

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

// Built in GS_SpriteRows.cpp.
extern template Sprite::Function PickTarget<Sprite, false, GS_Sampler::Kind::kAny>(const Pipeline&);
extern template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::k32>(const Pipeline&);
extern template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::k16>(const Pipeline&);
extern template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::kIndexed32>(const Pipeline&);
extern template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::kIndexed16>(const Pipeline&);
extern template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::kAny>(const Pipeline&);

}  // namespace platform::gs::raster
