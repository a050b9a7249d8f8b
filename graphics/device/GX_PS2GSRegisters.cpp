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

gxPS2_GSRegisterContext::gxPS2_GSRegisterContext(unsigned long reg, unsigned long value) : m_register(reg) {
  CheckRegister(reg);
  m_previousValue = g_ps2GSRegisterArray[reg];
  SetGSRegister(reg, value);
}

gxPS2_GSRegisterContext::~gxPS2_GSRegisterContext() {
  SetGSRegister(m_register, m_previousValue);
}
