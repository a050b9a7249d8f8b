// The sky plane: rings under the camera in the node's space, their colours, the pattern offsets it publishes
// and the ring strips themselves.
#include "graphics/effects/GX_WaterEffectSkyPlane.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_ColorManager.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/effects/GX_OceanSimulation.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_PrimitiveRecordingDevice.h"
#include "tests/support/TS_WaterState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// A node that counts its updates.
class CountingNode : public gxSceneNode {
 public:
  // Replaces the inherited update, so a child attached to the sky plane shows how often Render
  // updates the nodes below it.
  void Update() override { ++updates; }
  int updates = 0;
};

// A scene whose sky plane sits at (10, 20, 0) with scale 2, seen by a camera that a display shows.
class SkyPlane : public ::testing::Test {
 protected:
  // The water settings are globals, so they are reset before anything is built and again in the
  // destructor; a value changed by one test would otherwise reach the next.
  SkyPlane() {
    tsResetWaterState();
    camera = new gxCamera;
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    sky = new gxxWaterEffectSkyPlane;
    sky->SetPosition(10.0f, 20.0f, 0.0f);
    sky->SetScale(2.0f);
    sky->SetParent(&scene, gxSceneNode::kLastChild);
    display.SetViewport(&viewport);
    display.SetCamera(camera);
    g_currentSceneDisplay = &display;
  }
  ~SkyPlane() override {
    // The display is a member and is destroyed after this body has run, so the global pointer to
    // it has to be cleared here.
    g_currentSceneDisplay = nullptr;
    tsResetWaterState();
  }
  // The camera where the sky plane's space has `local`.
  void PlaceCamera(const mlVector3D& local) {
    // Applies the sky plane's scale and then its position, so the local point (3, -4, 1) becomes
    // (16, 12, 2) in the world.
    camera->SetPosition(10.0f + 2.0f * local.x, 20.0f + 2.0f * local.y, 2.0f * local.z);
  }

  ts::GraphicsLibrary library;
  tsPrimitiveRecordingDevice device;
  gxScene scene;
  gxCamera* camera;
  gxxWaterEffectSkyPlane* sky;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;
};

// Measures in the horizontal plane and leaves out the height, which the tests check separately.
float RadiusAbout(const gxPrimitiveVertex& v, float cx, float cy) {
  return std::hypot(v.x - cx, v.y - cy);
}

TEST_F(SkyPlane, DrawsThreeRingsOfThirtySegmentsUnderTheCamera) {
  auto* child = new CountingNode;
  child->SetParent(sky, gxSceneNode::kLastChild);
  PlaceCamera(mlVector3D(3.0f, -4.0f, 1.0f));
  sky->Render();

  EXPECT_EQ(child->updates, 1);  // the node's own Update runs first
  // The flag is on while the rings are drawn, as fastStrips in each recorded primitive shows, and
  // must be off again afterwards.
  EXPECT_FALSE(g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip);
  ASSERT_EQ(device.primitives.size(), 3u);
  const unsigned int deep = gxxWaterInternal_SaturateColour(g_waterBackgroundColorDeep);
  const unsigned int far = gxxWaterInternal_SaturateColour(g_waterBackgroundColor);
  const struct {
    float inner, outer;
    // Each ring starts at the radius and colour where the one before it ends, so the colour runs
    // on without a step at 200 and 500.
    unsigned int innerColour, outerColour;
  } rings[] = {{0, 200, deep, deep}, {200, 500, deep, far}, {500, 6000, far, far}};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const tsRecordedPrimitive& ring = device.primitives[r];
    EXPECT_EQ(ring.type, gxRenderPrimitiveType_TriangleStrip);
    EXPECT_TRUE(ring.fastStrips);
    EXPECT_EQ(ring.texture, nullptr);
    EXPECT_EQ(ring.pixelBlend, gxPixelBlend_Opaque);
    // Thirty segments need 31 spokes, the last one closing the ring, and each spoke has an inner
    // vertex followed by an outer one.
    ASSERT_EQ(ring.vertices.size(), 62u);
    for (std::size_t i = 0; i < ring.vertices.size(); ++i) {
      const gxPrimitiveVertex& v = ring.vertices[i];
      const bool inner = i % 2 == 0;
      EXPECT_FLOAT_EQ(v.z, -30.5f);
      // The tolerance grows with the outer radius, as rounding does: about 0.2 for the first ring
      // and 6 for the last. That is too wide to prove that the first ring closes at its centre, so
      // this is checked on its own below.
      EXPECT_NEAR(RadiusAbout(v, 3.0f, -4.0f), inner ? rings[r].inner : rings[r].outer, 1e-3f * rings[r].outer + 1e-4f);
      EXPECT_EQ(v.colour, inner ? rings[r].innerColour : rings[r].outerColour);
      EXPECT_EQ(v.u, 0.0f);
      EXPECT_EQ(v.v, 0.0f);
    }
  }
  // The first ring is a disc: every inner vertex at the centre.
  for (std::size_t i = 0; i < 62; i += 2) {
    EXPECT_FLOAT_EQ(device.primitives[0].vertices[i].x, 3.0f);
    EXPECT_FLOAT_EQ(device.primitives[0].vertices[i].y, -4.0f);
  }
}

