// Elapsed time in microseconds of the support library's clock, for timing the device's frame work.
#pragma once
#include <cstdint>

class auStopwatch {
 public:
  auStopwatch();
  // The time since construction, as a 32-bit difference (correct across the clock's wrap).
  std::uint32_t GetElapsedMicroseconds() const;

 private:
  std::uint32_t m_start;
};
