// The level clock and its stopwatches.
#include "game/flow/executor/GM_GameTime.h"

#include "game/flow/executor/GM_Timer.h"

#include <gtest/gtest.h>

namespace {

constexpr float kTick = 0.25f;  // exact in binary, so that sums compare exactly

TEST(GameTime, TheFirstTickReadsZeroAndEachLaterOneATickMore) {
  gmGameTime clock;
  EXPECT_EQ(gmGameTime::s_instance, &clock);
  clock.SetTickDuration(kTick);
  clock.Tick();
  // The argument is the fraction of a tick to read ahead: 0 gives the current tick, 1 the next
  // one.
  EXPECT_EQ(clock.Get(0.0f), 0.0f);
  EXPECT_EQ(clock.Get(1.0f), kTick) << "the next tick";
  clock.Tick();
  EXPECT_EQ(clock.Get(0.0f), kTick);
  EXPECT_EQ(clock.Get(0.5f), 1.5f * kTick);
  // Two ticks are done already, so six more make eight and the clock reads 7 x 0.25 = 1.75.
  for (int i = 0; i < 6; ++i) clock.Tick();
  EXPECT_EQ(clock.Get(0.0f), 7 * kTick) << "n ticks read (n - 1) x d";
}

TEST(GameTime, ANewDurationKeepsTheTimeAndGoesOnAtTheNewRate) {
  gmGameTime clock;
  clock.SetTickDuration(kTick);
  for (int i = 0; i < 5; ++i) clock.Tick();  // 1.0
  clock.SetTickDuration(0.5f);
  EXPECT_EQ(clock.Get(0.0f), 1.0f);
  clock.Tick();
  EXPECT_EQ(clock.Get(0.0f), 1.0f) << "the first tick at the new rate reads the base";
  clock.Tick();
  EXPECT_EQ(clock.Get(0.0f), 1.5f);
  // The count runs on across the change of duration: five ticks before it and two after.
  EXPECT_EQ(clock.GetTickCount(), 7);
}

TEST(GameTime, TheClockGoesWithItsObject) {
  { gmGameTime clock; }
  // The clock's destruction has to clear the pointer, or it would be left dangling.
  EXPECT_EQ(gmGameTime::s_instance, nullptr);
}

TEST(Timer, RunningStoppedAndSet) {
  gmGameTime clock;
  clock.SetTickDuration(kTick);
  clock.Tick();
  gmTimer timer;
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.GetTime(0.0f), 0.0f);
  timer.Start(0.0f);
  for (int i = 0; i < 4; ++i) clock.Tick();
  EXPECT_EQ(timer.GetTime(0.0f), 1.0f);
  EXPECT_EQ(timer.GetTime(0.5f), 1.125f);
  timer.Stop(0.0f);
  for (int i = 0; i < 4; ++i) clock.Tick();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.GetTime(0.0f), 1.0f) << "a stopped timer keeps its value";
  EXPECT_EQ(timer.GetTime(1.0f), 1.0f);
  // Setting a time also starts a stopped timer, which counts on from the 5.0.
  timer.SetTime(5.0f, 0.0f);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.GetTime(0.0f), 5.0f);
  clock.Tick();
  EXPECT_EQ(timer.GetTime(0.0f), 5.25f);
}

TEST(TimerDeathTest, ATimerWithoutAClockIsFatal) {
  gmTimer timer;
  // The statement runs in a child process, so its exit leaves the test program running; no clock
  // is alive here.
  EXPECT_EXIT(timer.Start(0.0f), ::testing::ExitedWithCode(1), "gmTimer: no game clock");
}

}  // namespace
