#include "platform/ee/EE_Clock.h"

#include "platform/ee/EE_Clock_Testing.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(EeClock, FixedCountIsReadModulo32Bits) {
  platform::ee::SetCycleCount(0x1'0000'0005u);
  EXPECT_EQ(platform::ee::ReadCycleCounter(), 5u);
  platform::ee::AdvanceCycleCount(0xFFFFFFFFu);
  EXPECT_EQ(platform::ee::ReadCycleCounter(), 4u);
  EXPECT_EQ(platform::ee::ReadCycleCounter(), 4u);  // fixed time does not move by itself
  platform::ee::UseHostCycleCounter();
}

TEST(EeClock, HostCounterMovesForward) {
  platform::ee::UseHostCycleCounter();
  const std::uint32_t first = platform::ee::ReadCycleCounter();
  const std::uint32_t second = platform::ee::ReadCycleCounter();
  // Less than 2^31 cycles (7 s) pass between the two reads, so the difference is small and not negative.
  EXPECT_LT(second - first, 0x80000000u);
}

int CountSample(int, void* argument, void*) {
  static_cast<std::atomic<int>*>(argument)->fetch_add(1);
  return 0;
}

TEST(EeClock, OneSamplerAtATime) {
  std::atomic<int> samples{0};
  const int id = platform::ee::StartSampler(100000, 9, CountSample, &samples);
  ASSERT_NE(id, -1);
  EXPECT_EQ(platform::ee::StartSampler(100000, 9, CountSample, nullptr), -1);
  for (unsigned long i = 0; i < 4000000000ul && samples == 0; ++i) {
  }
  platform::ee::StopSampler(id);
  const int stopped = samples;
  EXPECT_GT(stopped, 0);
  for (int i = 0; i < 10000000; ++i) {
    asm volatile("" ::: "memory");
  }
  EXPECT_EQ(samples, stopped);  // nothing runs after the stop
  const int again = platform::ee::StartSampler(100000, 9, CountSample, &samples);
  EXPECT_NE(again, -1);
  platform::ee::StopSampler(again);
}

}  // namespace
