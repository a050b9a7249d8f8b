/*
 * Checks planes, spheres, aligned and oriented boxes, half-infinite capsules and cones against
 * positions worked out by hand, many of them right at the border between touching and overlapping.
 * That border is not the same for each pair of shapes: two spheres that only touch are apart,
 * while an aligned box and a sphere that touch intersect. Sphere and oriented box pairs report a
 * float, with mlxNoIntersection meaning apart; aligned boxes return an integer class, capsules and
 * cones a bool. Oriented boxes are also compared with randomly sampled points.
 */
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Cone.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_OrientedBox.h"
#include "foundation/maths/ML_Plane.h"
#include "foundation/maths/ML_SemiInfiniteCapsule.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The order of the points picks the side the normal faces: (p1 - p0) x (p2 - p0) is X x Y = +Z
// here. The distance is the normal dotted with a point of the plane, so a signed distance is n.p -
// d, for example 3 - 2 = 1.
TEST(MathsPlane, ThroughThreePoints) {
  const mlxPlane plane(mlVector3D(0.0f, 0.0f, 2.0f), mlVector3D(1.0f, 0.0f, 2.0f), mlVector3D(0.0f, 1.0f, 2.0f));
  EXPECT_TRUE(ts::VectorNear(plane.GetNormal(), mlVectorZ, 0.0f));
  EXPECT_EQ(plane.GetDistance(), 2.0f);
  EXPECT_EQ(plane.SignedDistance(mlVector3D(5.0f, 5.0f, 3.0f)), 1.0f);
  EXPECT_EQ(sizeof(mlxPlane), 16u);
  EXPECT_TRUE(ts::VectorNear(mlxPlaneXZ.GetNormal(), mlVectorY, 0.0f));
  EXPECT_EQ(mlxPlaneYZ.GetDistance(), 0.0f);
}

TEST(MathsPlane, TransformInSituScalesTheNormal) {
  mlxPlane plane(mlVectorX, 1.0f);
  const mlTransform t(mlQuaternion(mlAxis::Z, 0.5f * ts::kPi), mlVector3D(0.0f, 0.0f, 5.0f), 2.0f);
  plane.TransformInSitu(t);
  // The normal turns onto +Y and is scaled by 2; the point (1, 0, 0) goes to (0, 2, 5).
  EXPECT_TRUE(ts::VectorNear(plane.GetNormal(), mlVector3D(0.0f, 2.0f, 0.0f), 5e-3f));
  // The new distance is the scaled normal dotted with the moved point: (0, 2, 0) . (0, 2, 5) = 4.
  // The normal is no longer of unit length, so signed distances away from the plane are scaled
  // too.
  EXPECT_NEAR(plane.GetDistance(), 4.0f, 2e-2f);
  // Every point with x = 1 lay on the old plane, so wherever the transform takes it, it must still
  // measure 0.
  EXPECT_NEAR(plane.SignedDistance(t.TransformPoint(mlVector3D(1.0f, 7.0f, -3.0f))), 0.0f, 2e-2f);
}

TEST(MathsSphere, OverlapDepthOrNoIntersection) {
  const mlxSphere a(mlVector3DZero, 1.0f);
  // The value is not the penetration, which would be 1. It is the root of the squared radius sum
  // less the squared centre distance: sqrt(4 - 1).
  EXPECT_FLOAT_EQ(a.Test(mlxSphere(mlVector3D(1.0f, 0.0f, 0.0f), 1.0f)), std::sqrt(3.0f));
  EXPECT_EQ(a.Test(mlxSphere(mlVector3D(2.0f, 0.0f, 0.0f), 1.0f)), mlxNoIntersection);  // touching
  EXPECT_EQ(a.Test(mlxSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f)), mlxNoIntersection);
  EXPECT_EQ(mlxNoIntersection, 3.40282347e37f);
}

