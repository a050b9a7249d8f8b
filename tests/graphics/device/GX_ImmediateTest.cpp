// Immediate 2-D drawing: the input coordinate ranges and their mapping onto the display or the viewport,
// polygons as fans, lines in the line colour, and the render states of textures and blend modes.
#include "graphics/device/GX_Immediate.h"

#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace immediate {

using Calls = std::vector<std::string>;

// Points gxImmediate at a recording device that keeps every call as text. The viewport (100, 50,
// 200 x 100) shares no number with the 640 x 448 display, so a mapping onto the wrong one of the
// two shows in the results. The calls are cleared after SetDevice, which leaves each test with its
// own calls only.
class Immediate : public ::testing::Test {
 protected:
  void SetUp() override {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.viewportAnswer.x = 100;
    device.viewportAnswer.y = 50;
    device.viewportAnswer.width = 200;
    device.viewportAnswer.height = 100;
    gxImmediate::SetDevice(&device);
    device.ClearCalls();
  }
  void TearDown() override {
    // The range and the device pointer are static and outlast the fixture: the range would leak
    // into the next test, and the pointer would be left on a destroyed device.
    gxImmediate::g_customInputRange = {0.0f, 0.0f, 1.0f, 1.0f};
    gxImmediate::SetDevice(nullptr);
  }
  // Applies the mapping as the drawing does, offset + scale x input on each axis. Unit on the
  // display has offsetY 448 and scaleY -448, so y = 1 lands on 0.
  static void ExpectMaps(float x, float y, float toX, float toY) {
    const gxImmediate::Mapping m = gxImmediate::GetCoordinateMapping();
    EXPECT_FLOAT_EQ(m.offsetX + m.scaleX * x, toX) << x << ", " << y;
    EXPECT_FLOAT_EQ(m.offsetY + m.scaleY * y, toY) << x << ", " << y;
  }

  tsRecordingDevice device;
};

TEST_F(Immediate, CoordinateModesMapTheirRangeOntoTheDisplayOrViewport) {
  struct Case {
    int coordinateMode, viewportMode;
    float x, y, toX, toY;
  };
  const Case cases[] = {
      {gxImmediate::Unit, gxImmediate::Display, 0, 0, 0, 448},
      {gxImmediate::Unit, gxImmediate::Display, 1, 1, 640, 0},
      {gxImmediate::PixelsYDown, gxImmediate::Display, 10, 20, 10, 20},
      {gxImmediate::Pixels, gxImmediate::Display, 10, 20, 10, 428},
      {gxImmediate::Signed, gxImmediate::Display, -1, -1, 0, 448},
      {gxImmediate::Signed, gxImmediate::Display, 0, 0, 320, 224},
      {gxImmediate::Unit, gxImmediate::Viewport, 0, 0, 100, 150},
      {gxImmediate::Unit, gxImmediate::Viewport, 1, 1, 300, 50},
      {gxImmediate::PixelsYDown, gxImmediate::Viewport, 10, 20, 110, 70},
  };
  // Apart from PixelsYDown, the modes have y pointing up: Pixels turns 20 into 448 - 20 = 428, and
  // Unit's y = 0 is the viewport's lower edge, 50 + 100 = 150.
  for (const Case& c : cases) {
    gxImmediate::SetCoordinateRange(c.coordinateMode, c.viewportMode);
    ExpectMaps(c.x, c.y, c.toX, c.toY);
  }
}

TEST_F(Immediate, CustomRangesAndDegenerateOnesMapAsGiven) {
  gxImmediate::g_customInputRange = {-10.0f, 0.0f, 10.0f, 5.0f};
  gxImmediate::SetCoordinateRange(gxImmediate::Custom, gxImmediate::Display);
  // The 20 units of x spread over 640 pixels, a scale of 32 with offset 320: -10 gives 0 and 10
  // gives 640.
  ExpectMaps(-10, 0, 0, 448);
  ExpectMaps(10, 5, 640, 0);
  // A zero range, an unknown mode or an unknown viewport mode: everything lands on one point.
  gxImmediate::g_customInputRange = {1.0f, 1.0f, 1.0f, 1.0f};
  for (const auto& [cm, vm] : {std::pair<int, int>{gxImmediate::Custom, 0}, {7, 0}, {gxImmediate::Unit, 5}}) {
    gxImmediate::SetCoordinateRange(cm, vm);
    const gxImmediate::Mapping m = gxImmediate::GetCoordinateMapping();
    EXPECT_EQ(m.scaleX, 0.0f);
    EXPECT_EQ(m.scaleY, 0.0f);
  }
}

