// Smoothed paths: the straight curve of a path without portals, a right-angle corner's controls, the caret's
// position and the look-ahead past the end, coincident waypoints, and the aircraft curve.
#include "foundation/maths/ML_Scalar.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/pathfinding/UT_SmoothedPath.h"
#include "game/ai/pathfinding/UT_SplineCaret.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace smoothedTest {

std::vector<gmPathWaypoint> Points(std::initializer_list<mlVector3D> points) {
  std::vector<gmPathWaypoint> w;
  for (const mlVector3D& p : points) w.emplace_back(p);
  return w;
}

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

bool Finite(const mlVector3D& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace smoothedTest

using namespace smoothedTest;

TEST_F(PathfindTest, APathWithoutPortalsIsOneStraightCurveWithItsInnerControlsAtTheMidpoint) {
  utPathResult path;
  path.m_startPosition = mlVector3D(2.0f, 1.0f, 0.0f);
  path.m_endPosition = mlVector3D(12.0f, 9.0f, 2.0f);
  utSmoothedPath smooth;
  smooth.Initialise(path);
  ASSERT_EQ(smooth.GetCurveCount(), 1);
  ASSERT_EQ(smooth.GetWaypoints().size(), 2u);
  const mlVector3D mid(7.0f, 5.0f, 1.0f);
  ExpectNear(smooth.GetOutControls()[0], mid, 1e-6f, "out-control of the destination");
  ExpectNear(smooth.GetInControls()[1], mid, 1e-6f, "in-control of the start");
  for (const float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    const mlVector3D p = smooth.GetCurves()[0].GetPoint(t);
    // On the segment: the same t along it from the destination's end... at some parameter; check collinearity.
    const mlVector3D d = p - path.m_endPosition;
    const mlVector3D s = path.m_startPosition - path.m_endPosition;
    EXPECT_NEAR(mlVectorCross(d, s).Magnitude(), 0.0f, 1e-3f) << t;
  }
  ExpectNear(smooth.FinalTarget(), path.m_endPosition, 1e-5f, "the destination is the end");
  // An offset moves the destination whole and the start by half (two waypoints).
  utSmoothedPath shifted;
  shifted.Initialise(path, mlVector3D(2.0f, 0.0f, 0.0f));
  ExpectNear(shifted.GetWaypoints()[0].position, mlVector3D(14.0f, 9.0f, 2.0f), 1e-6f, "destination");
  ExpectNear(shifted.GetWaypoints()[1].position, mlVector3D(3.0f, 1.0f, 0.0f), 1e-6f, "start");
}

TEST_F(PathfindTest, ARightAngleCornerPutsItsControlsFourAndAHalfFromTheCorner) {
  // Destination, corner, start: legs of 10 and 20, turning in either sense and in either order.
  struct Case {
    mlVector3D destination;
    mlVector3D corner;
    mlVector3D start;
  };
  const Case cases[] = {
      {{10, 0, 0}, {0, 0, 0}, {0, 20, 0}},
      {{0, 20, 0}, {0, 0, 0}, {10, 0, 0}},
      {{5, -10, 3}, {5, 0, 3}, {-15, 0, 3}},
  };
  for (const Case& c : cases) {
    std::vector<gmPathWaypoint> w = Points({c.destination, c.corner, c.start});
    std::vector<mlVector3D> in, out;
    utSmoothedPath::CreateTangents(w, in, out);
    ASSERT_EQ(in.size(), 3u);
    EXPECT_NEAR((in[1] - c.corner).Magnitude(), 4.5f, 1e-4f);
    EXPECT_NEAR((out[1] - c.corner).Magnitude(), 4.5f, 1e-4f);
    // On the line through the corner perpendicular to the bisector, one each side of the corner.
    mlVector3D ua = c.destination - c.corner;
    ua.Normalise();
    mlVector3D ub = c.start - c.corner;
    ub.Normalise();
    const mlVector3D bisector = ua + ub;
    EXPECT_NEAR((in[1] - c.corner) * bisector, 0.0f, 1e-4f);
    EXPECT_NEAR((out[1] - c.corner) * bisector, 0.0f, 1e-4f);
    EXPECT_NEAR(((in[1] + out[1]) * 0.5f - c.corner).Magnitude(), 0.0f, 1e-4f) << "opposite sides";
    // in[1] toward the destination's side (waypoint 0), out[1] toward the start's.
    EXPECT_LT((in[1] - c.destination).MagnitudeSquared(), (out[1] - c.destination).MagnitudeSquared());
    ExpectNear(in[0], c.destination, 0.0f, "in[0]");
    ExpectNear(out[2], c.start, 0.0f, "out[n-1]");
    ExpectNear(in[2], (c.corner + c.start) * 0.5f, 1e-5f, "in of the start");
  }
}

TEST_F(PathfindTest, CoincidentWaypointsGetStraightControlsAtTheWaypointNotNaN) {
  // A portal point on the start, and one on the destination; collinear points too.
  const std::vector<std::vector<gmPathWaypoint>> paths = {
      Points({{10, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
      Points({{10, 0, 0}, {10, 0, 0}, {0, 5, 0}}),
      Points({{10, 0, 0}, {5, 0, 0}, {0, 0, 0}}),
  };
  for (std::size_t k = 0; k < paths.size(); ++k) {
    std::vector<mlVector3D> in, out;
    utSmoothedPath::CreateTangents(paths[k], in, out);
    for (std::size_t i = 0; i < in.size(); ++i) {
      EXPECT_TRUE(Finite(in[i])) << k << " " << i;
      EXPECT_TRUE(Finite(out[i])) << k << " " << i;
    }
    if (k < 2) {
      ExpectNear(in[1], paths[k][1].position, 0.0f, "in at the waypoint");
      ExpectNear(out[1], paths[k][1].position, 0.0f, "out at the waypoint");
    } else {
      ExpectNear(in[1], mlVector3D(7.25f, 0, 0), 1e-5f, "straight: along the legs");
      ExpectNear(out[1], mlVector3D(2.75f, 0, 0), 1e-5f, "straight: along the legs");
    }
  }
}

TEST_F(PathfindTest, TheCaretRunsFromZeroToOneAndALongLookAheadEndsOnTheFinalTarget) {
  utSmoothedPath smooth;
  utPathResult path;
  path.m_startPosition = mlVector3D(0, 0, 0);
  path.m_endPosition = mlVector3D(30, 0, 0);
  smooth.Initialise(path);
  utSplineCaret caret;
  caret.Reset(smooth);
  EXPECT_EQ(smooth.Position(caret), 0.0f);
  EXPECT_EQ(caret.curveIndex, 0);
  EXPECT_EQ(caret.t, 1.0f);
  EXPECT_FALSE(caret.atEnd);
  // A short look-ahead moves part of the way.
  const mlVector3D near = smooth.UpdateTarget3D(path.m_startPosition, 5.0f, caret);
  EXPECT_FALSE(caret.atEnd);
  EXPECT_GE(near.x, 5.0f);
  EXPECT_GT(smooth.Position(caret), 0.0f);
  EXPECT_LT(smooth.Position(caret), 1.0f);
  // Past the end: the final target and the end flag.
  const mlVector3D far = smooth.UpdateTarget3D(path.m_startPosition, 100.0f, caret);
  EXPECT_TRUE(caret.atEnd);
  ExpectNear(far, smooth.FinalTarget(), 0.0f, "final target");
  EXPECT_EQ(smooth.Position(caret), 1.0f);
  EXPECT_TRUE(smooth.AtEndOfCurve(mlVector3D(29, 0, 0), 2.0f, caret));
  EXPECT_FALSE(smooth.AtEndOfCurve(mlVector3D(20, 0, 0), 2.0f, caret));
  // The flat form steps 0.12 at a time and stops at the end too.
  utSplineCaret flat;
  flat.Reset(smooth);
  const mlVector3D flatFar = smooth.UpdateTarget2D(mlVector3D(0, 0, 50), 100.0f, flat);
  EXPECT_TRUE(flat.atEnd);
  ExpectNear(flatFar, smooth.FinalTarget(), 0.0f, "flat final target");
  // Moving forward past a curve's start end stops on the last curve.
  flat.Reset(smooth);
  EXPECT_TRUE(smooth.MoveTarget(flat, 0.5f));
  EXPECT_EQ(flat.t, 1.0f);
}

TEST_F(PathfindTest, ACaretCrossesCurvesFromTheStartToTheDestination) {
  std::vector<gmPathWaypoint> w = Points({{20, 10, 0}, {20, 0, 0}, {10, 0, 0}, {0, 0, 0}});
  std::vector<mlVector3D> in, out;
  utSmoothedPath::CreateTangents(w, in, out);
  std::vector<utCubicBezierData> curves;
  std::vector<float> lengths;
  utSmoothedPath::CreateCurve(w, in, out, curves, lengths);
  ASSERT_EQ(curves.size(), 3u);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    ExpectNear(curves[i].GetPoint(0.0f), w[i].position, 1e-5f, "curve i starts at waypoint i");
    ExpectNear(curves[i].GetPoint(1.0f), w[i + 1].position, 1e-4f, "and ends at waypoint i + 1");
    EXPECT_GE(lengths[i], (w[i + 1].position - w[i].position).Magnitude() - 1e-4f);
  }
}

TEST_F(PathfindTest, AnAircraftPointingAwayPlansItsTurnFourRadiiOutAlongThePerpendicular) {
  gmSoundRandom::OwnSeed() = 1234;
  utPathResult path;
  path.m_startPosition = mlVector3D(0, 0, 100);
  path.m_endPosition = mlVector3D(500, 0, 100);
  utSmoothedPath smooth;
  const float radius = 20.0f;
  // Heading straight away from the destination: d = +x, heading = -x, h = (d.y, -d.x, 0) = (0, -1, 0).
  smooth.CreateForAircraft(path, mlVector3D(-1, 0, 0), radius, mlVector3DZero, 10.0f);
  const std::vector<gmPathWaypoint>& w = smooth.GetWaypoints();
  ASSERT_GE(w.size(), 3u);
  ASSERT_LE(w.size(), 20u) << "at most 19 samples and the end";
  ExpectNear(w.front().position, mlVector3D(500, 0, 100), 1e-3f, "ends at the destination");
  ExpectNear(w.back().position, path.m_startPosition, 1e-3f, "starts where the aircraft is");
  // The curve leaves the start along the heading.
  const mlVector3D leave = smooth.GetInControls().back() - path.m_startPosition;
  EXPECT_LT(leave.x, 0.0f);
  EXPECT_NEAR(leave.y, 0.0f, 1e-4f);
  // It swings out to the side of the perpendicular (no ground here, so no height change).
  float lowestY = 0.0f;
  for (const gmPathWaypoint& p : w) lowestY = std::min(lowestY, p.position.y);
  EXPECT_LT(lowestY, -radius) << "the turn lies 0.1 + 4R along (0, -1, 0)";
  for (const gmPathWaypoint& p : w) EXPECT_TRUE(Finite(p.position));
}
