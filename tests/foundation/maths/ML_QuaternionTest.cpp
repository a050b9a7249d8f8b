/*
 * Checks rotation quaternions against results that can be worked out by hand and against
 * independent routes to the same rotation, such as the matrix form or a product of single-axis
 * turns. Hand-picked cases cover exact values and special branches, while loops over random
 * rotations cover the general formulas. The loops use ASSERT, which leaves the test at the first
 * bad case, and the tables use EXPECT, so the remaining rows still run. Tolerances differ on
 * purpose: loose where a fast approximation built the value, tight where both sides share the same
 * inputs, and 0 where two routes must agree exactly.
 */
#include "foundation/maths/ML_Quaternion.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fast sine and cosine behind every constructed rotation are good to 5e-4.
constexpr float kFastTrigTolerance = 2e-3f;

// Flipping the sign of all four components leaves the rotation unchanged, because the components
// enter a rotated vector only in pairs. The interpolation tests use this to present one rotation
// in its two forms.
mlQuaternion Negated(const mlQuaternion& q) {
  return mlQuaternion(-q.w, -q.x, -q.y, -q.z);
}

// Each row names the image of +X under one constructor. The general transform and the X-only
// shortcut are both held to it, so a change to one that forgets the other fails here.
TEST(MathsQuaternion, DocumentedTurnsOfX) {
  struct Case {
    const char* what;
    mlQuaternion q;
    mlVector3D imageOfX;
  };
  // With all three angles 0, +X lands on +Y: X is the forward axis, and heading is counted from +Y
  // rather than from +X. The plain axis turns go counterclockwise, so a quarter turn about Z takes
  // +X to +Y, while a quarter turn of heading runs clockwise and ends back on +X.
  const Case cases[] = {
      {"quarter turn about Z", mlQuaternion(mlAxis::Z, 0.5f * ts::kPi), mlVectorY},
      {"heading, pitch and bank 0", mlQuaternionFromHeadingPitchBank(0.0f, 0.0f, 0.0f), mlVectorY},
      {"heading a quarter turn (clockwise from +Y)", mlQuaternionFromHeadingPitchBank(0.5f * ts::kPi, 0.0f, 0.0f),
       mlVectorX},
      {"positive pitch lifts the nose", mlQuaternionFromHeadingPitchBank(0.5f * ts::kPi, 0.5f * ts::kPi, 0.0f),
       mlVectorZ},
      {"quarter turn about Y", mlQuaternion(mlAxis::Y, 0.5f * ts::kPi), mlVector3D(0.0f, 0.0f, -1.0f)},
      {"about the unit axis Z", mlQuaternion(mlVectorZ, 0.5f * ts::kPi), mlVectorY},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ts::VectorNear(c.q.TransformVector(mlVectorX), c.imageOfX, kFastTrigTolerance)) << c.what;
    EXPECT_TRUE(ts::VectorNear(c.q.TransformVectorX(), c.imageOfX, kFastTrigTolerance)) << c.what;
  }
}

// The axis has a length of about 8.6, yet the result must be exactly (1, 0, 0, 0). The comparisons
// are exact because even a small error from the fast sine or cosine would make a turn by nothing
// move things. A component of -0.0 still passes, since it compares equal to 0.0.
TEST(MathsQuaternion, ZeroAngleIsExactlyTheIdentity) {
  const mlQuaternion q(mlVector3D(0.3f, -5.0f, 7.0f), 0.0f);
  EXPECT_EQ(q.w, 1.0f);
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.y, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
}

TEST(MathsQuaternion, ProductAppliesTheRightOperandFirst) {
  const mlQuaternion aboutZ(mlAxis::Z, 0.5f * ts::kPi);
  const mlQuaternion aboutX(mlAxis::X, 0.5f * ts::kPi);
  // X first (Y goes to Z), then Z (Z stays): Y ends on Z.
  EXPECT_TRUE(ts::VectorNear((aboutZ * aboutX).TransformVector(mlVectorY), mlVectorZ, kFastTrigTolerance));
  ts::MathsRandom random(23);
  // Both sides use the same a and b, so any error made in building them affects both alike. That
  // permits a tolerance of 1e-4 instead of the looser one for constructed turns.
  for (int i = 0; i < 100; ++i) {
    const mlQuaternion a = random.Rotation();
    const mlQuaternion b = random.Rotation();
    const mlVector3D v = random.Vector(5.0f);
    ASSERT_TRUE(ts::VectorNear((a * b).TransformVector(v), a.TransformVector(b.TransformVector(v)), 1e-4f));
  }
}

