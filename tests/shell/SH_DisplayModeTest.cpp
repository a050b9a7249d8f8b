#include "shell/SH_DisplayMode.h"

#include "foundation/util/UT_Localisation.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A device that keeps its scheme and writes down its frames and display-mode changes.
class ModeDevice : public gxRenderDeviceBase {
 public:
  void BeginFrame() override { log.push_back("begin"); }
  void EndFrame() override { log.push_back("end"); }
  // Logs the change, then lets the base class carry it out, so a test can check both the moment of
  // the switch and the mode that results.
  void SetDisplayMode(int mode) override {
    log.push_back("mode " + std::to_string(mode));
    gxRenderDeviceBase::SetDisplayMode(mode);
  }
  // A null scheme leaves the current one in place; the null-scheme test relies on this.
  void SetRenderScheme(gxRenderScheme* scheme) override {
    if (scheme != nullptr) current = scheme;
  }
  gxRenderScheme* GetRenderScheme() const override { return current; }

  // Not owned: it points at a scheme on the test's stack, and some tests set it directly to skip
  // SetRenderScheme.
  gxRenderScheme* current = nullptr;
  std::vector<std::string> log;
};

class PlainFrameBuffer : public gxFrameBuffer {
 public:
  PlainFrameBuffer() : gxFrameBuffer(512, 448, 16) {}
  gxTexture* GetTexture() const override { return nullptr; }
};

// A scheme with a front and a back frame buffer of its own.
class TwoBufferScheme : public gxRenderScheme {
 public:
  gxFrameBuffer* GetFrameBuffer(gxFrameBufferStatus status) const override {
    // Every status other than Front gives the back buffer.
    return status == gxFrameBufferStatus_Front ? m_front.get() : m_back.get();
  }

 private:
  std::unique_ptr<gxFrameBuffer> m_front = std::make_unique<PlainFrameBuffer>();
  std::unique_ptr<gxFrameBuffer> m_back = std::make_unique<PlainFrameBuffer>();
};

class DisplayMode : public ::testing::Test {
 protected:
  void SetUp() override {
    gmOptions::Startup();
    // NTSC: no broadcast offset.
    utLocalisation::Startup();
    // Keeps the broadcast offset out of the sums, so the offsets expected by the tests come from
    // the screen position alone.
    utLocalisation::SetPAL60Mode(true);
  }
  void TearDown() override {
    // The mode is put back while utLocalisation is still up, and the two shutdowns then run in the
    // reverse order of the start.
    utLocalisation::SetPAL60Mode(false);
    utLocalisation::Shutdown();
    gmOptions::Shutdown();
  }
};

TEST_F(DisplayMode, BlankFramesCountTwentyEachSideOfTheSwitchOnlyWhenAsked) {
  ModeDevice device;
  TwoBufferScheme scheme;
  device.current = &scheme;
  shSetDisplayMode(0x3B, true);
  // The whole log is compared, so order counts: 20 begin/end pairs, the mode, 20 pairs more, 81
  // entries in all. The log writes the mode in decimal, 0x3B as 59.
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) expected.insert(expected.end(), {"begin", "end"});
  expected.push_back("mode 59");
  for (int i = 0; i < 20; ++i) expected.insert(expected.end(), {"begin", "end"});
  EXPECT_EQ(device.log, expected);
  EXPECT_EQ(scheme.GetDisplayMode(), 0x3B);
  device.log.clear();
  shSetDisplayMode(0xBB, false);
  EXPECT_EQ(device.log, (std::vector<std::string>{"mode 187"}));
  EXPECT_EQ(scheme.GetDisplayMode(), 0xBB);
}

TEST_F(DisplayMode, WithoutASchemeOnlyTheBlankFramesRun) {
  ModeDevice device;
  shSetDisplayMode(0x3B, true);
  // Two sides of 20 frames with two entries each make 80; a mode entry would make it 81.
  EXPECT_EQ(device.log.size(), 80u);
  EXPECT_EQ(device.GetDisplayMode(), 0) << "no scheme, no mode";
}

TEST_F(DisplayMode, TheScreenPositionReachesBothFrameBuffersWithAnEvenVerticalOffset) {
  struct Case {
    float x, y;
    float shownX, shownY;
  };
  // The vertical offset drops to an even number towards zero: 3 gives 2, -3 gives -2 and not -4,
  // 1.5 gives 0. The horizontal one passes unchanged, 5.5 included.
  const Case cases[] = {
      {0.0f, 3.0f, 0.0f, 2.0f},   {0.0f, -3.0f, 0.0f, -2.0f}, {5.5f, 4.0f, 5.5f, 4.0f},
      {-1.0f, 1.5f, -1.0f, 0.0f}, {2.0f, -0.5f, 2.0f, 0.0f},  {0.0f, 2.75f, 0.0f, 2.0f},
  };
  ModeDevice device;
  TwoBufferScheme scheme;
  // One scheme serves all the cases, so each call must replace the offset and not add to it: after
  // 2 from the first case, the second must show -2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetX, c.x);
    gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetY, c.y);
    shSetCurrentRenderScheme(&scheme);
    EXPECT_EQ(device.current, &scheme);
    for (gxFrameBufferStatus status : {gxFrameBufferStatus_Front, gxFrameBufferStatus_Back}) {
      EXPECT_EQ(scheme.GetFrameBuffer(status)->GetDisplayOffset().x, c.shownX);
      EXPECT_EQ(scheme.GetFrameBuffer(status)->GetDisplayOffset().y, c.shownY);
    }
  }
}

TEST_F(DisplayMode, ANullSchemeKeepsTheDevicesOwnAndOffsetsIt) {
  ModeDevice device;
  TwoBufferScheme scheme;
  device.current = &scheme;
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetY, 3.0f);
  shSetCurrentRenderScheme(nullptr);
  EXPECT_EQ(device.current, &scheme);
  EXPECT_EQ(scheme.GetFrameBuffer(gxFrameBufferStatus_Front)->GetDisplayOffset().y, 2.0f);
}

TEST_F(DisplayMode, PalAddsItsBroadcastOffset) {
  // Undoes the fixture's setting before the scheme is installed, since the offset is worked out in
  // that call.
  utLocalisation::SetPAL60Mode(false);
  ModeDevice device;
  TwoBufferScheme scheme;
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetX, 1.0f);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetY, 3.0f);
  // Across, 12 + 1 gives 13 and stays odd, as only the vertical offset is made even.
  shSetCurrentRenderScheme(&scheme);
  // (12, 58) for the PAL standard's 448 lines, plus the screen position, made even: 61 gives 60.
  EXPECT_EQ(scheme.GetFrameBuffer(gxFrameBufferStatus_Front)->GetDisplayOffset().x, 13.0f);
  EXPECT_EQ(scheme.GetFrameBuffer(gxFrameBufferStatus_Front)->GetDisplayOffset().y, 60.0f);
}

}  // namespace
