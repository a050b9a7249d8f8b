/*
 * Checks the Catmull-Rom knots, a cubic Bezier and a Hermite segment with its arc length. The
 * length is worked out twice, by the segment's own Distance and by the base class through
 * GenericHermite, and the two must match exactly. The segment's walk keeps static state:
 * s_nestingCheck decides which path Distance takes, so a test that sets it has to clear it again.
 */
#include "foundation/maths/UT_CubicBezierData.h"
#include "foundation/maths/UT_HermiteCurveSegment.h"
#include "foundation/maths/UT_HermiteCurveSegmentWalk.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

namespace {

utHermiteBase::Point HermitePoint(const mlVector3D& position, const mlVector3D& tangent) {
  utHermiteBase::Point point;
  point.position = position;
  point.tangent = tangent;
  return point;
}

// The base class's generic arc length over the same curve.
class GenericHermite : public utHermiteBase {
 public:
  explicit GenericHermite(const utHermiteCurveSegment& segment) : m_segment(segment) {}
  // Only the point evaluation is supplied, so Distance stays the base class's own.
  Point operator[](float t) const override { return m_segment[t]; }

 private:
  // Held by reference, so the segment must outlive this object; a temporary would leave it
  // dangling.
  const utHermiteCurveSegment& m_segment;
};

TEST(UtilityCurveTables, CatmullRomKnotsAreUniformAroundTheSegment) {
  ASSERT_EQ(c_catmullRomLinear.count, 4);
  const float knots[] = {-1.0f, 0.0f, 1.0f, 2.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c_catmullRomLinear.knots[i], knots[i]) << i;
}

TEST(UtilityBezier, PassesThroughItsEnds) {
  const mlVector3D p0(0.0f, 0.0f, 0.0f);
  const mlVector3D p1(1.0f, 2.0f, 0.0f);
  const mlVector3D p2(3.0f, 2.0f, 1.0f);
  const mlVector3D p3(4.0f, 0.0f, 1.0f);
  const utCubicBezierData bezier(p0, p1, p2, p3);
  EXPECT_TRUE(ts::VectorNear(bezier.GetPoint(0.0f), p0, 0.0f));
  EXPECT_TRUE(ts::VectorNear(bezier.GetPoint(1.0f), p3, 1e-6f));
  // The Bernstein form at t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8.
  EXPECT_TRUE(ts::VectorNear(bezier.GetPoint(0.5f), (p0 + 3.0f * p1 + 3.0f * p2 + p3) * 0.125f, 1e-6f));
}

TEST(UtilityHermite, EndsAndTangents) {
  const utHermiteBase::Point start = HermitePoint(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 3.0f, 0.0f));
  const utHermiteBase::Point end = HermitePoint(mlVector3D(4.0f, 5.0f, -1.0f), mlVector3D(2.0f, 0.0f, 1.0f));
  const utHermiteCurveSegment segment(start, end);
  EXPECT_TRUE(ts::VectorNear(segment[0.0f].position, start.position, 0.0f));
  EXPECT_TRUE(ts::VectorNear(segment[0.0f].tangent, start.tangent, 0.0f));
  EXPECT_TRUE(ts::VectorNear(segment[1.0f].position, end.position, 1e-5f));
  EXPECT_TRUE(ts::VectorNear(segment[1.0f].tangent, end.tangent, 1e-5f));
  // No tolerance: the position alone and the position from the full evaluation must be the same
  // floats.
  EXPECT_TRUE(ts::VectorNear(segment.PositionAtTime(0.3f), segment[0.3f].position, 0.0f));
  EXPECT_EQ(segment.GetCoefficients().row3.w, 1.0f);
  EXPECT_EQ(segment.GetCoefficients().row0.w, 0.0f);

  const utHermiteCurveSegment empty;
  EXPECT_EQ(empty.GetCoefficients().row1.y, 1.0f);
}

TEST(UtilityHermite, ArcLengthIsThePolylineThroughTheSamples) {
  // A straight segment with matching tangents: every polyline has its exact length.
  const utHermiteCurveSegment straight(HermitePoint(mlVector3DZero, mlVector3D(3.0f, 0.0f, 0.0f)),
                                       HermitePoint(mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f)));
  EXPECT_FLOAT_EQ(straight.Distance(1), 3.0f);
  EXPECT_FLOAT_EQ(straight.Distance(38), 3.0f);
  // Zero steps is a valid request and gives 0.
  EXPECT_EQ(straight.Distance(0), 0.0f);

  const utHermiteCurveSegment curve(HermitePoint(mlVector3DZero, mlVector3D(0.0f, 5.0f, 0.0f)),
                                    HermitePoint(mlVector3D(4.0f, 0.0f, 2.0f), mlVector3D(5.0f, 0.0f, 0.0f)));
  const GenericHermite generic(curve);
  for (int n = 1; n <= utHermiteCurveSegment::kMaxSteps; ++n) {
    // Equality is exact, so both versions must sample the same parameters and add the pieces in
    // the same order; a reordered sum could differ in the last bits.
    ASSERT_EQ(curve.Distance(n), generic.Distance(n)) << n;
  }
  EXPECT_TRUE(utHermiteCurveSegmentWalk::s_inputVectorsBuilt);
  // Each Distance call must leave the flag clear, or the next one would take the generic path.
  EXPECT_FALSE(utHermiteCurveSegmentWalk::s_nestingCheck);
  // Finer polylines approach the arc from below.
  EXPECT_LT(curve.Distance(4), curve.Distance(38));
}

TEST(UtilityHermite, NestedCallsTakeTheGenericPath) {
  const utHermiteCurveSegment curve(HermitePoint(mlVector3DZero, mlVectorX), HermitePoint(mlVectorY, mlVectorZ));
  // Setting the flag by hand stands for a walk already under way, without having to start one.
  utHermiteCurveSegmentWalk::s_nestingCheck = true;
  const float nested = curve.Distance(12);
  EXPECT_TRUE(utHermiteCurveSegmentWalk::s_nestingCheck);  // left to the walk in progress
  // The flag is static and would outlast this test, so it is cleared here; that also puts the
  // comparison below back on the normal path.
  utHermiteCurveSegmentWalk::s_nestingCheck = false;
  EXPECT_EQ(nested, curve.Distance(12));
}

// 38 steps are accepted in the arc length test, so 39 is the first count past the end. EXPECT_EXIT
// runs each call in a child process, which lets the fatal error end that process and not the test
// run.
TEST(UtilityHermiteDeathTest, StepCountBeyondTheTableIsFatal) {
  const utHermiteCurveSegment curve;
  EXPECT_EXIT(curve.Distance(39), ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(curve.Distance(-1), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
