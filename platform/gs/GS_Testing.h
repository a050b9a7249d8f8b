// Test and tool access to the synthesiser's local memory, beside the door (GS_Synthesiser.h).
#pragma once
#include <cstdint>

namespace platform::gs {

// Raw pixel values through the swizzle of `psm`, in a buffer at block `bp`, `bw` × 64 pixels wide.
std::uint32_t ReadLocalPixel(std::uint32_t psm, std::uint32_t bp, std::uint32_t bw, int x, int y);
void WriteLocalPixel(std::uint32_t psm, std::uint32_t bp, std::uint32_t bw, int x, int y, std::uint32_t value);

// The 32-bit word at word address `word` (0 … 1,048,575).
std::uint32_t ReadLocalWord(std::uint32_t word);

// Shortcuts of the rasteriser and the display read-out (on by default): primitives that need no depth, fog or
// alpha test draw through a shorter pixel path, primitives no pixel survives are skipped, a Q that does not change
// is read once, the picture is read a row at a time. Off, every pixel takes the general path: tests compare the two.
void UseFastPixelPaths(bool enabled);

// Drawing on (the default) or off: off, primitives are assembled from their vertices and dropped without
// touching a pixel, so that benches can time the path that feeds the synthesiser by itself.
void UseDrawing(bool enabled);

}  // namespace platform::gs
