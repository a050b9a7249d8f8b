// The warp transition over a live render device: the program "Zepha" from the disc plays from the VSync user
// function while the load runs, told the progress by the file layer's byte counter; Stop asks it to finish,
// gives it its 32 frames and hands the handler, the display and VU1 back as the device had them.
#include "game/effects/GM_WarpTransitionEffect.h"

#include "files/PK_File.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_VU1EmergencyShutDown.h"
#include "graphics/device/GX_VU1Module.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Graph.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_ZephaProgram.h"
#include "tests/support/TS_ProcessState.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_Vu1Memories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace warpTransitionEffectTest {

constexpr int kTotal = 20971520;
constexpr std::uint32_t kDISPFB2 = 0x12000090;
constexpr std::uint32_t kDISPLAY2 = 0x120000A0;
// The bar's fill (0xAABBGGRR 0xFF30D0FF, amber) as a picture's pixel holds it, 0xBBGGRR like the program's.
constexpr std::uint32_t kFill = 0x30D0FF;

std::string Bytes(const std::uint32_t* words, std::uint32_t size) {
  return std::string(reinterpret_cast<const char*>(words), size);
}

int s_deviceHandlerCalls = 0;
void DeviceHandler() {
  ++s_deviceHandlerCalls;
}

gxPS2_RenderInterruptHandler CurrentHandler() {
  const gxPS2_RenderInterruptHandler handler = gxPS2Internal_InstallVSyncInterruptHandler(nullptr);
  gxPS2Internal_InstallVSyncInterruptHandler(handler);
  return handler;
}

void IdleRefreshes(int count) {
  const int until = g_displayRefreshCount + count;
  while (g_displayRefreshCount < until) platform::ee::Idle();
}

// The progress block as VU1 data memory holds it.
std::vector<std::uint32_t> ProgressBlock() {
  std::uint32_t words[4];
  platform::vu::ReadMemory(platform::vu::kVu1DataAddress + platform::vu::kZephaProgress * 16, words, 16);
  return {words[0], words[1]};
}

std::uint32_t PixelAt(const platform::gs::Picture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                        static_cast<std::size_t>(x)] &
         0xFFFFFF;
}

int LitPixels(const platform::gs::Picture& picture, int x0, int y0, int x1, int y1) {
  int lit = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) lit += PixelAt(picture, x, y) != 0;
  return lit;
}

// The brightest channel of any pixel.
std::uint32_t Brightest(const platform::gs::Picture& picture) {
  std::uint32_t brightest = 0;
  for (const std::uint32_t pixel : picture.pixels)
    for (int shift : {0, 8, 16}) brightest = std::max(brightest, (pixel >> shift) & 0xFF);
  return brightest;
}

// The device as the game has it while a level loads, and the disc with the program's files.
class WarpTransitionEffect : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetProcessState();
    utLocalisation_ResetForTesting();
    m_root = std::make_unique<tsTempDataRoot>();
    m_root->Write("Zepha.bin", Bytes(platform::vu::ZephaCode(), platform::vu::kZephaCodeBytes));
    m_root->Write("Zepha.dat", Bytes(platform::vu::ZephaData(), platform::vu::kZephaDataBytes));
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
    pkByteCountSetCallback(nullptr, 0);
    g_currentDisplayEnvironment = m_savedDisplay;
    m_root.reset();
    utLocalisation_ResetForTesting();
    tsResetProcessState();
  }
  // The device's display: signal reset, environment applied as its frames apply it; the localisation's
  // broadcast standard follows it, as the shell sets it.
  static gxGSDisplayEnvironment StartDeviceDisplay(bool pal) {
    utLocalisation::Startup();
    utLocalisation::SetPAL60Mode(!pal);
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

  std::unique_ptr<tsTempDataRoot> m_root;
  gxGSDisplayEnvironment m_savedDisplay{};
};

struct Signal {
  bool pal;
  int height;
};

