/*
 * Answers clock reads either from a fixed reading or from the host's local time, converted to BCD.
 * SetClockReading copies the reading, so its argument need not outlive the call.
 */
#include "platform/cdvd/CD_Clock.h"

#include "platform/cdvd/CD_Clock_Testing.h"

#include <ctime>

namespace {

bool g_fixed = false;
CdClock g_reading{};

std::uint8_t ToBcd(int value) {
  // Keeps the value to two digits; 59 then becomes 0x59.
  value %= 100;
  return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

}  // namespace

int sceCdReadClock(CdClock* clock) {
  if (clock == nullptr) return 0;
  if (g_fixed) {
    *clock = g_reading;
    return 1;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  clock->status = 0;
  clock->second = ToBcd(local.tm_sec);
  clock->minute = ToBcd(local.tm_min);
  clock->hour = ToBcd(local.tm_hour);
  clock->pad = 0;
  clock->day = ToBcd(local.tm_mday);
  // tm_mon counts from 0, and tm_year below from 1900: 124 gives year 0x24.
  clock->month = ToBcd(local.tm_mon + 1);
  clock->year = ToBcd(local.tm_year + 1900 - 2000);
  return 1;
}

namespace platform::cdvd {

void SetClockReading(const CdClock* reading) {
  g_fixed = reading != nullptr;
  if (reading) g_reading = *reading;
}

}  // namespace platform::cdvd
