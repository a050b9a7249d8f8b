/*
 * Checks distance-limited interpolation, prediction of when a projectile meets a moving target,
 * closest points on segments and planes, and the building of an upright orientation. The functions
 * signal a missing answer in different ways: a false return, a time of -1, a zero plane, or the
 * start point handed back. Most cases are worked by hand; two loops over seeded random input check
 * the defining property of the result instead of stored numbers.
 */
#include "foundation/maths/UT_Geometry.h"

#include "foundation/maths/UT_Interpolation.h"
#include "foundation/maths/UT_Prediction.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The return value tells whether the limit cut the move short, not whether the call succeeded.
// Moving from 10 to 0 with a limit of 3 steps downward to 7 and returns true.
TEST(UtilityInterpolation, ScalarDistanceLimit) {
  struct Case {
    float a;
    float b;
    float limit;
    float out;
    bool limited;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 3.0f, 3.0f, true},
      {0.0f, 2.0f, 3.0f, 2.0f, false},
      {10.0f, 0.0f, 3.0f, 7.0f, true},
      {0.0f, 3.0f, 3.0f, 3.0f, false},  // exactly the limit away: reached
  };
  for (const Case& c : cases) {
    // A value that no case expects, so an output left unwritten shows up.
    float out = -99.0f;
    EXPECT_EQ(utIterpolateDistLimit(c.a, c.b, c.limit, out), c.limited) << c.a << " -> " << c.b;
    EXPECT_EQ(out, c.out) << c.a << " -> " << c.b;
  }
}

