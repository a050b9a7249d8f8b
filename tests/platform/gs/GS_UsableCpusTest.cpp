// The CPUs the drawing helpers may use: the affinity mask, cut down by a control group's CPU quota.
#include "platform/gs/GS_UsableCpus.h"

#include "platform/gs/GS_BandWorkers.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <string>

namespace {

TEST(UsableCpus, AQuotaGivesWholeCpusRoundedUp) {
  const struct {
    const char* cpuMax;
    int cpus;
  } cases[] = {
      {"max 100000\n", 0}, {"100000 100000\n", 1}, {"150000 100000\n", 2}, {"50000 100000", 1},
      {"800000 100000\n", 8}, {"", 0},           {"garbage", 0},           {"-1 100000", 0},
      {"100000 0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::gs::GS_UsableCpus::FromCpuMax(c.cpuMax), c.cpus) << c.cpuMax;
  EXPECT_EQ(platform::gs::GS_UsableCpus::FromCfs("-1\n", "100000\n"), 0);
  EXPECT_EQ(platform::gs::GS_UsableCpus::FromCfs("250000\n", "100000\n"), 3);
  EXPECT_EQ(platform::gs::GS_UsableCpus::FromCfs("", ""), 0);
}

// Pinned to one CPU, the thread counts one, whatever the machine has; the whole mask back, as many as it holds.
TEST(UsableCpus, AThreadPinnedToOneCpuCountsOne) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(platform::gs::GS_UsableCpus::FromAffinity(), 1);
  EXPECT_EQ(platform::gs::GS_UsableCpus::Count(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(platform::gs::GS_UsableCpus::FromAffinity(), CPU_COUNT(&before));
  EXPECT_GE(platform::gs::GS_UsableCpus::Count(), 1);
  EXPECT_LE(platform::gs::GS_UsableCpus::Count(), CPU_COUNT(&before));
}

// The pool never runs more threads than the process may use (nor more than its own cap of 8).
TEST(UsableCpus, ThePoolDrawsWithNoMoreThreadsThanTheProcessMayUse) {
  const int threads = platform::gs::GS_BandWorkers::Instance().Threads();
  EXPECT_GE(threads, 1);
  EXPECT_LE(threads, std::max(1, std::min(8, platform::gs::GS_UsableCpus::Count())));
}

// The host's drawing-threads setting only ever lowers the count; text that is no whole number from 1 up leaves it.
TEST(UsableCpus, TheDrawThreadsSettingCapsThePool) {
  using platform::gs::GS_BandWorkers;
  const struct {
    int usable;
    const char* setting;
    int threads;
  } cases[] = {
      {8, nullptr, 8}, {8, "", 8},     {8, "1", 1},   {8, "3", 3},    {2, "3", 2},     {8, "0", 8},
      {8, "-2", 8},    {8, "2x", 8},   {8, "x", 8},   {16, nullptr, 8}, {16, "12", 8}, {0, nullptr, 1},
      {0, "4", 1},     {1, "1", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GS_BandWorkers::ThreadsFor(c.usable, c.setting), c.threads)
        << c.usable << " CPUs, setting " << (c.setting ? c.setting : "(unset)");
  }
}

}  // namespace
