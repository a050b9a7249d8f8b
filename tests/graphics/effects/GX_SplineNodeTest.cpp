/*
 * Checks the spline path's arithmetic and the scene node that owns such a path. The path tests
 * evaluate positions directly, while the node tests go through rendering, writing and reading,
 * optimising, validating, transforming and cloning. Rendering changes the path it draws by
 * switching it to cubic mode, so what a later write stores depends on whether the node was drawn
 * first. The ts:: helpers capture vertices, serialised bytes and validation reports for
 * comparison.
 */
#include "graphics/effects/GX_SplineNode.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/effects/GX_SplinePath.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_ValidationReports.h"
#include "tests/support/TS_VertexCaptureDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mode is a plain int, which lets a test store a value that is neither linear nor cubic. The
// caller owns the path until it passes it to a node's SetPath.
std::unique_ptr<gxxSplinePath> Path(const std::vector<mlVector3D>& points, int mode = gxxSplinePath::kCubic) {
  auto path = std::make_unique<gxxSplinePath>();
  path->SetPoints(points);
  path->SetInterpolationMode(mode);
  return path;
}

// Points along x every 6 units.
std::vector<mlVector3D> Line(int count) {
  std::vector<mlVector3D> points;
  for (int i = 0; i < count; ++i) points.emplace_back(6.0f * static_cast<float>(i), 0.0f, 0.0f);
  return points;
}

