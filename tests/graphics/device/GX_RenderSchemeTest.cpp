/*
 * Runs the default and supersampling render schemes on a test device and checks buffer layout,
 * buffer swapping and the packets a frame writes. A test installs a scheme, begins a frame, notes
 * currentVU1Task and ends the frame, so that the packets found from there on are those EndFrame
 * wrote. Several switches are globals shared with the device code, such as the motion blur debug
 * weight, the load balancing flags and the visibility test. Tests that change them put them back
 * before they finish, since a later test would otherwise start from the changed values.
 */
#include "graphics/device/GX_RenderScheme.h"

#include "graphics/device/GX_DefaultRenderScheme.h"
#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2Overlays.h"
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/device/GX_TextureRenderSurface.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "graphics/device/GX_VisibilityTest.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_RegisterPackets.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RenderSchemes : public tsDeviceTest<> {
 protected:
  // One device frame through the scheme; the list it wrote after the frame began is kept for inspection.
  const std::uint32_t* Frame(gxRenderScheme& scheme) {
    device->SetRenderScheme(&scheme);
    device->BeginFrame();
    // Taken between BeginFrame and EndFrame, so whatever BeginFrame wrote is left out of the
    // packets examined.
    const std::uint32_t* from = currentVU1Task;
    device->EndFrame();
    return from;
  }
  // Vertex alphas of the drawing packets from `at` on.
  static std::vector<std::uint64_t> BlendAlphas(const std::uint32_t* at) {
    std::vector<std::uint64_t> alphas;
    for (const auto& packet : tsDrawingPackets(at)) {
      // Register 0x01 is the GS colour register RGBAQ, with alpha in bits 24 to 31. The first
      // write stands for the whole packet, and front() needs the packet to hold at least one.
      alphas.push_back((tsNamedWrites(packet, 0x01).front().value >> 24) & 0xFF);
    }
    return alphas;
  }
};

TEST_F(RenderSchemes, DefaultSchemeAlternatesItsBuffersAndSharesItsDepthBuffer) {
  // Zero depth bits give a scheme without a depth buffer, while the 24 passed below creates one.
  gxDefaultRenderScheme none(320, 224, 16, 0);
  EXPECT_EQ(none.GetDepthBuffer(), nullptr);
  EXPECT_EQ(none.GetName(), "DefaultScheme");
  EXPECT_EQ(none.GetVideoPartition()->GetName(), "DefaultScheme");

  gxDefaultRenderScheme scheme(320, 224, 16, 24);
  ASSERT_NE(scheme.GetDepthBuffer(), nullptr);
  gxFrameBuffer* back = scheme.GetFrameBuffer(gxFrameBufferStatus_Back);
  gxFrameBuffer* front = scheme.GetFrameBuffer(gxFrameBufferStatus_Front);
  EXPECT_EQ(back->GetName(), "FrameBuffer1");
  EXPECT_EQ(front->GetName(), "FrameBuffer0");
  EXPECT_EQ(back->GetDepthBuffer(), scheme.GetDepthBuffer());
  EXPECT_EQ(front->GetDepthBuffer(), scheme.GetDepthBuffer());
  // Status 2 is neither back nor front, and the lookup answers null instead of indexing past the
  // two buffers.
  EXPECT_EQ(scheme.GetFrameBuffer(static_cast<gxFrameBufferStatus>(2)), nullptr);
  // The partition shrank to the three surfaces.
  const gxVideoMemoryRange used = scheme.GetVideoPartition()->GetMemoryRangeUsed();
  EXPECT_EQ(scheme.GetVideoPartition()->GetMemoryRange().start, used.start);
  EXPECT_EQ(scheme.GetVideoPartition()->GetMemoryRange().end, used.end);

  // One frame swaps the roles: FrameBuffer0, the front buffer until now, becomes the back buffer.
  // The second frame below swaps them back.
  Frame(scheme);
  EXPECT_EQ(scheme.GetFrameBuffer(gxFrameBufferStatus_Back), front);
  EXPECT_EQ(device->GetDisplayTarget(), front);
  EXPECT_EQ(front->GetDepthBuffer(), scheme.GetDepthBuffer());  // reattached after the filters
  EXPECT_FALSE(scheme.IsRendering());
  EXPECT_EQ(scheme.GetFrameCount(), 1);
  Frame(scheme);
  EXPECT_EQ(scheme.GetFrameBuffer(gxFrameBufferStatus_Back), back);
}

