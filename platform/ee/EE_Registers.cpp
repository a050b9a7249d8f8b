/*
 * Routes each hardware register access by its address to the model that serves it. The four access
 * functions check alignment first, then try VU memory and the GS privileged registers; writes also
 * try the GIF FIFO, and what remains goes to the DMA, VIF and GIF registers or ends in Fail. Two
 * pieces of state live here: the GIF port, with its part-filled quadword, and a copy of the last
 * values written to the GS, which Write32 needs to build 64-bit writes.
 */
#include "platform/ee/EE_Registers.h"

#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vif/VIF_Vif1.h"
#include "platform/vu/VU_Unit.h"

#include <cstring>

namespace platform::ee {
namespace {

constexpr std::uint32_t kGifRegistersEnd = 0x10003100;
constexpr std::uint32_t kGifFifoEnd = 0x10007000;
constexpr int kGifPath3 = 3;

struct GifPort {
  // One entry per 16 bytes from GIF_CTRL: 0x10003010 maps to entry 0x10 / 16 = 1, and the range
  // gives 16 entries.
  std::uint32_t registers[(kGifRegistersEnd - kGIF_CTRL) / 16];
  std::uint8_t fifo[16];  // the quadword being written to the FIFO
  unsigned filled;
};
GifPort g_gif;

// What the program last wrote to each GS privileged register: a 32-bit write completes the other half
// from here, not from a read (reading CSR and writing it back would acknowledge its events).
std::uint64_t g_gsWritten[(platform::gs::kPrivilegedEnd - platform::gs::kPrivilegedBase) / 8];

bool IsGifRegister(std::uint32_t address) {
  return address >= kGIF_CTRL && address < kGifRegistersEnd;
}
bool IsGifFifo(std::uint32_t address) {
  return address >= kGIF_FIFO && address < kGifFifoEnd;
}
bool IsVuMemory(std::uint32_t address) {
  return address >= platform::vu::kVu0MicroAddress && address < platform::vu::kVuAddressEnd;
}
bool IsGsPrivileged(std::uint32_t address) {
  return address >= platform::gs::kPrivilegedBase && address < platform::gs::kPrivilegedEnd;
}

// Being noreturn, it lets PeripheralRead32 end without a return value.
[[noreturn]] void NoRegister(std::uint32_t address, const char* access) {
  Fail("ee: %s of 0x%08X: no hardware register there", access, address);
}

void CheckAligned(std::uint32_t address, std::uint32_t size, const char* access) {
  if (address % size != 0) Fail("ee: %s of 0x%08X is not aligned to %u bytes", access, address, size);
}

// Quadwords go to PATH3 as they complete.
void GifFifoWrite(const void* data, unsigned bytes) {
  // Four 32-bit writes or two 64-bit writes fill the 16 bytes; until then nothing is sent.
  std::memcpy(g_gif.fifo + g_gif.filled, data, bytes);
  g_gif.filled += bytes;
  if (g_gif.filled < sizeof g_gif.fifo) return;
  g_gif.filled = 0;
  platform::gs::Transfer(kGifPath3, g_gif.fifo, 1);
}

// Expects an address on an 8-byte boundary and the full 64-bit value, which is why Write32 merges
// the halves first.
void GsWrite(std::uint32_t address, std::uint64_t value) {
  g_gsWritten[(address - platform::gs::kPrivilegedBase) / 8] = value;
  platform::gs::WritePrivileged(address, value);
  if (address != kGS_SMODE1) return;
  // CMOD is bits 13-14: 0x4000 gives 2 (NTSC) and 0x6000 gives 3 (PAL). Since Write32 passes the
  // merged value, a write to either half of SMODE1 restarts the clock while CMOD holds 2 or 3.
  const std::uint64_t cmod = (value >> kSmode1CmodShift) & 3;
  if (cmod == kCmodNtsc || cmod == kCmodPal) StartDisplayClock(cmod == kCmodPal);
}

// 32-bit registers of the EE's peripherals (not the GS, not VU memory).
void Peripheral32(std::uint32_t address, std::uint32_t value) {
  if (platform::dma::OwnsRegister(address))
    platform::dma::WriteRegister(address, value);
  else if (platform::vif::OwnsRegister(address))
    platform::vif::WriteRegister(address, value);
  else if (IsGifRegister(address))
    g_gif.registers[(address - kGIF_CTRL) / 16] = value;
  else
    NoRegister(address, "write");
}

std::uint32_t PeripheralRead32(std::uint32_t address) {
  if (platform::dma::OwnsRegister(address)) return platform::dma::ReadRegister(address);
  if (platform::vif::OwnsRegister(address)) return platform::vif::ReadRegister(address);
  // GIF_STAT reads 0: every path is idle, since transfers end inside the call that starts them.
  if (address == kGIF_STAT) return 0;
  // GIF_STAT is answered before this, so a value written to it is stored but never read back.
  if (IsGifRegister(address)) return g_gif.registers[(address - kGIF_CTRL) / 16];
  NoRegister(address, "read");
}

template <typename T>
T VuRead(std::uint32_t address) {
  T value = 0;
  platform::vu::ReadMemory(address, &value, sizeof value);
  return value;
}

}  // namespace

void Write32(std::uint32_t address, std::uint32_t value) {
  CheckAligned(address, 4, "32-bit write");
  if (IsVuMemory(address)) {
    platform::vu::WriteMemory(address, &value, sizeof value);
  } else if (IsGsPrivileged(address)) {
    // For 0x12000014 the base is 0x12000010, so the value goes to the upper half and the lower
    // half keeps what was last written.
    const std::uint32_t base = address & ~7u;
    const std::uint64_t old = g_gsWritten[(base - platform::gs::kPrivilegedBase) / 8];
    GsWrite(base, address == base ? (old & 0xFFFFFFFF00000000ull) | value
                                  : (old & 0xFFFFFFFFull) | (std::uint64_t{value} << 32));
  } else if (IsGifFifo(address)) {
    GifFifoWrite(&value, sizeof value);
  } else {
    Peripheral32(address, value);
  }
}

void Write64(std::uint32_t address, std::uint64_t value) {
  CheckAligned(address, 8, "64-bit write");
  if (IsVuMemory(address)) {
    platform::vu::WriteMemory(address, &value, sizeof value);
  } else if (IsGsPrivileged(address)) {
    GsWrite(address, value);
  } else if (IsGifFifo(address)) {
    GifFifoWrite(&value, sizeof value);
  } else {
    // Peripheral registers take 32 bits, so the upper half is dropped.
    Peripheral32(address, static_cast<std::uint32_t>(value));
  }
}

std::uint32_t Read32(std::uint32_t address) {
  CheckAligned(address, 4, "32-bit read");
  if (IsVuMemory(address)) return VuRead<std::uint32_t>(address);
  if (IsGsPrivileged(address)) {
    // Reads ask the GS model, not g_gsWritten; bit 2 of the address picks the upper half.
    const std::uint64_t value = platform::gs::ReadPrivileged(address & ~7u);
    return static_cast<std::uint32_t>((address & 4) ? value >> 32 : value);
  }
  return PeripheralRead32(address);
}

std::uint64_t Read64(std::uint32_t address) {
  CheckAligned(address, 8, "64-bit read");
  if (IsVuMemory(address)) return VuRead<std::uint64_t>(address);
  if (IsGsPrivileged(address)) return platform::gs::ReadPrivileged(address);
  // The upper 32 bits come back as zero.
  return PeripheralRead32(address);
}

// The DMA, VIF, VU and GS models keep their own state.
void ResetRegisters() {
  g_gif = GifPort{};
  for (std::uint64_t& value : g_gsWritten) value = 0;
}

}  // namespace platform::ee
