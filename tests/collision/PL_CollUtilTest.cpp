#include "collision/PL_CollUtil.h"

#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionTriangle.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

namespace {

// The floor triangle (0,0,0), (0,4,0), (4,0,0): corners clockwise from above, normal +z.
CollisionTriangle Floor() {
  CollisionTriangle t;
  EXPECT_TRUE(t.Set(mlVector3D(0, 0, 0), mlVector3D(0, 4, 0), mlVector3D(4, 0, 0)));
  return t;
}

TEST(CollisionTriangle, SetWindsTheNormalAndRefusesNoArea) {
  CollisionTriangle t = Floor();
  EXPECT_TRUE(ts::VectorNear(t.GetNormal(), mlVectorZ, 0.0f));
  EXPECT_EQ(t.GetPlaneDistance(mlVector3D(7, 7, 2.5f)), 2.5f);
  EXPECT_EQ(t.material, nullptr);
  EXPECT_FALSE(t.Set(mlVector3D(1, 1, 1), mlVector3D(2, 2, 2), mlVector3D(3, 3, 3)));
  EXPECT_TRUE(ts::VectorNear(t.corner1, mlVector3D(0, 4, 0), 0.0f));
}

TEST(CollUtil, SphereTouchesTriangle) {
  struct Case {
    const char* name;
    mlVector3D centre;
    float radius;
    bool touches;
  };
  const Case cases[] = {
      {"over the face", {1, 1, 0.5f}, 0.6f, true},
      {"too high above it", {1, 1, 0.7f}, 0.6f, false},
      {"below, within reach", {1, 1, -0.5f}, 0.6f, true},
      {"beside an edge, in reach", {-0.3f, 1, 0}, 0.5f, true},
      {"beside an edge, out of reach", {-0.6f, 1, 0}, 0.5f, false},
      {"past the long edge", {2.5f, 2.5f, 0}, 0.5f, false},
      {"on an edge is outside the face but near it", {0, 2, 0.1f}, 0.2f, true},
  };
  const CollisionTriangle t = Floor();
  for (const Case& c : cases) {
    EXPECT_EQ(plCollUtil_SphereTriangleIntersection(c.centre, c.radius, t), c.touches) << c.name;
  }
  EXPECT_FALSE(plCollUtil_IsPointInTriangle(mlVector3D(0, 2, 5), t));
  EXPECT_TRUE(plCollUtil_IsPointInTriangle(mlVector3D(1, 1, 5), t));
}

TEST(CollUtil, LineEntersASphere) {
  float t = 0.0f;
  mlVector3D normal;
  EXPECT_TRUE(
      plCollUtil_LineSphereIntersection(t, normal, mlVector3D(-3, 0, 0), mlVector3D(3, 0, 0), mlVector3DZero, 1.0f));
  EXPECT_NEAR(t, 1.0f / 3.0f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(normal, mlVector3D(-1, 0, 0), 1e-6f));
  EXPECT_TRUE(
      plCollUtil_LineSphereIntersection(t, normal, mlVector3D(0, 0, 0), mlVector3D(3, 0, 0), mlVector3DZero, 1.0f));
  EXPECT_LT(t, 0.0f);  // from inside
  EXPECT_FALSE(plCollUtil_LineSphereIntersection(t, normal, mlVector3D(2, 0, 0), mlVector3D(3, 0, 0), mlVector3DZero,
                                                 1.0f));  // behind the start
  EXPECT_FALSE(plCollUtil_LineSphereIntersection(t, normal, mlVector3D(-3, 0, 0), mlVector3D(-2, 0, 0), mlVector3DZero,
                                                 1.0f));  // beyond the end
}

TEST(CollisionResult, ResetAndBuild) {
  plCollisionResult result;
  EXPECT_EQ(result.time, 2.0f);
  EXPECT_EQ(result.depth, 0.0f);
  EXPECT_EQ(result.material, nullptr);
  result.time = 0.5f;
  EXPECT_FALSE(BuildResult(result, mlVector3D(1, 1, 1), mlVector3DZero));
  EXPECT_EQ(result.time, 0.5f);
  EXPECT_TRUE(BuildResult(result, mlVector3D(1, 2, 3), mlVector3D(0, 3, 4)));
  EXPECT_EQ(result.time, 0.0f);
  EXPECT_FLOAT_EQ(result.depth, 5.0f);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVector3D(0, 0.6f, 0.8f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(result.point, mlVector3D(1, 2, 3), 0.0f));
  result.Reset();
  EXPECT_EQ(result.time, 2.0f);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVector3DZero, 0.0f));
}

}  // namespace
