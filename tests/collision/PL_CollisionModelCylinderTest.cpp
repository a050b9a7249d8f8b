/*
 * Checks the cylinder and capsule collision models against values worked out by hand, from extents
 * and containment through line and sphere hits to refitting, snapshot triangles and loading from
 * data. Both shapes are built from a full length, a radius and an optional axis, and are read back
 * as a half length and a bounding radius. The data tests run in a binary and a non-binary form,
 * and unusable data must end the process. Capsule snapshots also fill static members shared by the
 * whole process, so that test depends on what ran before it. The last test covers a separate
 * closest-point helper.
 */
#include "collision/PL_CollisionModelCylinder.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "tests/support/TS_CollModelRead.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace plCollisionModelCylinderTest {

TEST(CollisionModelCylinder, ShapesAndExtents) {
  const plCollisionModelCapsule capsule(4.0f, 1.0f);
  EXPECT_EQ(capsule.GetHalfLength(), 2.0f);
  // A capsule's bounding radius is half length plus radius, 2 + 1, because its ends are rounded;
  // the cylinder below reaches its rim instead, at sqrt(3 * 3 + 1 * 1).
  EXPECT_EQ(capsule.GetRadius(), 3.0f);
  EXPECT_TRUE(ts::VectorNear(capsule.GetAxis(), mlVectorZ, 0.0f));
  const plCollisionModelCylinder lying(6.0f, 1.0f, mlVectorX);
  EXPECT_NEAR(lying.GetRadius(), std::sqrt(10.0f), 1e-6f);
  float x0, x1, y0, y1;
  lying.GetExtents(x0, x1, y0, y1);
  EXPECT_EQ(x0, -3.0f);
  EXPECT_EQ(x1, 3.0f);
  EXPECT_EQ(y0, -1.0f);
  std::unique_ptr<plCollisionModel> copy(capsule.CreateCopy());
  EXPECT_EQ(copy->GetType(), 6);
  EXPECT_EQ(copy->GetRadius(), 3.0f);
}

TEST(CollisionModelCylinder, ContainmentAllowsATenthOfAPercent) {
  const plCollisionModelCylinder c(2.0f, 1.0f, mlVectorZ);
  // The two points bracket the tolerance: 1.0004 squared is about 1.0008 and 1.0006 squared about
  // 1.0012, which fits a limit of 1.001 on the squared distance.
  EXPECT_TRUE(c.IsPointInModel(mlVector3D(1.0004f, 0, 0)));
  EXPECT_FALSE(c.IsPointInModel(mlVector3D(1.0006f, 0, 0)));
  // Overlap is enough here, the sphere need not be enclosed: its centre at 1.4 is within 1 + 0.5
  // of the axis. The capsule's rounded end likewise accepts 2.4, which is 1.4 from the end of its
  // axis at z = 1, while 1.6 sideways is too far.
  EXPECT_TRUE(c.IsSphereInModel(mlVector3D(1.4f, 0, 0), 0.5f));
  const plCollisionModelCapsule capsule(2.0f, 1.0f);
  EXPECT_TRUE(capsule.IsSphereInModel(mlVector3D(0, 0, 2.4f), 0.5f));
  EXPECT_FALSE(capsule.IsSphereInModel(mlVector3D(1.6f, 0, 0), 0.5f));
}

