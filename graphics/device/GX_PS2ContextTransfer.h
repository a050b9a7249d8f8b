// Shader context uploads: a packet in the current display list that carries a block of context data to a
// VU1 data address, filled by the caller after it is appended.
#pragma once
#include <cstdint>

// The DMA tag's VIF words: STCYCL 4,4 and UNPACK V4-32 of NUM quadwords to the address.
inline constexpr std::uint32_t gxPS2_contextTransferStcycl = 0x01000404;
inline constexpr std::uint32_t gxPS2_contextTransferUnpack = 0x6C000000;
inline constexpr std::uint32_t gxPS2_dmaTagCnt = 0x10000000;
// Largest block one packet carries (the UNPACK count's 8 bits, 0 meaning 256).
inline constexpr int gxPS2_contextTransferMaximumQuadwords = 256;

// Appends a DMA tag CNT of ceil(size / 16) quadwords with STCYCL and UNPACK to `vuAddress`, and returns the
// data area that follows it for the caller to fill. A size outside 1..4096 bytes is fatal, as is a packet
// with no display list open.
void* gxPS2Internal_SetupContextTransferPacket(int size, int vuAddress);
