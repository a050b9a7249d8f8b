// Sectors and portals: the two inside tests, capture, clipping, edges without a portal, the portal kinds'
// segments and crossing points.
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"
#include "game/ai/pathfinding/GM_PathfindPortalNonAligned.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/GM_PathfindSectorConvexPolyData.h"
#include "game/ai/pathfinding/GM_PathfindUtils.h"

#include <cmath>

namespace {

std::unique_ptr<gmPathfindSector> Box(const mlVector3D& min, const mlVector3D& max, std::uint32_t flags = 0) {
  auto s = std::make_unique<gmPathfindSector>();
  s->Setup(0, min, max, flags);
  return s;
}

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(PathfindGeometry, AFacePointIsInsideIn3DButNotInThePlane) {
  gmPathfindSector s;
  s.Setup(0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4), 0);
  // The 3-D test counts the faces as inside and the plane test does not, so a point on a seam lies
  // in the 3-D bounds of both neighbours but within neither outline.
  for (const mlVector3D& face : {mlVector3D(0, 5, 2), mlVector3D(10, 5, 2), mlVector3D(5, 0, 2), mlVector3D(5, 10, 2)}) {
    EXPECT_TRUE(s.Bounds(face));
    EXPECT_FALSE(s.BoundsXY(face));
  }
  EXPECT_TRUE(s.Bounds(mlVector3D(5, 5, 4))) << "top face";
  EXPECT_TRUE(s.BoundsXY(mlVector3D(5, 5, 40))) << "the plane test ignores height";
  EXPECT_FALSE(s.Bounds(mlVector3D(5, 5, 4.01f)));
}

TEST(PathfindGeometry, FlagsStartClosedAndAnyBitOfAMaskCounts) {
  gmPathfindSector s;
  s.Setup(0, mlVector3D(0, 0, 0), mlVector3D(1, 1, 1), 0x08);
  // Initialise adds bit 0x04 and keeps the rest: 0x08 becomes 0x0C, and 0x04 stays as it is.
  s.Initialise();
  EXPECT_EQ(s.GetFlags(), 0x0Cu);
  s.SetFlags(0x04);
  s.Initialise();
  EXPECT_EQ(s.GetFlags(), 0x04u);
  s.SetFlags(0x80);
  // SetFlags replaced the earlier bits, leaving 0x80 alone: the mask 0x84 shares that bit and
  // passes, while 0x04 shares none.
  EXPECT_TRUE(s.IsFlagSet(0x84));
  EXPECT_FALSE(s.IsFlagSet(0x04));
}

TEST(PathfindGeometry, CaptureKeepsAMarginOfATenthUpToHalfAUnit) {
  struct Case {
    float width;
    float expected;
  };
  // The margin is the smaller of 0.5 and a tenth of the side. A width of 20 would give 2 and is
  // capped, so x lands on 20 - 0.5 = 19.5; a width of 2 gives 0.2 and x = 1.8. The height of 4
  // gives 0.4.
  for (const Case& c : {Case{20.0f, 19.5f}, Case{2.0f, 1.8f}}) {
    gmPathfindSector s;
    s.Setup(0, mlVector3D(0, 0, 0), mlVector3D(c.width, 10, 4), 0);
    mlVector3D p(c.width + 3.0f, 5, 2);
    s.Capture(p);
    EXPECT_FLOAT_EQ(p.x, c.expected) << c.width;
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    mlVector3D below(-1, -1, -1);
    s.Capture(below);
    EXPECT_FLOAT_EQ(below.x, c.width == 20.0f ? 0.5f : 0.2f);
    EXPECT_FLOAT_EQ(below.z, 0.4f);
  }
  // A polygon sector pulls the point 0.5 in from its outline and onto its centre height.
  gmPathfindSector tri;
  tri.Setup(0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4), 0);
  tri.SetPolygon({0, 0, 10, 0, 0, 10}, 2.0f, 4.0f);
  mlVector3D p(5, -3, 7);
  tri.Capture(p);
  EXPECT_TRUE(tri.BoundsXY(p));
  EXPECT_FLOAT_EQ(p.z, 2.0f);
}

