#include "shell/SH_BootScreen.h"

#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_VU1Module.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vu/VU_Unit.h"
#include "tests/support/TS_ProcessState.h"
#include "tests/support/TS_Vu1Memories.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint64_t> g_pictureLight;
void KeepLight(bool pal) {
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, pal);
  g_pictureLight.push_back(ts::PictureLight(picture));
}

// The start-up's loading screen from its start to the hand-over: it shows while loading goes on, ends black,
// gives VU1 back as it found it and leaves the interrupts free for the render device.
TEST(BootScreen, ShowsWhileLoadingThenHandsTheHardwareBack) {
  for (const int loading : {20, 1, 200}) {
    SCOPED_TRACE(loading);
    tsResetProcessState();
    g_pictureLight.clear();
    const std::vector<std::uint8_t> before = ts::FillVu1();
    platform::ee::SetRefreshHook(KeepLight);

    InitialLoadingScreen_Startup();
    EXPECT_TRUE(VU1Module::GetInstance()->IsRunning());
    // Loading: the platform's time passes while the start-up waits for its devices.
    while (g_displayRefreshCount < loading) platform::ee::Idle();
    const int refreshAtEnd = g_displayRefreshCount;
    InitialLoadingScreen_Shutdown();

    EXPECT_FALSE(VU1Module::Exists());
    EXPECT_LT(g_VSyncHandlerID, 0);
    EXPECT_LT(g_VIF1HandlerID, 0);
    EXPECT_EQ(ts::Vu1Memories(), before);
    // At least 32 frames of the program after the end was asked, then two more refreshes.
    const int refreshes = static_cast<int>(g_pictureLight.size());
    EXPECT_GE(refreshes - refreshAtEnd, 32 + 2);
    if (loading >= 20) {
      EXPECT_GT(g_pictureLight[10], 0u);
    }
    EXPECT_EQ(g_pictureLight.back(), 0u) << "faded out";
  }
  tsResetProcessState();
}

TEST(BootScreen, EndingAScreenThatNeverStartedOnlyRemovesTheHandlers) {
  tsResetProcessState();
  InitialLoadingScreen_Shutdown();
  EXPECT_LT(g_VSyncHandlerID, 0);
  InitialiseInterruptCallbacks();
  EXPECT_GE(g_VSyncHandlerID, 0);
  EXPECT_GE(g_VIF1HandlerID, 0);
  InitialLoadingScreen_Shutdown();
  EXPECT_LT(g_VSyncHandlerID, 0) << "the handlers go in every case";
  EXPECT_LT(g_VIF1HandlerID, 0);
  EXPECT_FALSE(VU1Module::Exists());
  // A second end after a real one does nothing more.
  InitialLoadingScreen_Startup();
  InitialLoadingScreen_Shutdown();
  InitialLoadingScreen_Shutdown();
  EXPECT_FALSE(VU1Module::Exists());
  InitialiseInterruptCallbacks();
  RemoveInterruptCallbacks();
  tsResetProcessState();
}

}  // namespace
