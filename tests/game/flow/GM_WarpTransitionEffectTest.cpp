// The level's loading screen over a live render device: the boot loading screen's program plays from the
// VSync user handler while the load runs, and Stop hands the handler, the display, VU1 and the rest of video
// memory back to the device as it had them.
#include "game/flow/GM_WarpTransitionEffect.h"

#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_VU1EmergencyShutDown.h"
#include "graphics/device/GX_VU1LoadingScreen.h"
#include "graphics/device/GX_VU1Module.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Graph.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_ProcessState.h"
#include "tests/support/TS_Vu1Memories.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kArena = 20971520;
constexpr std::uint32_t kDISPFB2 = 0x12000090;
constexpr std::uint32_t kDISPLAY2 = 0x120000A0;
// A block of video memory past the program's buffers, which the device keeps its own data in.
constexpr std::uint32_t kDeviceBlock = 15000;
constexpr std::uint32_t kDeviceMark = 0x5A3C1E0F;
constexpr std::uint32_t kDeviceGrey = 0x80404040;

// The corners of every picture shown, composed at each refresh.
std::vector<std::uint32_t> s_cornerPixels;
void KeepCorners(bool pal) {
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, pal);
  s_cornerPixels.push_back(picture.pixels.front() & 0xFFFFFF);
  s_cornerPixels.push_back(picture.pixels.back() & 0xFFFFFF);
}

int s_deviceHandlerCalls = 0;
void DeviceHandler() {
  ++s_deviceHandlerCalls;
}

// The VSync user handler now, left in place.
gxPS2_RenderInterruptHandler CurrentHandler() {
  const gxPS2_RenderInterruptHandler handler = gxPS2Internal_InstallVSyncInterruptHandler(nullptr);
  gxPS2Internal_InstallVSyncInterruptHandler(handler);
  return handler;
}

void IdleRefreshes(int count) {
  const int until = g_displayRefreshCount + count;
  while (g_displayRefreshCount < until) platform::ee::Idle();
}

std::uint32_t PixelAt(const platform::gs::Picture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                        static_cast<std::size_t>(x)] &
         0xFFFFFF;
}

// The device as the game has it while a level loads: its interrupt handlers in, a display of its own
// showing, VU1 and video memory holding its data.
class WarpTransitionEffect : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetProcessState();
    m_savedDisplay = g_currentDisplayEnvironment;
    InitialiseInterruptCallbacks();
    gxPS2Internal_InstallVSyncInterruptHandler(&DeviceHandler);
    s_deviceHandlerCalls = 0;
  }
  void TearDown() override {
    gmWarpTransitionEffect::Shutdown();
    VU1EmergencyShutDown();
    gxPS2Internal_InstallVSyncInterruptHandler(nullptr);
    RemoveInterruptCallbacks();
    g_currentDisplayEnvironment = m_savedDisplay;
    tsResetProcessState();
  }
  // The device's display: signal reset, environment applied as its frames apply it.
  static gxGSDisplayEnvironment StartDeviceDisplay(bool pal) {
    sceGsResetGraph(0, 1, pal ? platform::ee::kCmodPal : platform::ee::kCmodNtsc, 0);
    gxGSDisplayEnvironment environment{};
    environment.pmode = 0x8067;
    environment.smode2 = 1;
    environment.dispfb = 0x1400 | (10u << 9);
    environment.display = 0x1BF9FF0000032027ull;
    environment.dispfb1 = environment.dispfb;
    environment.display1 = environment.display;
    gxGSDisplayEnvironment applied = environment;
    gxPS2Internal_ApplyHardwareDisplayRegisters(&applied);
    return environment;
  }

  gxGSDisplayEnvironment m_savedDisplay{};
};

struct Signal {
  bool pal;
  int height;
};

