// The loading screen: up and down once each however often asked, the bar's length for the bytes read and
// the section, the 1/30 s throttle, and the full bar and black frames at the end.
#include "game/flow/level/GM_LoadingBar.h"

#include "foundation/support/QOR_PS2TimerInternal.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A little more than 1/30 s, and half that, as the time mark counts (295 cycles a microsecond).
constexpr std::uint64_t kFrameCycles = 295 * 33400;
constexpr std::uint64_t kHalfFrameCycles = 295 * 16700;

class LoadingBar : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ee::SetCycleCount(1000);
    qorPS2TimerInternal::Restart();
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    gxImmediate::SetDevice(&device);
    gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
    vsyncWait = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank);
  }
  void TearDown() override {
    gmLoadingBar::Shutdown(true);
    gxImmediate::SetDevice(nullptr);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, vsyncWait);
    g_hackDisableClear = false;
    platform::ee::UseHostCycleCounter();
  }
  // The rectangles drawn since the last look: x and width of each, in the order drawn.
  struct Rect {
    float x1, y1, x2, y2;
  };
  std::vector<Rect> Rects() {
    std::vector<Rect> rects;
    for (const std::string& call : device.CallsNamed("RenderRect")) {
      Rect r{};
      unsigned colour = 0;
      float u = 0, v = 0;
      std::sscanf(call.c_str(), "RenderRect({%g, %g, 0x%x, %g, %g}, {%g, %g", &r.x1, &r.y1, &colour, &u, &v, &r.x2,
                  &r.y2);
      rects.push_back(r);
    }
    device.ClearCalls();
    return rects;
  }
  int Frames() const { return static_cast<int>(device.CallsNamed("EndFrame").size()); }
  // The bar's drawn length for the bytes, in the immediate space's units.
  float BarLength(int bytes) {
    device.ClearCalls();
    platform::ee::AdvanceCycleCount(kFrameCycles);
    gmLoadingBar::Render(bytes);
    const std::vector<Rect> rects = Rects();
    // Black, four corners, then the bar.
    if (rects.size() != 6u) {
      ADD_FAILURE() << rects.size() << " rectangles for " << bytes << " bytes";
      return -1.0f;
    }
    return (rects[5].x2 - rects[5].x1) / gxImmediate::GetCoordinateMapping().scaleX;
  }

  tsRecordingDevice device;
  bool vsyncWait = true;
};

TEST_F(LoadingBar, StartupDrawsEightEmptyBarsAndASecondStartupChangesNothing) {
  gmLoadingBar::Startup(1);
  EXPECT_TRUE(gmLoadingBar::IsShowing());
  EXPECT_EQ(Frames(), gmLoadingBar::c_forcedFrames);
  const std::vector<Rect> rects = Rects();
  ASSERT_EQ(rects.size(), 8u * 6u);
  for (int frame = 0; frame < 8; ++frame) EXPECT_FLOAT_EQ(rects[frame * 6 + 5].x2, rects[frame * 6 + 5].x1);
  // The black background covers the display; the corners split it in four.
  EXPECT_FLOAT_EQ(rects[0].x2, 640.0f);
  EXPECT_FLOAT_EQ(rects[0].y2, 448.0f);
  EXPECT_FLOAT_EQ(rects[4].x1, 320.0f);
  EXPECT_FLOAT_EQ(rects[4].y1, 224.0f);
  EXPECT_TRUE(g_hackDisableClear);
  EXPECT_FALSE(gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank));

  gmLoadingBar::Startup(0);
  EXPECT_EQ(gmLoadingBar::GetSection(), 1);
  EXPECT_EQ(gmLoadingBar::GetMaxByteCount(), 15728640);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(LoadingBar, ShutdownWhileDownDoesNothing) {
  device.ClearCalls();
  gmLoadingBar::Shutdown(false);
  EXPECT_FALSE(gmLoadingBar::IsShowing());
  EXPECT_TRUE(device.Calls().empty());
}

TEST_F(LoadingBar, EachSectionFillsTheBarAtItsOwnByteCount) {
  const struct {
    int section;
    int fullBytes;
  } cases[] = {{0, 6291456}, {1, 15728640}, {2, 6291456}, {3, 10485760}, {7, 15728640}, {-1, 15728640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    gmLoadingBar::Startup(c.section);
    EXPECT_EQ(gmLoadingBar::LoadByteCount(), c.fullBytes);
    EXPECT_FLOAT_EQ(BarLength(0), 0.0f);
    EXPECT_FLOAT_EQ(BarLength(c.fullBytes / 2), 45.0f);
    EXPECT_NEAR(BarLength(c.fullBytes - c.fullBytes / 90), 89.0f, 0.01f);
    EXPECT_FLOAT_EQ(BarLength(c.fullBytes), 90.0f);
    // More than the section expects keeps the bar full; a count gone negative keeps it empty.
    EXPECT_FLOAT_EQ(BarLength(c.fullBytes * 2), 90.0f);
    EXPECT_FLOAT_EQ(BarLength(-5), 0.0f);
    gmLoadingBar::Shutdown(true);
  }
}

TEST_F(LoadingBar, ASecondCallbackWithinAThirtiethOfASecondDrawsNothing) {
  gmLoadingBar::Startup(1);
  device.ClearCalls();
  platform::ee::AdvanceCycleCount(kFrameCycles);
  gmLoadingBar::Render(32768);
  EXPECT_EQ(Frames(), 1);
  device.ClearCalls();
  platform::ee::AdvanceCycleCount(kHalfFrameCycles);
  gmLoadingBar::Render(65536);
  EXPECT_EQ(Frames(), 0);
  // The skipped call did not move the mark: half a frame more and it draws.
  platform::ee::AdvanceCycleCount(kHalfFrameCycles + 2950);
  gmLoadingBar::Render(98304);
  EXPECT_EQ(Frames(), 1);
}

TEST_F(LoadingBar, ShutdownShowsEightFullBarsThenTwoBlackFramesAndPutsTheSwitchesBack) {
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, true);
  gmLoadingBar::Startup(0);
  EXPECT_FALSE(gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank));
  device.ClearCalls();
  gmLoadingBar::Shutdown(false);
  EXPECT_FALSE(gmLoadingBar::IsShowing());
  EXPECT_TRUE(gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank));
  EXPECT_FALSE(g_hackDisableClear);
  EXPECT_EQ(Frames(), gmLoadingBar::c_forcedFrames + gmLoadingBar::c_blackFrames);
  const float scale = gxImmediate::GetCoordinateMapping().scaleX;
  const std::vector<Rect> rects = Rects();
  ASSERT_EQ(rects.size(), 8u * 6u + 2u);
  for (int frame = 0; frame < 8; ++frame) {
    EXPECT_FLOAT_EQ((rects[frame * 6 + 5].x2 - rects[frame * 6 + 5].x1) / scale, 90.0f) << frame;
  }
  // The last two frames are the black background alone.
  for (int i = 48; i < 50; ++i) {
    EXPECT_FLOAT_EQ(rects[i].x2, 640.0f);
    EXPECT_FLOAT_EQ(rects[i].y2, 448.0f);
  }
  EXPECT_EQ(gmLoadingBar::GetCornerTexture(0), nullptr);
}

}  // namespace
