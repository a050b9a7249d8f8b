/*
 * Drives qorProfiler with a cycle counter that the tests move by hand, so each expected time
 * follows from the cycles put in. A test makes a task current, advances the counter, closes the
 * period with StartSamplingPeriod and only then compares the figures of that period. The fixture
 * puts the counter under manual control before each test and gives it back afterwards.
 */
#include "foundation/support/QOR_Profiler.h"

#include "foundation/support/QOR_PS2TimerInternal.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Clock_Testing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// 2950 cycles of the 294,912,000 Hz clock, in seconds.
constexpr float kTenMicros = 2950.0f / 294912000.0f;

class ProfilerTest : public ::testing::Test {
 protected:
  // The count is set before the timer restarts, so the restart already happens on the manual
  // counter.
  void SetUp() override {
    platform::ee::SetCycleCount(0);
    qorPS2TimerInternal::Restart();
  }
  // The counter is set through free functions and outlives the fixture, so it has to be handed
  // back here.
  void TearDown() override { platform::ee::UseHostCycleCounter(); }

  // Switching comes before advancing, so the cycles fall to `task`. The run stays open until the
  // next switch or the end of the period.
  static void Run(qorProfiler& profiler, int task, std::uint64_t cycles) {
    profiler.SwitchToTask(task);
    platform::ee::AdvanceCycleCount(cycles);
  }
};

void ExpectFigures(const qorProfiler& profiler, int task, float last, float minimum, float maximum, float average) {
  // One cycle lasts about 3.4e-9 s, so this tolerance is less than a third of a cycle.
  const float tolerance = 1e-9f;
  EXPECT_NEAR(profiler.GetTaskProfile(task, qorProfiler::ProfileType_Last), last, tolerance) << "task " << task;
  EXPECT_NEAR(profiler.GetTaskProfile(task, qorProfiler::ProfileType_Minimum), minimum, tolerance) << "task " << task;
  EXPECT_NEAR(profiler.GetTaskProfile(task, qorProfiler::ProfileType_Maximum), maximum, tolerance) << "task " << task;
  EXPECT_NEAR(profiler.GetTaskProfile(task, qorProfiler::ProfileType_Average), average, tolerance) << "task " << task;
}

TEST_F(ProfilerTest, FreshProfilerHasEmptyFigures) {
  qorProfiler profiler(3);
  EXPECT_EQ(profiler.GetCurrentTask(), -1);
  // Starting at FLT_MAX lets the first measured period become the minimum without a special case.
  EXPECT_EQ(profiler.GetTaskProfile(0, qorProfiler::ProfileType_Minimum), FLT_MAX);
  EXPECT_EQ(profiler.GetTaskProfile(0, qorProfiler::ProfileType_Maximum), 0.0f);
  EXPECT_EQ(profiler.GetTaskProfile(2, static_cast<qorProfiler::ProfileType>(7)), 0.0f);
}