void ExpectNear(const mlVector3D& a, const mlVector3D& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// At whole t the expected values fit weights of 1/6, 4/6 and 1/6 on three neighbouring points. On
// evenly spaced points that lands on the middle one: (0 + 4 * 6 + 12) / 6 = 6. Across the wrap at
// t = -1 it does not: (18 + 4 * 0 + 6) / 6 = 4, although the middle point is 0. The curve is thus
// pulled towards its control points without having to pass through them.
TEST(SplinePath, CubicPositions) {
  const auto line = Path(Line(4));
  const auto same = Path(std::vector<mlVector3D>(4, mlVector3D(1, 2, 3)));
  const auto empty = Path({});
  const struct {
    const gxxSplinePath* path;
    float t;
    mlVector3D expected;
  } cases[] = {
      {line.get(), 0.0f, mlVector3D(6, 0, 0)},
      {line.get(), 1.0f, mlVector3D(12, 0, 0)},
      {line.get(), 0.5f, mlVector3D(9, 0, 0)},
      // Past the open curve the indices wrap round the loop; a negative t wraps too: at -1 the points are
      // P3, P0, P1, P2.
      {line.get(), 4.0f, mlVector3D(6, 0, 0)},
      {line.get(), -1.0f, mlVector3D(4, 0, 0)},
      {same.get(), 0.3f, mlVector3D(1, 2, 3)},
      {same.get(), 2.7f, mlVector3D(1, 2, 3)},
      {empty.get(), 1.5f, mlVector3D(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectNear(c.path->GetPositionCubic(c.t), c.expected);
  }
}

TEST(SplinePath, PositionFollowsTheMode) {
  // Linear t counts from point 0, so 1.5 lies halfway between x = 6 and x = 12. Cubic t starts at
  // point 1, which is why t = 1 gives 12 below.
  EXPECT_FLOAT_EQ(Path(Line(4), gxxSplinePath::kLinear)->GetPosition(1.5f).x, 9.0f);
  EXPECT_FLOAT_EQ(Path(Line(4), gxxSplinePath::kCubic)->GetPosition(1.0f).x, 12.0f);
  // A mode that is neither linear nor cubic yields the origin, as does a path without points.
  EXPECT_EQ(Path(Line(4), 7)->GetPosition(1.0f).x, 0.0f);
  EXPECT_EQ(Path({}, gxxSplinePath::kLinear)->GetPosition(1.0f).x, 0.0f);
}

TEST(SplineNode, DrawsOneHundredGreenVerticesPerSegment) {
  ts::VertexCaptureDevice device;
  // A cubic segment needs four points, so n points give n - 3 segments of 100 vertices, and three
  // or fewer draw nothing.
  for (const auto& [points, vertices] : std::vector<std::pair<int, int>>{{4, 100}, {5, 200}, {3, 0}, {0, 0}}) {
    SCOPED_TRACE(points);
    device.primitives.clear();
    gxxSplineNode node;
    node.SetPath(Path(Line(points), gxxSplinePath::kLinear));
    node.Render();
    // Checked before the early continue, because the switch to cubic happens even when there are
    // too few points to draw.
    EXPECT_EQ(node.GetPath()->GetInterpolationMode(), gxxSplinePath::kCubic);
    if (vertices == 0) {
      EXPECT_TRUE(device.primitives.empty());
      continue;
    }
    ASSERT_EQ(device.primitives.size(), 1u);
    EXPECT_EQ(device.primitives[0].type, gxRenderPrimitiveType_LineStrip);
    const std::vector<gxPrimitiveVertex>& drawn = device.primitives[0].vertices;
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(vertices));
    EXPECT_FLOAT_EQ(drawn[0].x, 6.0f);
    EXPECT_EQ(drawn[0].colour, 0xFF00FF00u);
    EXPECT_EQ(drawn[0].u, 0.0f);
    // The last sample is t = segments - 1 + 0.99.
    EXPECT_NEAR(drawn.back().x, 6.0f * (static_cast<float>(points) - 3.0f + 0.99f), 1e-3f);
  }
  // The table's last row draws nothing, so the capture list is already empty here. A drawing row
  // placed last would make the check below fail.
  gxxSplineNode pathless;
  pathless.Render();
  EXPECT_TRUE(device.primitives.empty());
}

// The parameter selects the format: true for binary, false for text.
class SplineNodeBlocks : public ::testing::TestWithParam<bool> {
 protected:
  ts::GraphicsLibrary library;
};

TEST_P(SplineNodeBlocks, RoundTripsThePathAndTheDrawnMode) {
  const bool binary = GetParam();
  tsRecordingDevice device;
  gxxSplineNode node;
  node.SetName("Track");
  node.SetPath(Path({mlVector3D(1, 2, 3), mlVector3D(4, 5, 6), mlVector3D(7, 8, 9), mlVector3D(-1, -2, -3)},
                    gxxSplinePath::kLinear));
  const std::unique_ptr<gxSceneNode> read = ts::ReadNode(ts::WriteNode(node, binary), binary);
  // The reader returns the base type, so the dynamic_cast also proves that the type name was
  // stored and recognised.
  auto* spline = dynamic_cast<gxxSplineNode*>(read.get());
  ASSERT_NE(spline, nullptr);
  EXPECT_STREQ(spline->GetName(), "Track");
  EXPECT_TRUE(spline->GetFlags() & gxSceneNode::kNodeRenderable);
  ASSERT_NE(spline->GetPath(), nullptr);
  EXPECT_EQ(spline->GetPath()->GetInterpolationMode(), gxxSplinePath::kLinear);
  ASSERT_EQ(spline->GetPath()->GetPointCount(), 4);
  EXPECT_EQ(spline->GetPath()->GetPoints()[3].z, -3.0f);

  // Drawing switches the path to cubic, and that is what is written next.
  spline->Render();
  const std::unique_ptr<gxSceneNode> again = ts::ReadNode(ts::WriteNode(*spline, binary), binary);
  EXPECT_EQ(static_cast<gxxSplineNode*>(again.get())->GetPath()->GetInterpolationMode(), gxxSplinePath::kCubic);
}

// A missing path does not survive as null: reading creates a path with no points. Code that
// handles a node read back must test the point count, not just the pointer.
TEST_P(SplineNodeBlocks, NodeWithoutAPathReadsBackWithAnEmptyOne) {
  const bool binary = GetParam();
  gxxSplineNode node;
  const std::unique_ptr<gxSceneNode> read = ts::ReadNode(ts::WriteNode(node, binary), binary);
  auto* spline = static_cast<gxxSplineNode*>(read.get());
  ASSERT_NE(spline->GetPath(), nullptr);
  EXPECT_EQ(spline->GetPath()->GetPointCount(), 0);
}

// A written spline node whose point count is changed to `count`.
std::string WithPointCount(bool binary, int count) {
  // The node really has two points, so a count of 3 claims one more than was written. Line(2) also
  // keeps the text count to a single digit, which the text branch relies on.
  gxxSplineNode node;
  node.SetPath(Path(Line(2)));
  std::string bytes = ts::WriteNode(node, binary);
  // The count starts at byte 25. Writing it over the old int in place keeps the length of the
  // data, and so the stored size, unchanged.
  if (binary) {
    // "~SplineNode", its 0 byte, the instance flag and the size; the mode, then the count.
    const std::size_t at = 4 + 12 + 1 + 4 + 4;
    std::memcpy(&bytes[at], &count, sizeof count);
  } else {
    // "pointCount: " is 12 characters long, so this is the position of the digit 2. Replacing that
    // one character also works for -1, which makes the text one character longer.
    const std::size_t at = bytes.find("pointCount: 2") + 12;
    bytes.replace(at, 1, std::to_string(count));
  }
  return bytes;
}

using SplineNodeBlocksDeathTest = SplineNodeBlocks;

// EXPECT_EXIT runs the read in a child process, so the fatal exit with code 1 does not end the
// test run. The message is matched against the child's error output.
TEST_P(SplineNodeBlocksDeathTest, CountThatThePointsDoNotBackIsFatal) {
  const bool binary = GetParam();
  EXPECT_EXIT(ts::ReadNode(WithPointCount(binary, -1), binary), ::testing::ExitedWithCode(1),
              "the spline's pointCount is negative");
  EXPECT_EXIT(ts::ReadNode(WithPointCount(binary, 3), binary), ::testing::ExitedWithCode(1),
              "the spline's pointCount runs past the points of its \"pointArray\" block");
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, SplineNodeBlocks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });
// The alias is a suite name of its own to the test framework, so it needs its own instantiation to
// run in both formats.
INSTANTIATE_TEST_SUITE_P(TextAndBinary, SplineNodeBlocksDeathTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

// With no option the sphere stays as it was. 0x8 rebuilds it even when the old radius is usable,
// while 0x80000 rebuilds it just when the radius is infinite or negative.
TEST(SplineNode, OptimiseBoundsTheControlPoints) {
  const struct {
    unsigned int options;
    float startRadius;
    bool rebuilt;
  } cases[] = {{0x0, 1.0f, false},
               {0x8, 1.0f, true},
               {0x80000, 1.0f, false},
               {0x80000, gxBoundingVolumeInfiniteRadius, true},
               {0x80000, -1.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    gxxSplineNode node;
    node.SetPath(Path({mlVector3D(0, 0, 0), mlVector3D(4, 0, 0), mlVector3D(2, 3, 0)}));
    node.SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), c.startRadius));
    gxSceneOptimiserInfo info{};
    info.flags = c.options;
    node.Optimise(info);
    if (!c.rebuilt) {
      EXPECT_EQ(node.GetBoundingVolume().GetSphereRadius(), c.startRadius);
      continue;
    }
    // The mean (2, 1, 0); the farthest points lie sqrt(5) from it.
    EXPECT_FLOAT_EQ(node.GetBoundingVolume().GetSphereCentre().x, 2.0f);
    EXPECT_FLOAT_EQ(node.GetBoundingVolume().GetSphereCentre().y, 1.0f);
    // The radius gets a margin of 1%, about 2.258 instead of 2.236. The third point is 2 from the
    // centre and does not decide it.
    EXPECT_NEAR(node.GetBoundingVolume().GetSphereRadius(), 1.01f * std::sqrt(5.0f), 1e-4f);
  }
}