TEST(MathsAlignedBox, ExtendAndClosestPoint) {
  // The box starts as a single point at the origin, and that point stays inside: the lower z ends
  // at 0, although both added points have a z above it.
  mlxAlignedBox box(mlVector3DZero, mlVector3DZero);
  box.Extend(mlVector3D(1.0f, -2.0f, 0.5f));
  box.Extend(mlVector3D(-1.0f, 3.0f, 0.25f));
  EXPECT_TRUE(ts::VectorNear(box.GetLower(), mlVector3D(-1.0f, -2.0f, 0.0f), 0.0f));
  EXPECT_TRUE(ts::VectorNear(box.GetUpper(), mlVector3D(1.0f, 3.0f, 0.5f), 0.0f));
  // Each coordinate is clamped by itself: 5 goes to 1, 0 stays, -4 goes to 0. The point tested
  // next lies inside and comes back unchanged instead of being pushed to a face.
  EXPECT_TRUE(
      ts::VectorNear(box.GetClosestPointOnBox(mlVector3D(5.0f, 0.0f, -4.0f)), mlVector3D(1.0f, 0.0f, 0.0f), 0.0f));
  EXPECT_TRUE(
      ts::VectorNear(box.GetClosestPointOnBox(mlVector3D(0.5f, 0.5f, 0.25f)), mlVector3D(0.5f, 0.5f, 0.25f), 0.0f));
}

TEST(MathsAlignedBox, SphereTestCountsTouching) {
  const mlxAlignedBox box(mlVector3DZero, mlVector3DOne);
  EXPECT_EQ(box.Test(mlxSphere(mlVector3D(3.0f, 0.5f, 0.5f), 2.0f)), 2);  // touching the face
  EXPECT_EQ(box.Test(mlxSphere(mlVector3D(3.0f, 0.5f, 0.5f), 1.99f)), 0);
  EXPECT_EQ(box.Test(mlxSphere(mlVector3D(0.5f, 0.5f, 0.5f), 0.0f)), 2);
  // Measured per axis, a radius of 1.7 would reach the box, since 2 - 1.7 is below 1. Only the
  // true distance to the corner, about 1.732, separates the 1.8 case from the 1.7 case.
  EXPECT_EQ(box.Test(mlxSphere(mlVector3D(2.0f, 2.0f, 2.0f), 1.8f)), 2);
  EXPECT_EQ(box.Test(mlxSphere(mlVector3D(2.0f, 2.0f, 2.0f), 1.7f)), 0);  // the corner is sqrt(3) away
}

// 2 means that no corner has a negative signed distance, 1 that the corners lie on both sides, 0
// that all are negative. Zero counts as positive, so touching gives 2 from the positive side but 1
// from the negative side.
TEST(MathsAlignedBox, PlaneClassification) {
  const mlxAlignedBox box(mlVector3DZero, mlVector3DOne);
  struct Case {
    mlxPlane plane;
    int expected;
    const char* what;
  };
  // In the slanted cases the corner (1, 1, 1) gives the lowest value, -0.5 - 0.75 = -1.25. Against
  // a distance of -1.25 that leaves 0, hence 2; against -1 it leaves -0.25, hence 1.
  const Case cases[] = {
      {mlxPlane(mlVectorX, -1.0f), 2, "wholly on the positive side"},
      {mlxPlane(mlVectorX, 0.0f), 2, "touching from the positive side"},
      {mlxPlane(mlVectorX, 0.5f), 1, "across"},
      {mlxPlane(mlVectorX, 1.0f), 1, "touching from the negative side"},
      {mlxPlane(mlVectorX, 1.5f), 0, "wholly on the negative side"},
      {mlxPlane(mlVector3D(-1.0f, 0.0f, 0.0f), -1.0f), 2, "negative normal, touching"},
      {mlxPlane(mlVector3D(-0.5f, 0.0f, -0.75f), -1.25f), 2, "slanted, touching at the upper corner"},
      {mlxPlane(mlVector3D(-0.5f, 0.0f, -0.75f), -1.0f), 1, "slanted, across"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.Test(c.plane), c.expected) << c.what;
  }
}