TEST_F(WarpTransitionEffect, ShowsTheTunnelWithAGrowingBarWhileLoadingThenHandsTheDeviceBack) {
  for (const Signal signal : {Signal{false, 448}, Signal{true, 512}}) {
    SCOPED_TRACE(signal.pal ? "PAL" : "NTSC");
    const gxGSDisplayEnvironment display = StartDeviceDisplay(signal.pal);
    const std::vector<std::uint8_t> vu1 = ts::FillVu1();
    // A load of half the expected bytes, read through the file layer.
    m_root->Write("Half.bin", std::string(static_cast<std::size_t>(kTotal / 2), 'x'));

    gmWarpTransitionEffect::Startup();
    ASSERT_TRUE(gmWarpTransitionEffect::IsInitialized());
    gmWarpTransitionEffect::Start(kTotal);
    ASSERT_TRUE(gmWarpTransitionEffect::IsStarted());
    s_deviceHandlerCalls = 0;
    EXPECT_EQ(CurrentHandler(), &gmWarpTransitionEffect_Interrupt) << "the effect's while it runs";
    EXPECT_EQ(VU1Module::GetInstance()->GetParameter(), 0xFFFF);
    EXPECT_EQ(ProgressBlock(), (std::vector<std::uint32_t>{0, 1})) << "starting";

    IdleRefreshes(6);
    const int framesBefore = VU1Module::GetInstance()->GetFrameCounter();
    IdleRefreshes(6);
    EXPECT_EQ(VU1Module::GetInstance()->GetFrameCounter(), framesBefore + 6) << "a program frame a refresh";
    EXPECT_EQ(s_deviceHandlerCalls, 0) << "the device's user function waits for its turn";

    // The program's display stands at one place for both signals, centred in the 60 Hz picture; the 50 Hz
    // picture is centred on the game's own display, which the program's lies 12 columns left of and 25 rows
    // above. Each buffer line shows twice. The bar: 240 pixels wide below the tunnel.
    const int centreX = signal.pal ? 320 - 12 : 320;
    const int centreY = signal.pal ? signal.height / 2 - 25 : signal.height / 2;
    const int barY = centreY + 2 * 96 + 4;
    const int quarter = centreX - 120 + 60, threeQuarters = centreX + 60;
    platform::gs::Picture empty;
    platform::gs::ComposeDisplay(empty, signal.pal);
    ASSERT_EQ(empty.width, 640);
    ASSERT_EQ(empty.height, signal.height);
    EXPECT_EQ(PixelAt(empty, quarter, barY), 0u) << "nothing loaded yet";
    EXPECT_GT(LitPixels(empty, centreX - 200, centreY - 220, centreX + 200, centreY + 160), 400) << "the tunnel";
    EXPECT_EQ(PixelAt(empty, 10, 10), 0u);
    EXPECT_EQ(PixelAt(empty, 630, signal.height - 10), 0u);

    {
      pkFile file;
      ASSERT_TRUE(file.Open("Half.bin", "rb"));
      std::vector<char> buffer(static_cast<std::size_t>(kTotal / 2));
      file.Read(buffer.data(), 1, static_cast<int>(buffer.size()));
    }
    EXPECT_EQ(ProgressBlock(), (std::vector<std::uint32_t>{500, 120})) << "half the bytes: half the bar";
    IdleRefreshes(2);
    platform::gs::Picture half;
    platform::gs::ComposeDisplay(half, signal.pal);
    EXPECT_EQ(PixelAt(half, quarter, barY), kFill) << "the bar's first half filled";
    EXPECT_EQ(PixelAt(half, threeQuarters, barY), 0u) << "its second half still empty";

    const int framesAtStop = VU1Module::GetInstance()->GetFrameCounter();
    gmWarpTransitionEffect::Stop();
    EXPECT_FALSE(gmWarpTransitionEffect::IsStarted());
    EXPECT_EQ(VU1Module::GetInstance()->GetFrameCounter() - framesAtStop, 32) << "the program's closing frames";
    EXPECT_EQ(CurrentHandler(), &DeviceHandler) << "the device's after Stop";
    EXPECT_GE(g_VSyncHandlerID, 0) << "the device's interrupt handlers stay";
    EXPECT_EQ(ts::Vu1Memories(), vu1) << "VU1 as the device left it";
    EXPECT_EQ(platform::ee::Read64(kDISPFB2), display.dispfb) << "the device's display again";
    EXPECT_EQ(platform::ee::Read64(kDISPLAY2), display.display);
    const int calls = s_deviceHandlerCalls;
    IdleRefreshes(2);
    EXPECT_EQ(s_deviceHandlerCalls, calls + 2);
    gmWarpTransitionEffect::Shutdown();
    EXPECT_FALSE(gmWarpTransitionEffect::IsInitialized());
    EXPECT_FALSE(VU1Module::Exists());
    utLocalisation_ResetForTesting();
  }
}