TEST(UtilityInterpolation, VectorDistanceLimit) {
  mlVector3D out;
  // At exactly the limit the vector version returns true, where the scalar one returns false; the
  // point reached is the target in both.
  EXPECT_TRUE(utIterpolateDistLimit(mlVector3DZero, mlVector3D(2.0f, 0.0f, 0.0f), 2.0f, out));
  EXPECT_TRUE(ts::VectorNear(out, mlVector3D(2.0f, 0.0f, 0.0f), 0.0f));  // at the limit: lands exactly on it
  EXPECT_FALSE(utIterpolateDistLimit(mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f), 2.0f, out));
  EXPECT_TRUE(ts::VectorNear(out, mlVector3D(1.0f, 0.0f, 0.0f), 0.0f));
  // The offset (3, 4, 0) is 5 long, so a limit of 2.5 goes half way: (1 + 1.5, 1 + 2, 1).
  EXPECT_TRUE(utIterpolateDistLimit(mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(4.0f, 5.0f, 1.0f), 2.5f, out));
  EXPECT_TRUE(ts::VectorNear(out, mlVector3D(2.5f, 3.0f, 1.0f), 1e-6f));
  // A zero limit with the target on the start: the direction cannot be normalised, out stays at the start.
  EXPECT_TRUE(utIterpolateDistLimit(mlVector3DOne, mlVector3DOne, 0.0f, out));
  EXPECT_TRUE(ts::VectorNear(out, mlVector3DOne, 0.0f));

  // This variant travels the full distance given, even past the target: 5 along Y although the
  // target is at 2. With start and target equal there is no direction, and the start comes back.
  EXPECT_TRUE(ts::VectorNear(utIterpolateDist(mlVector3DZero, mlVector3D(0.0f, 2.0f, 0.0f), 5.0f),
                             mlVector3D(0.0f, 5.0f, 0.0f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(utIterpolateDist(mlVector3DOne, mlVector3DOne, 5.0f), mlVector3DOne, 0.0f));
}

// The smallest root that is not negative wins. Without one the result is negative, but not always
// -1: the double root gives -4 / 8 = -0.5 and the linear case -3 / 1 = -3. A caller therefore has
// to test the sign and not compare with -1.
TEST(UtilityPrediction, QuadraticRootTable) {
  struct Case {
    float a;
    float b;
    float c;
    float root;
  };
  const Case cases[] = {
      {1.0f, -3.0f, 2.0f, 1.0f},   // roots 1 and 2
      {1.0f, 1.0f, 2.0f, -1.0f},   // no real root
      {0.0f, 2.0f, -4.0f, 2.0f},   // linear
      {4.0f, 4.0f, 1.0f, -0.5f},   // the double root, returned although negative
      {1.0f, 1.0f, -2.0f, 1.0f},   // roots -2 and 1
      {1.0f, 3.0f, 2.0f, -1.0f},   // both roots negative
      {1.0f, -2.0f, 0.0f, 0.0f},   // zero counts as a root
      {-1.0f, 0.0f, 4.0f, 2.0f},   // a negative leading coefficient
      {5e-6f, 1.0f, 3.0f, -3.0f},  // taken as linear, returned whatever its sign
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(utQuadraticFormula_FindLowestPositiveRoot(c.a, c.b, c.c), c.root)
        << c.a << " " << c.b << " " << c.c;
  }
}

// Meeting at time t means |p + v t| = s t, or (v.v - s.s) t^2 + 2 p.v t + p.p = 0. With p = 10 and
// s = 5 along X, a target at v = 10 gives 75 t^2 + 200 t + 100 = 0, whose roots are both negative.
// At v = 5 the square term vanishes and 100 t + 100 = 0 puts the meeting in the past; at v = -5 it
// is -100 t + 100 = 0, so t = 1.
TEST(UtilityPrediction, CollisionTime) {
  EXPECT_FLOAT_EQ(
      utPredictCollisionTime(mlVector3DZero, mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f), mlVector3DZero, 5.0f),
      2.0f);
  // A projectile speed of zero is answered with -1.
  EXPECT_EQ(utPredictCollisionTime(mlVector3DZero, mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f), mlVector3DZero, 0.0f),
            -1.0f);
  // Target moving away faster than the projectile: never.
  EXPECT_EQ(utPredictCollisionTime(mlVector3DZero, mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f),
                                   mlVector3D(10.0f, 0.0f, 0.0f), 5.0f),
            -1.0f);
  // Moving away exactly as fast as the projectile (the linear case): its root lies in the past, so never.
  EXPECT_EQ(utPredictCollisionTime(mlVector3DZero, mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f),
                                   mlVector3D(5.0f, 0.0f, 0.0f), 5.0f),
            -1.0f);
  // Coming toward the shooter at the projectile's speed: they meet halfway.
  EXPECT_FLOAT_EQ(utPredictCollisionTime(mlVector3DZero, mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f),
                                         mlVector3D(-5.0f, 0.0f, 0.0f), 5.0f),
                  1.0f);

  ts::MathsRandom random(89);
  for (int i = 0; i < 200; ++i) {
    const mlVector3D target = random.Vector(50.0f);
    const mlVector3D velocity = random.Vector(5.0f);
    // The assertion below needs an answer for every draw, so the projectile must be the faster
    // one. With velocity components of at most 5, the target's speed stays under 8.67, below the
    // lowest speed here.
    const float speed = random.Uniform(10.0f, 30.0f);
    const float t = utPredictCollisionTime(mlVector3DZero, mlVector3DZero, target, velocity, speed);
    ASSERT_GE(t, 0.0f);
    // The projectile covers exactly the distance to where the target will be.
    ASSERT_NEAR((target + velocity * t).Magnitude(), speed * t, 1e-2f * (1.0f + speed * t));
  }
}

