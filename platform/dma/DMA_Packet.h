// The VIF1 packet calls the engine builds display-list packets with: a DMA tag CNT opened over the packet's
// data, a VIF DIRECT code around GIF packets, GIF tags whose loop count is filled in when they close, and the
// 64-bit GS data between. The packet is written into a buffer the caller reserved; writing past its end is a
// platform failure.
#pragma once
#include <cstdint>

struct sceVif1Packet {
  std::uint32_t* pBase;
  std::uint32_t* pEnd;
  std::uint32_t* pCurrent;
  std::uint32_t* pDmaTag;   // the open DMA tag, or null
  std::uint32_t* pVifCode;  // the open DIRECT code, or null
  std::uint32_t* pGifTag;   // the open GIF tag, or null
};

// The packet writes into [base, base + quadwords).
void sceVif1PkInit(sceVif1Packet* packet, std::uint32_t* base, int quadwords);
void sceVif1PkReset(sceVif1Packet* packet);
// Opens a DMA tag CNT at the next quadword; its QWC is set by sceVif1PkTerminate. `flag` is unused.
void sceVif1PkCnt(sceVif1Packet* packet, std::uint32_t flag);
// Writes a VIF DIRECT code (NOPs first, so that its data starts at a quadword); `flag` 1 sets its interrupt
// bit. Closing it writes the quadwords sent.
void sceVif1PkOpenDirectCode(sceVif1Packet* packet, int flag);
void sceVif1PkCloseDirectCode(sceVif1Packet* packet);
// Opens a GIF tag (the two 64-bit halves given, NLOOP 0); closing it sets NLOOP from the data added
// (PACKED: quadwords / NREG, REGLIST: 64-bit words / NREG) and pads REGLIST data to a quadword.
void sceVif1PkOpenGifTag(sceVif1Packet* packet, std::uint64_t low, std::uint64_t high);
void sceVif1PkCloseGifTag(sceVif1Packet* packet);
void sceVif1PkAddGsData(sceVif1Packet* packet, std::uint64_t data);
// Closes the DMA tag (QWC = quadwords after it) and returns the quadwords the packet holds.
int sceVif1PkTerminate(sceVif1Packet* packet);
