// The wireframe grid node: its lines, the bound on them, and what it keeps from construction.
#include "graphics/scene/GX_WireframeGrid.h"

#include "graphics/scene/GX_BoundingVolume.h"
#include "tests/support/TS_LineRecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wireframeGrid {

// Every field the tests depend on is set here, so no case relies on the grid's defaults. The
// colour is opaque green.
void Extents(gxxWireframeGrid& grid, float minX, float maxX, float stepX, float minY, float maxY, float stepY) {
  grid.minX = minX;
  grid.maxX = maxX;
  grid.stepX = stepX;
  grid.minY = minY;
  grid.maxY = maxY;
  grid.stepY = stepY;
  grid.color = gxColor(0.0f, 1.0f, 0.0f, 1.0f);
}

TEST(WireframeGrid, DrawsALineAtEveryStepOfEachAxis) {
  tsLineRecordingDevice device;
  gxxWireframeGrid grid;
  Extents(grid, -2, 2, 1, 0, 1, 0.5f);
  grid.Render();
  ASSERT_EQ(device.lines.size(), 8u);
  // Five along y at x = -2 .. 2, then three along x at y = 0, 0.5, 1.
  for (int i = 0; i < 5; ++i) {
    const tsRecordedLine& l = device.lines[static_cast<std::size_t>(i)];
    // Exact comparison works because steps of 1 and 0.5 and all their multiples here are exact in
    // a float.
    EXPECT_EQ(l.a.x, -2.0f + static_cast<float>(i));
    EXPECT_EQ(l.b.x, l.a.x);
    EXPECT_EQ(l.a.y, 0.0f);
    EXPECT_EQ(l.b.y, 1.0f);
    EXPECT_EQ(l.a.z, 0.0f);
    // Opaque green packs to this value with alpha in the top byte. Both ends are checked, as each
    // carries its own colour.
    EXPECT_EQ(l.colourA, 0xFF00FF00u);
    EXPECT_EQ(l.colourB, 0xFF00FF00u);
  }
  for (int i = 0; i < 3; ++i) {
    const tsRecordedLine& l = device.lines[static_cast<std::size_t>(5 + i)];
    EXPECT_EQ(l.a.y, 0.5f * static_cast<float>(i));
    EXPECT_EQ(l.a.x, -2.0f);
    EXPECT_EQ(l.b.x, 2.0f);
  }
}

TEST(WireframeGrid, TheLastLineIsTheLastStepNotBeyondTheMaximum) {
  tsLineRecordingDevice device;
  gxxWireframeGrid grid;
  // The x range holds 1 / 0.3 = 3.33 steps, so three whole ones and four lines; a fifth would lie
  // at 1.2. The y range is empty and still gives the one line at its minimum.
  Extents(grid, 0, 1, 0.3f, 0, 0, 1);
  grid.Render();
  ASSERT_EQ(device.lines.size(), 5u);  // x = 0, 0.3, 0.6, 0.9 and one line along x
  EXPECT_NEAR(device.lines[3].a.x, 0.9f, 1e-6f);
}

TEST(WireframeGrid, StepsOfZeroOrLessOrTooManyLinesDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float minX, maxX, stepX, minY, maxY, stepY;
  };
  // Each case spoils one axis and leaves the other valid, so one bad axis must keep both from
  // drawing. NaN needs its own case because it compares false with everything, including a test
  // for zero or less. Near 1e10 neighbouring floats are 1024 apart, so adding 0.001 changes
  // nothing and a loop that steps that way would never end.
  const Case cases[] = {
      {"zero step x", 0, 1, 0, 0, 1, 1},       {"negative step y", 0, 1, 1, 0, 1, -1},
      {"not a number", 0, 1, nan, 0, 1, 1},    {"too many lines", 0, 1e6f, 1, 0, 1, 1},
      {"infinite range", -inf, 1, 1, 0, 1, 1}, {"a step lost in the minimum", 1e10f, 2e10f, 1e-3f, 0, 1, 1},
  };
  for (const Case& c : cases) {
    tsLineRecordingDevice device;
    gxxWireframeGrid grid;
    Extents(grid, c.minX, c.maxX, c.stepX, c.minY, c.maxY, c.stepY);
    grid.Render();
    EXPECT_TRUE(device.lines.empty()) << c.name;
  }
  // Exactly the bound still draws.
  tsLineRecordingDevice device;
  gxxWireframeGrid grid;
  // From 1 to the maximum in steps of 1 makes exactly the maximum number of lines on the x axis.
  // The y range adds one more, hence the + 1 below.
  Extents(grid, 1, gxxWireframeGrid::kMaximumLinesPerAxis, 1, 0, 0, 1);
  grid.Render();
  EXPECT_EQ(device.lines.size(), static_cast<std::size_t>(gxxWireframeGrid::kMaximumLinesPerAxis + 1));
}

TEST(WireframeGrid, ConstructionSetsFlagOneAndAZeroBoundingSphere) {
  gxxWireframeGrid grid;
  EXPECT_EQ(grid.GetFlags() & 0x1u, 0x1u);
  EXPECT_TRUE(grid.GetBoundingVolume().IsSphere());
  EXPECT_EQ(grid.GetBoundingVolume().GetSphereRadius(), 0.0f);
  // The maker returns a raw pointer, which the unique_ptr takes over and deletes through
  // gxSceneNode.
  std::unique_ptr<gxSceneNode> made(gxxWireframeGridMaker::CreateInstance());
  EXPECT_NE(dynamic_cast<gxxWireframeGrid*>(made.get()), nullptr);
}

}  // namespace wireframeGrid
