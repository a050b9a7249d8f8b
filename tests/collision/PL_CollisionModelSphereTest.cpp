/*
 * Checks the sphere model: containment with its tolerance, the two line tests and the triangles it
 * gives to snapshots. Those triangles are built once into static members and shared by all
 * spheres; each snapshot gets them scaled and moved to its sphere. The snapshot test therefore
 * resets the static count first and restores the resolution it changes.
 */
#include "collision/PL_CollisionModelSphere.h"

#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionTriangle.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <memory>

namespace plCollisionModelSphereTest {

TEST(CollisionModelSphere, ContainmentAllowsATenthOfAPercentOfTheSquaredRadius) {
  plCollisionModelSphere sphere;
  sphere.Initialise(mlVector3D(1, 2, 3), 2.0f);
  EXPECT_EQ(sphere.GetRadius(), 2.0f);
  // The limit is 1.001 times the squared radius, here 4.004. At 1.0004 radii the squared distance
  // is about 4.0032 and passes; at 1.0006 it is about 4.0048 and fails.
  EXPECT_TRUE(sphere.IsPointInModel(mlVector3D(1, 2, 3 + 2.0f * 1.0004f)));
  EXPECT_FALSE(sphere.IsPointInModel(mlVector3D(1, 2, 3 + 2.0f * 1.0006f)));
  std::unique_ptr<plCollisionModel> copy(sphere.CreateCopy());
  EXPECT_EQ(copy->GetType(), plCollisionModel::kTypeSphere);
  EXPECT_TRUE(ts::VectorNear(copy->GetCenter(), mlVector3D(1, 2, 3), 0.0f));
  EXPECT_EQ(copy->GetRadius(), 2.0f);
}

TEST(CollisionModelSphere, IntervalLineTest) {
  const plCollisionModelSphere unit(mlVector3DZero, 1.0f);
  struct Case {
    const char* name;
    mlVector3D a, b;
    bool hit;
    float tIn, tOut;  // the values written (9, the starting value, when none are)
  };
  // The sphere spans x from -1 to 1. "Through" covers 4 units and enters after 1, so 0.25;
  // starting inside puts the entry behind the start, at -0.5. Two misses still write their values,
  // because the line through the points meets the sphere outside 0 to 1, so the return value alone
  // tells a hit.
  const Case cases[] = {
      {"through", mlVector3D(-2, 0, 0), mlVector3D(2, 0, 0), true, 0.25f, 0.75f},
      {"starting inside", mlVector3DZero, mlVector3D(2, 0, 0), true, -0.5f, 0.5f},
      {"wholly beyond the end", mlVector3D(-5, 0, 0), mlVector3D(-3, 0, 0), false, 2.0f, 3.0f},
      {"wholly behind the start", mlVector3D(3, 0, 0), mlVector3D(5, 0, 0), false, -2.0f, -1.0f},
      {"missing the sphere", mlVector3D(-2, 3, 0), mlVector3D(2, 3, 0), false, 9.0f, 9.0f},
  };
  for (const Case& c : cases) {
    float tIn = 9.0f, tOut = 9.0f;
    EXPECT_EQ(unit.TestLine(tIn, tOut, c.a, c.b), c.hit) << c.name;
    EXPECT_NEAR(tIn, c.tIn, 1e-6f) << c.name;
    EXPECT_NEAR(tOut, c.tOut, 1e-6f) << c.name;
  }
  float t = 0.0f;
  mlVector3D normal;
  ASSERT_TRUE(unit.TestLine(t, normal, mlVector3D(-2, 0, 0), mlVector3D(2, 0, 0)));
  EXPECT_NEAR(t, 0.25f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(normal, mlVector3D(-1, 0, 0), 1e-6f));
}

TEST(CollisionModelSphere, TheFirstSnapshotBuildsSixtyUnitTrianglesAndLaterOnesReuseThem) {
  plCollisionModelSphere::s_triangleCount = 0;  // as at program start, whatever ran before in this process
  const mlVector3D centre(10, 0, 5);
  const plCollisionModelSphere sphere(centre, 2.0f);
  plCollisionSnapshot missed(100, 0);
  sphere.GetCollisionSnapshotSweptSphere(missed, mlVector3D(0, 50, 0), mlVector3D(0, 60, 0), 1.0f);
  EXPECT_EQ(missed.triangleCount, 0);
  EXPECT_EQ(plCollisionModelSphere::s_triangleCount, 0) << "a missed sweep builds nothing";

  plCollisionSnapshot all(100, 0);
  sphere.GetCollisionSnapshotSweptSphere(all, centre, centre, 5.0f);
  // Sixty fits a grid of 6 by 6 with one triangle per cell in the top and bottom bands and two in
  // the four between: 6 * (1 + 4 * 2 + 1).
  EXPECT_EQ(plCollisionModelSphere::s_triangleCount, 60);
  EXPECT_EQ(plCollisionModelSphere::s_triangleHorizontalResolution, 6);
  EXPECT_EQ(plCollisionModelSphere::s_triangleVerticalResolution, 6);
  ASSERT_EQ(all.triangleCount, 60);
  for (int i = 0; i < all.triangleCount; ++i) {
    const CollisionTriangle& t = all.triangles[i];
    for (const mlVector3D* corner : {&t.corner0, &t.corner1, &t.corner2})
      EXPECT_NEAR((*corner - centre).Magnitude(), 2.0f, 2e-3f) << i;
    const mlVector3D middle = (t.corner0 + t.corner1 + t.corner2) * (1.0f / 3.0f);
    // The product of two vectors is their dot product; above 0, the normal points away from the
    // centre.
    EXPECT_GT(t.normal * (middle - centre), 0.0f) << "triangle " << i << " faces inwards";
    EXPECT_EQ(t.material, nullptr);
  }

  // A rebuild would set the resolution back to 6.
  plCollisionModelSphere::s_triangleHorizontalResolution = 99;
  plCollisionSnapshot again(100, 0);
  // The swept sphere reaches down to 1.5 above the centre, so of the radius 2 just the cap above
  // that is near.
  sphere.GetCollisionSnapshotSweptSphere(again, centre + mlVector3D(0, 0, 3), centre + mlVector3D(0, 0, 2), 0.5f);
  EXPECT_EQ(plCollisionModelSphere::s_triangleHorizontalResolution, 99);
  EXPECT_GT(again.triangleCount, 0);
  EXPECT_LT(again.triangleCount, 60) << "only the top of the sphere is near the sweep";
  // Static, so the marker would otherwise stay for whatever runs next in this process.
  plCollisionModelSphere::s_triangleHorizontalResolution = 6;

  plCollisionSnapshot small(7, 0);
  // All sixty triangles are within reach, but there is room for seven, and those seven are kept.
  sphere.GetCollisionSnapshotSweptSphere(small, centre, centre, 5.0f);
  EXPECT_EQ(small.triangleCount, 7) << "adding stops when the array is full";
}

}  // namespace plCollisionModelSphereTest
