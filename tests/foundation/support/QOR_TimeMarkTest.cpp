/*
 * Tests the time functions against a cycle counter that is set by hand, so each expected time can
 * be worked out exactly. The counter is 32 bits wide and wraps; PS2ReadTimer extends it past the
 * wrap, while qorTimeMark and qorProfiler turn cycles into microseconds and seconds. The last test
 * needs no clock and checks how counter modes map to events.
 */
#include "foundation/support/QOR_TimeMark.h"

#include "foundation/support/QOR_PS2TimerInternal.h"
#include "foundation/support/QOR_Processor.h"
#include "foundation/support/QOR_Profiler.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Clock_Testing.h"

#include <gtest/gtest.h>

namespace {

// Virtual cycle counter starting at 0 with the extended count at 0.
class CycleClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count is set before Restart, so the extended count begins from 0 and not from the host's
    // counter.
    platform::ee::SetCycleCount(0);
    qorPS2TimerInternal::Restart();
  }
  // Without this, later tests in the process would go on reading a counter that stands still.
  void TearDown() override { platform::ee::UseHostCycleCounter(); }
};

TEST_F(CycleClockTest, ExtendedCountCarriesPastTheCounterWrap) {
  platform::ee::SetCycleCount(0xFFFFFFF0u);
  EXPECT_EQ(PS2ReadTimer(), 0xFFFFFFF0u);
  platform::ee::SetCycleCount(0x1'0000'0010u);  // the counter reads 0x10
  EXPECT_EQ(PS2ReadTimer(), 0x1'0000'0010u);
  // The largest step a single read can follow: the counter goes from 0x10 to 0x0F, one lower,
  // which shows one wrap. A step of exactly 2^32 cycles would leave it at 0x10 and go unseen.
  platform::ee::AdvanceCycleCount(0xFFFFFFFFu);
  EXPECT_EQ(PS2ReadTimer(), 0x2'0000'000Fu);
}

TEST_F(CycleClockTest, MarkReadAcrossTheWrapCountsTheDifference) {
  platform::ee::SetCycleCount(0xFFFFFF00u);
  qorTimeMark mark;
  platform::ee::SetCycleCount(0x1'0000'0100u);
  EXPECT_EQ(mark.MicrosPast(), 1u);  // 512 cycles / 295
}

TEST_F(CycleClockTest, MicrosAndSecondsPast) {
  // The division by 295 drops the remainder, so 294 cycles give 0 and 295 give 1. The seconds
  // follow the whole microseconds, so 294 cycles give 0.0 there too.
  struct {
    std::uint64_t cycles;
    unsigned micros;
    float seconds;
  } const cases[] = {
      {0, 0, 0.0f}, {294, 0, 0.0f}, {295, 1, 0.000001f}, {2950, 10, 0.00001f}, {295000000, 1000000, 1.0f},
  };
  for (const auto& c : cases) {
    platform::ee::SetCycleCount(1000);
    qorTimeMark mark;
    platform::ee::AdvanceCycleCount(c.cycles);
    EXPECT_EQ(mark.MicrosPast(), c.micros) << c.cycles;
    EXPECT_FLOAT_EQ(mark.SecondsPast(), c.seconds) << c.cycles;
  }
}

TEST_F(CycleClockTest, SetMovesTheMark) {
  qorTimeMark mark;
  platform::ee::AdvanceCycleCount(29500);
  mark.Set();
  platform::ee::AdvanceCycleCount(2950);
  // 2,950 / 295 = 10; had Set not moved the mark, the 29,500 cycles before it would make this 110.
  EXPECT_EQ(mark.MicrosPast(), 10u);
}

TEST_F(CycleClockTest, CurrentTimeAndMicrosFromTheExtendedCount) {
  platform::ee::SetCycleCount(294912000u);
  EXPECT_FLOAT_EQ(qorProfiler::GetCurrentTime(), 1.0f);
  // (count * 14,563,555) >> 32 falls just short of count / 294.912.
  EXPECT_EQ(qorProfiler::GetCurrentMicros(), 999999);
  platform::ee::SetCycleCount(2950u + 294912000u);
  // Before truncation the first value is about 999,999.96; 2,950 cycles add 10.003, which gives
  // 1,000,009.96 and so 1,000,009.
  EXPECT_EQ(qorProfiler::GetCurrentMicros(), 999999 + 10);
}

TEST_F(CycleClockTest, ProcessorClockIsTheRawCounter) {
  platform::ee::SetCycleCount(0x1'2345'6789u);
  EXPECT_EQ(qorProcessor::GetClock(), 0x23456789);
  EXPECT_FLOAT_EQ(qorProcessor::GetClockFrequency(), 294912000.0f);
  EXPECT_FLOAT_EQ(qorProcessor::GetClockPeriod(), 3.3908420e-9f);
}

TEST(ProcessorCounters, CounterModesSelectEvents) {
  // Modes 2 and 3 swap roles between the counters: event 6 is mode 2 on counter 0 but mode 3 on
  // counter 1. Modes outside 1 to 3 fall back to event 16.
  struct {
    int counter;
    int mode;
    int event;
  } const cases[] = {
      {0, 1, 1}, {0, 2, 6}, {0, 3, 16}, {0, 0, 16}, {0, 9, 16},
      {1, 1, 1}, {1, 3, 6}, {1, 2, 16}, {1, 0, 16}, {1, -1, 16},
  };
  for (const auto& c : cases) {
    qorProcessor::SetCounterMode(c.counter, static_cast<qorProcessorCounterMode>(c.mode));
    EXPECT_EQ(c.counter == 0 ? g_counterModeEvent0 : g_counterModeEvent1, c.event)
        << "counter " << c.counter << " mode " << c.mode;
  }
  qorProcessor::SetCounterMode(0, qorProcessorCounterMode_2);
  qorProcessor::SetCounterMode(1, qorProcessorCounterMode_1);
  qorProcessor::ResetCounters();
  const platform::ee::PerformanceCounterControl control = platform::ee::ReadPerformanceCounterControl();
  EXPECT_EQ(control.event[0], 6u);
  EXPECT_EQ(control.event[1], 1u);
  EXPECT_TRUE(control.userMode[0] && control.userMode[1] && control.enabled);
  // The selected events live in globals that outlast the test; these calls leave both at 6.
  qorProcessor::SetCounterMode(0, qorProcessorCounterMode_2);
  qorProcessor::SetCounterMode(1, qorProcessorCounterMode_3);
}

}  // namespace
