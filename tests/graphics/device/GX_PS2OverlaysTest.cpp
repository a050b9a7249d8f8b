/*
 * Checks the debug overlays drawn by RenderDeviceInformation, and the start and stop rules of the
 * statistical profiler. The overlay tests set switches and timing globals, call the function once
 * per simulated frame and read back what the recording device and console received. Those switches
 * are process-wide, so the fixture sets a known state before a test and restores it afterwards.
 */
#include "graphics/device/GX_PS2Overlays.h"

#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "foundation/support/QOR_StatProfiler.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ResourceManager.h"
#include "tests/support/TS_OverlayDevice.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class OverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gxPerformanceManager::Startup();
    gxResourceManager::Startup();
    qorPerformanceManagerSetMode(0);
    g_consoleText = &console;
    // Frame 10 is past the start-up frames, during which nothing would be drawn.
    g_newFrameCount = 10;
    // With the indicator off, the console holds just the lines a test asks for, so they can be
    // counted and indexed.
    g_showFrameRateIndicator = false;
    // Every frame of a device measures these: start from none measured, whatever ran before.
    g_gameTimeCPU = g_renderTimeCPU = g_DMARenderTime = g_renderTotalTime = 0.0f;
  }
  void TearDown() override {
    g_consoleText = nullptr;
    g_newFrameCount = 0;
    g_showFrameRateIndicator = true;
    g_gxPS2_showTimingTextPercentages = true;
    g_showResourceManagerInfo = false;
    g_gxPS2_showResolutionTestPattern = false;
    g_gameTimeCPU = g_renderTimeCPU = g_DMARenderTime = g_renderTotalTime = 0.0f;
    qorPerformanceManagerSetMode(1);
    // The managers go down in the reverse of the order they came up.
    gxResourceManager::Shutdown();
    gxPerformanceManager::Shutdown();
    gxPS2Internal_ResetFrameRateControl();
  }
  void TimingText(bool on) { gxPerformanceManager::SetSwitch(gxPerformanceSwitch_TimingTextRender, on); }

  tsOverlayDevice device;
  tsRecordingConsoleText console;
};

TEST_F(OverlaysTest, NothingIsDrawnDuringTheStartUpFrames) {
  TimingText(true);
  g_gxPS2_showResolutionTestPattern = true;
  g_forceFrameRateIndicator = true;
  // Five refreshes would give an icon and end the smooth mode if the control ran, so the checks
  // below cannot pass by default.
  g_renderTotalTime = 5.0f / 59.94f;
  // One frame below the limit is still start-up; the limit itself, set further down, is the first
  // frame drawn.
  g_newFrameCount = g_ps2StartupSequenceFrameCount - 1;
  RenderDeviceInformation();
  EXPECT_TRUE(console.lines.empty());
  EXPECT_TRUE(device.rects.empty());
  EXPECT_TRUE(device.triangles.empty());
  EXPECT_TRUE(g_gxPS2_loadBalancing_isRunning60Hz) << "the frame-rate control does not run either";
  g_newFrameCount = g_ps2StartupSequenceFrameCount;
  RenderDeviceInformation();
  g_forceFrameRateIndicator = false;
  EXPECT_FALSE(device.triangles.empty());
  EXPECT_EQ(g_ps2DeviceInfoRect.bottom, 448.0f);
}

TEST_F(OverlaysTest, TimingLinesTurnToTheWarningColourAboveTheLevel) {
  TimingText(true);
  const float period = 1.0f / 30.0f;
  // The warning level lies between 98% and 99% of a 1/30 s period.
  const struct {
    float cpu;
    unsigned int colour;
    const char* text;
  } cases[] = {
      {0.98f * period, 0xFFFFFFFF, "CPU  98.0%"},
      {0.99f * period, 0xFFFF0000, "CPU  99.0%"},
  };
  for (const auto& c : cases) {
    console.lines.clear();
    // The render time is still 0 from SetUp, so the CPU line here is the game time alone.
    g_gameTimeCPU = c.cpu;
    g_DMARenderTime = 0.5f * period;
    RenderDeviceInformation();
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0].text, c.text);
    EXPECT_EQ(console.lines[0].colour, c.colour);
    EXPECT_EQ(console.lines[1].text, "             GPU  50.0%");
    EXPECT_EQ(console.lines[1].colour, 0xFFFFFFFFu);
  }
}

