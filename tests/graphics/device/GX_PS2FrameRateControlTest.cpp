/*
 * Simulates frames by writing the timing globals and checks the frame-rate icon, the rate text,
 * the smooth-mode flag and the detail level that follow from them. The fixture's Frame sets the
 * times and then calls RenderFrameRateIndicatorIfNecessary, which both draws and runs the control.
 * Control state is global and carries from one Frame to the next, so the order of slow and safe
 * frames within a test matters. SetUp and TearDown both reset that state to keep the tests
 * independent.
 */
#include "graphics/device/GX_PS2FrameRateControl.h"

#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PS2Overlays.h"
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/support/TS_OverlayDevice.h"

#include <gtest/gtest.h>

namespace {

// Two refreshes at this rate last about 33.37 ms, just over kPeriod, the 33.33 ms CPU budget that
// the tests approach or reach.
constexpr float kRefresh = 59.94f;
constexpr float kPeriod = 1.0f / 30.0f;

class FrameRateControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gxPerformanceManager::Startup();
    // Mode 0 is normal play, where the icon is drawn and the detail may fall; TearDown puts mode 1
    // back.
    qorPerformanceManagerSetMode(0);
    gxPS2Internal_ResetFrameRateControl();
    g_ps2DeviceInfoRect = gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f);
    g_consoleText = &console;
  }
  void TearDown() override {
    g_consoleText = nullptr;
    qorPerformanceManagerSetMode(1);
    gxPS2Internal_ResetFrameRateControl();
    g_gameTimeCPU = g_renderTimeCPU = g_DMARenderTime = g_renderTotalTime = 0.0f;
    g_gxPS2_smoothSingleDropFrames = false;
    g_gxPS2_alwaysShowFrameRate = false;
    gxPerformanceManager::Shutdown();
  }
  // One frame of `refreshes` display refreshes with the given CPU time.
  void Frame(int refreshes, float cpu = 0.01f) {
    // Shapes are cleared per frame, so the triangle counts belong to the latest Frame; the console
    // lines are not cleared.
    device.ClearShapes();
    g_gameTimeCPU = cpu;
    g_renderTimeCPU = 0.0f;
    g_DMARenderTime = 0.01f;
    g_renderTotalTime = static_cast<float>(refreshes) / kRefresh;
    RenderFrameRateIndicatorIfNecessary();
  }

  tsOverlayDevice device;
  tsRecordingConsoleText console;
};

TEST_F(FrameRateControlTest, TheIconShowsHowManyRefreshesTheFrameTook) {
  const struct {
    int refreshes;
    int blinkBit;
    bool icon;
    std::uint32_t outline;
    std::uint32_t fill;
  } cases[] = {
      {2, 0, false, 0, 0},
      {1, 0, true, 0xFF000000, 0xFF20A020},
      {3, 0x20, true, 0xFF000000, 0x80B0B000},
      {4, 0, true, 0xFF000000, 0xFFF08000},
      {4, 0x20, true, 0xFFFFFFFF, 0xFFF08000},
      {5, 0x20, true, 0xFFFFFFFF, 0xFFFF0000},
      {9, 0, true, 0xFF000000, 0xFFFF0000},
  };
  // The 0x20 bit of the refresh counter turns the outline white from four refreshes up; at three
  // the outline stays black.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.refreshes) + " refreshes, blink bit " + std::to_string(c.blinkBit));
    g_displayRefreshStart = c.blinkBit;
    Frame(c.refreshes);
    ASSERT_EQ(device.triangles.size(), c.icon ? 2u : 0u);
    if (!c.icon) continue;
    EXPECT_EQ(device.triangles[0].corners[0].colour, c.outline);
    EXPECT_EQ(device.triangles[1].corners[0].colour, c.fill);
    // On the 448-line rectangle set in SetUp this is y = 350.8.
    EXPECT_FLOAT_EQ(device.triangles[0].corners[0].y, 448.0f - 90.0f - 7.2f);
  }
  // TearDown does not restore this counter, so the test does.
  g_displayRefreshStart = 0;
}

TEST_F(FrameRateControlTest, TheRateTextShowsFieldsPerSecond) {
  g_gxPS2_alwaysShowFrameRate = true;
  Frame(2);
  // Two refreshes at 59.94 Hz make one frame, which is 29.97 frames or 59.94 fields per second,
  // printed as 59.9.
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0].text, " 59.9Hz");
  EXPECT_EQ(console.lines[0].row, 18);
}

