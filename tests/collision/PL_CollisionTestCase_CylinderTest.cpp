/*
 * Collides cylinders with cylinders and boxes, and compares the contact's time, depth, normal and
 * point with values worked out from the geometry. The first test checks the line query alone,
 * since its entry and exit fractions are what a swept side line or a probe needs. The later tests
 * build start and end poses as a Motion and pass two of them through ts::RunPair, then read
 * GetResult. Equal start and end poses stand for a resting pair and give time 0. Normals point
 * from the second body towards the first, so swapping the pair must flip them.
 */
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelBoxAA.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelCylinder.h"
#include "collision/PL_CollisionTestCase.h"
#include "tests/support/TS_CollisionMotion.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plCollisionTestCaseCylinderTest {

using ts::Motion;

// An upright cylinder 4 high.
Motion Upright(const mlVector3D& from, const mlVector3D& to, float radius) {
  // The height is fixed, so the ends lie 2 above and below the centre: a centre at z = 3.5 puts
  // the lowest point at 1.5. Passing the same point twice gives a cylinder at rest.
  return ts::Move<plCollisionModelCylinder>(from, to, 4.0f, radius, mlVectorZ);
}

TEST(CylinderInterval, LinesEnterAndLeaveThroughCapsAndSide) {
  const plCollisionModelCylinder cylinder(4.0f, 1.0f, mlVectorZ);
  const plCollisionModelCapsule capsule(4.0f, 1.0f);
  struct Case {
    const char* name;
    const plCollisionModel* model;
    mlVector3D p0, p1;
    bool crosses;
    // Fractions of the way from p0 to p1, not clamped to 0..1. From the axis to x = 0.5 the side
    // is met at x = -1 and x = 1, giving -2 and 2. A segment that stops before it enters does not
    // cross: from x = -4 to -2 the entry would be at 1.5.
    float tIn, tOut;
  };
  // The capsule's 4 is the length between its cap centres, so its tips are at z = 3 and -3 and the
  // axis line meets them after 1 and 7 of its 8 units. At z = 2.5 the line passes 0.5 above the
  // upper cap's centre, where half the chord is sqrt(1 - 0.25) = 0.866.
  const Case cases[] = {
      {"across the side", &cylinder, mlVector3D(-2, 0, 0), mlVector3D(2, 0, 0), true, 0.25f, 0.75f},
      {"down through both caps", &cylinder, mlVector3D(0, 0, 4), mlVector3D(0, 0, -4), true, 0.25f, 0.75f},
      {"inside, out beyond the end", &cylinder, mlVector3D(0, 0, 0), mlVector3D(0.5f, 0, 0), true, -2.0f, 2.0f},
      {"past the side", &cylinder, mlVector3D(-2, 1.5f, 0), mlVector3D(2, 1.5f, 0), false, 0, 0},
      {"short of the side", &cylinder, mlVector3D(-4, 0, 0), mlVector3D(-2, 0, 0), false, 0, 0},
      {"above the top cap", &capsule, mlVector3D(-2, 0, 2.5f), mlVector3D(2, 0, 2.5f), true, 0.5f - 0.866025f / 4,
       0.5f + 0.866025f / 4},
      {"down the capsule's axis", &capsule, mlVector3D(0, 0, 4), mlVector3D(0, 0, -4), true, 1.0f / 8, 7.0f / 8},
  };
  for (const Case& c : cases) {
    float tIn = 0, tOut = 0;
    // The fractions are compared only where a crossing is expected; a miss promises nothing about
    // them.
    ASSERT_EQ(c.model->TestLine(tIn, tOut, c.p0, c.p1), c.crosses) << c.name;
    if (!c.crosses) continue;
    EXPECT_NEAR(tIn, c.tIn, 1e-5f) << c.name;
    EXPECT_NEAR(tOut, c.tOut, 1e-5f) << c.name;
  }
}

