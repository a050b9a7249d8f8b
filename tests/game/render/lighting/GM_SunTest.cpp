// The sun and its lens flare: how the visibility fades and returns, the glare and its 21 spikes, where the
// flares go on the screen and when there are none.
#include "game/render/lighting/GM_Sun.h"
#include "game/render/lighting/GM_SunLensFlare.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_VisibilityTestNode.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Sun, HiddenItFadesByTheOlderValueAndReturnsAtOnce) {
  EXPECT_FLOAT_EQ(gmSun::NextVisibility(0.0f, 1.0f), 0.65f);
  EXPECT_FLOAT_EQ(gmSun::NextVisibility(0.2f, 1.0f), 0.35f * 0.2f + 0.65f);
  EXPECT_FLOAT_EQ(gmSun::NextVisibility(1.0f, 0.1f), 1.0f);
  EXPECT_FLOAT_EQ(gmSun::NextVisibility(0.5f, 0.5f), 0.5f);
  // Each cull keeps 0.65 of the value before the last.
  float visibility = 1.0f, previous = 1.0f;
  for (int i = 0; i < 4; ++i) {
    const float v = gmSun::NextVisibility(0.0f, previous);
    previous = visibility;
    visibility = v;
  }
  EXPECT_NEAR(visibility, 0.65f * 0.65f, 1e-6f);
  EXPECT_FLOAT_EQ(gmSun::NextVisibility(1.0f, previous), 1.0f);
}

// A view along +x from the origin on a 640 × 448 viewport, the sun ahead.
class SunView : public ::testing::Test {
 protected:
  SunView() {
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    camera->SetFieldOfView(60.0f);
    camera->SetClipRange(0.5f, 5000.0f);
    display.SetCamera(camera);
    display.SetViewport(&viewport);
    gmVisualEnvironmentState::Startup();
    gmVisualEnvironmentState::s_instance->SetSunDirection(mlVector3D(1.0f, 0.0f, 0.0f));
  }
  ~SunView() override { gmVisualEnvironmentState::Shutdown(); }
  tsRecordingDevice device;
  gxSceneDisplay display;
  gxScene scene;
  gxCamera* camera = new gxCamera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
};

TEST_F(SunView, TheGlareAndTwentyOneSpikesDrawWhileVisible) {
  gmRenderingInfo info(display, nullptr, 0);
  gmSun sun;
  EXPECT_EQ(gmSun::s_instance, &sun);
  EXPECT_EQ(sun.GetDisplayListIndex(), 23);
  EXPECT_STREQ(sun.GetName(), "Sun");
  EXPECT_EQ(g_preDownsampleVisibilityTest, static_cast<gxVisibilityTest*>(&sun));
  sun.SetVisibility(1.0f);
  device.ClearCalls();
  sun.Render();
  EXPECT_EQ(device.CallsNamed("RenderPrimitive").size(), 22u);
  EXPECT_FLOAT_EQ(sun.GetTestNode()->GetSampleRadius(), 4.0f);
  EXPECT_FLOAT_EQ(sun.GetTestNode()->GetDepthThreshold(), 1980.0f);
  sun.SetVisibility(0.0f);
  device.ClearCalls();
  sun.Render();
  EXPECT_TRUE(device.CallsNamed("RenderPrimitive").empty());
  // A sun that is not drawn has no visibility.
  sun.SetVisibility(1.0f);
  sun.SetFlags(sun.GetFlags() & ~gmUncullableNodeNoTransform::c_drawFlag);
  sun.Cull();
  EXPECT_EQ(sun.GetVisibility(), 0.0f);
  EXPECT_EQ(sun.GetPreviousVisibility(), 0.0f);
}

// The sun sets the library's vertical factor for its test: half the lines while the frame is drawn a field
// at a time, else whole frames.
TEST_F(SunView, ItsTestHalvesTheRowsInDualFieldDrawing) {
  gmRenderingInfo info(display, nullptr, 0);
  gmSun sun;
  const bool dual = g_gxPS2_easyDualFieldEnabled;
  for (const bool on : {true, false, true}) {
    g_gxPS2_easyDualFieldEnabled = on;
    sun.ApplyVisibilityTest();
    EXPECT_EQ(gxVisibilityYDownsampleFactor, on ? 0.5f : 1.0f) << on;
  }
  g_gxPS2_easyDualFieldEnabled = dual;
  gxVisibilityYDownsampleFactor = 1.0f;
}

