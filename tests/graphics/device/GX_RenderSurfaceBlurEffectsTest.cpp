/*
 * Tests the light shaft effect from its coordinate warps up to the pixels it leaves in the front
 * buffer. The warps are called directly, one point at a time, and compared with formulas worked
 * out by hand. The fixture then runs the whole effect on a supersampling scheme, where a device
 * that records its rectangles shows the colours of the passes. The effect is tuned through
 * globals, so the fixture saves and restores the ones its tests change, and the automatic modes
 * are switched off unless a test is about them. The last test checks that the defaults can be
 * restored.
 */
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"

#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PolarToRectangular.h"
#include "graphics/device/GX_RectangularToPolar.h"
#include "graphics/device/GX_RectangularToTrapezoidal.h"
#include "graphics/device/GX_RotateRightAngle.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/device/GX_TextureRenderSurface.h"
#include "graphics/device/GX_TrapezoidalToRectangular.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_RegisterPackets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace gxRenderSurfaceBlurEffects;

struct Out {
  float x, y;
  unsigned int colour;
};

Out Apply(gxRenderSurfaceTransform& t, float x, float y) {
  // The colour starts as opaque white, so a warp that leaves it alone reports 0xFFFFFFFF.
  Out out{0.0f, 0.0f, 0xFFFFFFFF};
  t.Transform(x, y, out.x, out.y, out.colour);
  return out;
}

TEST(LightShaftWarps, PolarWarpsFadeTowardTheRim) {
  gxeRectangularToPolar toPolar;
  // Straight along x the angle is a quarter turn, pi/2, which divided by pi gives 0.5. The radius
  // 0.8 maps from 0..1 to -1..1 as 2 x 0.8 - 1 = 0.6.
  const Out at08 = Apply(toPolar, 0.8f, 0.0f);
  EXPECT_FLOAT_EQ(at08.x, 0.5f);  // atan2(0.8, 0) / pi
  EXPECT_NEAR(at08.y, 0.6f, 1e-6);
  // 0.008 is (1 - 0.8) cubed, and 5 x 0.1 is the ramp down to black over the last stretch before
  // radius 0.9: 255 x 0.992 x 0.5 = 126.48, cut to 126. At radius 0.5 below, the ramp has no
  // effect and 255 x 0.875 gives 223.
  EXPECT_EQ(at08.colour & 0xFF, static_cast<unsigned>(255.0f * (1.0f - 0.008f) * 5.0f * 0.1f));  // fade 0.496
  EXPECT_EQ(at08.colour >> 24, 0xFFu);
  EXPECT_EQ(Apply(toPolar, 0.0f, 0.95f).colour, 0xFF000000u);  // from radius 0.9 on: black
  EXPECT_EQ(Apply(toPolar, 0.0f, 0.5f).colour & 0xFF, static_cast<unsigned>(255.0f * (1.0f - 0.125f)));

  gxePolarToRectangular fromPolar;
  const Out rim = Apply(fromPolar, 0.0f, 1.0f);  // angle 0, radius 1
  EXPECT_NEAR(rim.x, 0.0f, 1e-3);
  EXPECT_NEAR(rim.y, 1.0f, 1e-3);
  EXPECT_EQ(rim.colour, 0xFFFFFFFFu);
  // A y of -1 is radius 0, so every angle lands on the centre; 0.5 is used to show that the angle
  // does not matter there. The alpha is 0 at the centre and full at the rim.
  const Out centre = Apply(fromPolar, 0.5f, -1.0f);
  EXPECT_NEAR(centre.x, 0.0f, 1e-6);
  EXPECT_EQ(centre.colour >> 24, 0u);
}

TEST(LightShaftWarps, QuarterTurnsUndoEachOther) {
  // The flag picks the direction. The first turn takes (x, y) to (y, -x), so (0.3, -0.7) becomes
  // (-0.7, -0.3), and the second brings it back.
  gxeRotateRightAngle clockwise(false);
  gxeRotateRightAngle back(true);
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0.3f, -0.7f}, {-1.0f, 1.0f}, {0.0f, 0.5f}}) {
    const Out turned = Apply(clockwise, x, y);
    EXPECT_FLOAT_EQ(turned.x, y);
    EXPECT_FLOAT_EQ(turned.y, -x);
    const Out again = Apply(back, turned.x, turned.y);
    EXPECT_FLOAT_EQ(again.x, x);
    EXPECT_FLOAT_EQ(again.y, y);
    EXPECT_EQ(again.colour, 0xFFFFFFFFu);
  }
}

