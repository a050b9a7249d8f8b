/*
 * Writes GS registers by recording the value in a shadow array and then handing a small DMA packet
 * to the installed writer. The shadow is updated before the writer is looked at, so it stays
 * current even with no writer. The scoped override takes the value it restores from the shadow, so
 * a register written by another route must be reported first.
 */
#include "graphics/device/GX_PS2GSRegisters.h"

#include "foundation/support/QOR_FatalError.h"

std::uint64_t g_ps2GSRegisterArray[gxPS2_GSRegisterCount];

namespace {

gxPS2_GSPacketWriter s_packetWriter = nullptr;

void CheckRegister(unsigned long reg) {
  if (reg >= static_cast<unsigned long>(gxPS2_GSRegisterCount)) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("GS register write: register 0x%lx is outside the shadow\n", reg));
    qorFatalErrorMinimal();
  }
}

// The pair packet: DMA tag CNT QWC 3, FLUSHA, DIRECT 3, GIF tag NLOOP 2 A+D, then both writes.
constexpr std::uint64_t kPairDmaTag = 0x10000003;
// The DIRECT count of 3 covers the GIF tag and the two writes, and must agree with the QWC in the
// DMA tag.
constexpr std::uint64_t kPairVifCodes = 0x5000000313000000ull;
constexpr std::uint64_t kPairGifTag = 0x1000000000008002ull;

void AppendRegisterPacket(std::uint64_t reg, std::uint64_t value) {
  if (s_packetWriter == nullptr) {
    return;
  }
  const gxPS2_GSPacketQuadword packet[gxPS2_GSRegisterPacketQuadwords] = {
      {gxPS2_GSRegisterPacketDmaTag, gxPS2_GSRegisterPacketVifCodes},
      {gxPS2_GSRegisterPacketGifTag, gxPS2_GSRegisterPacketAD},
      {value, reg},
  };
  s_packetWriter(packet, gxPS2_GSRegisterPacketQuadwords);
}

}  // namespace

void gxPS2_SetGSPacketWriter(gxPS2_GSPacketWriter writer) {
  s_packetWriter = writer;
}

gxPS2_GSPacketWriter gxPS2_GetGSPacketWriter() {
  return s_packetWriter;
}

void SetGSRegister(unsigned long reg, unsigned long value) {
  CheckRegister(reg);
  g_ps2GSRegisterArray[reg] = value;
  AppendRegisterPacket(reg, value);
}

void SetGSRegisterPair(unsigned long reg, unsigned long value) {
  // Checking the higher number covers both entries: reg 127 would need entry 128 and is refused.
  CheckRegister(reg + 1);
  g_ps2GSRegisterArray[reg] = value;
  g_ps2GSRegisterArray[reg + 1] = value;
  if (s_packetWriter == nullptr) return;
  const gxPS2_GSPacketQuadword packet[4] = {
      {kPairDmaTag, kPairVifCodes},
      {kPairGifTag, gxPS2_GSRegisterPacketAD},
      {value, reg},
      {value, reg + 1},
  };
  s_packetWriter(packet, 4);
}

void ReportGSRegisterChange(unsigned long reg, unsigned long& value) {
  CheckRegister(reg);
  g_ps2GSRegisterArray[reg] = value;
}

gxPS2_GSRegisterContext::gxPS2_GSRegisterContext(unsigned long reg, unsigned long value) : m_register(reg) {
  CheckRegister(reg);
  m_previousValue = g_ps2GSRegisterArray[reg];
  SetGSRegister(reg, value);
}

// Nested overrides of one register unwind correctly because scopes end in reverse order, each
// putting back the value it found.
gxPS2_GSRegisterContext::~gxPS2_GSRegisterContext() {
  SetGSRegister(m_register, m_previousValue);
}