TEST_F(WarpTransitionEffect, PlaysTheBootPictureWhileLoadingThenHandsTheDeviceBack) {
  for (const Signal signal : {Signal{false, 448}, Signal{true, 512}}) {
    SCOPED_TRACE(signal.pal ? "PAL" : "NTSC");
    const gxGSDisplayEnvironment display = StartDeviceDisplay(signal.pal);
    const std::vector<std::uint8_t> vu1 = ts::FillVu1();
    platform::gs::WriteLocalPixel(0, kDeviceBlock, 10, 3, 2, kDeviceMark);
    // The device's last picture still lies where the program's two buffers go.
    const int lines = signal.height / 2;
    const std::uint32_t bufferBlocks = 640u * static_cast<std::uint32_t>(lines) / 2048u * 32u;
    for (const std::uint32_t bp : {0u, bufferBlocks}) {
      for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < 640; ++x) platform::gs::WriteLocalPixel(0, bp, 10, x, y, kDeviceGrey);
      }
    }

    gmWarpTransitionEffect::Startup();
    gmWarpTransitionEffect::Start(kArena);
    s_deviceHandlerCalls = 0;
    s_cornerPixels.clear();
    platform::ee::SetRefreshHook(KeepCorners);
    EXPECT_TRUE(gmWarpTransitionEffect::IsRunning());
    EXPECT_EQ(CurrentHandler(), &gxVU1LoadingScreen::Interrupt) << "the effect's while it runs";
    // A second start while it shows changes nothing.
    gmWarpTransitionEffect::Start(kArena);
    EXPECT_EQ(CurrentHandler(), &gxVU1LoadingScreen::Interrupt);

    // The load: the platform's time passes, a frame of the program each refresh.
    IdleRefreshes(4);
    const int framesBefore = VU1Module::GetInstance()->GetFrameCounter();
    IdleRefreshes(6);
    EXPECT_EQ(VU1Module::GetInstance()->GetFrameCounter(), framesBefore + 6);
    EXPECT_EQ(s_deviceHandlerCalls, 0) << "the device's user handler waits for its turn";
    platform::gs::Picture picture;
    platform::gs::ComposeDisplay(picture, signal.pal);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, signal.height);
    // "LOADING" below the ring: the L's stem lit, the ring's middle and the corners black, the device's
    // picture gone. The program's display stands at one place for both signals, centred in the 60 Hz picture;
    // the 50 Hz picture is centred on the game's own display, which the program's lies 12 columns left of and
    // 25 rows above.
    const int centreX = signal.pal ? 320 - 12 : 320;
    const int centreY = signal.pal ? signal.height / 2 - 25 : signal.height / 2;
    EXPECT_NE(PixelAt(picture, centreX - 83, centreY + 46), 0u) << "the L's stem";
    EXPECT_EQ(PixelAt(picture, centreX, centreY - 24), 0u) << "inside the ring";
    EXPECT_EQ(PixelAt(picture, 10, 10), 0u);
    EXPECT_EQ(PixelAt(picture, 630, signal.height - 10), 0u);
    platform::ee::SetRefreshHook(nullptr);
    ASSERT_EQ(s_cornerPixels.size(), 20u);
    for (std::size_t i = 0; i < s_cornerPixels.size(); ++i) {
      EXPECT_EQ(s_cornerPixels[i], 0u) << "refresh " << i / 2 << ": the device's picture shows through";
    }

    gmWarpTransitionEffect::Stop();
    EXPECT_FALSE(gmWarpTransitionEffect::IsRunning());
    EXPECT_EQ(CurrentHandler(), &DeviceHandler) << "the device's after Stop";
    EXPECT_GE(g_VSyncHandlerID, 0) << "the device's interrupt handlers stay";
    EXPECT_GE(g_VIF1HandlerID, 0);
    EXPECT_FALSE(VU1Module::Exists());
    EXPECT_EQ(ts::Vu1Memories(), vu1) << "VU1 as the device left it";
    EXPECT_EQ(platform::gs::ReadLocalPixel(0, kDeviceBlock, 10, 3, 2), kDeviceMark) << "video memory is not cleared";
    EXPECT_EQ(platform::ee::Read64(kDISPFB2), display.dispfb) << "the device's display again";
    EXPECT_EQ(platform::ee::Read64(kDISPLAY2), display.display);
    const int calls = s_deviceHandlerCalls;
    IdleRefreshes(2);
    EXPECT_EQ(s_deviceHandlerCalls, calls + 2);
    gmWarpTransitionEffect::Shutdown();
  }
}

// Without Startup, or with no VSync handler to play from, the effect keeps its state and leaves the hardware.
TEST_F(WarpTransitionEffect, PlaysOnlyWhenStartedUpAndTheDevicesHandlerRuns) {
  StartDeviceDisplay(false);
  gmWarpTransitionEffect::Start(kArena);
  EXPECT_FALSE(gmWarpTransitionEffect::IsRunning());
  EXPECT_FALSE(VU1Module::Exists());
  EXPECT_EQ(CurrentHandler(), &DeviceHandler);
  gmWarpTransitionEffect::Stop();
  EXPECT_EQ(CurrentHandler(), &DeviceHandler);

  gxPS2Internal_InstallVSyncInterruptHandler(nullptr);
  RemoveInterruptCallbacks();
  gmWarpTransitionEffect::Startup();
  gmWarpTransitionEffect::Start(kArena);
  EXPECT_TRUE(gmWarpTransitionEffect::IsRunning());
  EXPECT_FALSE(VU1Module::Exists()) << "no refresh would call it";
  EXPECT_EQ(CurrentHandler(), nullptr);
  gmWarpTransitionEffect::Stop();
  EXPECT_FALSE(gmWarpTransitionEffect::IsRunning());
  gmWarpTransitionEffect::Shutdown();
}

}  // namespace
