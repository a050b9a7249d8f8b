// Frames in flight: the list of a frame draws its buffer, the flip after that list has finished shows it, and
// the list drawn next draws into the other buffer, with the plain double-buffered scheme and with the dual-field
// supersampling scheme alike.
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "platform/gs/GS_Synthesiser.h"
#include "tests/support/TS_RenderDeviceState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace framePipeline {

constexpr std::uint32_t kDISPFB2 = 0x12000090;
constexpr int kPageBytes = 8192;

struct Scheme {
  const char* name;
  bool dualField;
};

class FramePipeline : public ::testing::TestWithParam<Scheme> {
 protected:
  void SetUp() override {
    tsResetRenderDeviceState();
    gxShaderManager::Startup();
    m_dualField = g_gxPS2_easyDualFieldEnabled;
    m_ratio = g_gxPS2_dualFieldAntialiasSampleRatioY;
    g_gxPS2_easyDualFieldEnabled = GetParam().dualField;
    // As the game shell starts the device: fields of the display's own height.
    g_gxPS2_dualFieldAntialiasSampleRatioY = 1.0f;
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    device = std::make_unique<gxRenderDevicePS2>();
    device->Startup();
  }
  void TearDown() override {
    device->Shutdown();
    device.reset();
    g_gxPS2_easyDualFieldEnabled = m_dualField;
    g_gxPS2_dualFieldAntialiasSampleRatioY = m_ratio;
    gxShaderManager::Shutdown();
    tsResetRenderDeviceState();
    g_gxInternal_requestDualFieldRendering = false;
    g_waitForEvenVsync = false;
  }
  // A frame that fills the whole picture with `colour`; returns the buffer it asked to show.
  const gxFrameBuffer* Frame(std::uint32_t colour) {
    device->BeginFrame();
    device->SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(colour));
    device->ClearViewport(1, colour, 1.0f, 0);
    device->EndFrame();
    return device->GetDisplayTarget();
  }
  // The displayed page and the picture's centre (0xBBGGRR).
  static int DisplayedPage() { return static_cast<int>(platform::gs::ReadPrivileged(kDISPFB2) & 0x1FF); }
  static std::uint32_t DisplayedCentre() {
    platform::gs::Picture picture;
    platform::gs::ComposeDisplay(picture, false);
    return picture.pixels[static_cast<std::size_t>(picture.height / 2) * picture.width + picture.width / 2] & 0xFFFFFF;
  }
  static int Page(const gxFrameBuffer* buffer) { return buffer->GetMemoryRange().start / kPageBytes; }

  std::unique_ptr<gxRenderDevicePS2> device;

 private:
  bool m_dualField = true;
  float m_ratio = 2.0f;
};

// The start-up with both fields drawn or one: the request the scene displays latch, the frame rate aimed at and
// the vertical blank waited for.
TEST_P(FramePipeline, StartupRequestsBothFieldsAndAimsAtTheirFrameRate) {
  const bool dual = GetParam().dualField;
  EXPECT_EQ(g_gxInternal_requestDualFieldRendering, dual);
  EXPECT_EQ(g_waitForEvenVsync, dual);
  EXPECT_EQ(gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate), dual ? 30.0f : 60.0f);
  EXPECT_EQ(g_shaderGroupForDualTransform, g_defaultShaderGroup);
}

TEST_P(FramePipeline, AFlipShowsTheBufferTheLastFinishedListDrew) {
  // Channels of 0 and 0xFF come through a 16-bit buffer's dithering unchanged (0xFF as 0xF8).
  const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  const std::uint32_t shown[] = {0x0000F8, 0x00F800, 0xF80000, 0x00F8F8, 0xF8F800, 0xF800F8};
  // Past the start-up frames, whose lists are not drawn.
  for (int i = 0; i < 4; ++i) Frame(0xFF000000);
  // Two frames in a row, from the start: each flip shows the buffer of the list that finished last.
  for (std::size_t n = 0; n + 1 < std::size(colours); ++n) {
    SCOPED_TRACE(n);
    const gxFrameBuffer* drawn = Frame(colours[n]);
    ASSERT_NE(drawn, nullptr);
    const gxFrameBuffer* next = Frame(colours[n + 1]);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(Page(drawn), Page(next)) << "the next list draws into the other buffer";
    // The flip at the following frame's start: frame n's list has finished (frame n + 1's is in flight).
    device->BeginFrame();
    EXPECT_EQ(DisplayedPage(), Page(drawn));
    EXPECT_EQ(DisplayedCentre(), shown[n]);
    device->EndFrame();
    // And one later, frame n + 1's.
    device->BeginFrame();
    EXPECT_EQ(DisplayedPage(), Page(next));
    EXPECT_EQ(DisplayedCentre(), shown[n + 1]);
    device->EndFrame();
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, FramePipeline,
                         ::testing::Values(Scheme{"DefaultScheme", false}, Scheme{"DualFieldSupersampling", true}),
                         [](const ::testing::TestParamInfo<Scheme>& info) { return std::string(info.param.name); });

}  // namespace framePipeline
