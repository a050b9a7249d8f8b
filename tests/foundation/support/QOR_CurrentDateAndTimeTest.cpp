/*
 * Checks that a date object built from a set clock reading turns its binary-coded decimal bytes
 * into plain numbers, 0x59 into 59, and counts the year from 2000.
 */
#include "foundation/support/QOR_CurrentDateAndTime.h"

#include "platform/cdvd/CD_Clock.h"
#include "platform/cdvd/CD_Clock_Testing.h"

#include <gtest/gtest.h>

namespace {

TEST(CurrentDateAndTime, ConvertsTheClocksDecimalDigits) {
  const CdClock reading = {0, 0x59, 0x07, 0x23, 0, 0x31, 0x12, 0x04};
  platform::cdvd::SetClockReading(&reading);
  const qorCurrentDateAndTime now;
  // The object took its reading when constructed, so the clock can be released before the checks.
  platform::cdvd::SetClockReading(nullptr);
  EXPECT_EQ(now.year, 2004);
  EXPECT_EQ(now.month, 12);
  EXPECT_EQ(now.day, 31);
  EXPECT_EQ(now.hour, 23);
  EXPECT_EQ(now.minute, 7);
  EXPECT_EQ(now.second, 59);
  EXPECT_EQ(now.fixed1, 1);
  EXPECT_EQ(now.fixed15, 15);
}

}  // namespace