TEST(CylinderCylinder, AMovingCylinderHitsWhenTheMiddleOfItsSideLineEnters) {
  // The facing side line of the moving cylinder ends at x = -0.5; its middle enters the other at x = -1.
  plCollisionTestCase test;
  ASSERT_TRUE(ts::RunPair(test, Upright(mlVector3D(-5, 0, 0), mlVector3D(-1.5f, 0, 0), 1.0f),
                          Upright(mlVector3DZero, mlVector3DZero, 1.0f)));
  const plCollisionResult& r = test.GetResult();
  // The side line travels from x = -4 to -0.5, so it has covered 3 of 3.5 units on reaching x =
  // -1. The remaining 0.5 is the depth.
  EXPECT_NEAR(r.time, 3.0f / 3.5f, 1e-5f);
  EXPECT_NEAR(r.depth, 0.5f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(-1, 0, 0), 1e-6f));
}

TEST(CylinderCylinder, BothOrdersAgreeWhenTheSideLinesMeetAtDifferentTimes) {
  const Motion a = Upright(mlVector3D(-5, 0.7f, 0), mlVector3D(-1, 0.7f, 0), 1.0f);
  const Motion b = Upright(mlVector3DZero, mlVector3DZero, 0.5f);
  // The two side-line contacts really differ.
  const auto& a1 = static_cast<const plCollisionModelCylinderGeneric&>(*a.end);
  const auto& b1 = static_cast<const plCollisionModelCylinderGeneric&>(*b.end);
  const mlVector3D motion = a.end->GetCenter() - a.start->GetCenter();
  plCollisionResult ab, ba;
  ASSERT_TRUE(CylinderEdgeVolumeTestDynamic(ab, a1, b1, motion));
  // Seen from a, b moves the opposite way, hence the reversed motion. Both calls take the end
  // poses.
  ASSERT_TRUE(CylinderEdgeVolumeTestDynamic(ba, b1, a1, motion * -1.0f));
  ASSERT_GT(std::fabs(ab.time - ba.time), 1e-3f);

  plCollisionTestCase forward, backward;
  ASSERT_TRUE(ts::RunPair(forward, a, b));
  ASSERT_TRUE(ts::RunPair(backward, b, a));
  // The pair must report the earlier of the two side-line contacts. Testing only the first body's
  // line would make the answer depend on the argument order.
  EXPECT_FLOAT_EQ(forward.GetResult().time, std::fmin(ab.time, ba.time));
  EXPECT_FLOAT_EQ(forward.GetResult().time, backward.GetResult().time);
  EXPECT_FLOAT_EQ(forward.GetResult().depth, backward.GetResult().depth);
  EXPECT_TRUE(ts::VectorNear(forward.GetResult().normal, backward.GetResult().normal * -1.0f, 1e-6f));
}

TEST(CylinderCylinder, RestingCylindersArePushedApartAlongTheirCentres) {
  plCollisionTestCase test;
  ASSERT_TRUE(ts::RunPair(test, Upright(mlVector3D(-1.5f, 0, 0), mlVector3D(-1.5f, 0, 0), 1.0f),
                          Upright(mlVector3DZero, mlVector3DZero, 1.0f)));
  const plCollisionResult& r = test.GetResult();
  EXPECT_EQ(r.time, 0.0f);
  // The radii add up to 2 and the centres are 1.5 apart, which leaves 0.5. At 2.1 apart there is a
  // gap and no contact.
  EXPECT_NEAR(r.depth, 0.5f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(-1, 0, 0), 1e-6f));
  plCollisionTestCase apart;
  EXPECT_FALSE(ts::RunPair(apart, Upright(mlVector3D(-2.1f, 0, 0), mlVector3D(-2.1f, 0, 0), 1.0f),
                           Upright(mlVector3DZero, mlVector3DZero, 1.0f)));
}

TEST(BoxCylinder, ABoxMovingIntoARestingCylinderResolvesAtTheEnd) {
  plCollisionTestCase test;
  ASSERT_TRUE(ts::RunPair(test, ts::Move<plCollisionModelBox>(mlVector3D(-5, 0, 0), mlVector3D(-1.5f, 0, 0)),
                          Upright(mlVector3DZero, mlVector3DZero, 1.0f)));
  const plCollisionResult& r = test.GetResult();
  // The time is 0 although the box moves, because this contact is taken from the end poses alone.
  // There the box's face is at x = -0.5, 0.5 past the cylinder's side at x = -1, where the point
  // is held.
  EXPECT_EQ(r.time, 0.0f);
  EXPECT_NEAR(r.depth, 0.5f, 1e-5f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(-1, 0, 0), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(r.point, mlVector3D(-1, 0, 0), 1e-6f));
}