TEST(SplineNode, ValidationReportsPointsOutsideTheSphere) {
  ts::ValidationReports reports;
  gxxSplineNode node;
  node.SetPath(Path({mlVector3D(0, 0, 0), mlVector3D(5, 0, 0), mlVector3D(0, 1, 0)}));
  // Point 1 lies 5 from the centre of a sphere of radius 2, so it sticks out by 3. Points 0 and 2,
  // at distances 0 and 1, are inside and must not be reported.
  node.SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
  // Without bit 0x1 the same bad sphere yields no report, so the check runs on request.
  gxSceneValidationInfo unchecked(0x0);
  node.Validate(unchecked);
  EXPECT_TRUE(reports.text.empty());
  gxSceneValidationInfo checked(0x1);
  node.Validate(checked);
  bool found = false;
  for (const std::string& report : reports.text) {
    // The match includes the padding of the numbers, so a change to the report's number format
    // fails here too. Results are combined with |= because other reports may come before or after
    // this one.
    found |= report.find(
                 "spline control point #1 (  5.000000   0.000000   0.000000) exceeds node's bounding "
                 "sphere by   3.000000 units") != std::string::npos;
    EXPECT_EQ(report.find("control point #0"), std::string::npos);
    EXPECT_EQ(report.find("control point #2"), std::string::npos);
  }
  EXPECT_TRUE(found);
}

TEST(SplineNode, TransformAndCloneCarryThePath) {
  ts::GraphicsLibrary library;
  gxxSplineNode node;
  node.SetPath(Path({mlVector3D(1, 0, 0), mlVector3D(0, 1, 0)}, gxxSplinePath::kLinear));
  // Scaling comes before the translation: (1, 0, 0) becomes (2, 0, 10) and (0, 1, 0) becomes (0,
  // 2, 10).
  node.TransformCoordinates(mlTransform(mlQuaternionIdentity, mlVector3D(0, 0, 10), 2.0f));
  EXPECT_FLOAT_EQ(node.GetPath()->GetPoints()[0].x, 2.0f);
  EXPECT_FLOAT_EQ(node.GetPath()->GetPoints()[1].z, 10.0f);

  const std::unique_ptr<gxSceneNode> copy(node.Clone());
  auto* spline = dynamic_cast<gxxSplineNode*>(copy.get());
  ASSERT_NE(spline, nullptr);
  // The clone must have a path of its own, as sharing one would let a change to either node show
  // in both. It is copied after the transform, so y is already 2.
  ASSERT_NE(spline->GetPath(), node.GetPath());
  EXPECT_EQ(spline->GetPath()->GetInterpolationMode(), gxxSplinePath::kLinear);
  EXPECT_EQ(spline->GetPath()->GetPoints()[1].y, 2.0f);

  // A node without a path accepts both calls, and its clone keeps the null pointer, unlike a node
  // that is written and read back.
  gxxSplineNode pathless;
  pathless.TransformCoordinates(mlTransform());
  const std::unique_ptr<gxSceneNode> pathlessCopy(pathless.Clone());
  EXPECT_EQ(static_cast<gxxSplineNode*>(pathlessCopy.get())->GetPath(), nullptr);
}

TEST(SplineNode, FactoryMakesSplineNodesWithoutAPath) {
  ts::GraphicsLibrary library;
  // The factory hands over ownership with a raw pointer, and the caller must set a path before
  // there is anything to draw.
  const std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance("SplineNode"));
  auto* spline = dynamic_cast<gxxSplineNode*>(node.get());
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->GetPath(), nullptr);
}

}  // namespace