// The index is a bit mask with x worth 4, y worth 2 and z worth 1, each set only for a component
// above zero. (1, -1, 1) gives 4 + 1 = 5, and (0.1, 0.1, 0) gives 4 + 2 = 6.
TEST(MathsAlignedBox, PositiveAxisCorner) {
  EXPECT_EQ(mlxAlignedBox::GetPositiveAxisCorner(mlVector3DZero), 0);
  EXPECT_EQ(mlxAlignedBox::GetPositiveAxisCorner(mlVector3D(1.0f, -1.0f, 1.0f)), 5);
  EXPECT_EQ(mlxAlignedBox::GetPositiveAxisCorner(mlVector3D(0.1f, 0.1f, 0.0f)), 6);
  EXPECT_EQ(mlxAlignedBox::GetPositiveAxisCorner(mlVector3D(-1.0f, -1.0f, -1.0f)), 0);
}

mlMatrix3x3 Orientation(const mlQuaternion& q) {
  mlMatrix3x3 m;
  m.SetRotation(q);
  return m;
}

TEST(MathsOrientedBox, SeparationAndOverlap) {
  // The last argument holds half sizes, so this cube spans -1 to 1. Centres 2.5 apart leave a gap
  // of 0.5; at 2 the faces touch, which counts as intersecting here, unlike for two spheres.
  const mlxOrientedBox a(mlMatrix3x3Identity, mlVector3DZero, mlVector3DOne);
  mlVector3D axis;
  // Apart along X, touching, overlapping.
  EXPECT_EQ(a.Test(mlxOrientedBox(mlMatrix3x3Identity, mlVector3D(2.5f, 0.0f, 0.0f), mlVector3DOne), axis),
            mlxNoIntersection);
  EXPECT_LT(a.Test(mlxOrientedBox(mlMatrix3x3Identity, mlVector3D(2.0f, 0.0f, 0.0f), mlVector3DOne), axis),
            mlxNoIntersection);
  // Turned by 0.3, the second cube reaches cos(0.3) + sin(0.3), about 1.25, along Y. Together with
  // the first cube's 1 that passes 2.2, so they overlap by about 0.05; unturned they would be
  // apart.
  const float overlap = a.Test(
      mlxOrientedBox(Orientation(mlQuaternion(mlAxis::Z, 0.3f)), mlVector3D(0.0f, 2.2f, 0.0f), mlVector3DOne), axis);
  EXPECT_LT(overlap, mlxNoIntersection);
  EXPECT_GE(overlap, 0.0f);

  // A box turned about two axes beside the corner: apart along its own first axis.
  const mlxOrientedBox diamond(Orientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 0.25f * ts::kPi) *
                                           mlQuaternion(mlVector3D(1.0f, 0.0f, 0.0f), 0.25f * ts::kPi)),
                               mlVector3D(2.3f, 2.3f, 0.0f), mlVector3DOne);
  // Along the diagonal (0.707, 0.707, 0) the centres are 3.25 apart. The first cube reaches 1.41
  // that way, and a cube with half sizes of 1 at most 1.73 however it is turned, so a gap remains.
  EXPECT_EQ(a.Test(diamond, axis), mlxNoIntersection);
}

TEST(MathsOrientedBox, AgreesWithPointSampling) {
  // Boxes that share a point overlap; boxes with a separating face are apart. Sample-based check on pairs.
  ts::MathsRandom random(79);
  for (int i = 0; i < 200; ++i) {
    const mlxOrientedBox a(Orientation(random.Rotation()), random.Vector(2.0f), mlVector3D(1.0f, 0.5f, 0.75f));
    const mlxOrientedBox b(Orientation(random.Rotation()), random.Vector(2.0f), mlVector3D(0.6f, 0.9f, 0.3f));
    bool sharedPoint = false;
    for (int s = 0; s < 400 && !sharedPoint; ++s) {
      // The ranges repeat the half sizes given to a above, and the limits tested on inB repeat
      // those of b; change them together or the samples no longer describe the boxes.
      const mlVector3D local(random.Uniform(-1.0f, 1.0f), random.Uniform(-0.5f, 0.5f), random.Uniform(-0.75f, 0.75f));
      const mlVector3D world = a.GetOrientation().Transform(local) + a.GetCentre();
      // The transpose of a rotation is its inverse, which takes the point into b's own frame. The
      // centre has to come off first, because the rotation is about the origin.
      const mlVector3D inB = b.GetOrientation().TransformByTranspose(world - b.GetCentre());
      sharedPoint = std::fabs(inB.x) <= 0.6f && std::fabs(inB.y) <= 0.9f && std::fabs(inB.z) <= 0.3f;
    }
    mlVector3D axis;
    // Only a found point proves anything: 400 samples can miss a thin overlap, so a pair without a
    // hit is not asserted to be apart.
    if (sharedPoint) {
      ASSERT_LT(a.Test(b, axis), mlxNoIntersection) << i;
    }
  }
}