TEST_F(FrameRateControlTest, AnOverBudgetFrameLeavesTheSmoothModeAndSafeFramesBringItBack) {
  Frame(2);
  EXPECT_TRUE(g_gxPS2_loadBalancing_isRunning60Hz);
  EXPECT_FLOAT_EQ(g_cameraInterpolationRatio, 0.5f);
  // With single-drop smoothing off, one frame that uses the whole budget is enough to leave the
  // smooth mode.
  Frame(3, kPeriod);
  EXPECT_FALSE(g_gxPS2_loadBalancing_isRunning60Hz);
  EXPECT_FLOAT_EQ(g_cameraInterpolationRatio, 1.0f);
  EXPECT_FALSE(g_waitForEvenVsync);
  EXPECT_TRUE(g_tearOnDropFrames);
  // Two safe, one unsafe, one safe: the safe count is cumulative.
  Frame(2);
  Frame(2);
  EXPECT_FALSE(g_gxPS2_loadBalancing_isRunning60Hz);
  Frame(2, kPeriod - 0.0001f);
  EXPECT_FALSE(g_gxPS2_loadBalancing_isRunning60Hz);
  // This is the third safe frame. The unsafe one, 0.1 ms under the budget, neither counted nor
  // cleared the two before it.
  Frame(2);
  EXPECT_TRUE(g_gxPS2_loadBalancing_isRunning60Hz);
  EXPECT_TRUE(g_waitForEvenVsync);
  EXPECT_FALSE(g_tearOnDropFrames);
  // Five frames at 0.005 each take 0.025 off; the frame that restores the smooth mode is still one
  // of them.
  EXPECT_FLOAT_EQ(g_gxPS2_loadBalancingDetail, 0.975f) << "the slow frame and the four out of the smooth mode sank it";
}

TEST_F(FrameRateControlTest, SmoothingSingleDropFramesNeedsTwoInARow) {
  g_gxPS2_smoothSingleDropFrames = true;
  Frame(3, kPeriod);
  EXPECT_TRUE(g_gxPS2_loadBalancing_isRunning60Hz);
  Frame(2);
  Frame(3, kPeriod);
  EXPECT_TRUE(g_gxPS2_loadBalancing_isRunning60Hz) << "a safe frame between resets the count";
  Frame(3, kPeriod);
  EXPECT_FALSE(g_gxPS2_loadBalancing_isRunning60Hz);
}

TEST_F(FrameRateControlTest, DetailFallsOnlyWhileTheBudgetIsNearlyUsed) {
  Frame(2, kPeriod - 0.0005f);
  EXPECT_FLOAT_EQ(g_gxPS2_loadBalancingDetail, 0.995f);
  Frame(2);
  EXPECT_FLOAT_EQ(g_gxPS2_loadBalancingDetail, 1.0f);
  // At 0.005 a frame, 100 frames reach 0.5; the other 100 show that the detail stops there.
  for (int i = 0; i < 200; ++i) Frame(2, kPeriod - 0.0005f);
  EXPECT_FLOAT_EQ(g_gxPS2_loadBalancingDetail, 0.5f);
}

TEST_F(FrameRateControlTest, OutsideNormalPlayTheDetailStaysWholeAndTheWaitIsForAnEvenRefresh) {
  qorPerformanceManagerSetMode(1);
  // A lowered detail and a nearly full budget would both keep it under 1 in normal play, so
  // reading 1 shows the mode overrides them.
  g_gxPS2_loadBalancingDetail = 0.7f;
  Frame(3, kPeriod - 0.0005f);
  EXPECT_FLOAT_EQ(g_gxPS2_loadBalancingDetail, 1.0f);
  EXPECT_TRUE(g_waitForEvenVsync);
  EXPECT_FALSE(g_tearOnDropFrames);
  EXPECT_TRUE(device.triangles.empty()) << "the indicator is for normal play";
}

TEST_F(FrameRateControlTest, DuringASupersampleCaptureTheIconHidesButControlRuns) {
  gxPS2ScreenCaptureSupersampling::Start();
  Frame(5, kPeriod);
  gxPS2ScreenCaptureSupersampling::Abandon();
  EXPECT_TRUE(device.triangles.empty());
  EXPECT_FALSE(g_gxPS2_loadBalancing_isRunning60Hz);
}

}  // namespace