TEST(PathfindGeometry, ClipStopsAtTheBoxAndLeavesAnInsideEnd) {
  gmPathfindSector s;
  s.Setup(0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4), 0);
  mlVector3D inside(8, 8, 2);
  EXPECT_FALSE(s.Clip(mlVector3D(5, 5, 2), inside));
  ExpectNear(inside, mlVector3D(8, 8, 2));
  mlVector3D out(15, 5, 2);
  EXPECT_TRUE(s.Clip(mlVector3D(5, 5, 2), out));
  ExpectNear(out, mlVector3D(10, 5, 2));
  // Shorter than 0.01 in the offending coordinate: no clip.
  mlVector3D shortEnd(10.005f, 5, 2);
  EXPECT_FALSE(s.Clip(mlVector3D(9.999f, 5, 2), shortEnd));
  EXPECT_FLOAT_EQ(shortEnd.x, 10.005f);
  // A polygon clip ends on the slanted edge.
  gmPathfindSector tri;
  tri.Setup(0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4), 0);
  tri.SetPolygon({0, 0, 10, 0, 0, 10}, 2.0f, 4.0f);
  // This end is inside the box, but 8 + 8 is beyond the edge x + y = 10, so only the outline can
  // stop the line, at (5, 5).
  mlVector3D across(8, 8, 2);
  EXPECT_TRUE(tri.Clip(mlVector3D(1, 1, 2), across));
  EXPECT_NEAR(across.x + across.y, 10.0f, 1e-3f);
}

TEST(PathfindGeometry, PolygonClosestPointsStayInTheSpan) {
  gmPathfindSector tri;
  tri.Setup(0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 20), 0);
  // The span's top is the centre height plus half the height, 2 + 4 / 2 = 4, well under the box's
  // 20.
  tri.SetPolygon({0, 0, 10, 0, 0, 10}, 2.0f, 4.0f);
  // Inside in 3-D: the point; above both box and span: the span's top.
  ExpectNear(tri.GetClosestPointTo(mlVector3D(2, 2, 3)), mlVector3D(2, 2, 3));
  ExpectNear(tri.GetClosestPointTo(mlVector3D(2, 2, 30)), mlVector3D(2, 2, 4));
  // Inside the box and the outline: the point. Beyond the outline: the edge point at the span's top, pulled
  // in by 0.005.
  ExpectNear(tri.GetClosestPointTo(mlVector3D(2, 2, 15)), mlVector3D(2, 2, 15));
  // (8, 8) projects onto the slanted edge at (5, 5); the tolerance of 0.006 leaves room for the
  // pull of 0.005.
  ExpectNear(tri.GetClosestPointTo(mlVector3D(8, 8, 15)), mlVector3D(5, 5, 4), 0.006f);
  // A boundary point pulled inside moves 0.005 towards (centroid x, centroid y, 0).
  gmPathfindSector high;
  high.Setup(0, mlVector3D(0, 0, 100), mlVector3D(10, 10, 110), 0);
  high.SetPolygon({0, 0, 10, 0, 10, 10, 0, 10}, 105.0f, 10.0f);
  mlVector3D pulled;
  // The nearest edge point is (5, 0, 105) and the pull aims at (5, 5, 0), along the vector (0, 5,
  // -105). Of the 0.005 step only 0.005 x 5 / 105.1 = 0.00024 goes into y, hence the narrow bounds
  // on y below.
  high.GetPolygon()->GetPointOnBoundaryClosestTo(mlVector3D(5, -1, 105), pulled, true);
  EXPECT_NEAR(pulled.z, 105.0f - 0.005f, 1e-4f) << "almost straight down";
  EXPECT_GT(pulled.y, 0.0f);
  EXPECT_LT(pulled.y, 0.0003f);
}

TEST(PathfindGeometry, MovingAPointInsideFallsBackToTheStart) {
  gmPathfindSector s;
  s.Setup(0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4), 0);
  // With start and target both outside there is no inside point to settle on, so the start comes
  // back unchanged.
  ExpectNear(s.MovePointInside(mlVector3D(20, 20, 2), mlVector3D(30, 30, 2)), mlVector3D(20, 20, 2));
  const mlVector3D half = s.MovePointInside(mlVector3D(5, 5, 2), mlVector3D(15, 5, 2));
  EXPECT_TRUE(s.Bounds(half));
  EXPECT_GT(half.x, 9.5f);
  // The second variant has to satisfy the stricter plane test, so x must end below 10, by no more
  // than 0.01.
  const mlVector3D nudged = s.MovePointInside2(mlVector3D(5, 5, 2), mlVector3D(15, 5, 2));
  EXPECT_TRUE(s.BoundsXY(nudged));
  EXPECT_NEAR(nudged.x, 10.0f, 0.01f);
}