TEST_F(ProfilerTest, PeriodsFeedLastMinimumMaximumAverageAndSmoothed) {
  qorProfiler profiler(2);
  // Period 1: task 0 runs twice (10 + 10 us), task 1 once (20 us); the open run is charged at the end.
  Run(profiler, 0, 2950);
  Run(profiler, 1, 5900);
  Run(profiler, 0, 2950);
  profiler.StartSamplingPeriod();
  EXPECT_EQ(profiler.GetCurrentTask(), -1);
  ExpectFigures(profiler, 0, 2 * kTenMicros, 2 * kTenMicros, 2 * kTenMicros, 2 * kTenMicros);
  ExpectFigures(profiler, 1, 2 * kTenMicros, 2 * kTenMicros, 2 * kTenMicros, 2 * kTenMicros);
  // Smoothing moves the old value towards the new one by this share, about 0.0488. From 0 towards
  // 20 us that gives about 0.98 us.
  const float weight = 1.0f - std::exp(-0.05f);
  EXPECT_NEAR(profiler.GetTaskProfile(0, qorProfiler::ProfileType_Smoothed), weight * 2 * kTenMicros, 1e-10f);

  // Period 2: only task 1 runs, 40 us; time with no task current is charged to nobody.
  platform::ee::AdvanceCycleCount(100000);
  Run(profiler, 1, 11800);
  profiler.SwitchToTask(-1);
  platform::ee::AdvanceCycleCount(100000);
  profiler.StartSamplingPeriod();
  // A task that did not run still counts as a period of 0 us: its minimum drops to 0 and its
  // average is (20 + 0) / 2 = 10 us.
  ExpectFigures(profiler, 0, 0.0f, 0.0f, 2 * kTenMicros, kTenMicros);
  ExpectFigures(profiler, 1, 4 * kTenMicros, 2 * kTenMicros, 4 * kTenMicros, 3 * kTenMicros);
  const float smoothed0 = weight * 2 * kTenMicros;
  EXPECT_NEAR(profiler.GetTaskProfile(0, qorProfiler::ProfileType_Smoothed), smoothed0 - weight * smoothed0, 1e-10f);
}

TEST_F(ProfilerTest, ManyTasksKeepTheirRecordsApart) {
  qorProfiler profiler(7);
  // Task n gets (n + 1) * 10 us, so a figure read from a neighbour's record would differ.
  for (int task = 0; task < 7; ++task) Run(profiler, task, 2950u * static_cast<unsigned>(task + 1));
  profiler.StartSamplingPeriod();
  for (int task = 0; task < 7; ++task) {
    EXPECT_NEAR(profiler.GetTaskProfile(task, qorProfiler::ProfileType_Last), kTenMicros * static_cast<float>(task + 1),
                1e-9f);
  }
  profiler.Reset();
  EXPECT_EQ(profiler.GetTaskProfile(6, qorProfiler::ProfileType_Minimum), FLT_MAX);
  EXPECT_EQ(profiler.GetTaskProfile(6, qorProfiler::ProfileType_Last), 0.0f);
}

// The callback is a plain function that receives no user data, so its calls are collected at
// namespace scope.
std::vector<int> g_thresholdCalls;

void RecordThreshold(qorProfiler*, int task) {
  g_thresholdCalls.push_back(task);
}

TEST_F(ProfilerTest, ThresholdCallbackFiresOnlyAboveItsThreshold) {
  g_thresholdCalls.clear();
  qorProfiler profiler(3);
  // The limit is 15 us: task 0 with 10 us stays below it, task 2 with 20 us goes over.
  profiler.SetTaskThreshold(0, RecordThreshold, 1.5f * kTenMicros);
  profiler.SetTaskThreshold(2, RecordThreshold, 1.5f * kTenMicros);
  Run(profiler, 0, 2950);
  Run(profiler, 2, 5900);
  profiler.StartSamplingPeriod();
  EXPECT_EQ(g_thresholdCalls, std::vector<int>{2});
  profiler.Reset();
  // The same 20 us again would add a second 2 to the list if the callback were still set.
  Run(profiler, 2, 5900);
  profiler.StartSamplingPeriod();
  EXPECT_EQ(g_thresholdCalls, std::vector<int>{2});  // Reset cleared the callbacks
}

TEST_F(ProfilerTest, SwitchingToAnUnknownTaskStopsTiming) {
  qorProfiler profiler(2);
  Run(profiler, 0, 2950);
  // With two tasks, 5 is out of range. The switch still closes task 0's run at 10 us, and the
  // cycles that follow are charged to no task.
  Run(profiler, 5, 2950);
  EXPECT_EQ(profiler.GetCurrentTask(), -1);
  profiler.StartSamplingPeriod();
  EXPECT_NEAR(profiler.GetTaskProfile(0, qorProfiler::ProfileType_Last), kTenMicros, 1e-9f);
  EXPECT_EQ(profiler.GetTaskProfile(5, qorProfiler::ProfileType_Last), 0.0f);
}

}  // namespace