TEST(LightShaftWarps, TrapezoidalWarpsNarrowTowardTheTopAndFadeAtTheEdges) {
  // The warp is a global that the transforms read, so it is saved here and put back at the end of
  // the test.
  const float warp = g_trapezoidalWarp;
  g_trapezoidalWarp = 0.5f;
  gxeTrapezoidalToRectangular to;
  to.SetColour(0x80FF4020);
  // At the bottom edge (y = 1) nothing narrows; at the top (y = -1) x shrinks by the warp.
  EXPECT_FLOAT_EQ(Apply(to, 0.8f, 1.0f).x, 0.8f);
  EXPECT_FLOAT_EQ(Apply(to, 0.8f, -1.0f).x, 0.4f);
  EXPECT_EQ(Apply(to, 0.8f, -1.0f).colour, 0x80FF4020u);

  gxeRectangularToTrapezoidal from;
  from.SetColour(0xFFFFFFFF);
  const Out inside = Apply(from, 0.2f, 0.5f);
  // At y = 0.5 the trapezoid is 1 + 0.5 x (0.75 - 1) = 0.875 wide, so x = 0.2 is stretched to
  // about 0.2286. The fade is then (1 - 0.0522) x 0.75 = 0.7108, which gives 181 of 255.
  EXPECT_FLOAT_EQ(inside.x, 0.2f / (1.0f + 0.5f * (0.75f - 1.0f)));
  const float fade = (1.0f - inside.x * inside.x) * (1.0f - 0.25f);
  EXPECT_EQ(inside.colour & 0xFF, static_cast<unsigned>(255.0f * (1.0f / 255.0f) * fade * 255.0f));
  // At y = -1 the width is down to 0.5, and 0.9 / 0.5 = 1.8 lies outside the range -1..1.
  EXPECT_EQ(Apply(from, 0.9f, -1.0f).colour, 0xFF000000u);  // beyond the trapezoid: opaque black
  g_trapezoidalWarp = warp;
}

// The device with its 2-D rectangles recorded.
class RectDevice : public gxRenderDevicePS2 {
 public:
  // Notes the first corner's colour and passes the call on, so the rectangle is still drawn and
  // the packets and pixels stay real.
  void RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) override {
    rects.push_back({a.colour, GetTexture(0) != nullptr});
    gxRenderDevicePS2::RenderRect(a, b);
  }
  struct Rect {
    unsigned int colour;
    bool textured;
  };
  std::vector<Rect> rects;
};

class LightShaft : public tsDeviceTest<RectDevice> {
 protected:
  void SetUp() override {
    tsDeviceTest::SetUp();
    // With clearing disabled, pixels that a test writes into the back buffer survive until the
    // effect reads them.
    g_hackDisableClear = true;
    scheme = std::make_unique<gxSupersamplingRenderScheme>(512, 64, 32, 32, 32, 1.0f, 1.0f);
    device->SetRenderScheme(scheme.get());
    // The order must match the members of Saved, as the values are assigned by position.
    saved = {g_effectStage, g_feedbackEffectWeight, g_trapezoidalWarp, g_blurPassCount};
    // Left on, the automatic modes would overwrite the weight and warp that the tests set by hand.
    g_automaticTreeEffectWeighting = false;
    g_automaticTreeEffectDirection = false;
  }
  void TearDown() override {
    g_effectStage = saved.stage;
    g_feedbackEffectWeight = saved.weight;
    g_trapezoidalWarp = saved.warp;
    g_blurPassCount = saved.passes;
    g_automaticTreeEffectWeighting = g_automaticTreeEffectDirection = true;
    g_hackDisableClear = false;
    // The scheme goes while the device still exists, as the base class TearDown comes after it.
    scheme.reset();
    tsDeviceTest::TearDown();
  }
  struct Saved {
    int stage;
    float weight;
    float warp;
    int passes;
  } saved{};
  std::unique_ptr<gxSupersamplingRenderScheme> scheme;
};