// A cell is a tenth of a unit in the sky plane's space and is found by rounding down, not towards
// zero: -0.05 is in cell -1, which wraps to 63, and -0.25 is in cell -3, which wraps to 61. The
// cases lie in the middle of a cell, so small rounding errors from placing the camera cannot move
// them into the next.
TEST_F(SkyPlane, PatternOffsetsAreTheCameraCellModulo64) {
  const struct {
    float x, y;
    int offsetX, offsetY;
  } cases[] = {
      {-0.05f, 0.25f, 63, 2},  // just below zero wraps to the last cell
      {0.05f, -0.25f, 0, 61},
      {6.45f, -6.35f, 0, 0},  // cells 64 and -64
      {-12.85f, 3.15f, 63, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    PlaceCamera(mlVector3D(c.x, c.y, 0.0f));
    sky->Render();
    EXPECT_EQ(g_waterPatternOffsetX, c.offsetX);
    EXPECT_EQ(g_waterPatternOffsetY, c.offsetY);
  }
}

TEST_F(SkyPlane, WithoutRingsTheOffsetsAndStatesAreStillSet) {
  g_waterRingBackgroundEnabled = false;
  PlaceCamera(mlVector3D(-0.05f, 0.25f, 0.0f));
  sky->Render();
  EXPECT_TRUE(device.primitives.empty());
  EXPECT_EQ(g_waterPatternOffsetX, 63);
  EXPECT_EQ(g_waterPatternOffsetY, 2);
  EXPECT_FLOAT_EQ(g_oceanSizeZoverXY, g_waterSizeZ / g_waterSizeXY);
  // The calls must come in this order. States 6 and 24 are each set and then put to 0 even though
  // no ring is drawn between.
  EXPECT_EQ(device.CallsNamed("SetRenderState"),
            (std::vector<std::string>{"SetRenderState(6, 3)", "SetRenderState(6, 0)", "SetRenderState(24, 1)",
                                      "SetRenderState(24, 0)", "SetRenderState(8, 0)"}));
  EXPECT_FALSE(g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip);
}

TEST_F(SkyPlane, WithoutADisplayTheCameraIsAtTheWorldOrigin) {
  g_currentSceneDisplay = nullptr;
  sky->Render();
  // World origin in the sky's space: (-5, -10, 0), cells -50 and -100.
  EXPECT_EQ(g_waterPatternOffsetX, -50 & 63);
  EXPECT_EQ(g_waterPatternOffsetY, -100 & 63);
  ASSERT_EQ(device.primitives.size(), 3u);
  EXPECT_FLOAT_EQ(device.primitives[0].vertices[0].x, -5.0f);
  EXPECT_FLOAT_EQ(device.primitives[0].vertices[0].y, -10.0f);
}

// Saturation about the colour's intensity; alpha is never touched.
TEST_F(SkyPlane, SaturationPassesColoursAtOneAndGivesGreyAtZero) {
  // Two of the colours have an alpha other than 0xFF, so a change to alpha would show.
  const std::uint32_t colours[] = {0xFF405078, 0xFF206040, 0xFF045018, 0xFF102848, 0x80FF7F01, 0x00123456, 0xFFFFFFFF};
  for (std::uint32_t colour : colours) {
    SCOPED_TRACE(colour);
    g_waterColorSaturation = 1.0f;
    // At a saturation of one the colour must come back exactly, with no loss from the way through
    // floats.
    EXPECT_EQ(gxxWaterInternal_SaturateColour(colour), colour);

    g_waterColorSaturation = 0.0f;
    const gxColor c(static_cast<float>(colour >> 16 & 0xFF) / 255.0f, static_cast<float>(colour >> 8 & 0xFF) / 255.0f,
                    static_cast<float>(colour & 0xFF) / 255.0f, 1.0f);
    const std::uint32_t grey = static_cast<std::uint32_t>(255.0f * gxColorManager::ConvertRGBToIntensity(c)) & 0xFF;
    const std::uint32_t result = gxxWaterInternal_SaturateColour(colour);
    EXPECT_EQ(result >> 24, colour >> 24);
    // The grey may differ by one step because of rounding, but its three components must be equal
    // to each other.
    EXPECT_NEAR(static_cast<int>(result >> 16 & 0xFF), static_cast<int>(grey), 1);
    EXPECT_EQ(result >> 16 & 0xFF, result >> 8 & 0xFF);
    EXPECT_EQ(result >> 8 & 0xFF, result & 0xFF);
  }
  // The default: 0.375 of the way from grey to the colour.
  g_waterColorSaturation = 0.375f;
  const std::uint32_t deep = gxxWaterInternal_SaturateColour(0xFF206040);
  EXPECT_EQ(deep >> 24, 0xFFu);
  EXPECT_GT(deep >> 8 & 0xFF, deep >> 16 & 0xFF);  // still greener than red
  EXPECT_LT(deep >> 8 & 0xFF, 0x60u);              // but less green than before
}

// Sixty segments give 61 spokes of two vertices, 122 in all.
TEST_F(SkyPlane, RingStripsAreSizedFromTheSegmentsAsked) {
  const mlVector3D centre(1.0f, 2.0f, 3.0f);
  gxxWaterInternal_RenderRing(centre, 10.0f, 20.0f, 0xFF000001, 0xFF000002, 60);
  ASSERT_EQ(device.primitives.size(), 1u);
  const std::vector<gxPrimitiveVertex>& v = device.primitives[0].vertices;
  ASSERT_EQ(v.size(), 122u);
  // The last spoke closes the ring on the first.
  EXPECT_NEAR(v[120].x, v[0].x, 1e-3f);
  EXPECT_NEAR(v[120].y, v[0].y, 1e-3f);
  EXPECT_NEAR(v[121].x, v[1].x, 1e-3f);
  EXPECT_NEAR(v[121].y, v[1].y, 1e-3f);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(RadiusAbout(v[i], 1.0f, 2.0f), i % 2 ? 20.0f : 10.0f, 0.02f);
  // A quarter of the way round at spoke 15.
  EXPECT_NEAR(v[31].x, 1.0f, 0.02f);
  EXPECT_NEAR(v[31].y, 22.0f, 0.02f);

  device.primitives.clear();
  device.ClearCalls();
  // With no segments to draw, the function must return before it makes any call to the device, so
  // the call record is cleared along with the primitives.
  for (int segments : {0, -1}) gxxWaterInternal_RenderRing(centre, 10.0f, 20.0f, 0, 0, segments);
  EXPECT_TRUE(device.primitives.empty());
  EXPECT_TRUE(device.Calls().empty());
  // The smallest ring still has a first and a closing spoke, which makes four vertices.
  gxxWaterInternal_RenderRing(centre, 10.0f, 20.0f, 0, 0, 1);
  ASSERT_EQ(device.primitives.size(), 1u);
  EXPECT_EQ(device.primitives[0].vertices.size(), 4u);
}

}  // namespace