TEST(MathsQuaternion, VectorRotationAgreesWithTheMatrixAndAxes) {
  ts::MathsRandom random(29);
  for (int i = 0; i < 200; ++i) {
    const mlQuaternion q = random.Rotation();
    mlMatrix3x3 m;
    m.SetRotation(q);
    const mlVector3D v = random.Vector(5.0f);
    ASSERT_TRUE(ts::VectorNear(q.TransformVector(v), m.Transform(v), 1e-4f));
    // The matrix rows are the images of the axes: row0 is where +X goes, row1 where +Y goes and
    // row2 where +Z goes. Code that reads the axes from columns would get the inverse rotation.
    ASSERT_TRUE(ts::VectorNear(q.TransformVectorX(), m.row0, 1e-5f));
    ASSERT_TRUE(ts::VectorNear(q.TransformVectorY(), m.row1, 1e-5f));
    ASSERT_TRUE(ts::VectorNear(q.TransformVectorZ(), m.row2, 1e-5f));
    // A rotation keeps lengths; a quaternion that had drifted from unit length would show up here
    // as scaling.
    ASSERT_NEAR(q.TransformVector(v).Magnitude(), v.Magnitude(), 1e-4f);
  }
}

// The matrix is the same for q and -q, so the sign is lost on the way and the result is compared
// as a rotation, not component by component. The separate length check covers the quaternion
// itself, which should come back as unit without a further normalise.
TEST(MathsQuaternion, MatrixRoundTrips) {
  ts::MathsRandom random(31);
  for (int i = 0; i < 2000; ++i) {
    const mlQuaternion q = random.Rotation();
    mlMatrix3x3 m;
    m.SetRotation(q);
    const mlQuaternion back = mlQuaternionFromRotationMatrix(m);
    ASSERT_TRUE(ts::SameRotation(back, q, 1e-4f)) << "case " << i;
    ASSERT_NEAR(back.Magnitude(), 1.0f, 1e-4f);
  }
}

TEST(MathsQuaternion, MatrixConversionBranches) {
  // Half turns have trace -1: each diagonal branch in turn.
  const mlQuaternion halfTurns[] = {mlQuaternion(0.0f, 1.0f, 0.0f, 0.0f), mlQuaternion(0.0f, 0.0f, 1.0f, 0.0f),
                                    mlQuaternion(0.0f, 0.0f, 0.0f, 1.0f), mlQuaternion(0.0f, 0.6f, 0.8f, 0.0f)};
  // The first three turns each make a different diagonal entry the largest. The fourth, about
  // (0.6, 0.8, 0), has the diagonal -0.28, 0.28, -1, so Y leads while the X-Y terms off the
  // diagonal are not zero. A branch that mixed up those terms could pass the pure axis turns but
  // not this one.
  for (const mlQuaternion& q : halfTurns) {
    mlMatrix3x3 m;
    m.SetRotation(q);
    EXPECT_TRUE(ts::SameRotation(mlQuaternionFromRotationMatrix(m), q, 1e-6f));
  }

  // Trace exactly 0 takes the diagonal branch; with m00 = m11 the X branch keeps the lower index. A turn of
  // 2pi/3 about (1, 1, 1)/sqrt(3) permutes the axes and has an all-zero diagonal.
  const mlMatrix3x3 permutation(mlVectorY, mlVectorZ, mlVectorX);
  // The rows say that X goes to Y, Y to Z and Z to X. With a zero diagonal, r = sqrt(1 + 0 - 0 -
  // 0) = 1, so x is 0.5. The two transforms that follow confirm that the other components carry
  // the right signs.
  const mlQuaternion q = mlQuaternionFromRotationMatrix(permutation);
  EXPECT_FLOAT_EQ(q.x, 0.5f);  // the X branch sets x = r/2 with r = 1
  EXPECT_TRUE(ts::VectorNear(q.TransformVector(mlVectorX), mlVectorY, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(q.TransformVector(mlVectorY), mlVectorZ, 1e-6f));
}

// Random pairs include ones whose dot product is negative, where one end has to change sign to
// stay on the shorter arc. The ends are therefore compared as rotations. The last argument, 0,
// asks for no extra half turns.
TEST(MathsQuaternion, InterpolationEndsAndShorterArc) {
  ts::MathsRandom random(37);
  for (int i = 0; i < 200; ++i) {
    const mlQuaternion a = random.Rotation();
    const mlQuaternion b = random.Rotation();
    ASSERT_TRUE(ts::SameRotation(mlQuaternionInterpolate(0.0f, a, b, 0), a, 1e-3f));
    ASSERT_TRUE(ts::SameRotation(mlQuaternionInterpolate(1.0f, a, b, 0), b, 1e-2f));
    const mlQuaternion middle = mlQuaternionInterpolate(0.5f, a, b, 0);
    ASSERT_NEAR(middle.Magnitude(), 1.0f, 1e-5f);
    // Halfway along the shorter arc: equally far from both ends, and no farther than either is from the other.
    const float toA = std::fabs(middle.w * a.w + middle.x * a.x + middle.y * a.y + middle.z * a.z);
    // The absolute dot product of two unit quaternions is the cosine of half the angle between
    // their rotations, so a larger value means closer. If a and b have 0.6, the middle should have
    // sqrt((1 + 0.6) / 2), about 0.894, with both ends. The 1e-3 added below leaves room for
    // rounding when a and b nearly coincide.
    const float toB = std::fabs(middle.w * b.w + middle.x * b.x + middle.y * b.y + middle.z * b.z);
    ASSERT_NEAR(toA, toB, 2e-2f);
    ASSERT_GE(toA + 1e-3f, std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z));
  }
}

