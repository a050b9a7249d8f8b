/*
 * Builds a VIF1 packet word by word in the caller's buffer, moving pCurrent up from pBase. Opening
 * a DMA tag, DIRECT code or GIF tag writes it with a zero count and keeps its address; closing it
 * measures the data written since and ORs the count in. Close in the reverse order of opening: GIF
 * tag, DIRECT code, then sceVif1PkTerminate, which closes neither of the other two.
 */
#include "platform/dma/DMA_Packet.h"

#include "platform/ee/EE_Process.h"

namespace {

constexpr std::uint32_t kTagCnt = 0x10000000;
constexpr std::uint32_t kVifNop = 0x00000000;
constexpr std::uint32_t kVifDirect = 0x50000000;
constexpr std::uint32_t kVifInterrupt = 0x80000000;
constexpr std::uint64_t kGifNloopMask = 0x7FFF;
constexpr int kGifFlgShift = 58;
constexpr int kGifNregShift = 60;
constexpr std::uint64_t kGifFlgReglist = 1;

void Put(sceVif1Packet* packet, std::uint32_t word) {
  if (packet->pCurrent >= packet->pEnd) platform::ee::Fail("libpkt: a packet ran past its buffer");
  *packet->pCurrent++ = word;
}

void PadToQuadword(sceVif1Packet* packet, std::uint32_t word) {
  while ((packet->pCurrent - packet->pBase) % 4 != 0) Put(packet, word);
}

// Rounds up: 5 words count as 2 quadwords.
std::uint32_t QuadwordsSince(const sceVif1Packet* packet, const std::uint32_t* from) {
  return static_cast<std::uint32_t>((packet->pCurrent - from + 3) / 4);
}

}  // namespace

void sceVif1PkInit(sceVif1Packet* packet, std::uint32_t* base, int quadwords) {
  packet->pBase = base;
  packet->pEnd = base + quadwords * 4;
  sceVif1PkReset(packet);
}

void sceVif1PkReset(sceVif1Packet* packet) {
  packet->pCurrent = packet->pBase;
  packet->pDmaTag = packet->pVifCode = packet->pGifTag = nullptr;
}

void sceVif1PkCnt(sceVif1Packet* packet, std::uint32_t) {
  PadToQuadword(packet, kVifNop);
  packet->pDmaTag = packet->pCurrent;
  Put(packet, kTagCnt);
  Put(packet, 0);
}

// After sceVif1PkCnt has written two words, one NOP fills the third and DIRECT takes the fourth,
// so the data starts on the next quadword.
void sceVif1PkOpenDirectCode(sceVif1Packet* packet, int flag) {
  while ((packet->pCurrent - packet->pBase) % 4 != 3) Put(packet, kVifNop);
  packet->pVifCode = packet->pCurrent;
  Put(packet, kVifDirect | (flag ? kVifInterrupt : 0));
}

void sceVif1PkCloseDirectCode(sceVif1Packet* packet) {
  if (packet->pVifCode == nullptr) return;
  PadToQuadword(packet, 0);
  *packet->pVifCode |= QuadwordsSince(packet, packet->pVifCode + 1) & 0xFFFF;
  packet->pVifCode = nullptr;
}

void sceVif1PkOpenGifTag(sceVif1Packet* packet, std::uint64_t low, std::uint64_t high) {
  PadToQuadword(packet, 0);
  packet->pGifTag = packet->pCurrent;
  // NLOOP is cleared because closing ORs the count in, which would mix with bits already there.
  sceVif1PkAddGsData(packet, low & ~kGifNloopMask);
  sceVif1PkAddGsData(packet, high);
}

void sceVif1PkCloseGifTag(sceVif1Packet* packet) {
  std::uint32_t* tag = packet->pGifTag;
  if (tag == nullptr) return;
  const std::uint64_t low = tag[0] | (std::uint64_t{tag[1]} << 32);
  std::uint64_t nreg = (low >> kGifNregShift) & 0xF;
  if (nreg == 0) nreg = 16;
  // Counted before the padding below, which would otherwise be taken for data. Eight 32-bit words
  // give 4 here: NLOOP is then 2 for PACKED with NREG 1, and also 2 for REGLIST with NREG 2.
  const std::uint64_t words = static_cast<std::uint64_t>(packet->pCurrent - (tag + 4)) / 2;
  const bool reglist = ((low >> kGifFlgShift) & 3) == kGifFlgReglist;
  const std::uint64_t nloop = reglist ? words / nreg : words / 2 / nreg;
  PadToQuadword(packet, 0);
  tag[0] |= static_cast<std::uint32_t>(nloop & kGifNloopMask);
  packet->pGifTag = nullptr;
}

void sceVif1PkAddGsData(sceVif1Packet* packet, std::uint64_t data) {
  Put(packet, static_cast<std::uint32_t>(data));
  Put(packet, static_cast<std::uint32_t>(data >> 32));
}

int sceVif1PkTerminate(sceVif1Packet* packet) {
  PadToQuadword(packet, 0);
  // QWC leaves out the tag's own quadword: a tag quadword followed by 8 words spans 3 quadwords
  // and gets QWC 2.
  if (packet->pDmaTag != nullptr) {
    *packet->pDmaTag |= (QuadwordsSince(packet, packet->pDmaTag) - 1) & 0xFFFF;
    packet->pDmaTag = nullptr;
  }
  return static_cast<int>(QuadwordsSince(packet, packet->pBase));
}
