/*
 * Checks the static state of gxPerformanceManager: its switches, counters, targets and mode. That
 * state belongs to the whole process, so the first two tests call Startup before they rely on it,
 * and the mode test puts back what it found. The last test passes a bad index on purpose and
 * expects the process to end.
 */
#include "graphics/device/GX_PerformanceManager.h"

#include "foundation/support/QOR_RunTimeEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(PerformanceManager, StartupGivesTheStartValues) {
  // Moves a switch, a counter and a target first, so that Startup has to reset them rather than
  // find them untouched.
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_TimingTextRender, true);
  gxPerformanceManager::SetCounter(gxPerformanceCounter_RenderTime, 5.0f);
  gxPerformanceManager::SetTarget(static_cast<gxPerformanceTarget>(1), 2.0f);
  gxPerformanceManager::Startup();
  for (int i = 0; i < gxPerformanceSwitch_Count; ++i) {
    // Switch 15 starts on although 14 and 16 on either side of it start off.
    const bool expected = !(i == 14 || i >= 16);
    EXPECT_EQ(gxPerformanceManager::GetSwitch(static_cast<gxPerformanceSwitch>(i)), expected) << i;
    EXPECT_EQ(gxPerformanceManagerInternal::g_performanceSwitchArray[i] != 0, expected) << i;
  }
  EXPECT_EQ(gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate), 30.0f);
  EXPECT_EQ(gxPerformanceManager::GetTarget(static_cast<gxPerformanceTarget>(1)), 0.0f);
  EXPECT_EQ(gxPerformanceManager::GetCounter(gxPerformanceCounter_RenderTime), 0.0f);
  EXPECT_STREQ(gxPerformanceManager::GetSwitchName(gxPerformanceSwitch_SceneDisplayRender), "SceneDisplayRender");
  EXPECT_STREQ(gxPerformanceManager::GetSwitchName(static_cast<gxPerformanceSwitch>(20)), "UtilisationGraphGPU");
}

TEST(PerformanceManager, CounterSixIsTheRefreshCountAndCannotBeSet) {
  gxPerformanceManager::Startup();
  gxPerformanceManager::SetCounter(gxPerformanceCounter_DisplayRefreshCount, 1e6f);
  const float before = gxPerformanceManager::GetCounter(gxPerformanceCounter_DisplayRefreshCount);
  EXPECT_EQ(before, static_cast<float>(gxPerformanceManager::GetDisplayRefreshCount()));
  gxPerformanceManager::CountDisplayRefresh();
  EXPECT_EQ(gxPerformanceManager::GetCounter(gxPerformanceCounter_DisplayRefreshCount), before + 1.0f);
  // A counter other than the refresh count does keep what is set, so the refusal above is
  // particular to that one.
  gxPerformanceManager::SetCounter(gxPerformanceCounter_FrameDuration, 0.25f);
  EXPECT_EQ(gxPerformanceManager::GetCounter(gxPerformanceCounter_FrameDuration), 0.25f);
}

TEST(PerformanceManager, ModeIsTheSupportLibrarys) {
  const int saved = qorPerformanceManagerGetMode();
  qorPerformanceManagerSetMode(1);
  EXPECT_EQ(gxPerformanceManager::GetMode(), 1);
  // The mode outlives the test, so the saved value goes back for whatever runs next.
  qorPerformanceManagerSetMode(saved);
}

TEST(PerformanceManagerDeathTest, AnIndexOutOfRangeIsFatal) {
  // The call runs in a child process, so its exit does not end the test program.
  EXPECT_EXIT(gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(21), true), ::testing::ExitedWithCode(1),
              "gxPerformanceManager: switch 21 out of range");
}

}  // namespace
