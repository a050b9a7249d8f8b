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
  tsResetProcessState();
  const std::vector<std::uint8_t> before = ts::FillVu1();
  platform::ee::SetRefreshHook(KeepLight);

  shBeginBootScreen();
  EXPECT_TRUE(VU1Module::GetInstance()->IsRunning());
  // Loading: the platform's time passes while the start-up waits for its devices.
  while (g_displayRefreshCount < 20) platform::ee::Idle();
  shEndBootScreen();

  EXPECT_FALSE(VU1Module::Exists());
  EXPECT_LT(g_VSyncHandlerID, 0);
  EXPECT_LT(g_VIF1HandlerID, 0);
  EXPECT_EQ(ts::Vu1Memories(), before);
  ASSERT_GT(g_pictureLight.size(), 20u + 32u);
  EXPECT_GT(g_pictureLight[10], 0u);
  EXPECT_EQ(g_pictureLight.back(), 0u) << "faded out";
  shEndBootScreen();  // a second end does nothing
  InitialiseInterruptCallbacks();
  RemoveInterruptCallbacks();
  tsResetProcessState();
}

}  // namespace
