/*
 * Checks the event queue behind the poll points: events are scheduled with a delay and run from
 * Idle, which moves platform time forward to the earliest one. The callbacks log what ran and
 * when, so the tests can check order, time and masking. Interrupts switched off hold back both the
 * events and the time.
 */
#include "platform/ee/EE_Poll.h"

#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// RecordEvent adds to both lists, while RaiseAnotherFromInside adds only to the first, so the
// indexes match only where RecordEvent alone has run.
struct PollLog {
  std::vector<int> seen;
  std::vector<std::uint64_t> times;
};

// Reads the payload as an int whatever its size, so it must be scheduled with one.
void RecordEvent(void* context, const void* payload, std::size_t) {
  auto* log = static_cast<PollLog*>(context);
  log->seen.push_back(*static_cast<const int*>(payload));
  log->times.push_back(platform::ee::PlatformTime());
}

class EEPoll : public ::testing::Test {
 protected:
  void SetUp() override { tsResetPlatform(); }
  // The tag is gone once this returns, yet the event runs later: the tests rely on the queue
  // keeping its own copy of the payload.
  void Raise(std::uint64_t delay, int tag) { platform::ee::ScheduleEvent(delay, RecordEvent, &log, &tag, sizeof tag); }
  PollLog log;
};

// Delays count from time 0 here, so the first poll jumps to 100 and runs tags 1 and 2, and the
// second jumps to 500 for 3 and 4.
TEST_F(EEPoll, EventsWaitForAPollPointAndRunInTimeOrderTiesInRaiseOrder) {
  Raise(500, 3);
  Raise(100, 1);
  Raise(500, 4);
  Raise(100, 2);
  EXPECT_TRUE(log.seen.empty()) << "raising an event never runs it";
  platform::ee::Idle();
  EXPECT_EQ(log.seen, (std::vector<int>{1, 2})) << "a poll point jumps to the earliest event only";
  EXPECT_EQ(platform::ee::PlatformTime(), 100u);
  platform::ee::Idle();
  EXPECT_EQ(log.seen, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(platform::ee::PlatformTime(), 500u);
  platform::ee::Idle();  // nothing queued: time stays
  EXPECT_EQ(platform::ee::PlatformTime(), 500u);
}

TEST_F(EEPoll, ZeroDelayStillWaitsForTheNextPollPoint) {
  Raise(0, 7);
  EXPECT_EQ(platform::ee::PendingEvents(), 1u);
  platform::ee::Idle();
  EXPECT_EQ(log.seen, (std::vector<int>{7}));
  // With no delay the event still runs at time 1, not 0.
  EXPECT_EQ(log.times, (std::vector<std::uint64_t>{1}));
}

void RaiseAnotherFromInside(void* context, const void*, std::size_t) {
  auto* log = static_cast<PollLog*>(context);
  log->seen.push_back(10);
  int tag = 11;
  platform::ee::ScheduleEvent(0, RecordEvent, log, &tag, sizeof tag);
  platform::ee::Idle();  // a poll point inside an event does nothing
}

// The inner poll must leave the new event queued, so 11 appears only after the second outer poll.
TEST_F(EEPoll, AnEventRaisedFromAnEventRunsAtALaterPollPoint) {
  platform::ee::ScheduleEvent(5, RaiseAnotherFromInside, &log);
  platform::ee::Idle();
  EXPECT_EQ(log.seen, (std::vector<int>{10}));
  platform::ee::Idle();
  EXPECT_EQ(log.seen, (std::vector<int>{10, 11}));
}

TEST_F(EEPoll, DisabledInterruptsHoldDeliveryUntilEnabled) {
  Raise(10, 1);
  // DIntr and EIntr both return whether interrupts were on before the call, so repeating either
  // gives the other value.
  EXPECT_EQ(DIntr(), 1);
  EXPECT_EQ(DIntr(), 0);
  platform::ee::Idle();
  EXPECT_TRUE(log.seen.empty());
  EXPECT_EQ(platform::ee::PlatformTime(), 0u) << "a masked poll point does not move time";
  EXPECT_EQ(EIntr(), 0);
  EXPECT_EQ(EIntr(), 1);
  platform::ee::Idle();
  EXPECT_EQ(log.seen, (std::vector<int>{1}));
}

TEST_F(EEPoll, InInterruptOnlyWhileAnEventRuns) {
  // Static, so that the lambda can use it without a capture and still convert to a plain function
  // pointer.
  static bool sawInterrupt = false;
  platform::ee::ScheduleEvent(
      1, [](void*, const void*, std::size_t) { sawInterrupt = platform::ee::InInterrupt(); }, nullptr);
  EXPECT_FALSE(platform::ee::InInterrupt());
  platform::ee::Idle();
  EXPECT_TRUE(sawInterrupt);
  EXPECT_FALSE(platform::ee::InInterrupt());
}

TEST(EEPollDeathTest, OversizedPayloadIsAPlatformFailure) {
  // One byte over the limit. The failure comes while scheduling, so the null context is never
  // used.
  static std::uint8_t big[platform::ee::kEventPayloadSize + 1];
  EXPECT_EXIT(platform::ee::ScheduleEvent(1, RecordEvent, nullptr, big, sizeof big), ::testing::ExitedWithCode(1),
              "platform: ee: event payload");
}

}  // namespace