TEST_F(RenderSchemes, DefaultSchemeJittersOddFieldsAndFiltersTheOtherField) {
  gxDefaultRenderScheme scheme(320, 224, 32, 0);
  device->SetRenderScheme(&scheme);
  // The field type comes from the display refreshes: frames of both kinds come round.
  for (int jitter : {0, 1, 2}) {
    device->SetRenderState(gxRenderState_AntialiasJitterType, jitter);
    for (int frame = 0; frame < 3; ++frame) {
      device->BeginFrame();
      const bool odd = scheme.GetDisplayFieldType() == 1;
      // Jitter type 1 moves an odd field by 0.25 in both x and y, type 2 by 0.25 in y alone, and
      // type 0 not at all. Even fields stay at 0 for every type.
      const float y = jitter != 0 && odd ? 0.25f : 0.0f;
      const float x = jitter == 1 ? y : 0.0f;
      EXPECT_FLOAT_EQ(device->GetRenderValue(gxRenderValue_ScreenSpaceOffsetX), x) << jitter << odd;
      EXPECT_FLOAT_EQ(device->GetRenderValue(gxRenderValue_ScreenSpaceOffsetY), y) << jitter << odd;
      // Read after the offsets are checked and before EndFrame, because the filter is drawn by
      // EndFrame.
      const std::uint32_t* from = currentVU1Task;
      device->EndFrame();
      // The interlace filter: one convolution for frames of the even field.
      EXPECT_EQ(tsDrawingPackets(from).size(), jitter != 0 && !odd ? 1u : 0u) << jitter << odd;
    }
  }
  EXPECT_EQ(g_ps2GSRegisterArray[0x22], 0u);  // SCANMSK back to all lines
}

TEST_F(RenderSchemes, SupersamplingSchemeLaysOutItsBuffersOverEachOther) {
  {
    // The inner block bounds the scheme's lifetime, so its destructor has run before the blur
    // buffer globals are checked below. A height of 112 scaled by 2.0 gives the back buffer 224
    // lines, and 1.0 x 2.0 shows as 200% in the name.
    gxSupersamplingRenderScheme scheme(320, 112, 32, 32, 32, 1.0f, 2.0f);
    EXPECT_EQ(scheme.GetName(), "SupersamplingScheme\n200%");
    gxFrameBuffer* back = scheme.GetFrameBuffer(gxFrameBufferStatus_Back);
    EXPECT_EQ(back->GetWidth(), 320);
    EXPECT_EQ(back->GetHeight(), 224);
    EXPECT_EQ(g_gxBetwixtFieldHeight, 112);
    EXPECT_EQ(g_gxBetwixtFieldOffset, 112);
    gxFrameBuffer* front0 = scheme.GetFrameBufferForArrangement(gxFrameBufferStatus_Front, 0);
    gxFrameBuffer* front1 = scheme.GetFrameBufferForArrangement(gxFrameBufferStatus_Front, 1);
    EXPECT_EQ(front0->GetName(), "FrontBuffer0");
    EXPECT_EQ(front1->GetName(), "FrontBuffer1");
    EXPECT_EQ(front0->GetHeight(), 112);
    // HiResDepthBuffer1 over FrontBuffer0, BlurBuffer1 inside the back buffer.
    gxDepthBuffer* depth1 = scheme.GetDepthBufferForArrangement(0);
    EXPECT_EQ(depth1->GetName(), "HiResDepthBuffer1");
    EXPECT_EQ(depth1->GetMemoryRange().start, front0->GetMemoryRange().start);
    ASSERT_NE(g_blurBuffer1, nullptr);
    EXPECT_EQ(g_blurBuffer1->GetMemoryRange().start, back->GetMemoryRange().start);
    EXPECT_EQ(g_blurBuffer1->GetWidth(), 128);
    EXPECT_EQ(g_blurBuffer2->GetName(), "BlurBuffer2");
    EXPECT_EQ(scheme.GetDepthBuffer(), depth1);
    // Each arrangement renders with the other depth buffer and shows the other front buffer.
    Frame(scheme);
    EXPECT_EQ(device->GetDisplayTarget(), front0);
    EXPECT_EQ(scheme.GetCurrentBufferArrangementIndex(), 1);
    // The second frame is left open while the state is read, as arrangement 1 is the one in use
    // between this BeginFrame and its EndFrame.
    device->BeginFrame();
    EXPECT_EQ(scheme.GetDepthBuffer(), scheme.GetDepthBufferForArrangement(1));
    EXPECT_EQ(scheme.GetFrameBuffer(gxFrameBufferStatus_Front), front1);
    EXPECT_TRUE(g_gxBetwixtIsEnabled);
    device->EndFrame();
  }
  // The blur buffers went with the scheme's memory.
  EXPECT_EQ(g_blurBuffer1, nullptr);
  EXPECT_EQ(g_blurBuffer2, nullptr);
}