TEST(MathsCapsule, PlaneAndSphere) {
  const mlxPlane ground(mlVectorZ, 0.0f);
  // Far behind the plane but pointing along its normal: it comes back through.
  EXPECT_TRUE(mlxSemiInfiniteCapsule(mlVector3D(0.0f, 0.0f, -100.0f), mlVectorZ, 1.0f).Intersects(ground));
  // Running along X, the capsule stays 100 below the plane for its whole length.
  EXPECT_FALSE(mlxSemiInfiniteCapsule(mlVector3D(0.0f, 0.0f, -100.0f), mlVectorX, 1.0f).Intersects(ground));
  // Exactly one radius below the plane counts as a hit, whereas merely touching a sphere does not.
  EXPECT_TRUE(
      mlxSemiInfiniteCapsule(mlVector3D(0.0f, 0.0f, -1.0f), mlVectorX, 1.0f).Intersects(ground));  // radius reaches

  const mlxSemiInfiniteCapsule capsule(mlVector3DZero, mlVectorX, 1.0f);
  EXPECT_TRUE(capsule.Intersects(mlxSphere(mlVector3D(50.0f, 1.5f, 0.0f), 1.0f)));
  EXPECT_FALSE(capsule.Intersects(mlxSphere(mlVector3D(50.0f, 2.0f, 0.0f), 1.0f)));  // touching is not enough
  // The start is rounded: distance is taken from the start point itself, so 2.5 exceeds the radius
  // sum of 2 while 1.5, in the next case, does not.
  EXPECT_FALSE(capsule.Intersects(mlxSphere(mlVector3D(-2.5f, 0.0f, 0.0f), 1.0f)));  // behind the start
  EXPECT_TRUE(capsule.Intersects(mlxSphere(mlVector3D(-1.5f, 0.0f, 0.0f), 1.0f)));

  mlxSemiInfiniteCapsule moved = capsule;
  mlMatrix3x4 m(mlQuaternion(mlAxis::Z, 0.5f * ts::kPi));
  m.SetTranslation(mlVector3D(0.0f, 0.0f, 3.0f));
  // The start takes both the turn and the translation; the direction takes only the turn,
  // otherwise it would become (0, 1, 3).
  moved.TransformInSitu(m);
  EXPECT_TRUE(ts::VectorNear(moved.GetStart(), mlVector3D(0.0f, 0.0f, 3.0f), 0.0f));
  EXPECT_TRUE(ts::VectorNear(moved.GetDirection(), mlVectorY, 2e-3f));
}

TEST(MathsCone, ContainsSphere) {
  const float half = 0.25f * ts::kPi;
  // The sine and cosine are passed in beside the angle, so the caller must keep the three in
  // agreement.
  const mlxCone cone(mlVector3DZero, mlVectorX, half, std::sin(half), std::cos(half));
  EXPECT_TRUE(cone.Contains(mlxSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f)));
  // Distance to the side at 45 degrees is (x - y) * 0.707: here 1.41, more than the radius of 0.5,
  // but for y = 9.6 only 0.28.
  EXPECT_TRUE(cone.Contains(mlxSphere(mlVector3D(10.0f, 8.0f, 0.0f), 0.5f)));
  EXPECT_FALSE(cone.Contains(mlxSphere(mlVector3D(10.0f, 9.6f, 0.0f), 0.5f)));
  EXPECT_FALSE(cone.Contains(mlxSphere(mlVector3D(-1.0f, 0.0f, 0.0f), 0.5f)));  // behind the apex
  // A sphere of radius 1 fits only if its centre is at least 1 / sin(45 degrees) = 1.41 along the
  // axis; 0.5 falls short.
  EXPECT_FALSE(cone.Contains(mlxSphere(mlVector3D(0.5f, 0.0f, 0.0f), 1.0f)));   // behind the shifted apex
}

}  // namespace