TEST_F(LightShaft, StageZeroOnlyCopiesTheFrameIntoTheBlurBuffer) {
  g_effectStage = 0;
  device->BeginFrame();
  const std::uint32_t* from = currentVU1Task;
  gxRenderSurfaceInternal_ApplyBlurEffects();
  const auto packets = tsDrawingPackets(from);
  ASSERT_EQ(packets.size(), 1u);
  // Into the blur buffer's memory, from the front buffer's texture.
  const std::uint64_t frame = tsNamedWrites(packets[0], 0x4C).front().value;
  EXPECT_EQ(static_cast<int>(frame & 0x1FF), g_blurBuffer1->GetMemoryRange().start / 8192);
  EXPECT_TRUE(device->rects.empty());
  device->EndFrame();
}

// A weight of 1.4 is more than the rays can show, so they are drawn at full white and the excess
// dims the scene through a black rectangle with alpha 0x65. At 0.5 that rectangle is absent and
// the rays are grey: 0.5 x 255 = 127.5, cut to 0x7F.
TEST_F(LightShaft, AFeedbackWeightAboveOneDimsTheSceneBeforeTheRays) {
  struct Case {
    float weight;
    std::vector<unsigned int> colours;  // of the composite's rectangles, after the bright pass
  };
  const Case cases[] = {
      // Brightness 2 - 1.4 = 0.6: 40 % black (101.99 in single precision).
      {1.4f, {0x65000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
      {0.5f, {0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F}},  // rays at half, no dimming
  };
  for (const Case& c : cases) {
    g_feedbackEffectWeight = c.weight;
    device->rects.clear();
    device->BeginFrame();
    gxRenderSurfaceInternal_ApplyBlurEffects();
    device->EndFrame();
    // One more than the listed colours, because the bright pass draws the first rectangle. This
    // must hold before the indexing below.
    ASSERT_EQ(device->rects.size(), c.colours.size() + 1);
    // The bright pass: white less the highlight level, subtracted.
    EXPECT_EQ(device->rects[0].colour, 0xFF546B75u);
    for (std::size_t i = 0; i < c.colours.size(); ++i) {
      EXPECT_EQ(device->rects[i + 1].colour, c.colours[i]) << c.weight << " rect " << i;
    }
  }
}

TEST_F(LightShaft, TheSunSteersTheWarpAndTheWeight) {
  // SetUp switched these off, and this test is about them. Stage 0 cuts the drawing to a single
  // copy, yet the settings are still steered.
  g_automaticTreeEffectWeighting = g_automaticTreeEffectDirection = true;
  g_effectStage = 0;
  struct Case {
    float sunX, treeWeight;
    float warp, weight;
  };
  // The warp is (sunX + 1) / 2, so -1, 0 and 1 give 0, 0.5 and 1. The weight depends on both
  // inputs: a tree weight of 0.3 gives 1 with the sun at 1 and 0 with the sun at -1.
  const Case cases[] = {{1.0f, 0.3f, 1.0f, 1.0f}, {-1.0f, 0.3f, 0.0f, 0.0f}, {0.0f, 0.03f, 0.5f, 0.1f}};
  for (const Case& c : cases) {
    g_gmSunDirectionCameraSpace[0] = c.sunX;
    g_gmEcoTreeEffectWeight = c.treeWeight;
    device->BeginFrame();
    gxRenderSurfaceInternal_ApplyBlurEffects();
    device->EndFrame();
    EXPECT_FLOAT_EQ(g_trapezoidalWarp, c.warp) << c.sunX;
    EXPECT_FLOAT_EQ(g_feedbackEffectWeight, c.weight) << c.sunX;
  }
  // These two inputs are not among the values TearDown restores, so the test zeroes them itself.
  g_gmSunDirectionCameraSpace[0] = 0.0f;
  g_gmEcoTreeEffectWeight = 0.0f;
}

TEST_F(LightShaft, DimmingShowsOnTheFrame) {
  // A grey frame below every threshold, downsampled with the effect on: the rays add nothing and the scene
  // is dimmed by 40 %.
  g_feedbackEffectWeight = 1.4f;
  // No blur passes are needed, as a grey of 64 lies below the highlight level in all three
  // channels and leaves no rays to spread.
  g_blurPassCount = 0;
  // Here the effect is not called directly; this switch makes the downsample in EndFrame apply it.
  g_enableBlurEffects = true;
  gxFrameBuffer* back = scheme->GetFrameBuffer(gxFrameBufferStatus_Back);
  gxFrameBuffer* front = scheme->GetFrameBuffer(gxFrameBufferStatus_Front);
  const auto backBlock = static_cast<std::uint32_t>(back->GetMemoryRange().start / 256);
  const auto frontBlock = static_cast<std::uint32_t>(front->GetMemoryRange().start / 256);
  device->BeginFrame();
  for (int y = 0; y < 64; ++y) {
    // Written straight into video memory inside the frame. The 8 is the buffer width in units of
    // 64 pixels, for 512 pixels.
    for (int x = 0; x < 512; ++x) platform::gs::WriteLocalPixel(0, backBlock, 8, x, y, 0x80404040);
  }
  device->EndFrame();
  // A second frame is begun so that the list of the first has been drawn by the time the front
  // buffer is read.
  device->BeginFrame();
  device->EndFrame();
  g_enableBlurEffects = false;
  // Two opposite corners and an inner point, to show that the dimming covers the whole frame.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {511, 63}, {200, 30}}) {
    // 64 x 0.6 = 38.4, as the GS rounds the blend.
    const std::uint32_t pixel = platform::gs::ReadLocalPixel(0, frontBlock, 8, x, y);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), 38, 1) << x << ", " << y;
  }
}