TEST_F(Immediate, PolygonsAreFansAroundTheLastVertex) {
  gxImmediate::SetCoordinateRange(gxImmediate::PixelsYDown, gxImmediate::Display);
  device.ClearCalls();
  // The colours 1 to 4 serve as labels that tell the vertices apart in the recorded calls.
  const gxScreenVertex v[4] = {{0, 0, 1, 0, 0}, {10, 0, 2, 0, 0}, {10, 10, 3, 0, 0}, {0, 10, 4, 0, 0}};
  // Two vertices enclose no area, so nothing is drawn.
  gxImmediate::RenderPolygon(v, 2);
  EXPECT_TRUE(device.Calls().empty());
  gxImmediate::RenderPolygon(v, 4);
  // n vertices give n - 2 triangles, each made of vertices k, k + 1 and the last one: here 0, 1, 3
  // and 1, 2, 3.
  EXPECT_EQ(
      device.Calls(),
      (Calls{"RenderTriangle2D({0, 0, 0x00000001, 0, 0}, {10, 0, 0x00000002, 0, 0}, {0, 10, 0x00000004, 0, 0})",
             "RenderTriangle2D({10, 0, 0x00000002, 0, 0}, {10, 10, 0x00000003, 0, 0}, {0, 10, 0x00000004, 0, 0})"}));
}

TEST_F(Immediate, LinesAndRectanglesAreMappedInTheLineColour) {
  gxImmediate::SetCoordinateRange(gxImmediate::Unit, gxImmediate::Display);
  device.ClearCalls();
  // Each float times 255, truncated: 0.5 → 127.
  gxImmediate::SetLineColor(gxColor(1.0f, 0.5f, 0.0f, 1.0f));
  gxImmediate::RenderLine(0.0f, 0.0f, 0.5f, 0.5f);
  // A rectangle keeps the colours of its corners; the line colour set above has no effect on it.
  gxImmediate::RenderRect({0, 1, 0xFF0000FF, 0, 0}, {1, 0, 0xFF0000FF, 1, 1});
  EXPECT_EQ(device.Calls(), (Calls{"RenderLine2D({0, 448, 0xffff7f00, 0, 0}, {320, 224, 0xffff7f00, 1, 0})",
                                   "RenderRect({0, 0, 0xff0000ff, 0, 0}, {640, 448, 0xff0000ff, 1, 1})"}));
}

TEST_F(Immediate, BlendModesSetPixelAndTextureBlend) {
  // Six modes give five pairs of calls, so one of the modes sets no state at all. Each pair sets
  // state 8 first and then state 4.
  for (int mode = 0; mode < 6; ++mode) gxImmediate::SetBlendMode(mode);
  EXPECT_EQ(device.Calls(),
            (Calls{"SetRenderState(8, 0)", "SetRenderState(4, 0)", "SetRenderState(8, 2)", "SetRenderState(4, 2)",
                   "SetRenderState(8, 4)", "SetRenderState(4, 0)", "SetRenderState(8, 5)", "SetRenderState(4, 0)",
                   "SetRenderState(8, 3)", "SetRenderState(4, 0)"}));
}

TEST_F(Immediate, ATextureGoesToStageZeroWithItsDefaultBlend) {
  // Null is passed on to the device as a texture, and state 8 is still set to 0 after it.
  gxImmediate::SetTexture(nullptr);
  EXPECT_EQ(device.Calls(), (Calls{"SetTexture(0, 0x0)", "SetRenderState(8, 0)"}));
}

}  // namespace immediate