// What each refresh of the finish shows: the block and the word the program reads, and how bright the
// picture is.
struct FinishRefresh {
  std::vector<std::uint32_t> block;
  int parameter;
  std::uint32_t brightest;
};
std::vector<FinishRefresh> s_finish;
void KeepFinish(bool pal) {
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, pal);
  s_finish.push_back({ProgressBlock(), VU1Module::GetInstance()->GetParameter(),
                      Brightest(picture)});
}

TEST_F(WarpTransitionEffect, StopTellsTheProgramToFinishAndItFadesOutWithinItsFrames) {
  StartDeviceDisplay(false);
  gmWarpTransitionEffect::Startup();
  gmWarpTransitionEffect::Start(kTotal);
  IdleRefreshes(4);
  s_finish.clear();
  platform::ee::SetRefreshHook(KeepFinish);
  gmWarpTransitionEffect::Stop();
  platform::ee::SetRefreshHook(nullptr);
  // 32 refreshes with the program, then the two after the hand-back.
  ASSERT_EQ(s_finish.size(), 34u);
  for (std::size_t i = 0; i < 32; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s_finish[i].block, (std::vector<std::uint32_t>{1000, 32}));
    EXPECT_EQ(s_finish[i].parameter, 0xBFFF);
    // A refresh shows the buffer drawn at the one before: the first finishing frame shows at the second.
    if (i > 1) EXPECT_LE(s_finish[i].brightest, s_finish[i - 1].brightest) << "fading";
  }
  EXPECT_GT(s_finish.front().brightest, 0xC0u);
  EXPECT_EQ(s_finish.back().brightest, 0u) << "black once the program has left";
}

TEST_F(WarpTransitionEffect, TheProgressIsThousandthsOfTheTotalNeverDividingByNothing) {
  struct Case {
    int total, bytes;
    std::uint32_t progress;
  };
  const Case cases[] = {
      {kTotal, 10485760, 500},
      {kTotal, 32768, 1},
      {kTotal, kTotal, 1000},
      {kTotal, 31457280, 1500},  // more than expected: not capped
      {0, 32768, 1000},          // nothing expected: complete
      {-5, 32768, 1000},
      {1, std::numeric_limits<int>::max(), static_cast<std::uint32_t>(std::numeric_limits<int>::max())},
  };
  StartDeviceDisplay(false);
  gmWarpTransitionEffect::Startup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    gmWarpTransitionEffect::Start(c.total);
    EXPECT_EQ(gmWarpTransitionEffect::GetTotalBytesExpected(), c.total);
    gmWarpTransitionEffect_UpdateProgress(c.bytes);
    EXPECT_EQ(ProgressBlock(), (std::vector<std::uint32_t>{c.progress, 120}));
    gmWarpTransitionEffect::Stop();
  }
  // Outside a start the callback writes nothing.
  gmWarpTransitionEffect_UpdateProgress(10485760);
}

