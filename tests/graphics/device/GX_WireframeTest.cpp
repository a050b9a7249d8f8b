// Wireframe shapes and 3-D immediate lines: which lines each shape draws, in which colour, with which
// render states.
#include "graphics/device/GX_Wireframe.h"

#include "foundation/maths/ML_Scalar.h"
#include "graphics/device/GX_Immediate3D.h"
#include "tests/support/TS_LineRecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wireframe {

using Line = tsRecordedLine;

// Draws shapes and single lines through the static gxWireframe and gxImmediate3D calls and checks
// what reaches the recording device. No call is handed a device: the fixture's own device collects
// each line, with its end points and packed colours, in `lines`, and state changes in `Calls()`.
// Recorded lines pile up within a test until cleared, so the indices below depend on drawing
// order. The current wireframe colour outlives a test, so TearDown puts it back to opaque white.
class Wireframe : public ::testing::Test {
 protected:
  void TearDown() override { gxWireframe::SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f)); }
  tsLineRecordingDevice device;
};

// The tolerance absorbs sine and cosine rounding. A failure doesn't stop the test.
void ExpectNear(const mlVector3D& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-3f);
  EXPECT_NEAR(v.y, y, 1e-3f);
  EXPECT_NEAR(v.z, z, 1e-3f);
}

TEST_F(Wireframe, ALineIsOpaqueUntexturedAndInBothColours) {
  gxImmediate3D::RenderLine(mlVector3D(1, 2, 3), mlVector3D(4, 5, 6), gxColor(1, 0, 0, 1), gxColor(0, 0, 1, 0.5f));
  // The last expected entry is copied from the log itself, so this fixes the first three calls and
  // that just one more follows.
  EXPECT_EQ(device.Calls(), (std::vector<std::string>{"SetRenderState(8, 0)", "SetTexture(0, 0x0)",
                                                      "SetTexture(1, 0x0)", device.Calls().back()}));
  ASSERT_EQ(device.lines.size(), 1u);
  EXPECT_EQ(device.lines[0].colourA, 0xFFFF0000u);
  // Alpha takes the top byte, then red, green and blue. 0.5 x 255 = 127.5 is cut to 127, 0x7F, not
  // rounded up to 0x80.
  EXPECT_EQ(device.lines[0].colourB, 0x7F0000FFu);
  // Without colour arguments a line takes the current wireframe colour at both ends.
  gxWireframe::SetColor(gxColor(0, 1, 0, 1));
  gxImmediate3D::RenderLine(mlVector3D(0, 0, 0), mlVector3D(1, 0, 0));
  EXPECT_EQ(device.lines[1].colourA, 0xFF00FF00u);
  EXPECT_EQ(device.lines[1].colourB, 0xFF00FF00u);
}

TEST_F(Wireframe, ShapesDrawTheirLineCounts) {
  struct Case {
    const char* name;
    // A lambda that captures nothing converts to this plain pointer.
    void (*draw)();
    std::size_t lines;
  };
  const Case cases[] = {
      {"quad",
       [] {
         gxWireframe::RenderQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
       },
       4},
      {"box",
       [] {
         gxWireframe::RenderBox({0, 0, 0}, {1, 2, 3});
       },
       12},
      {"circle",
       [] {
         gxWireframe::RenderCircle({0, 0, 0}, mlVectorX, mlVectorY, 1.0f, 4, false);
       },
       4},
      {"spokes",
       [] {
         gxWireframe::RenderCircle({0, 0, 0}, mlVectorX, mlVectorY, 1.0f, 4, true);
       },
       8},
      {"sphere",
       [] {
         gxWireframe::RenderSphere({0, 0, 0}, 1.0f, 3, 2, 8);
       },
       40},
      {"cylinder",
       [] {
         gxWireframe::RenderCylinder({0, 0, 0}, {0, 0, 2}, 1.0f, 5);
       },
       15},
  };
  for (const Case& c : cases) {
    // Without this the box would count the quad's lines too, 4 + 12 = 16.
    device.lines.clear();
    c.draw();
    EXPECT_EQ(device.lines.size(), c.lines) << c.name;
  }
}

TEST_F(Wireframe, BoxEdgesRunAlongOneAxisBetweenCorners) {
  // The second argument is half the size: (1, 2, 3) gives edges 2, 4 and 6 long.
  gxWireframe::RenderBox(mlVector3D(1, 1, 1), mlVector3D(1, 2, 3));
  for (const Line& l : device.lines) {
    const mlVector3D d = l.b - l.a;
    // Exact comparison works because these corners are small whole numbers, which floats hold
    // exactly.
    const int axes = (d.x != 0) + (d.y != 0) + (d.z != 0);
    EXPECT_EQ(axes, 1);
    EXPECT_TRUE(std::fabs(d.x) == 2 || std::fabs(d.y) == 4 || std::fabs(d.z) == 6);
  }
}

TEST_F(Wireframe, CircleSpokesRunFromEachPointAfterTheFirstToTheCentre) {
  gxWireframe::RenderCircle(mlVector3D(5, 0, 0), mlVectorX, mlVectorY, 2.0f, 4, true);
  ASSERT_EQ(device.lines.size(), 8u);
  // First rim line from (7, 0, 0) to (5, 2, 0), then its spoke back to the centre.
  ExpectNear(device.lines[0].a, 7, 0, 0);
  ExpectNear(device.lines[0].b, 5, 2, 0);
  ExpectNear(device.lines[1].a, 5, 2, 0);
  ExpectNear(device.lines[1].b, 5, 0, 0);
  // The last point closes the circle where it began.
  ExpectNear(device.lines[6].b, 7, 0, 0);
}

TEST_F(Wireframe, TheSpheresFirstCircleIsAtTheSouthPoleWithNoRadius) {
  // Each circle takes 8 lines. The first lies at latitude -90 degrees: height 10 - 2 = 8, radius
  // 0, so its points coincide.
  gxWireframe::RenderSphere(mlVector3D(0, 0, 10), 2.0f, 4, 4, 8);
  for (int i = 0; i < 8; ++i) ExpectNear(device.lines[static_cast<std::size_t>(i)].a, 0, 0, 8);
  // The second circle, at latitude -45 degrees: radius 2 cos 45° at height -2 sin 45°.
  ExpectNear(device.lines[8].a, 2.0f * std::cos(mlPi / 4), 0, 10 - 2.0f * std::sin(mlPi / 4));
}

TEST_F(Wireframe, CylinderSidesJoinTheEndsAroundTheAxis) {
  // The first point is the middle of the cylinder and the second its whole axis, so the ends lie
  // at z = 2 and z = -2.
  gxWireframe::RenderCylinder(mlVector3D(0, 0, 0), mlVector3D(0, 0, 4), 1.0f, 4);
  ASSERT_EQ(device.lines.size(), 12u);
  // Each side is three lines in a row: top centre to rim, down the side, bottom rim to centre.
  for (std::size_t i = 0; i < 12; i += 3) {
    ExpectNear(device.lines[i].a, 0, 0, 2);  // top centre
    const mlVector3D rim = device.lines[i].b;
    // Only the distance from the axis is checked, so the sides may start at any angle.
    EXPECT_NEAR(std::hypot(rim.x, rim.y), 1.0f, 2e-3f);
    ExpectNear(device.lines[i + 1].b, rim.x, rim.y, -2);
    ExpectNear(device.lines[i + 2].b, 0, 0, -2);  // bottom centre
  }
}

}  // namespace wireframe