TEST(UtilityGeometry, ClosestPointsOfSegments) {
  mlVector3D onFirst;
  mlVector3D onSecond;
  ASSERT_TRUE(utClosestPointsOnLineSegments(mlVector3D(-1.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f),
                                            mlVector3D(0.0f, -1.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), onFirst,
                                            onSecond));
  EXPECT_TRUE(ts::VectorNear(onFirst, mlVector3DZero, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(onSecond, mlVector3DZero, 1e-6f));

  // Skew segments one above the other.
  ASSERT_TRUE(utClosestPointsOnLineSegments(mlVector3D(-1.0f, 0.5f, 0.0f), mlVector3D(1.0f, 0.5f, 0.0f),
                                            mlVector3D(0.25f, -1.0f, 2.0f), mlVector3D(0.25f, 1.0f, 2.0f), onFirst,
                                            onSecond));
  EXPECT_TRUE(ts::VectorNear(onFirst, mlVector3D(0.25f, 0.5f, 0.0f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(onSecond, mlVector3D(0.25f, 0.5f, 2.0f), 1e-6f));

  // Each parameter is clamped on its own.
  ASSERT_TRUE(utClosestPointsOnLineSegments(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f),
                                            mlVector3D(3.0f, -1.0f, 0.0f), mlVector3D(3.0f, 1.0f, 0.0f), onFirst,
                                            onSecond));
  // The lines cross at x = 3, which is parameter 3 on the first segment and is cut to 1; the
  // second keeps its 0.5.
  EXPECT_TRUE(ts::VectorNear(onFirst, mlVector3D(1.0f, 0.0f, 0.0f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(onSecond, mlVector3D(3.0f, 0.0f, 0.0f), 1e-6f));

  // Parallel segments have no single closest pair: the call returns false and leaves the output as
  // it was, so callers must check the result before using the points. A segment of zero length is
  // refused in the same way below.
  const mlVector3D untouched(7.0f, 7.0f, 7.0f);
  onFirst = untouched;
  EXPECT_FALSE(utClosestPointsOnLineSegments(mlVector3DZero, mlVectorX, mlVectorY, mlVector3D(1.0f, 1.0f, 0.0f),
                                             onFirst, onSecond));
  EXPECT_TRUE(ts::VectorNear(onFirst, untouched, 0.0f));
  EXPECT_FALSE(utClosestPointsOnLineSegments(mlVector3DZero, mlVectorX, mlVectorY, mlVectorY, onFirst, onSecond));
}

TEST(UtilityGeometry, ClosestPointsOnPlanesAndSegments) {
  // The plane is stored as n.p = w, so w is +2 for z = 2 and not -2.
  const mlVector4D ground(0.0f, 0.0f, 1.0f, 2.0f);  // z = 2
  EXPECT_TRUE(ts::VectorNear(utClosestPointOnPlaneToPoint(ground, mlVector3D(1.0f, 1.0f, 5.0f)),
                             mlVector3D(1.0f, 1.0f, 2.0f), 0.0f));
  // Crossing, both ends above (nearer end projected), lying in the plane (midpoint).
  EXPECT_TRUE(ts::VectorNear(
      utClosestPointOnPlaneToLineSegment(ground, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(4.0f, 0.0f, 4.0f)),
      mlVector3D(2.0f, 0.0f, 2.0f), 1e-6f));
  // The ends are 1 and 3 above the plane, so the first is projected. The next case swaps the
  // heights to show that the choice follows the distance and not the argument order.
  EXPECT_TRUE(ts::VectorNear(
      utClosestPointOnPlaneToLineSegment(ground, mlVector3D(0.0f, 0.0f, 3.0f), mlVector3D(4.0f, 0.0f, 5.0f)),
      mlVector3D(0.0f, 0.0f, 2.0f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(
      utClosestPointOnPlaneToLineSegment(ground, mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(4.0f, 0.0f, 3.0f)),
      mlVector3D(4.0f, 0.0f, 2.0f), 1e-6f));
  // Both heights are 0, so there is no single crossing point to solve for.
  EXPECT_TRUE(ts::VectorNear(
      utClosestPointOnPlaneToLineSegment(ground, mlVector3D(0.0f, 0.0f, 2.0f), mlVector3D(4.0f, 2.0f, 2.0f)),
      mlVector3D(2.0f, 1.0f, 2.0f), 0.0f));

  EXPECT_TRUE(ts::VectorNear(
      utClosestPointOnLineSegmentToPoint(mlVector3DZero, mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(1.0f, 3.0f, 0.0f)),
      mlVector3D(1.0f, 0.0f, 0.0f), 1e-6f));
  // The projection falls at parameter 36 / 16 = 2.25 and is clamped to 1, the far end.
  EXPECT_TRUE(ts::VectorNear(
      utClosestPointOnLineSegmentToPoint(mlVector3DZero, mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(9.0f, 3.0f, 0.0f)),
      mlVector3D(4.0f, 0.0f, 0.0f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(
      mlClosestPointOnLineSegmentToPoint(mlVector3DZero, mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(-1.0f, 3.0f, 0.0f)),
      mlVector3DZero, 0.0f));
  EXPECT_TRUE(ts::VectorNear(
      mlClosestPointOnLineSegmentToPoint(mlVector3DZero, mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(3.0f, 3.0f, 0.0f)),
      mlVector3D(3.0f, 0.0f, 0.0f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(
      mlClosestPointOnLineSegmentToPoint(mlVector3DOne, mlVector3D(1.0f, 1.0f, 1.0005f), mlVector3D(9.0f, 9.0f, 9.0f)),
      mlVector3DOne, 0.0f));  // shorter than 1e-3: the start
}

TEST(UtilityGeometry, PlanesSidesAndBases) {
  const mlVector4D plane = utPlaneIntersectingPoints(mlVector3D(0.0f, 0.0f, 3.0f), mlVector3D(1.0f, 0.0f, 3.0f),
                                                     mlVector3D(0.0f, 1.0f, 3.0f));
  // The normal faces -Z, the reverse of what mlxPlane builds from points in the same order, so the
  // two are not interchangeable. With that normal, w is -3.
  EXPECT_TRUE(ts::VectorNear(mlVectorConvertTo3D(plane), mlVector3D(0.0f, 0.0f, -1.0f), 1e-6f));
  EXPECT_FLOAT_EQ(plane.w, -3.0f);
  // Three points on one line define no plane, and the result is all zeros; a caller can recognise
  // this by the zero normal.
  const mlVector4D none = utPlaneIntersectingPoints(mlVector3DZero, mlVectorX, mlVector3D(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.w, 0.0f);

  // True means to the left when looking from the first end to the second. z is ignored, hence the
  // 9, and a point on the line gives false even beyond the segment's end.
  EXPECT_TRUE(utSideOfLineSegment2D(mlVector3D(0.5f, 1.0f, 9.0f), mlVector3DZero, mlVectorX));
  EXPECT_FALSE(utSideOfLineSegment2D(mlVector3D(0.5f, -1.0f, 0.0f), mlVector3DZero, mlVectorX));
  EXPECT_FALSE(utSideOfLineSegment2D(mlVector3D(7.0f, 0.0f, 0.0f), mlVector3DZero, mlVectorX));  // on the line
  EXPECT_TRUE(utSideOfLineSegment2D(mlVector2D(0.5f, 1.0f), mlVector2D(0.0f, 0.0f), mlVector2D(1.0f, 0.0f)));

  EXPECT_TRUE(ts::VectorNear(utRotatedVectorOnBasisAxes(0.5f * 3.14159265f, mlVectorX, mlVectorY), mlVectorY, 1e-3f));
  // More than a full turn must wrap round: 2 pi + 0.3 has to land where 0.3 does.
  EXPECT_TRUE(ts::VectorNear(utRotatedVectorOnBasisAxes(2.0f * 3.14159265f + 0.3f, mlVectorX, mlVectorY),
                             mlVector3D(std::cos(0.3f), std::sin(0.3f), 0.0f), 1e-3f));
}

TEST(UtilityGeometry, UprightOrientation) {
  // Forward along +Y with up +Z: a quarter turn about Z.
  const mlQuaternion q = ComputeOrientation(mlVector3D(0.0f, 3.0f, 0.0f), mlVectorZ);
  // The local X axis is turned onto forward and the local Z axis onto up. Forward is 3 long here,
  // so the function does not require a unit vector.
  EXPECT_TRUE(ts::VectorNear(q.TransformVector(mlVectorX), mlVectorY, 1e-5f));
  EXPECT_TRUE(ts::VectorNear(q.TransformVector(mlVectorZ), mlVectorZ, 1e-5f));

  ts::MathsRandom random(97);
  for (int i = 0; i < 100; ++i) {
    const mlVector3D forward = random.Vector(5.0f);
    // Very short vectors are left out, as their direction is poorly defined.
    if (forward.Magnitude() < 0.5f) {
      continue;
    }
    // Normalise works in place, so a copy is used and ComputeOrientation still gets the unscaled
    // vector.
    mlVector3D f = forward;
    f.Normalise();
    // The random up vector is in general not perpendicular to forward, so only the forward axis
    // and the unit length are asserted.
    const mlQuaternion r = ComputeOrientation(forward, random.Vector(1.0f));
    ASSERT_TRUE(ts::VectorNear(r.TransformVector(mlVectorX), f, 1e-4f)) << i;
    ASSERT_NEAR(r.Magnitude(), 1.0f, 1e-4f);
  }
}

}  // namespace
