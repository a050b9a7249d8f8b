/*
 * Drives the display refresh on platform time and checks when refreshes come, how many VSync
 * interrupts they raise and which signal the hook is told. Time moves only as the tests poll with
 * Idle, so the results are exact and do not depend on the host's speed. The clock starts either by
 * a direct call or by a write to the GS mode register.
 */
#include "platform/ee/EE_DisplayClock.h"

#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int g_vsyncs = 0;
std::vector<bool> g_hooks;
int CountVSync(int) {
  ++g_vsyncs;
  return 0;
}
void RecordRefresh(bool pal) {
  g_hooks.push_back(pal);
}

class EEDisplayClock : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    g_vsyncs = 0;
    g_hooks.clear();
    handler = AddIntcHandler(platform::ee::kIntcVBlankStart, CountVSync, 0);
    EnableIntc(platform::ee::kIntcVBlankStart);
    platform::ee::SetRefreshHook(RecordRefresh);
  }
  void TearDown() override { RemoveIntcHandler(platform::ee::kIntcVBlankStart, handler); }
  // Counts from the start of the clock, not from the call, and needs a running clock: without
  // refreshes the loop would not end.
  static void Refreshes(int count) {
    while (platform::ee::RefreshCount() < static_cast<std::uint64_t>(count)) platform::ee::Idle();
  }
  int handler = 0;
};

// NTSC runs at 60000/1001 refreshes a second, so 600 take 10.01 s; PAL runs at 50, so they take 12
// s.
TEST_F(EEDisplayClock, SixHundredRefreshesTakeTenPointZeroOneSecondsNtscAndTwelvePal) {
  struct Case {
    bool pal;
    std::uint64_t nanoseconds;
  };
  for (const Case c : {Case{false, 10010000000ull}, Case{true, 12000000000ull}}) {
    // Each case starts over and registers its handler anew. The count of 600 also shows that the
    // reset dropped the handler from SetUp, which would have doubled it.
    tsResetPlatform();
    g_vsyncs = 0;
    platform::ee::SetRefreshHook(RecordRefresh);
    handler = AddIntcHandler(platform::ee::kIntcVBlankStart, CountVSync, 0);
    EnableIntc(platform::ee::kIntcVBlankStart);
    // Gives the counter a known base, so its value at the end is 1000 plus the cycles in the
    // elapsed time, cut to 32 bits.
    platform::ee::SetCycleCount(1000);
    platform::ee::FollowPlatformTime(true);
    platform::ee::UseHostCycleCounter();
    platform::ee::StartDisplayClock(c.pal);
    Refreshes(600);
    EXPECT_EQ(platform::ee::PlatformTime(), c.nanoseconds) << (c.pal ? "PAL" : "NTSC");
    EXPECT_EQ(g_vsyncs, 600);
    EXPECT_EQ(platform::ee::ReadCycleCounter(),
              static_cast<std::uint32_t>(1000 + c.nanoseconds * platform::ee::kCycleCounterFrequency / 1000000000ull))
        << "headless, the cycle counter follows platform time";
  }
}

TEST_F(EEDisplayClock, SmodeOneWriteOfTheGsResetStartsTheRefreshesWithItsSignal) {
  platform::ee::Idle();
  EXPECT_EQ(platform::ee::RefreshCount(), 0u) << "no refresh before the GS reset";
  platform::ee::Write64(platform::ee::kGS_SMODE1, platform::ee::kCmodPal << platform::ee::kSmode1CmodShift);
  Refreshes(2);
  // Two PAL refreshes of 20 ms each.
  EXPECT_EQ(platform::ee::PlatformTime(), 40000000u);
  EXPECT_EQ(g_hooks, (std::vector<bool>{true, true}));
  EXPECT_EQ(g_vsyncs, 2) << "the hook sees each refresh before its VSync handlers run";
  // A reset to NTSC restarts the phase: the refresh already queued for PAL does not come.
  platform::ee::Write64(platform::ee::kGS_SMODE1, platform::ee::kCmodNtsc << platform::ee::kSmode1CmodShift);
  // The refresh count starts again with the reset; had it stayed at 2, this would return at once
  // and the time would not move.
  Refreshes(1);
  EXPECT_EQ(platform::ee::PlatformTime(), 40000000u + platform::ee::RefreshTime(1, false));
  EXPECT_EQ(g_hooks.back(), false);
}

}  // namespace