TEST(CollisionModelCylinder, LineAndSweptSphereHits) {
  const plCollisionModelCylinder c(2.0f, 1.0f, mlVectorZ);
  float t = 0.0f;
  mlVector3D n;
  ASSERT_TRUE(c.TestLine(t, n, mlVector3D(0, 0, 5), mlVector3D(0, 0, -5)));
  // The line is 10 long and meets the top cap at z = 1 after 4 units, hence 0.4.
  EXPECT_NEAR(t, 0.4f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(n, mlVectorZ, 0.0f));
  // A line that starts inside reports no hit, even though it leaves through the side.
  EXPECT_FALSE(c.TestLine(t, n, mlVector3DZero, mlVector3D(5, 0, 0)));
  ASSERT_TRUE(c.TestSweptSphere(t, n, mlVector3D(-5, 0, 0), mlVector3D(5, 0, 0), 0.5f));
  // The sphere touches when its centre is 1 + 0.5 from the axis, at x = -1.5, which is 3.5 of the
  // 10 units.
  EXPECT_NEAR(t, 0.35f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(n, mlVector3D(-1, 0, 0), 1e-6f));

  const plCollisionModelCapsule capsule(2.0f, 1.0f);
  // A sphere already overlapping at the start gives no hit, matching the line test. In the next
  // case the centre stops at z = 2 + 0.5, halfway from 5 to 0.
  EXPECT_FALSE(capsule.TestSweptSphere(t, n, mlVector3DZero, mlVector3DZero, 1.0f));
  ASSERT_TRUE(capsule.TestSweptSphere(t, n, mlVector3D(0, 0, 5), mlVector3DZero, 0.5f));
  EXPECT_NEAR(t, 0.5f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(n, mlVectorZ, 1e-6f));
}

TEST(CollisionModelCylinder, DefaultModelsStartZeroed) {
  const plCollisionModelCylinder cylinder;
  const plCollisionModelCapsule capsule;
  const plCollisionModelCylinderGeneric* models[] = {&cylinder, &capsule};
  for (const plCollisionModelCylinderGeneric* m : models) {
    EXPECT_EQ(m->GetCylinderRadius(), 0.0f);
    EXPECT_EQ(m->GetHalfLength(), 0.0f);
    // The default axis is the zero vector, not a unit one, so a default model has no direction
    // until a shape is given to it.
    EXPECT_TRUE(ts::VectorNear(m->GetAxis(), mlVector3DZero, 0.0f));
    EXPECT_EQ(m->GetRadius(), 0.0f);
  }
}

TEST(CollisionModelCylinder, AVerticalCylinderSpansTheRadiusAndAnOtherAxisItsShare) {
  plCollisionModelCylinder upright(2.0f, 0.5f, mlVectorZ);
  upright.SetCenter(mlVector3D(1, 2, 3));
  float x0, x1, y0, y1;
  upright.GetExtents(x0, x1, y0, y1);
  EXPECT_FLOAT_EQ(x0, 0.5f);
  EXPECT_FLOAT_EQ(x1, 1.5f);
  EXPECT_FLOAT_EQ(y0, 1.5f);
  EXPECT_FLOAT_EQ(y1, 2.5f);
  // The radius reaches half a percent past it: 0.04 % counts, 0.05 % does not.
  EXPECT_TRUE(upright.IsPointInModel(mlVector3D(1.0f + 0.5f * 1.0004f, 2, 3)));
  EXPECT_FALSE(upright.IsPointInModel(mlVector3D(1.0f + 0.5f * 1.0005f, 2, 3)));
}

TEST(CollisionModelCylinder, ASegmentAlongTheAxis) {
  const plCollisionModelCylinder c(2.0f, 1.0f, mlVectorZ);
  float tIn = 0.0f, tOut = 0.0f;
  // This overload gives entry and exit fractions, the one below the first hit and its normal. The
  // segment runs parallel to the side, so only the caps at z = -1 and z = 1 bound it: 4 / 10 and 6
  // / 10.
  ASSERT_TRUE(c.TestLine(tIn, tOut, mlVector3D(0, 0, -5), mlVector3D(0, 0, 5)));
  EXPECT_NEAR(tIn, 0.4f, 1e-6f);
  EXPECT_NEAR(tOut, 0.6f, 1e-6f);
  float t = 0.0f;
  mlVector3D n;
  ASSERT_TRUE(c.TestLine(t, n, mlVector3D(0, 0, -5), mlVector3D(0, 0, 5)));
  EXPECT_NEAR(t, 0.4f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(n, mlVector3D(0, 0, -1), 0.0f)) << "the nearer cap, facing the start";
  EXPECT_FALSE(c.TestLine(t, n, mlVector3D(0.2f, 0, 0.5f), mlVector3D(0.2f, 0, 5))) << "starting inside";
}

