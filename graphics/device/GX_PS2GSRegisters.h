// The one way the engine writes a Graphics Synthesiser general register: a 48-byte packet in drawing order,
// with a shadow of every register's last value so that callers can compare and restore without the hardware.
#pragma once
#include <cstdint>

// One quadword of a packet, low half first.
struct gxPS2_GSPacketQuadword {
  std::uint64_t low;
  std::uint64_t high;
};

// Quadwords of the register packet: DMA tag CNT + FLUSHA + DIRECT, GIF tag A+D, value and register.
inline constexpr int gxPS2_GSRegisterPacketQuadwords = 3;
inline constexpr std::uint64_t gxPS2_GSRegisterPacketDmaTag = 0x10000002;               // CNT, QWC 2
inline constexpr std::uint64_t gxPS2_GSRegisterPacketVifCodes = 0x5000000213000000ull;  // FLUSHA, DIRECT 2
inline constexpr std::uint64_t gxPS2_GSRegisterPacketGifTag = 0x1000000000008001ull;    // NLOOP 1, EOP, PACKED
inline constexpr std::uint64_t gxPS2_GSRegisterPacketAD = 0xE;                          // descriptor A+D

// The shadow, indexed by register number 0x00..0x7F.
inline constexpr int gxPS2_GSRegisterCount = 128;
extern std::uint64_t g_ps2GSRegisterArray[gxPS2_GSRegisterCount];

// Where packets go: the device's current VU1 task. The device (or a test's device) installs the writer; with
// none installed the shadow is still kept and the packet is dropped.
using gxPS2_GSPacketWriter = void (*)(const gxPS2_GSPacketQuadword* packet, int quadwords);
void gxPS2_SetGSPacketWriter(gxPS2_GSPacketWriter writer);
gxPS2_GSPacketWriter gxPS2_GetGSPacketWriter();

// shadow[reg] = value, then the register packet. A register number outside the shadow is fatal.
void SetGSRegister(unsigned long reg, unsigned long value);

// shadow[reg] and shadow[reg + 1] = value, then one packet writing both (the two drawing contexts' copies).
void SetGSRegisterPair(unsigned long reg, unsigned long value);
// shadow[reg] = value with no packet, for code that wrote the register by a packet of its own.
void ReportGSRegisterChange(unsigned long reg, unsigned long& value);

// A scoped override: remembers the register's shadow value, writes `value`, and writes the remembered value
// back when destroyed.
class gxPS2_GSRegisterContext {
 public:
  gxPS2_GSRegisterContext(unsigned long reg, unsigned long value);
  ~gxPS2_GSRegisterContext();
  gxPS2_GSRegisterContext(const gxPS2_GSRegisterContext&) = delete;
  gxPS2_GSRegisterContext& operator=(const gxPS2_GSRegisterContext&) = delete;

 private:
  std::uint64_t m_register;
  std::uint64_t m_previousValue;
};
