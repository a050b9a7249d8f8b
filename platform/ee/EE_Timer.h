// Timer 0 of the EE, as the movie streams use it to measure the time they spend filling buffers: a mode
// write (mode 0x83: counting horizontal blanks, the count enabled) clears the count; on this host the count is
// virtual time, one horizontal blank per read, so a budget of N lines lets the caller read it N times, the same
// on every run.
#pragma once
#include <cstdint>

namespace platform::ee {

// T0_MODE: the clock source in bits 0-1 (3: horizontal blanks) and CUE (bit 7, the count runs).
constexpr std::uint32_t kT0ModeHBlankCounting = 0x83;

void WriteTimer0Mode(std::uint32_t mode);
std::uint32_t ReadTimer0Mode();
// The count: while the counting mode is set, each read is one more line than the last.
std::uint32_t ReadTimer0Count();

}  // namespace platform::ee
