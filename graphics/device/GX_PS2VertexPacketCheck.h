// The bounds-checked walk that a vertex packet read from outside (a "GeometrySet" block) must pass before DMA
// and VU1 may run it: CNT chunks ending in one RET, each inside the packet; only the VIF codes the packet
// builder writes; every UNPACK inside VU1 data memory; ITOP only at the three batch buffers.
#pragma once
#include <cstdint>

// True when the packet of `quadwords` quadwords passes; otherwise false with the failed check in *failure
// and its word offset in *offset.
bool gxPS2Internal_CheckVertexPacket(const std::uint32_t* words, int quadwords, const char** failure, int* offset);