// The dot product here is -1. Blending without a sign change would give q/2 - q/2 = 0 at the
// halfway point, which is no rotation at all. Components are compared directly, so the result must
// also keep the sign of the first operand, even at t = 1 where the second operand is -q.
TEST(MathsQuaternion, InterpolatingTowardTheNegatedQuaternionStaysPut) {
  const mlQuaternion q = ts::MathsRandom(41).Rotation();
  for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    const mlQuaternion r = mlQuaternionInterpolate(t, q, Negated(q), 0);
    EXPECT_NEAR(r.w, q.w, 1e-6f) << t;
    EXPECT_NEAR(r.x, q.x, 1e-6f) << t;
    EXPECT_NEAR(r.y, q.y, 1e-6f) << t;
    EXPECT_NEAR(r.z, q.z, 1e-6f) << t;
  }
}

TEST(MathsQuaternion, ExtraHalfTurnsOnlyCountOnLongArcs) {
  const mlQuaternion a(mlAxis::Z, 0.1f);
  const mlQuaternion near(mlAxis::Z, 0.15f);
  // The two turns are 0.05 rad apart, which makes the dot product about 0.9997. For ends this
  // close the extra half turn must have no effect, hence the tolerance of 0 between the two
  // results.
  const mlQuaternion plain = mlQuaternionInterpolate(0.5f, a, near, 0);
  const mlQuaternion spun = mlQuaternionInterpolate(0.5f, a, near, 1);
  EXPECT_TRUE(ts::SameRotation(spun, plain, 0.0f));

  // Far apart, one extra half turn sends the middle the other way round (a full extra turn of the object).
  const mlQuaternion b(mlAxis::Z, 1.0f);
  // At 0.9 rad apart the dot product is about 0.90, far enough for the extra half turn to matter.
  // The result must differ from the plain middle and still be a unit quaternion.
  const mlQuaternion longWay = mlQuaternionInterpolate(0.5f, a, b, 1);
  const mlQuaternion shortWay = mlQuaternionInterpolate(0.5f, a, b, 0);
  EXPECT_FALSE(ts::SameRotation(longWay, shortWay, 1e-2f));
  EXPECT_NEAR(longWay.Magnitude(), 1.0f, 1e-5f);
}