TEST(PathfindGeometry, AnEdgeSplitsAroundACentredPortal) {
  gmPathfinderMap map;
  gmPathfindSector* a = tsPathfind::AddBox(map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  gmPathfindSector* b = tsPathfind::AddBox(map, 1, mlVector3D(10, 0, 0), mlVector3D(20, 10, 4));
  gmPathfindSector* c = tsPathfind::AddBox(map, 2, mlVector3D(0, 10, 0), mlVector3D(10, 20, 4));
  tsPathfind::AddAxisPortal(map, a, b, 0, mlVector3D(10, 5, 2), 2);
  tsPathfind::AddAxisPortal(map, a, c, 1, mlVector3D(5, 10, 2), 10);
  map.Finish();
  gmPathfindSector::EdgeSegmentResult result;
  // The portal is 2 wide around y = 5 and so covers 4 to 6. The pieces start at the portal and run
  // outwards to the corners, at the sector's middle height of 2.
  a->GetEdgeSegmentsExcludingPortal(0, a->GetPortals()[0], result);
  ASSERT_EQ(result.count, 2);
  ExpectNear(result.start[0], mlVector3D(10, 4, 2));
  ExpectNear(result.end[0], mlVector3D(10, 0, 2));
  ExpectNear(result.start[1], mlVector3D(10, 6, 2));
  ExpectNear(result.end[1], mlVector3D(10, 10, 2));
  a->GetEdgeSegmentsExcludingPortal(2, a->GetPortals()[1], result);
  EXPECT_EQ(result.count, 0) << "a portal as wide as the edge leaves nothing";
  a->GetEdgeSegmentsExcludingPortal(1, a->GetPortals()[0], result);
  EXPECT_EQ(result.count, 1) << "the portal is not on this edge";
  a->GetEdgeSegmentsExcludingPortal(0, nullptr, result);
  EXPECT_EQ(result.count, 1);
  // Boundary distances that skip portals: beside the wide portal only the walls count.
  EXPECT_FLOAT_EQ(a->ClosestBoundaryDistanceXY(mlVector3D(5, 9, 2)), 1.0f);
  EXPECT_TRUE(a->BoundsWithXYRadiusIgnoringPortals(mlVector3D(5, 5, 2), 1.0f));
  EXPECT_FALSE(a->BoundsWithXYRadiusIgnoringPortals(mlVector3D(0.5f, 5, 2), 1.0f)) << "a wall within the radius";
  EXPECT_FALSE(a->BoundsWithXYRadiusIgnoringPortals(mlVector3D(5, 5, 5), 1.0f)) << "not inside in 3-D";
  // The portal is found by its extent along the edge, 4 to 6: 5.5 falls within it and 7 does not.
  // The height of 3 differs from the portal's 2 without mattering.
  EXPECT_EQ(a->GetNonJumpPortal(mlVector3D(10, 5.5f, 3)), a->GetPortals()[0]);
  EXPECT_EQ(a->GetNonJumpPortal(mlVector3D(10, 7, 3)), nullptr);
  // A straight line over a seam goes through the portal's sector.
  EXPECT_TRUE(a->StraightLineBetweenPointsExists(mlVector3D(5, 5, 2), mlVector3D(15, 5, 2)));
  EXPECT_FALSE(a->StraightLineBetweenPointsExists(mlVector3D(5, 5, 2), mlVector3D(25, 5, 2)));
}

TEST(PathfindGeometry, PortalSegmentsWidthsAndCrossings) {
  gmPathfindPortal_AxisAligned acrossX(mlAxis::X, mlVector3D(10, 5, 0), 4);
  mlVector3D a, b;
  // The axis is the one crossed, so the width of 4 lies along the other: y from 5 - 2 to 5 + 2.
  EXPECT_TRUE(acrossX.GetLineSegment(nullptr, a, b));
  ExpectNear(a, mlVector3D(10, 3, 0));
  ExpectNear(b, mlVector3D(10, 7, 0));
  gmPathfindPortal_AxisAligned acrossY(mlAxis::Y, mlVector3D(10, 5, 0), 4);
  acrossY.GetLineSegment(nullptr, a, b);
  ExpectNear(a, mlVector3D(8, 5, 0));
  ExpectNear(b, mlVector3D(12, 5, 0));
  EXPECT_FLOAT_EQ(acrossX.GetWidthSquared(), 16.0f);
  // Straight in front of the centre at any height: the centre.
  ExpectNear(acrossX.GetProcessedPathPosition(mlVector3D(3, 5, 9)), mlVector3D(10, 5, 0));
  // A segment crossing the plane beyond the portal's end: that end.
  ExpectNear(acrossX.GetProcessedPathPosition(mlVector3D(5, 20, 0), mlVector3D(15, 20, 0)), mlVector3D(10, 7, 0));
  ExpectNear(acrossX.GetProcessedPathPosition(mlVector3D(5, 4, 0), mlVector3D(15, 6, 0)), mlVector3D(10, 5, 0));

  // The second vector is half the portal: (3, 4) has length 5, so the width is 10 and its square
  // 100.
  gmPathfindPortal_NonAligned slanted(mlVector3D(0, 0, 0), mlVector3D(3, 4, 0));
  EXPECT_FLOAT_EQ(slanted.GetWidthSquared(), 100.0f);
  ExpectNear(slanted.GetProcessedPathPosition(mlVector3D(-4, 3, 0), mlVector3D(4, -3, 0)), mlVector3D(0, 0, 0));

  auto oneBox = Box(mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  auto twoBox = Box(mlVector3D(0, 20, 0), mlVector3D(10, 30, 4));
  auto neitherBox = Box(mlVector3D(50, 50, 0), mlVector3D(60, 60, 4));
  gmPathfindSector& one = *oneBox;
  gmPathfindSector& two = *twoBox;
  gmPathfindSector& neither = *neitherBox;
  gmPathfindJumpPortal jump(mlVector3D(2, 9, 0), mlVector3D(8, 9, 0), mlVector3D(2, 21, 0), mlVector3D(8, 21, 0),
                            mlVector3D(2, 15, 3), mlVector3D(8, 15, 3));
  jump.SetSectors(&one, &two);
  ExpectNear(jump.ClosestPointTo(mlVector3D(100, 100, 100)), mlVector3D(2, 15, 3));
  ExpectNear(jump.GetProcessedPathPosition(mlVector3D(0, 0, 0)), mlVector3D(5, 15, 3));
  ExpectNear(jump.GetProcessedPathPosition(mlVector3D(0, 0, 0), mlVector3D(9, 29, 0)), mlVector3D(5, 15, 3));
  ExpectNear(jump.GetPosition(0), mlVector3D(5, 9, 0));
  ExpectNear(jump.GetPosition(2), mlVector3D(5, 21, 0));
  EXPECT_TRUE(jump.GetLineSegment(&two, a, b));
  ExpectNear(a, mlVector3D(2, 21, 0));
  EXPECT_FALSE(jump.GetLineSegment(&neither, a, b));
  // With no matching side the result is false, but the middle segment is written out all the same.
  ExpectNear(a, mlVector3D(2, 15, 3));
  EXPECT_FALSE(jump.GetLineSegment(nullptr, a, b));
  EXPECT_FLOAT_EQ(jump.GetWidthSquared(), 36.0f);
  // Only one end of side one inside: not that side.
  auto half = Box(mlVector3D(0, 0, 0), mlVector3D(5, 10, 4));
  EXPECT_FALSE(jump.GetLineSegment(half.get(), a, b));

  // A sector on neither side gets sector one back, so the answer means something only for a sector
  // the portal joins.
  EXPECT_EQ(jump.GetOtherSector(&neither), &one);
  EXPECT_EQ(jump.GetOtherSector(&one), &two);
  EXPECT_TRUE(jump.ConnectSectors(&two, &one));
  EXPECT_FALSE(jump.ConnectSectors(&one, &neither));
  // y = 15 is 5 away from both boxes, whose near faces are at 10 and 20, and the tie goes to two;
  // y = 12 is 2 from one and 8 from two.
  EXPECT_EQ(jump.ClosestSectorToPoint(mlVector3D(5, 15, 2)), &two) << "equally far: sector two";
  EXPECT_EQ(jump.ClosestSectorToPoint(mlVector3D(5, 12, 2)), &one);
}

TEST(PathfindGeometry, ClipParametersAndBoxFaces) {
  float tMin = 1.0f;
  EXPECT_FLOAT_EQ(gmPathfindUtils::ClipT(tMin, 5.0f, 3.0f, 3.005f), 2.0f);
  EXPECT_FLOAT_EQ(tMin, 1.0f) << "a range narrower than 0.01 leaves tMin";
  // The limit 5 lies at (5 - 0) / (10 - 0) = 0.5 of the range, which is under the present tMin of
  // 1 and so replaces it.
  EXPECT_FLOAT_EQ(gmPathfindUtils::ClipT(tMin, 5.0f, 0.0f, 10.0f), 0.5f);
  EXPECT_FLOAT_EQ(tMin, 0.5f);
  const utAxisAlignedQuad face =
      gmPathfindUtils::gmFaceFromBoundingVolume(gmDirection_PosX, mlVector3D(1, 2, 3), mlVector3D(4, 5, 6));
  // The vertices run with z changing fastest, so 0, 1, 2, 3 is not a walk round the rim: 1 and 2
  // are opposite corners.
  ExpectNear(face.GetVertex(0), mlVector3D(4, 2, 3));
  ExpectNear(face.GetVertex(1), mlVector3D(4, 2, 6));
  ExpectNear(face.GetVertex(2), mlVector3D(4, 5, 3));
  ExpectNear(face.GetVertex(3), mlVector3D(4, 5, 6));
  // An axis value of 7, outside x, y and z, is read as z.
  EXPECT_FLOAT_EQ(gmPathfindUtils::AxisValue(mlVector3D(1, 2, 3), static_cast<mlAxis>(7)), 3.0f);
}