TEST(BoxCylinder, ACylinderMovingIntoABoxHitsTheFace) {
  // The cylinder's lowest point towards the box's top face, (0, 0, 1.5) -> (0, 0, 0.8), crosses it at 0.5 / 0.7.
  plCollisionTestCase test;
  ASSERT_TRUE(ts::RunPair(test, ts::Move<plCollisionModelBox>(mlVector3DZero, mlVector3DZero),
                          Upright(mlVector3D(0, 0, 3.5f), mlVector3D(0, 0, 2.8f), 0.5f)));
  const plCollisionResult& r = test.GetResult();
  EXPECT_NEAR(r.time, 0.5f / 0.7f, 1e-5f);
  EXPECT_NEAR(r.depth, 0.2f, 1e-5f);
  // The cylinder comes from above, yet the normal points down: the box is the first body, and the
  // normal pushes it away from the cylinder.
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(0, 0, -1), 1e-6f));
}

TEST(BoxCylinder, ACylinderAcrossABoxEdgeTakesItsSurfaceNormal) {
  // A lying cylinder over the box's +x +z edge; none of its lowest points is inside the box.
  const mlVector3D axisPoint(1.35f, 0, 1.2f);
  plCollisionTestCase test;
  ASSERT_TRUE(ts::RunPair(test, ts::Move<plCollisionModelBox>(mlVector3DZero, mlVector3DZero),
                          ts::Move<plCollisionModelCylinder>(axisPoint, axisPoint, 4.0f, 0.5f, mlVectorY)));
  const plCollisionResult& r = test.GetResult();
  EXPECT_EQ(r.time, 0.0f);
  EXPECT_GT(r.depth, 0.0f);
  // On the edge line (several edges reach it equally deep; the first found stays).
  EXPECT_NEAR(r.point.x, 1.0f, 1e-5f);
  EXPECT_NEAR(r.point.z, 1.0f, 1e-5f);
  // The probe along the normalise direction enters the cylinder `depth` before the edge's middle.
  const mlVector3D nd = mlVector3D(-1.35f, 0, -1.2f) * (1.0f / std::sqrt(1.35f * 1.35f + 1.2f * 1.2f));
  mlVector3D entry = r.point + nd * r.depth;
  // The axis runs along y, so dropping y leaves the distance from the axis. It must equal the
  // radius 0.5, and the factor 2 below turns that offset into a unit normal.
  entry.y = 0.0f;
  EXPECT_NEAR((entry - axisPoint).Magnitude(), 0.5f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(r.normal, (entry - axisPoint) * 2.0f, 1e-3f));
  // Keeps the check above meaningful: the surface normal is about (-0.85, 0, -0.53) and the
  // normalise direction about (-0.75, 0, -0.66), so returning the latter would fail.
  EXPECT_GT((r.normal - nd).Magnitude(), 0.01f);
}

TEST(BoxCylinder, TheCylinderFirstCellTurnsTheBoxAnswerAround) {
  const Motion box = ts::Move<plCollisionModelBoxAA>(mlVector3D(-1.5f, 0, 0), mlVector3D(-1.5f, 0, 0));
  const Motion cylinder = Upright(mlVector3DZero, mlVector3DZero, 1.0f);
  plCollisionTestCase boxFirst, cylinderFirst;
  ASSERT_TRUE(ts::RunPair(boxFirst, box, cylinder));
  int lastOutcode = 0;
  // Test takes start and end of the first body, then of the second. With the cylinder first, the
  // depth must stay the same and only the normal's sign may change.
  ASSERT_TRUE(
      cylinderFirst.Test(cylinder.start.get(), cylinder.end.get(), box.start.get(), box.end.get(), lastOutcode));
  EXPECT_FLOAT_EQ(cylinderFirst.GetResult().depth, boxFirst.GetResult().depth);
  EXPECT_TRUE(ts::VectorNear(cylinderFirst.GetResult().normal, boxFirst.GetResult().normal * -1.0f, 1e-6f));
}

}  // namespace plCollisionTestCaseCylinderTest