// On the GS an alpha of 0x80 means 1.0. A weight of 0.5 is halved to 0.25 and appears as 0x1F,
// 31/128; a debug weight of 1.0 becomes 0.5 and appears as 0x3F, 63/128. The floor of 1.1 becomes
// 0.55, or 0x47, and 1.6 becomes 0.8, or 0x67. A weight of 3.0 halves to 1.5 and is clamped to
// 0x80. With no blur there is a single entry, the downsample's copy at full alpha.
TEST_F(RenderSchemes, SupersamplingMotionBlurHalvesAndClampsItsWeight) {
  gxSupersamplingRenderScheme scheme(128, 64, 32, 32, 32, 1.0f, 1.0f);
  struct Case {
    const char* name;
    float weight;
    float debugWeight;
    bool tearingAtTheLowerRate;
    bool capturing;
    std::vector<std::uint64_t> alphas;  // the two blends, then the downsample's copy
  };
  const Case cases[] = {
      {"no weight", 0.0f, 0.0f, false, false, {0x80}},
      {"clamped after halving", 3.0f, 0.0f, false, false, {0x80, 0x80, 0x80}},
      {"halved", 0.5f, 0.0f, false, false, {0x1F, 0x1F, 0x80}},
      {"the debug weight wins", 0.5f, 1.0f, false, false, {0x3F, 0x3F, 0x80}},
      {"tearing at the lower rate: at least 1.1", 0.0f, 0.0f, true, false, {0x47, 0x47, 0x80}},
      {"tearing keeps a larger weight", 1.6f, 0.0f, true, false, {0x67, 0x67, 0x80}},
      {"none while a supersample capture runs", 3.0f, 0.0f, true, true, {0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything that feeds the weight is set anew for each case, so no case depends on the one
    // before it.
    device->SetRenderValue(gxRenderValue_MotionBlurWeight, c.weight);
    g_gxMotionBlurDebugWeight = c.debugWeight;
    g_gxPS2_loadBalancing_isRunning60Hz = !c.tearingAtTheLowerRate;
    gxPS2ScreenCaptureSupersampling::g_captureEnabled = c.capturing;
    const std::vector<std::uint64_t> alphas = BlendAlphas(Frame(scheme));
    // The capture's frame jittered the view by a fraction of a pixel: end it as the device does, so neither the
    // jitter nor its frame count outlives it.
    gxPS2ScreenCaptureSupersampling::Abandon();
    gxPS2ScreenCaptureSupersampling::g_imageLatencyCount = 0;
    EXPECT_EQ(alphas, c.alphas);
  }
  // Only while load balancing with tearing is on.
  g_gxPS2_loadBalancingAndFrameTearingEnabled = false;
  // The lower rate is still selected here, so it is the cleared tearing flag that keeps the 1.1
  // floor away.
  g_gxPS2_loadBalancing_isRunning60Hz = false;
  // The last case left a weight of 3.0 on the device, which would blur this frame as well.
  device->SetRenderValue(gxRenderValue_MotionBlurWeight, 0.0f);
  EXPECT_EQ(BlendAlphas(Frame(scheme)), std::vector<std::uint64_t>{0x80});
  // The globals go back to tearing enabled, 60 Hz and no debug weight for the tests that follow.
  g_gxPS2_loadBalancingAndFrameTearingEnabled = true;
  g_gxPS2_loadBalancing_isRunning60Hz = true;
  g_gxMotionBlurDebugWeight = 0.0f;
}

TEST_F(RenderSchemes, TheTestPatternDrawsItsLineIntoTheSupersampledFrame) {
  gxSupersamplingRenderScheme scheme(320, 224, 32, 32, 32, 1.0f, 1.0f);
  // The line from (100, 100) to (300, 140) crosses x = 200 at y = 120: grey there in the shown frame.
  const auto greyAtTheLine = [&](bool pattern) {
    // The pattern flag is up for a single frame and is lowered before the next BeginFrame, so the
    // frame begun for reading back does not carry it.
    g_gxPS2_showResolutionTestPattern = pattern;
    Frame(scheme);
    g_gxPS2_showResolutionTestPattern = false;
    // Fetched before the next BeginFrame, so it is the buffer that the finished frame is shown
    // from.
    auto* shown = static_cast<gxFrameBuffer*>(device->GetDisplayTarget());
    device->BeginFrame();  // the list of the frame is drawn
    int grey = 0;
    // Four lines either side of y = 120 are searched, which leaves room for the filtering to move
    // or spread the line.
    for (int y = 116; y <= 124; ++y) {
      // The address is passed in blocks of 256 bytes and the buffer width in units of 64 pixels,
      // so 5 stands for 320 pixels.
      const std::uint32_t pixel =
          platform::gs::ReadLocalPixel(0, static_cast<std::uint32_t>(shown->GetMemoryRange().start / 256), 5, 200, y);
      const std::uint32_t r = pixel & 0xFF;
      // Grey means equal red, green and blue; black also has equal channels, so zero is excluded.
      if (r != 0 && r == ((pixel >> 8) & 0xFF) && r == ((pixel >> 16) & 0xFF)) ++grey;
    }
    device->EndFrame();
    return grey;
  };
  EXPECT_EQ(greyAtTheLine(false), 0);
  EXPECT_GE(greyAtTheLine(true), 1);
  // The scheme is a local of this test, so the device is made to let go of it before it is
  // destroyed.
  device->SetRenderScheme(nullptr);
}

TEST_F(RenderSchemes, AnEarlyDownsampleRunsTheVisibilityTestAndIsNotRepeated) {
  struct Test : gxVisibilityTest {
    // Counts its calls, so a repeated run shows up as well as a missing one.
    void ApplyVisibilityTest() override { ++runs; }
    int runs = 0;
  } test;
  g_preDownsampleVisibilityTest = &test;
  // The request is one-shot: the downsample that runs the test clears this flag, which is why the
  // second frame leaves the count at 1.
  g_preDownsampleVisibilityTestDo = true;
  gxSupersamplingRenderScheme scheme(128, 64, 32, 32, 32, 1.0f, 1.0f);
  device->SetRenderScheme(&scheme);
  device->BeginFrame();
  scheme.DownsampleToFrontBuffer();
  EXPECT_TRUE(scheme.IsDownsampled());
  EXPECT_EQ(test.runs, 1);
  EXPECT_FALSE(g_preDownsampleVisibilityTestDo);
  // Noted after the early downsample, so an empty list from here proves that EndFrame did not
  // downsample a second time.
  const std::uint32_t* from = currentVU1Task;
  device->EndFrame();
  EXPECT_TRUE(tsDrawingPackets(from).empty());
  // Without the early call, EndFrame downsamples (once).
  EXPECT_EQ(tsDrawingPackets(Frame(scheme)).size(), 1u);
  EXPECT_EQ(test.runs, 1);
  // The test object lives on this function's stack, so the global pointer must not outlast it.
  g_preDownsampleVisibilityTest = nullptr;
}

TEST_F(RenderSchemes, DualFieldDownsampleFillsEvenAndOddLinesFromTheTwoHalves) {
  gxSupersamplingRenderScheme scheme(128, 64, 32, 32, 32, 1.0f, 2.0f);
  // The mode is chosen before BeginFrame, because the pixel scale checked inside the frame depends
  // on it: it is 1.0 in y although the scheme was built with a vertical scale of 2.0.
  scheme.SetSupersamplingMode(gxSupersamplingRenderScheme::SupersamplingMode_DualField);
  device->SetRenderScheme(&scheme);
  device->BeginFrame();
  EXPECT_FLOAT_EQ(scheme.GetFrameBuffer(gxFrameBufferStatus_Back)->GetPixelScale().y, 1.0f);
  const std::uint32_t* from = currentVU1Task;
  device->EndFrame();
  // The top field blurred onto itself, then the two copies.
  EXPECT_EQ(tsDrawingPackets(from).size(), 3u);
  // Register 0x22 is SCANMSK, which can bar drawing to even or odd lines. Left set, it would drop
  // half the lines of whatever is drawn next.
  EXPECT_EQ(g_ps2GSRegisterArray[0x22], 0u);
}

}  // namespace
