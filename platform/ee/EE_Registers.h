// The EE's hardware register door: code never dereferences console hardware addresses, it writes and
// reads them here and the models serve them: 0x1000xxxx DMA controller, VIF0/VIF1 and the GIF (its
// registers and FIFO), 0x1100xxxx the vector units' memories, 0x1200xxxx the GS privileged registers. An
// address nothing serves, or one not aligned to the access, is a platform failure.
//
// The GS reset's choice of broadcast signal starts the display's refreshes: a write of SMODE1 with CMOD 2
// (NTSC) or 3 (PAL) (re)starts the display clock with that signal.
#pragma once
#include <cstdint>

namespace platform::ee {

constexpr std::uint32_t kGIF_CTRL = 0x10003000;
constexpr std::uint32_t kGIF_MODE = 0x10003010;
constexpr std::uint32_t kGIF_STAT = 0x10003020;
constexpr std::uint32_t kGIF_FIFO = 0x10006000;
constexpr std::uint32_t kGS_SMODE1 = 0x12000010;
constexpr unsigned kSmode1CmodShift = 13;
constexpr std::uint64_t kCmodNtsc = 2;
constexpr std::uint64_t kCmodPal = 3;

void Write32(std::uint32_t address, std::uint32_t value);
void Write64(std::uint32_t address, std::uint64_t value);
std::uint32_t Read32(std::uint32_t address);
std::uint64_t Read64(std::uint32_t address);

// Test tooling: the GIF registers and a part-written FIFO quadword back to power-on.
void ResetRegisters();

}  // namespace platform::ee