// The one-ended form must match the general one with the identity as its start. Half of a 1.2 rad
// turn is a 0.6 rad turn about the same axis. The negated input makes w negative, so the last
// check also covers the sign change for the shorter arc, with no tolerance between the two forms.
TEST(MathsQuaternion, InterpolationFromTheIdentity) {
  const mlQuaternion q(mlAxis::X, 1.2f);
  EXPECT_TRUE(ts::SameRotation(mlQuaternionInterpolateFromIdentity(0.0f, q), mlQuaternionIdentity, 1e-6f));
  EXPECT_TRUE(ts::SameRotation(mlQuaternionInterpolateFromIdentity(1.0f, q), q, 1e-2f));
  EXPECT_TRUE(ts::SameRotation(mlQuaternionInterpolateFromIdentity(0.5f, q), mlQuaternion(mlAxis::X, 0.6f), 1e-2f));
  const mlQuaternion viaGeneral = mlQuaternionInterpolate(0.3f, mlQuaternionIdentity, Negated(q), 0);
  EXPECT_TRUE(ts::SameRotation(mlQuaternionInterpolateFromIdentity(0.3f, Negated(q)), viaGeneral, 0.0f));
}

TEST(MathsQuaternion, ShortestArcBetweenVectors) {
  ts::MathsRandom random(43);
  for (int i = 0; i < 300; ++i) {
    const mlVector3D from = random.UnitVector();
    const mlVector3D to = random.UnitVector();
    const mlQuaternion q = mlQuaternionFromVectorRotation(from, to);
    ASSERT_TRUE(ts::VectorNear(q.TransformVector(from), to, 2e-3f)) << i;
    ASSERT_NEAR(q.Magnitude(), 1.0f, 1e-3f);
  }
  // Equal vectors have a zero cross product and so give no axis; the answer must still be the
  // identity.
  EXPECT_TRUE(ts::SameRotation(mlQuaternionFromVectorRotation(mlVectorZ, mlVectorZ), mlQuaternionIdentity, 0.0f));
  // Opposite vectors: a half turn about an axis at right angles, also for -X, where the axis against X vanishes.
  const mlVector3D opposites[] = {mlVectorZ, mlVectorX, mlVector3D(-1.0f, 0.0f, 0.0f), mlVector3D(0.0f, -1.0f, 0.0f)};
  for (const mlVector3D& from : opposites) {
    const mlVector3D to(-from.x, -from.y, -from.z);
    const mlQuaternion q = mlQuaternionFromVectorRotation(from, to);
    // A half turn has w = cos(pi/2), and the exact 0 is required because from + to is the zero
    // vector here and cannot be normalised to derive the rotation.
    EXPECT_EQ(q.w, 0.0f);
    EXPECT_TRUE(ts::VectorNear(q.TransformVector(from), to, 1e-6f)) << from.x << " " << from.y << " " << from.z;
  }
}

// The fixed directions come first because a formula has no unique answer there. Straight back can
// be reached by a half turn about many axes, and Z is the one expected. Straight up has no
// horizontal part, so the builder that may turn only about Z must return the identity.
TEST(MathsQuaternion, LookAtBuilders) {
  EXPECT_TRUE(ts::SameRotation(mlLookAtUnconstrained(mlVector3D(-1.0f, 0.0f, 0.0f)),
                               mlQuaternion(0.0f, 0.0f, 0.0f, 1.0f), 0.0f));
  EXPECT_TRUE(ts::SameRotation(mlLookAtConstrainedToZ(mlVector3D(0.0f, 0.0f, 5.0f)), mlQuaternionIdentity, 0.0f));
  const mlQuaternion back = mlLookAtConstrainedToZ(mlVector3D(-1.0f, 0.0f, 0.0f));
  EXPECT_EQ(back.w, 0.0f);
  EXPECT_EQ(back.z, 1.0f);

  ts::MathsRandom random(47);
  for (int i = 0; i < 300; ++i) {
    const mlVector3D d = random.Vector(10.0f);
    mlVector3D direction = d;
    // The builders receive d at its original length, while direction is the unit vector their
    // results are compared with. Directions whose horizontal part is shorter than 0.1 are skipped,
    // since 1e-2 is a squared length; the heading is poorly defined close to vertical.
    if (!direction.NormaliseSafe() || d.x * d.x + d.y * d.y < 1e-2f) {
      continue;
    }
    // Unconstrained and Y-then-Z both turn +X onto the direction.
    ASSERT_TRUE(ts::VectorNear(mlLookAtUnconstrained(d).TransformVector(mlVectorX), direction, 1e-3f)) << i;
    const mlQuaternion upright = mlLookAtConstrainedToYThenZ(d);
    ASSERT_TRUE(ts::VectorNear(upright.TransformVector(mlVectorX), direction, 1e-3f)) << i;
    // ... and the upright one never banks: its Y axis stays horizontal.
    ASSERT_NEAR(upright.TransformVector(mlVectorY).z, 0.0f, 1e-4f);
    // About Z only: +X goes to the horizontal direction.
    mlVector3D flat(d.x, d.y, 0.0f);
    flat.Normalise();
    const mlQuaternion heading = mlLookAtConstrainedToZ(d);
    ASSERT_EQ(heading.x, 0.0f);
    ASSERT_TRUE(ts::VectorNear(heading.TransformVector(mlVectorX), flat, 1e-4f)) << i;
  }
}