// A screen that tunes the effect for itself (the front end's polar glare, its weights and thresholds) leaves
// them behind; restoring the defaults gives the next user the effect's start values, and leaves alone the
// switch and what the game feeds in each frame.
TEST(LightShaftSettings, RestoringTheDefaultsUndoesWhatAScreenLeft) {
  // The switch and the two game inputs get values other than their resting ones, so the checks at
  // the end can tell that the restore left them alone. The settings after them are moved away from
  // their defaults, so one that is not restored fails its check.
  g_enableBlurEffects = true;
  g_gmSunDirectionCameraSpace[0] = 0.25f;
  g_gmEcoTreeEffectWeight = 0.5f;
  g_highlightLevel = gxColor(0.718f, 0.715f, 0.388f, 1.0f);
  g_blurPassCount = 2;
  g_blurLevelCount = 1;
  g_feedbackEffectWeight = 0.788f;
  g_backgroundSceneBrightness = 0.998f;
  g_spectrumLevel = -2;
  g_blurCoordinateSystem = 1;
  g_resampleBothWays = true;
  g_rotate90BeforeBlur = false;
  g_trapezoidalRotate = 1.0f;
  g_trapezoidalWarp = 0.9f;
  g_automaticTreeEffectWeighting = false;
  g_automaticTreeEffectDirectionLighting = false;
  g_automaticTreeEffectWeightMin = 0.0f;
  g_automaticTreeEffectWeightMax = 1.0f;

  RestoreDefaultSettings();

  EXPECT_FLOAT_EQ(g_highlightLevel.r, 0.67f);
  EXPECT_FLOAT_EQ(g_highlightLevel.g, 0.58f);
  EXPECT_FLOAT_EQ(g_highlightLevel.b, 0.54f);
  EXPECT_EQ(g_blurPassCount, 4);
  EXPECT_EQ(g_blurLevelCount, 2);
  EXPECT_FLOAT_EQ(g_feedbackEffectWeight, 1.4f);
  EXPECT_FLOAT_EQ(g_backgroundSceneBrightness, 1.0f);
  EXPECT_EQ(g_spectrumLevel, 0);
  EXPECT_EQ(g_blurCoordinateSystem, 2) << "trapezoidal";
  EXPECT_FALSE(g_resampleBothWays);
  EXPECT_TRUE(g_rotate90BeforeBlur);
  EXPECT_FLOAT_EQ(g_trapezoidalRotate, 0.0f);
  EXPECT_FLOAT_EQ(g_trapezoidalWarp, 0.5f);
  EXPECT_TRUE(g_automaticTreeEffectWeighting);
  EXPECT_TRUE(g_automaticTreeEffectDirectionLighting);
  EXPECT_FLOAT_EQ(g_automaticTreeEffectWeightMin, 0.2f);
  EXPECT_FLOAT_EQ(g_automaticTreeEffectWeightMax, 1.1f);
  EXPECT_TRUE(g_enableBlurEffects) << "the switch is the caller's";
  EXPECT_FLOAT_EQ(g_gmSunDirectionCameraSpace[0], 0.25f);
  EXPECT_FLOAT_EQ(g_gmEcoTreeEffectWeight, 0.5f);
  // The restore does not touch these three, so they are reset by hand for later tests.
  g_enableBlurEffects = false;
  g_gmSunDirectionCameraSpace[0] = 0.0f;
  g_gmEcoTreeEffectWeight = 0.0f;
}

}  // namespace