TEST_F(WarpTransitionEffect, ASecondStartupStartOrStopDoesNothing) {
  StartDeviceDisplay(false);
  gmWarpTransitionEffect::Startup();
  ASSERT_TRUE(gmWarpTransitionEffect::IsInitialized());
  // The files are read once: gone from the disc, a second start-up does not miss them.
  m_root.reset();
  ::testing::internal::CaptureStderr();
  gmWarpTransitionEffect::Startup();
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("gmWarpTransitionEffect"), std::string::npos);
  EXPECT_TRUE(gmWarpTransitionEffect::IsInitialized());

  gmWarpTransitionEffect::Start(kTotal);
  IdleRefreshes(3);
  gmWarpTransitionEffect_UpdateProgress(kTotal / 4);
  const int frames = VU1Module::GetInstance()->GetFrameCounter();
  gmWarpTransitionEffect::Start(kTotal / 2);
  EXPECT_EQ(gmWarpTransitionEffect::GetTotalBytesExpected(), kTotal) << "the first start's total";
  EXPECT_EQ(ProgressBlock(), (std::vector<std::uint32_t>{250, 120})) << "the progress is not started again";
  EXPECT_EQ(VU1Module::GetInstance()->GetFrameCounter(), frames);
  EXPECT_EQ(CurrentHandler(), &gmWarpTransitionEffect_Interrupt);

  gmWarpTransitionEffect::Stop();
  EXPECT_EQ(CurrentHandler(), &DeviceHandler) << "the handler from before the first start";
  const int refreshes = g_displayRefreshCount;
  const int stopped = VU1Module::GetInstance()->GetFrameCounter();
  gmWarpTransitionEffect::Stop();
  EXPECT_EQ(g_displayRefreshCount, refreshes) << "no wait";
  EXPECT_EQ(VU1Module::GetInstance()->GetFrameCounter(), stopped);
  EXPECT_EQ(CurrentHandler(), &DeviceHandler);
}

TEST_F(WarpTransitionEffect, WithoutTheProgramFilesItStaysUninitialisedSayingSoOnce) {
  StartDeviceDisplay(false);
  m_root.reset();
  m_root = std::make_unique<tsTempDataRoot>();
  m_root->Write("Zepha.bin", Bytes(platform::vu::ZephaCode(), platform::vu::kZephaCodeBytes));
  ::testing::internal::CaptureStderr();
  gmWarpTransitionEffect::Startup();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "gmWarpTransitionEffect: no program files \"Zepha.bin\" and \"Zepha.dat\": loading shows no warp tunnel\n");
  EXPECT_FALSE(gmWarpTransitionEffect::IsInitialized());
  EXPECT_FALSE(VU1Module::Exists()) << "the player is not kept";
  const std::vector<std::uint8_t> vu1 = ts::FillVu1();
  gmWarpTransitionEffect::Start(kTotal);
  EXPECT_FALSE(gmWarpTransitionEffect::IsStarted());
  EXPECT_EQ(CurrentHandler(), &DeviceHandler);
  gmWarpTransitionEffect::Stop();
  gmWarpTransitionEffect::Shutdown();
  EXPECT_EQ(ts::Vu1Memories(), vu1) << "VU1 untouched";
  EXPECT_EQ(CurrentHandler(), &DeviceHandler);
}

// A program whose frames never come (the device's VSync handler gone, the display still refreshing): the
// finish ends the program after 3.0 s of platform time, naming what it waited for.
TEST_F(WarpTransitionEffect, AFinishThatNeverComesIsFatalAfterThreeSeconds) {
  StartDeviceDisplay(false);
  gmWarpTransitionEffect::Startup();
  gmWarpTransitionEffect::Start(kTotal);
  EXPECT_EXIT(
      {
        RemoveInterruptCallbacks();
        gmWarpTransitionEffect::Stop();
      },
      ::testing::ExitedWithCode(1),
      "gmWarpTransitionEffect: still after 3.0 s waiting for the program's 32 closing frames \\(0 came\\)");
}

}  // namespace warpTransitionEffectTest