// For the diagonal direction d.z is about 0.577, so the pitch angle is about 0.616 rad and the
// heading is pi/4. The angle about Y is negative because a positive turn about Y moves +X down
// toward -Z.
TEST(MathsQuaternion, DirectionBuilders) {
  mlVector3D d(1.0f, 1.0f, 1.0f);
  d.Normalise();
  // The fast arc sine is good to about 0.008 rad.
  EXPECT_TRUE(ts::VectorNear(mlQuaternionFromDirection(d, 0.0f).TransformVector(mlVectorX), d, 1e-2f));
  const mlEulerAngles e = mlEulerAnglesFromDirection(d);
  EXPECT_EQ(e.x, 0.0f);
  EXPECT_NEAR(e.z, 0.25f * ts::kPi, 1e-6f);
  EXPECT_NEAR(e.y, -std::asin(d.z), 1e-2f);
  // With a bank the forward axis stays on the direction.
  EXPECT_TRUE(ts::VectorNear(mlQuaternionFromDirection(d, 1.0f).TransformVector(mlVectorX), d, 1e-2f));
}

TEST(MathsEulerAngles, QuaternionRoundTripsAwayFromGimbalLock) {
  ts::MathsRandom random(53);
  for (int i = 0; i < 300; ++i) {
    // The Y angle stops at 1.3, short of pi/2 (about 1.571). Close to pi/2 the X and Z turns act
    // about the same line, so the split between them is no longer determined. Rotated vectors are
    // compared rather than angles for a similar reason: different triples can describe one
    // rotation.
    const mlEulerAngles e(random.Uniform(-3.0f, 3.0f), random.Uniform(-1.3f, 1.3f), random.Uniform(-3.0f, 3.0f));
    const mlQuaternion q = mlQuaternionFromEulerAngles(e);
    // The rightmost factor acts first, so the angles apply about X, then Y, then Z. The tolerance
    // of 0 ties the direct construction to this product.
    const mlQuaternion expected =
        mlQuaternion(mlAxis::Z, e.z) * mlQuaternion(mlAxis::Y, e.y) * mlQuaternion(mlAxis::X, e.x);
    ASSERT_TRUE(ts::SameRotation(q, expected, 0.0f));
    // Back to angles and forward again gives the same rotation (the fast arc sine costs some accuracy).
    const mlQuaternion again = mlQuaternionFromEulerAngles(mlEulerAnglesFromQuaternion(q));
    const mlVector3D v(0.3f, -0.5f, 0.8f);
    ASSERT_TRUE(ts::VectorNear(again.TransformVector(v), q.TransformVector(v), 3e-2f)) << i;
  }
}

// A turn of -pi/2 about Y points +X straight up. Only the combination of the X and Z turns is
// defined there, and the conversion settles it by setting x to exactly 0 and leaving the rest to
// z.
TEST(MathsEulerAngles, GimbalLockBranch) {
  const mlEulerAngles e = mlEulerAnglesFromQuaternion(mlQuaternion(mlAxis::Y, -0.5f * ts::kPi));
  EXPECT_EQ(e.x, 0.0f);
  EXPECT_NEAR(e.y, -0.5f * ts::kPi, 1e-2f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

}  // namespace
