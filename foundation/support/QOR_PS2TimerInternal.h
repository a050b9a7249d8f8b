// The processor's 32-bit cycle counter extended in software to 64 bits. Reads must come less than 2^32
// cycles (about 14.6 seconds) apart for the extension to hold.
#pragma once
#include <cstdint>

class qorPS2TimerInternal {
 public:
  // One extended read: adds the cycles since the last read.
  static std::uint64_t Read();
  // Starts the extension from the current counter with the wide count at 0 (the first profiler does this).
  static void Restart();

  static std::uint64_t s_wideTimer;
  static std::uint32_t s_oldTime;
};

// An extended read of the cycle counter.
std::uint64_t PS2ReadTimer();