TEST_F(OverlaysTest, InMillisecondsTheGpuLineShowsTheTransferCounter) {
  TimingText(true);
  g_gxPS2_showTimingTextPercentages = false;
  g_renderTimeCPU = 0.004f;
  // The 0.0125 s given here shows as 12.50ms and also goes into the history slot for this frame,
  // the frame count modulo the history length.
  UpdatePerformanceCounters(0.0125f);
  RenderDeviceInformation();
  ASSERT_EQ(console.lines.size(), 2u);
  EXPECT_EQ(console.lines[0].text, "CPU  4.00ms");
  EXPECT_EQ(console.lines[1].text, "             GPU 12.50ms");
  EXPECT_FLOAT_EQ(g_gpuRenderTimeHistory[g_newFrameCount % kTimingHistoryLength], 0.0125f);
}

TEST_F(OverlaysTest, WithoutAConsoleNothingIsPrintedAndNothingFails) {
  TimingText(true);
  g_showResourceManagerInfo = true;
  g_consoleText = nullptr;
  RenderDeviceInformation();
  EXPECT_TRUE(console.lines.empty());
}

TEST_F(OverlaysTest, ResourceMemoryPrintsInWholeKilobytes) {
  TimingText(true);
  g_showResourceManagerInfo = true;
  // The kilobytes round down: 1023 bytes print as 0K and 1024 as 1K.
  gxResourceManager::GetResourceStatus(gxResourceType_Vertex, gxResourceCounter_Memory)->current = 1023;
  gxResourceManager::GetResourceStatus(gxResourceType_SceneNode, gxResourceCounter_Memory)->current = 1024;
  RenderDeviceInformation();
  // Two timing lines come first, then 16 resource lines starting at row 3, so the entry at offset
  // 7 is on row 10.
  ASSERT_EQ(console.lines.size(), 2u + 16u);
  const auto& vertex = console.lines[2];
  EXPECT_EQ(vertex.row, 3);
  EXPECT_EQ(vertex.colour, 0xFF0000FFu);
  EXPECT_NE(vertex.text.find("      0      0K"), std::string::npos) << vertex.text;
  EXPECT_NE(console.lines[2 + 7].text.find("      0      1K"), std::string::npos) << console.lines[9].text;
  EXPECT_EQ(console.lines[2 + 7].row, 10);
}

TEST_F(OverlaysTest, TheTestPatternIsAGridInsideAnOutline) {
  g_gxPS2_showResolutionTestPattern = true;
  RenderDeviceInformation();
  // 10 columns and 7 rows of lines every 64 pixels, then the four sides.
  ASSERT_EQ(device.rects.size(), 10u + 7u + 4u);
  // The vertical lines come first, at x = 0, 64 and so on, so index 9 is at 9 * 64 = 576.
  EXPECT_FLOAT_EQ(device.rects[9].corners[0].x, 576.0f);
  EXPECT_EQ(device.rects[0].corners[0].colour, 0xFF808080u);
  // Index 19 is the third side, after 10 + 7 grid lines and two sides; x = 639 is the last column
  // of a 640-wide screen.
  EXPECT_FLOAT_EQ(device.rects[19].corners[0].x, 639.0f) << "the right side lies inside the rectangle";
}

TEST(StatisticalProfiler, ARunStopsAtItsLimitAndAWaitingRequestStartsAfterIt) {
  const auto previous = std::filesystem::current_path();
  const auto folder = std::filesystem::temp_directory_path() / ("statprofile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The profiler's files are looked for in the working directory, so the run moves to a temporary
  // folder named by process id.
  std::filesystem::current_path(folder);
  g_gxPS2_statProfileStart = true;
  gxPS2Internal_UpdateStatisticalProfiler();
  EXPECT_TRUE(g_gxPS2_statProfileEnabled);
  EXPECT_FALSE(g_gxPS2_statProfileStart);
  // A request made during a run stays set until that run is over.
  g_gxPS2_statProfileStart = true;
  // These 199 updates bring the count to one below the limit of 200. The next one stops the run
  // without starting the waiting request, which takes a further update.
  for (int frame = 1; frame < 200; ++frame) gxPS2Internal_UpdateStatisticalProfiler();
  EXPECT_TRUE(g_gxPS2_statProfileEnabled);
  EXPECT_EQ(g_gxPS2_statProfileFrameCount, 199);
  gxPS2Internal_UpdateStatisticalProfiler();
  EXPECT_FALSE(g_gxPS2_statProfileEnabled) << "stopped at the start of its 200th frame";
  gxPS2Internal_UpdateStatisticalProfiler();
  EXPECT_TRUE(g_gxPS2_statProfileEnabled) << "the request made during the run";
  g_gxPS2_statProfileFrameMax = 1;
  gxPS2Internal_UpdateStatisticalProfiler();
  // The limit is global, so it is put back before the check.
  g_gxPS2_statProfileFrameMax = 200;
  EXPECT_FALSE(g_gxPS2_statProfileEnabled);
  // Only the sample data: nothing runnable.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().string().find(".bat"), std::string::npos) << entry.path();
  }
  // The working directory leaves the folder before the folder is deleted.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

}  // namespace
