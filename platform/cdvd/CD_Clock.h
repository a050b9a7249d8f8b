// The disc drive's real-time clock: local time in binary-coded decimal.
#pragma once
#include <cstdint>

// One reading of the clock; every field but `status` is two BCD digits.
struct CdClock {
  std::uint8_t status;
  std::uint8_t second;
  std::uint8_t minute;
  std::uint8_t hour;
  std::uint8_t pad;
  std::uint8_t day;
  std::uint8_t month;
  std::uint8_t year;  // years after 2000
};

// Fills `clock` from the host's local time; returns 1 on success.
int sceCdReadClock(CdClock* clock);