TEST(CollisionModelCylinder, TheLowestPointAlongTheAxisIsTheFarCapCentre) {
  plCollisionModelCylinder c(4.0f, 1.0f, mlVectorZ);
  c.SetCenter(mlVector3D(1, 1, 1));
  // The argument points up, so the result lies furthest against it: from the centre at z = 1, half
  // the length of 4 down gives -1.
  EXPECT_TRUE(ts::VectorNear(c.GetLowestPoint(mlVectorZ), mlVector3D(1, 1, -1), 0.0f));
  EXPECT_TRUE(ts::VectorNear(c.GetLowestPoint(mlVectorX), mlVector3D(0, 1, 1), 1e-6f))
      << "the rim, on the axis's level";
  const plCollisionModelCapsule capsule(4.0f, 1.0f);
  // With up reversed, the capsule answers with the end of its axis segment at half length 2; the
  // radius is not added.
  EXPECT_TRUE(ts::VectorNear(capsule.GetLowestPoint(mlVector3D(0, 0, -1)), mlVector3D(0, 0, 2), 0.0f));
}

TEST(CollisionModelCylinder, RefittingScalesOnlyWhenTheBoundingRadiusChanges) {
  const plCollisionModelCylinder source(8.0f, 3.0f, mlVectorZ);
  plCollisionModelCylinder placed(8.0f, 3.0f, mlVectorZ);
  mlMatrix3x4 m = mlMatrix3x4Identity;
  // The rows hold a quarter turn about z scaled by 2, the same scale passed to TransformFrom, and
  // row3 holds the translation. The axis must still come out with unit length.
  m.row0 = mlVector3D(0, 2, 0);
  m.row1 = mlVector3D(-2, 0, 0);
  m.row2 = mlVector3D(0, 0, 2);
  m.row3 = mlVector3D(5, 0, 0);
  placed.TransformFrom(m, 2.0f, source);
  EXPECT_EQ(placed.GetCylinderRadius(), 6.0f);
  EXPECT_EQ(placed.GetHalfLength(), 8.0f);
  // The source has radius 3, half length 4 and so a bounding radius of 5; doubled, that is 10,
  // which differs from the 5 held before and triggers the rescale.
  EXPECT_EQ(placed.GetRadius(), 10.0f);
  EXPECT_TRUE(ts::VectorNear(placed.GetAxis(), mlVectorZ, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(placed.GetCenter(), mlVector3D(5, 0, 0), 0.0f));
  // A source of the same bounding radius (5) but another shape leaves the kept dimensions.
  const plCollisionModelCylinder other(6.0f, 4.0f, mlVectorZ);
  // The case below proves something only if both bounding radii are exactly equal: 3-4-5 either
  // way round. Then 5 * 2 matches the 10 already held, and the dimensions stay at 6 and 8 instead
  // of becoming 8 and 6.
  ASSERT_EQ(other.GetRadius(), source.GetRadius());
  placed.TransformFrom(m, 2.0f, other);
  EXPECT_EQ(placed.GetCylinderRadius(), 6.0f);
  EXPECT_EQ(placed.GetHalfLength(), 8.0f);
}

// Every snapshot triangle lies on the shape's surface and faces out of it.
void ExpectOnSurface(const plCollisionSnapshot& s, const plCollisionModelCylinderGeneric& shape, bool capsule) {
  // An empty snapshot passes without a single check, so callers verify the triangle count first.
  for (int i = 0; i < s.triangleCount; ++i) {
    const CollisionTriangle& t = s.triangles[i];
    const mlVector3D middle = (t.corner0 + t.corner1 + t.corner2) * (1.0f / 3.0f);
    const mlVector3D w = middle - shape.GetCenter();
    // Both shapes are convex and contain their centre, so an outward normal has a positive dot
    // product with the vector from the centre to the triangle's middle.
    EXPECT_GT(t.normal * w, 0.0f) << "triangle " << i << " faces inwards";
    for (const mlVector3D* corner : {&t.corner0, &t.corner1, &t.corner2}) {
      const mlVector3D p = *corner - shape.GetCenter();
      const float along = p * shape.GetAxis();
      const float across = (p - shape.GetAxis() * along).Magnitude();
      const float h = shape.GetHalfLength();
      // Beyond the half length a capsule corner belongs to a rounded end and is measured from that
      // end of the axis. Other corners must lie in a cap plane or at the radius from the axis; a
      // cap centre satisfies only the first.
      if (capsule && std::fabs(along) > h) {
        const mlVector3D end = shape.GetAxis() * (along > 0.0f ? h : -h);
        EXPECT_NEAR((p - end).Magnitude(), shape.GetCylinderRadius(), 2e-3f) << i;
      } else {
        EXPECT_TRUE(std::fabs(std::fabs(along) - h) < 1e-4f || std::fabs(across - shape.GetCylinderRadius()) < 2e-3f)
            << "corner of triangle " << i << " off the surface";
      }
    }
  }
}

TEST(CollisionModelCylinder, SnapshotsApproximateTheShapes) {
  plCollisionModelCylinder cylinder(4.0f, 1.0f, mlVector3D(0.6f, 0.0f, 0.8f));
  cylinder.SetCenter(mlVector3D(3, 0, 0));
  plCollisionSnapshot s(200, 0);
  cylinder.GetCollisionSnapshotSweptSphere(s, mlVector3D(3, 0, 0), mlVector3D(3, 0, 0), 10.0f);
  EXPECT_EQ(s.triangleCount, 40) << "10 segments, a cap triangle at each end and two on the side";
  ExpectOnSurface(s, cylinder, false);

  // These values hold only while no capsule snapshot has been taken in this process. The first
  // one, below, changes the static resolution from 6 to 10 and sets the static triangle count.
  EXPECT_EQ(plCollisionModelCapsule::s_triangleCount, 0);
  EXPECT_EQ(plCollisionModelCapsule::s_triangleHorizontalResolution, 6);
  plCollisionModelCapsule capsule(4.0f, 1.0f);
  capsule.SetCenter(mlVector3D(0, 3, 0));
  plCollisionSnapshot c(200, 0);
  capsule.GetCollisionSnapshotSweptSphere(c, mlVector3D(0, 3, 0), mlVector3D(0, 3, 0), 10.0f);
  EXPECT_EQ(plCollisionModelCapsule::s_triangleHorizontalResolution, 10);
  EXPECT_EQ(plCollisionModelCapsule::s_triangleVerticalResolution, 9);
  EXPECT_EQ(plCollisionModelCapsule::s_triangleCount, 160);
  EXPECT_EQ(c.triangleCount, 160);
  ExpectOnSurface(c, capsule, true);

  plCollisionSnapshot missed(200, 0);
  capsule.GetCollisionSnapshotSweptSphere(missed, mlVector3D(50, 0, 0), mlVector3D(60, 0, 0), 1.0f);
  cylinder.GetCollisionSnapshotSweptSphere(missed, mlVector3D(50, 0, 0), mlVector3D(60, 0, 0), 1.0f);
  EXPECT_EQ(missed.triangleCount, 0);
  // A snapshot with room for no triangles must stay empty, even though the sweep encloses the
  // capsule.
  plCollisionSnapshot full(0, 0);
  capsule.GetCollisionSnapshotSweptSphere(full, mlVector3D(0, 3, 0), mlVector3D(0, 3, 0), 10.0f);
  EXPECT_EQ(full.triangleCount, 0);
}

class CylinderData : public ::testing::TestWithParam<bool> {};

TEST_P(CylinderData, TheShapeGoesThroughTheBlock) {
  const bool binary = GetParam();
  plCollisionModelCylinder written(3.0f, 0.75f, mlVector3D(0, 0.6f, 0.8f));
  written.SetCenter(mlVector3D(1, 2, 3));
  plCollisionModelCylinder read;
  ts::ReadModelThenNext(ts::ModelThenNext(binary, written), binary, read);
  EXPECT_FLOAT_EQ(read.GetCylinderRadius(), 0.75f);
  EXPECT_FLOAT_EQ(read.GetHalfLength(), 1.5f);
  EXPECT_TRUE(ts::VectorNear(read.GetAxis(), mlVector3D(0, 0.6f, 0.8f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(read.GetCenter(), mlVector3D(1, 2, 3), 1e-6f));
  EXPECT_FLOAT_EQ(read.GetRadius(), written.GetRadius()) << "the bounding radius is the stored one";
}

TEST_P(CylinderData, AnotherVersionOfTheDataIsSkippedWhole) {
  const bool binary = GetParam();
  ts::CollModelData data = ts::CylinderData(2.0f, 5.0f);
  // The block holds radius 2 and half length 5, unlike the capsule's own 1 and 2, so even a partly
  // applied block would be noticed.
  data.cylinderVersion = 2;
  plCollisionModelCapsule capsule(4.0f, 1.0f);
  ts::ReadModelThenNext(ts::ModelThenNext(binary, data), binary, capsule);
  EXPECT_EQ(capsule.GetCylinderRadius(), 1.0f);
  EXPECT_EQ(capsule.GetHalfLength(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(BothForms, CylinderData, ::testing::Bool());

// Each EXPECT_EXIT body runs in a child process, which must exit with code 1 and print a message
// matching the pattern, so the test process itself survives.
TEST(CylinderDataDeathTest, UnusableShapesAreFatal) {
  ts::CollModelData flat = ts::CylinderData(0.0f, 1.0f);
  EXPECT_EXIT(
      {
        plCollisionModelCylinder c;
        ts::ReadModelThenNext(ts::ModelThenNext(true, flat), true, c);
      },
      ::testing::ExitedWithCode(1), "plCollisionModelCylinderGeneric: .* offset [0-9]+: cylinder radius not above 0");
  ts::CollModelData pointless = ts::CylinderData(1.0f, 1.0f);
  // Clearing this one component is enough to leave a zero axis.
  pointless.axis[2] = 0.0f;
  EXPECT_EXIT(
      {
        plCollisionModelCapsule c;
        ts::ReadModelThenNext(ts::ModelThenNext(false, pointless), false, c);
      },
      ::testing::ExitedWithCode(1), "axis zero or not finite");
  // NaN fails every ordered comparison, so the loader has to reject whatever is not above 0; a
  // check for "at or below 0" would let it through. The bounding radius is set to a finite value
  // so that the half length is what gets reported.
  ts::CollModelData unmeasured = ts::CylinderData(1.0f, std::numeric_limits<float>::quiet_NaN());
  unmeasured.radius = 2.0f;
  EXPECT_EXIT(
      {
        plCollisionModelCapsule c;
        ts::ReadModelThenNext(ts::ModelThenNext(true, unmeasured), true, c);
      },
      ::testing::ExitedWithCode(1), "half length not above 0");
}

TEST(CollisionModelCylinder, ClosestPointOnLineToLineClampsToTheOtherSegment) {
  // e runs against d: s stays between the projections of the other segment's ends.
  const mlVector3D p = plCollUtil_GetClosestPointOnLineToLine(mlVector3DZero, mlVector3D(10, 0, 0),
                                                              mlVector3D(6, -1, 1), mlVector3D(-1, 0.5f, 0));
  // The other segment runs from x = 6 to x = 5. Unclamped, the lines come closest at x = 4, past
  // its far end, so the result is held at 5.
  EXPECT_TRUE(ts::VectorNear(p, mlVector3D(5, 0, 0), 1e-5f));
  // Parallel lines have no single closest point; the start of the first line is returned.
  EXPECT_TRUE(ts::VectorNear(plCollUtil_GetClosestPointOnLineToLine(mlVector3DZero, mlVectorX, mlVectorY, mlVectorX),
                             mlVector3DZero, 0.0f));
  const mlVector3D crossing = plCollUtil_GetClosestPointOnLineToLine(mlVector3DZero, mlVector3D(10, 0, 0),
                                                                     mlVector3D(3, -1, 1), mlVector3D(0, 2, 0));
  EXPECT_TRUE(ts::VectorNear(crossing, mlVector3D(3, 0, 0), 1e-5f));
}

}  // namespace plCollisionModelCylinderTest
