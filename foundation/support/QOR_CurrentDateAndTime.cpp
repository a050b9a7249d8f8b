/*
 * Reads the console clock once and converts its packed decimal fields to plain integers.
 */
#include "foundation/support/QOR_CurrentDateAndTime.h"

#include "platform/cdvd/CD_Clock.h"

namespace {

// Each half byte is one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
int DateAndTimeFromBcd(unsigned char value) {
  return (value >> 4) * 10 + (value & 0x0F);
}

}  // namespace

qorCurrentDateAndTime::qorCurrentDateAndTime()
    : year(2000), month(0), day(0), hour(0), minute(0), second(0), fixed1(1), fixed15(15) {
  CdClock clock{};
  sceCdReadClock(&clock);
  year = 2000 + DateAndTimeFromBcd(clock.year);
  month = DateAndTimeFromBcd(clock.month);
  day = DateAndTimeFromBcd(clock.day);
  hour = DateAndTimeFromBcd(clock.hour);
  minute = DateAndTimeFromBcd(clock.minute);
  second = DateAndTimeFromBcd(clock.second);
}