// The flares are rectangles in the target's pixels, drawn as they stand: through the 3-D transform they
// would land far off the screen.
TEST_F(SunView, EachFlareIsOneRectangleInTheTargetsPixels) {
  // A world-to-camera move that puts the sun (2,000 along +x) at (300, 200) of the 640 × 448 target (the
  // device's display mode is 0 × 0, so the screen mapping only takes off the 2,048 of the GS offset).
  device.transforms[gxRenderTransformState_WorldToCamera].row3 = mlVector4D(348.0f, 2248.0f, 0.0f, 1.0f);
  gmRenderingInfo info(display, nullptr, 0);
  gmLensFlare flare;
  flare.SetFlareCount(2);
  flare.SetFlare(0, nullptr, 1.0f, 0.05f, 0x80FF0000u);
  flare.SetFlare(1, nullptr, -0.5f, 0.025f, 0x4000FF00u);
  flare.Render(mlVector3D(2000.0f, 0.0f, 0.0f), 0.5f);
  EXPECT_TRUE(device.CallsNamed("RenderPrimitive").empty());
  // The first at the centre (320, 224), 32 pixels either way; the second half the sun's way to the centre
  // beyond it; each at half its alpha.
  EXPECT_EQ(device.CallsNamed("RenderRect"),
            (std::vector<std::string>{"RenderRect({288, 192, 0x40ff0000, 0, 0}, {352, 256, 0x40ff0000, 1, 1})",
                                      "RenderRect({274, 172, 0x2000ff00, 0, 0}, {306, 204, 0x2000ff00, 1, 1})"}));
}

TEST(LensFlare, FlaresLieOnTheLineThroughTheCentre) {
  gmSunLensFlare node;
  const gmLensFlare& flare = node.GetLensFlare();
  ASSERT_EQ(flare.GetFlareCount(), 10);
  EXPECT_EQ(flare.GetFlare(9).colour, 0x20E5DD27u);
  // The sun at (100, 100) of a 640 × 448 target; flare 9 stands 1.2 of the way, flare 0 beyond the sun.
  const std::vector<gmLensFlare::Quad> quads = flare.Layout(100.0f, 100.0f, 0.5f, 640.0f, 448.0f, 1.0f, 0.5f);
  ASSERT_EQ(quads.size(), 10u);
  const auto centre = [](const gmLensFlare::Quad& q) { return std::pair((q.left + q.right) / 2, (q.top + q.bottom) / 2); };
  EXPECT_NEAR(centre(quads[9]).first, 100.0f + 1.2f * 220.0f, 1e-3f);
  EXPECT_NEAR(centre(quads[9]).second, 100.0f + 1.2f * 124.0f, 1e-3f);
  EXPECT_LT(centre(quads[0]).first, 100.0f);
  EXPECT_NEAR(quads[9].right - quads[9].left, 2.0f * 640.0f * 0.1f, 1e-3f);
  EXPECT_EQ(quads[9].colour >> 24, 0x10u) << "alpha times the intensity";
  // A factor of 1 is the screen centre.
  gmLensFlare one;
  one.SetFlareCount(1);
  one.SetFlare(0, nullptr, 1.0f, 0.05f, 0xFFFFFFFFu);
  const auto q = one.Layout(-30.0f, 400.0f, 0.1f, 640.0f, 448.0f, 1.0f, 1.0f);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(centre(q[0]).first, 320.0f, 1e-3f);
  EXPECT_NEAR(centre(q[0]).second, 224.0f, 1e-3f);
  // Behind the camera, or more than 50 pixels outside: none.
  EXPECT_TRUE(one.Layout(100.0f, 100.0f, -0.1f, 640.0f, 448.0f, 1.0f, 1.0f).empty());
  EXPECT_TRUE(one.Layout(-50.5f, 100.0f, 0.1f, 640.0f, 448.0f, 1.0f, 1.0f).empty());
  EXPECT_TRUE(one.Layout(100.0f, 498.5f, 0.1f, 640.0f, 448.0f, 1.0f, 1.0f).empty());
  EXPECT_EQ(one.Layout(-49.5f, 100.0f, 0.1f, 640.0f, 448.0f, 1.0f, 1.0f).size(), 1u);
}

}  // namespace
