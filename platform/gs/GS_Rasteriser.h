// Turns kicked vertices into pixels. Coverage rules: pixel centres lie on integer window coordinates;
// a triangle or sprite covers a pixel whose centre is inside it, or on a top or left edge (a sprite
// (0,0)-(16,16) covers x and y 0 to 15); a line covers, along its longer axis, the pixel centres from its
// first vertex up to but not including its last, each on the nearest row or column, so the joints of a line
// strip are drawn once; a point covers the pixel whose square (centre ± ½) holds it, top-left inclusive.
#pragma once
#include "platform/gs/GS_Registers.h"

#include <cstdint>

namespace platform::gs {

struct GS_State;
struct GS_Vertex;

// The attributes that drawing uses now: PRIM's, or PRMODE's when PRMODECONT.AC is 0 (the kind is PRIM's).
GS_PRIM gsDrawingAttributes(const GS_State& gs);

// True while the shortcuts of the synthesiser are on (UseFastPixelPaths): the plain paths they replace
// stay for tests to compare against.
bool gsFastPathsOn();

// Draws one primitive of `kind` from the vertices it needs (1, 2 or 3), in kick order. Triangles may wait in a
// batch that is drawn on the worker threads: gsFlushDrawing draws what waits, and must come before anything
// else reads or writes local memory (transfers, CLUT loads, the display, resets, test access).
void gsDrawPrimitive(GS_State& gs, const GS_Vertex* vertices, std::uint32_t kind);
void gsFlushDrawing();
// Hands whatever waits to the worker threads and returns at once: a job started after it comes after that drawing.
void gsHandDrawing();
// Lets the caller read local memory blocks first … last (with `write`, write them too) while the worker threads go
// on drawing: hands whatever waits and touches those blocks to them, and returns once every job started that writes
// those blocks (with `write`, that reads or writes them) is done. Primitives drawn after it see what the caller
// changed.
void gsSettleBlocks(std::uint32_t first, std::uint32_t last, bool write);
// True when gsSettleBlocks would have to hand drawing over or wait: drawing waiting or started may touch the blocks.
bool gsDrawingTouches(std::uint32_t first, std::uint32_t last, bool write);
// The same before the CLUT buffer is loaded from blocks first … last: every job started that reads the CLUT buffer
// is done too.
void gsSettleClut(std::uint32_t first, std::uint32_t last);

}  // namespace platform::gs
