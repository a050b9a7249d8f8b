// A short way through the pixel pipeline for rectangles whose texel coordinates split by axis (u by column,
// v by row): sprites, and the triangles of rectangles cut into columns. The state is read once per
// primitive, texel and pixel addresses come from per-row and per-column tables, and the pixels come out
// exactly as the general pipeline draws them.
#pragma once
#include "platform/gs/GS_Registers.h"

#include <cstdint>
#include <vector>

namespace platform::gs {

struct GS_State;

// A primitive the short way may draw: rows y0 … y1 (already clipped to the scissor), each from its first to
// its last pixel, with one colour and depth.
struct GS_FastRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int r = 0, g = 0, b = 0, a = 0;
  double z = 0;
  float q = 1;                 // chooses the texture level, as for the whole primitive
  const int* u = nullptr;      // texturing: u of each column x0 … x1, 1/16 texel
  const int* v = nullptr;      // texturing: v of each row y0 … y1, 1/16 texel
  const int* first = nullptr;  // each row's first and last pixel (null: x0 … x1)
  const int* last = nullptr;
};

// Draws `rect` when its state is one the short way knows and returns true; otherwise draws nothing and
// returns false, and the caller draws the primitive itself.
bool gsDrawFastRect(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect);

// The same, except that the rectangle may wait in a batch drawn in stripes of rows or in groups of columns on the
// worker threads (GS_SpriteBatch, which says when), which gsFlushFastRects draws: anything else that reads or
// writes local memory must come after it. On false the batch is drawn already.
bool gsQueueFastRect(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect);
void gsFlushFastRects();

// A rectangle whose texel coordinates are texelU(x) and texelV(y) and whose rows `span(y, first, last)`
// narrows (first and last start as x0 and x1; a row left with first > last draws nothing).
template <class TexelU, class TexelV, class Span>
bool gsDrawSeparable(GS_State& gs, const GS_PRIM& prim, GS_FastRect rect, TexelU texelU, TexelV texelV, Span span) {
  const int width = rect.x1 - rect.x0 + 1, height = rect.y1 - rect.y0 + 1;
  std::vector<int> tables(static_cast<std::size_t>(prim.TME ? width + 3 * height : 2 * height));
  int* at = tables.data();
  if (prim.TME) {
    for (int x = rect.x0; x <= rect.x1; ++x) *at++ = texelU(x);
    for (int y = rect.y0; y <= rect.y1; ++y) *at++ = texelV(y);
    rect.u = tables.data();
    rect.v = tables.data() + width;
  }
  int* first = at;
  int* last = at + height;
  for (int y = rect.y0; y <= rect.y1; ++y) {
    std::int64_t lo = rect.x0, hi = rect.x1;
    span(y, lo, hi);
    first[y - rect.y0] = static_cast<int>(lo);
    last[y - rect.y0] = static_cast<int>(hi);
  }
  rect.first = first;
  rect.last = last;
  return gsQueueFastRect(gs, prim, rect);
}

// The same for a rectangle drawn whole (a sprite).
template <class TexelU, class TexelV>
bool gsDrawSeparable(GS_State& gs, const GS_PRIM& prim, GS_FastRect rect, TexelU texelU, TexelV texelV) {
  if (!prim.TME) return gsQueueFastRect(gs, prim, rect);
  const int width = rect.x1 - rect.x0 + 1, height = rect.y1 - rect.y0 + 1;
  std::vector<int> tables(static_cast<std::size_t>(width + height));
  for (int x = rect.x0; x <= rect.x1; ++x) tables[static_cast<std::size_t>(x - rect.x0)] = texelU(x);
  for (int y = rect.y0; y <= rect.y1; ++y) tables[static_cast<std::size_t>(width + y - rect.y0)] = texelV(y);
  rect.u = tables.data();
  rect.v = tables.data() + width;
  return gsQueueFastRect(gs, prim, rect);
}

}  // namespace platform::gs
