#include "collision/PL_CollisionModelCylinder.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace plCollisionModelCylinderTest {

TEST(CollisionModelCylinder, ShapesAndExtents) {
  const plCollisionModelCapsule capsule(4.0f, 1.0f);
  EXPECT_EQ(capsule.GetHalfLength(), 2.0f);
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
  EXPECT_TRUE(c.IsPointInModel(mlVector3D(1.0004f, 0, 0)));
  EXPECT_FALSE(c.IsPointInModel(mlVector3D(1.0006f, 0, 0)));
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
  EXPECT_NEAR(t, 0.4f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(n, mlVectorZ, 0.0f));
  EXPECT_FALSE(c.TestLine(t, n, mlVector3DZero, mlVector3D(5, 0, 0)));
  ASSERT_TRUE(c.TestSweptSphere(t, n, mlVector3D(-5, 0, 0), mlVector3D(5, 0, 0), 0.5f));
  EXPECT_NEAR(t, 0.35f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(n, mlVector3D(-1, 0, 0), 1e-6f));

  const plCollisionModelCapsule capsule(2.0f, 1.0f);
  EXPECT_FALSE(capsule.TestSweptSphere(t, n, mlVector3DZero, mlVector3DZero, 1.0f));
  ASSERT_TRUE(capsule.TestSweptSphere(t, n, mlVector3D(0, 0, 5), mlVector3DZero, 0.5f));
  EXPECT_NEAR(t, 0.5f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(n, mlVectorZ, 1e-6f));
}

TEST(CollisionModelCylinder, ClosestPointOnLineToLineClampsToTheOtherSegment) {
  // e runs against d: s stays between the projections of the other segment's ends.
  const mlVector3D p = plCollUtil_GetClosestPointOnLineToLine(mlVector3DZero, mlVector3D(10, 0, 0),
                                                              mlVector3D(6, -1, 1), mlVector3D(-1, 0.5f, 0));
  EXPECT_TRUE(ts::VectorNear(p, mlVector3D(5, 0, 0), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(plCollUtil_GetClosestPointOnLineToLine(mlVector3DZero, mlVectorX, mlVectorY, mlVectorX),
                             mlVector3DZero, 0.0f));
  const mlVector3D crossing = plCollUtil_GetClosestPointOnLineToLine(mlVector3DZero, mlVector3D(10, 0, 0),
                                                                     mlVector3D(3, -1, 1), mlVector3D(0, 2, 0));
  EXPECT_TRUE(ts::VectorNear(crossing, mlVector3D(3, 0, 0), 1e-5f));
}

}  // namespace plCollisionModelCylinderTest
