/*
 * Builds a VIF1 packet that sends primitives to the GS through a DIRECT code. The constructor
 * opens the packet, StartPrimitive writes PRIM and leaves a vertex tag open, AddGsData fills that
 * tag, and EndPacketCnt must come last to close everything.
 */
#include "graphics/device/GX_PacketMakerPath2Big.h"

#include "platform/dma/DMA_Packet.h"

namespace {

// GIF tag fields (low half): EOP bit 15, FLG bits 58-59 (1 REGLIST), NREG bits 60-63.
constexpr std::uint64_t kGifEop = 1ull << 15;
constexpr std::uint64_t kGifReglist = 1ull << 58;
constexpr int kGifNregShift = 60;
// Register descriptors.
constexpr std::uint64_t kRegPrim = 0x0;
constexpr std::uint64_t kRegRgbaq = 0x1;
constexpr std::uint64_t kRegSt = 0x2;
constexpr std::uint64_t kRegXyz2 = 0x5;
// PRIM bits.
constexpr std::uint64_t kPrimIip = 0x8;
constexpr std::uint64_t kPrimTme = 0x10;
constexpr std::uint64_t kPrimAbe = 0x40;

}  // namespace

gxPacketMakerPath2Big::gxPacketMakerPath2Big(sceVif1Packet* packet, unsigned int primType, bool textured)
    : m_packet(packet), m_textured(textured) {
  sceVif1PkReset(packet);
  sceVif1PkCnt(packet, 0);
  sceVif1PkOpenDirectCode(packet, 0);
  m_firstTag[0] = kGifEop | kGifReglist | (1ull << kGifNregShift);
  m_firstTag[1] = kRegPrim;
  if (textured) {
    m_secondTag[0] = kGifEop | kGifReglist | (3ull << kGifNregShift);
    // Register order per vertex: callers add ST, RGBAQ, then XYZ2, or RGBAQ and XYZ2 when
    // untextured.
    m_secondTag[1] = kRegSt | (kRegRgbaq << 4) | (kRegXyz2 << 8);
  } else {
    m_secondTag[0] = kGifEop | kGifReglist | (2ull << kGifNregShift);
    m_secondTag[1] = kRegRgbaq | (kRegXyz2 << 4);
  }
  // Primitive type 3 with texture gives 0x5B, without it 0x4B.
  m_prim = primType | kPrimIip | (textured ? kPrimTme : 0) | kPrimAbe;
}

void gxPacketMakerPath2Big::StartPrimitive() {
  sceVif1PkOpenGifTag(m_packet, m_firstTag[0], m_firstTag[1]);
  sceVif1PkAddGsData(m_packet, m_prim);
  sceVif1PkCloseGifTag(m_packet);
  sceVif1PkOpenGifTag(m_packet, m_secondTag[0], m_secondTag[1]);
}

void gxPacketMakerPath2Big::AddGsData(std::uint64_t data) {
  sceVif1PkAddGsData(m_packet, data);
}

void gxPacketMakerPath2Big::EndPacketCnt() {
  // Closes from the inside out: the vertex tag lies within the DIRECT code, which lies within the
  // DMA chunk.
  sceVif1PkCloseGifTag(m_packet);
  sceVif1PkCloseDirectCode(m_packet);
  sceVif1PkTerminate(m_packet);
}
