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

// True when the short way knows the drawing state of `prim` (its registers, and the texture level Q `q` chooses):
// then gsDrawFastRect and gsQueueFastRect take any rectangle under it, and false means they take none.
bool gsFastRectKnowsState(const GS_State& gs, const GS_PRIM& prim, float q);

// The same, except that the rectangle may wait in a batch drawn in stripes of rows or in groups of columns on the
// worker threads (GS_SpriteBatch, which says when), which gsFlushFastRects draws: anything else that reads or
// writes local memory must come after it. On false the batch is drawn already.
bool gsQueueFastRect(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect);
// The same for a rectangle whose tables (u, v, first and last, those not null) all lie in `tables`: a rectangle
// that waits takes the vector over instead of copying it, and `tables` comes back holding the memory of one drawn
// before (contents unspecified).
bool gsQueueFastRect(GS_State& gs, const GS_PRIM& prim, const GS_FastRect& rect, std::vector<int>& tables);
void gsFlushFastRects();

// The tables of a rectangle the caller fills: `fill(u, v, first, last)` writes u of each column x0 … x1 and v of
// each row y0 … y1 (texturing only: both null otherwise), and the first and last pixel of each row (a row left with
// first > last draws nothing).
template <class Fill>
bool gsDrawSeparable(GS_State& gs, const GS_PRIM& prim, GS_FastRect rect, Fill fill) {
  const int width = rect.x1 - rect.x0 + 1, height = rect.y1 - rect.y0 + 1;
  // Filled here and handed to the queue, which gives back the memory of a rectangle it has drawn: no allocation
  // once the first few are drawn.
  // Only the thread that drives the synthesiser comes here; never destroyed, as a static destructor may still draw.
  static std::vector<int>& tables = *new std::vector<int>;
  tables.resize(static_cast<std::size_t>(prim.TME ? width + 3 * height : 2 * height));
  int* at = tables.data();
  if (prim.TME) {
    rect.u = at;
    rect.v = at + width;
    at += width + height;
  }
  rect.first = at;
  rect.last = at + height;
  fill(prim.TME ? const_cast<int*>(rect.u) : nullptr, prim.TME ? const_cast<int*>(rect.v) : nullptr, at, at + height);
  return gsQueueFastRect(gs, prim, rect, tables);
}

// A rectangle drawn whole (a sprite) whose texel coordinates are texelU(x) and texelV(y).
template <class TexelU, class TexelV>
bool gsDrawSeparable(GS_State& gs, const GS_PRIM& prim, GS_FastRect rect, TexelU texelU, TexelV texelV) {
  if (!prim.TME) return gsQueueFastRect(gs, prim, rect);
  const int width = rect.x1 - rect.x0 + 1, height = rect.y1 - rect.y0 + 1;
  // Only the thread that drives the synthesiser comes here; never destroyed, as a static destructor may still draw.
  static std::vector<int>& tables = *new std::vector<int>;
  tables.resize(static_cast<std::size_t>(width + height));
  for (int x = rect.x0; x <= rect.x1; ++x) tables[static_cast<std::size_t>(x - rect.x0)] = texelU(x);
  for (int y = rect.y0; y <= rect.y1; ++y) tables[static_cast<std::size_t>(width + y - rect.y0)] = texelV(y);
  rect.u = tables.data();
  rect.v = tables.data() + width;
  return gsQueueFastRect(gs, prim, rect, tables);
}

}  // namespace platform::gs
