#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionTestCase.h"
#include "tests/support/TS_CollisionMotion.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plCollisionTestCaseSphereBoxTest {

using ts::Motion;

// A turn about z by `degrees`.
mlMatrix3x4 TurnZ(float degrees) {
  const float a = degrees * ts::kPi / 180.0f;
  return mlMatrix3x4(mlVector3D(std::cos(a), std::sin(a), 0), mlVector3D(-std::sin(a), std::cos(a), 0), mlVectorZ,
                     mlVector3DZero);
}

Motion Box(const mlMatrix3x4& turn = mlMatrix3x4Identity, const mlMatrix3x4& endTurn = mlMatrix3x4Identity) {
  return ts::Place<plCollisionModelBox>(turn, endTurn);
}

TEST(SphereBox, ASphereMovingAtAFaceHitsTheGrownFace) {
  // The unit box, turned or not, and a sphere of radius 0.5 coming at one face along the face's normal.
  struct Case {
    const char* name;
    float turn;
    mlVector3D faceNormal;
    float start, end;  // distances of the sphere's centre from the box's centre along the normal
    float time, depth;
  };
  const Case cases[] = {
      {"ends in the box", 0.0f, mlVector3D(-1, 0, 0), 5.0f, 1.2f, 3.5f / 3.8f, 0.51f - 0.2f},
      {"turned box", 90.0f, mlVector3D(0, -1, 0), 5.0f, 1.2f, 3.5f / 3.8f, 0.51f - 0.2f},
      {"top face", 0.0f, mlVector3D(0, 0, 1), 3.0f, 1.4f, 1.5f / 1.6f, 0.51f - 0.4f},
      {"crosses the box in one step", 0.0f, mlVector3D(-1, 0, 0), 5.0f, -5.0f, 0.35f, 6.51f},
  };
  for (const Case& c : cases) {
    plCollisionTestCase test;
    const Motion sphere = ts::Sphere(c.faceNormal * c.start, c.faceNormal * c.end, 0.5f);
    ASSERT_TRUE(ts::RunPair(test, sphere, Box(TurnZ(c.turn), TurnZ(c.turn)))) << c.name;
    const plCollisionResult& r = test.GetResult();
    EXPECT_NEAR(r.time, c.time, 1e-5f) << c.name;
    EXPECT_NEAR(r.depth, c.depth, 1e-4f) << c.name;
    EXPECT_TRUE(ts::VectorNear(r.normal, c.faceNormal, 1e-5f)) << c.name;
    EXPECT_TRUE(ts::VectorNear(r.point, c.faceNormal * 1.0f, 1e-4f)) << c.name;
  }
}

TEST(SphereBox, RestingPairsResolveAtTheEndWithTimeZero) {
  struct Case {
    const char* name;
    mlVector3D centre;
    bool contact;
    float depth;
    mlVector3D normal;
  };
  const float d = 1.2f / std::sqrt(2.0f);
  const Case cases[] = {
      {"on a face", mlVector3D(1.3f, 0, 0), true, 0.21f, mlVector3D(1, 0, 0)},
      {"clear of the face", mlVector3D(1.6f, 0, 0), false, 0, mlVector3DZero},
      {"over an edge", mlVector3D(1.2f, 1.2f, 0), true, 0.5f - std::sqrt(0.08f), mlVector3D(d, d, 0) * (1.0f / 1.2f)},
      {"over a corner", mlVector3D(1.2f, 1.2f, 1.2f), true, 0.51f - std::sqrt(0.12f),
       mlVector3D(1, 1, 1) * (1.0f / std::sqrt(3.0f))},
  };
  for (const Case& c : cases) {
    plCollisionTestCase test;
    ASSERT_EQ(ts::RunPair(test, ts::Sphere(c.centre, c.centre, 0.5f), Box()), c.contact) << c.name;
    if (!c.contact) continue;
    const plCollisionResult& r = test.GetResult();
    EXPECT_EQ(r.time, 0.0f) << c.name;
    EXPECT_NEAR(r.depth, c.depth, 1e-4f) << c.name;
    EXPECT_TRUE(ts::VectorNear(r.normal, c.normal, 1e-4f)) << c.name;
  }
}

TEST(SphereBox, ABoxTurningMoreThanAboutEightDegreesIsSwept) {
  // The sphere keeps its place by the box, which turns under it; at 45 degrees a corner swings into it.
  const Motion sphere = ts::Sphere(mlVector3D(1.6f, 0, 0), mlVector3D(1.6f, 0, 0), 0.5f);
  plCollisionTestCase slight;
  EXPECT_FALSE(ts::RunPair(slight, sphere, Box(mlMatrix3x4Identity, TurnZ(5.0f))));
  plCollisionTestCase turned;
  ASSERT_TRUE(ts::RunPair(turned, sphere, Box(mlMatrix3x4Identity, TurnZ(45.0f))));
  const plCollisionResult& r = turned.GetResult();
  // Swept in the start and end frames: the centre's local path (1.6, 0) -> (1.131, -1.131) enters the grown
  // +x face (x = 1.5) at t = 0.1 / 0.469.
  EXPECT_NEAR(r.time, 0.1f / (1.6f - 1.6f * std::cos(ts::kPi / 4)), 1e-3f);
  EXPECT_TRUE(ts::VectorNear(r.normal, TurnZ(45.0f).row0, 1e-5f));
}

TEST(SphereBox, PastACornerTheNextEdgePairResolvesOnTheCorner) {
  // The centre starts in the corner zone of (+x, +y, +z) and drops along -z: the (x, y) edge sees no motion
  // across it, so the (x, z) edge answers, beyond its end, on the corner (1, 1, 1).
  const mlVector3D from(1.45f, 1.02f, 1.3f);
  const mlVector3D to(1.45f, 1.02f, -3.0f);
  plCollisionTestCase test;
  ASSERT_TRUE(ts::RunPair(test, ts::Sphere(from, to, 0.5f), Box()));
  const plCollisionResult& r = test.GetResult();
  ASSERT_GT(r.time, 0.0f);
  ASSERT_LT(r.time, 0.05f);
  const mlVector3D centre = mlInterpolate(r.time, from, to);
  const mlVector3D corner(1, 1, 1);
  EXPECT_NEAR((centre - corner).Magnitude(), 0.5f, 1e-3f);
  EXPECT_TRUE(ts::VectorNear(r.normal, (centre - corner) * 2.0f, 1e-3f));
  EXPECT_TRUE(ts::VectorNear(r.point, corner, 1e-3f));
}

TEST(SphereBox, AnEdgeHitWithinTheEdgeTakesTheEdgeNormal) {
  // Diagonally at the +x +y edge, from inside the grown box but clear of the box.
  const mlVector3D from(1.4f, 1.4f, 0);
  const mlVector3D to(0.9f, 0.9f, 0);
  plCollisionTestCase test;
  ASSERT_TRUE(ts::RunPair(test, ts::Sphere(from, to, 0.5f), Box()));
  const plCollisionResult& r = test.GetResult();
  const float s = 0.5f / std::sqrt(2.0f);
  EXPECT_NEAR(r.time, (0.4f - s) / 0.5f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(1, 1, 0) * (1.0f / std::sqrt(2.0f)), 1e-4f));
}

TEST(SphereBox, ASphereWithoutSizeFindsNoBevel) {
  const plCollisionModelSphere a0(mlVector3D(1.2f, 1.2f, 0), 0.0f);
  const plCollisionModelSphere a1(mlVector3D(0.5f, 0.5f, 0), 0.0f);
  const plCollisionModelBox box;
  plCollisionResult result;
  EXPECT_FALSE(RayIntersectBevel(result, a0, a1, box, box, mlVectorX, mlVectorY, a0.GetCenter(), a1.GetCenter()));
  EXPECT_EQ(result.time, plCollisionResult::kNoContact);
}

TEST(SphereBox, ACentreOnTheEdgeTakesTheDirectionAsItsNormal) {
  const plCollisionModelSphere sphere(mlVector3D(1, 1, 0), 0.5f);
  const plCollisionModelBox box;
  const mlVector3D dir = mlVector3D(1, 1, 0) * (1.0f / std::sqrt(2.0f));
  plCollisionResult result;
  ASSERT_TRUE(SphereBoxExtract(result, sphere, box, dir));
  EXPECT_TRUE(ts::VectorNear(result.normal, dir, 1e-6f));
  EXPECT_FLOAT_EQ(result.depth, 0.5f);
  EXPECT_TRUE(ts::VectorNear(result.point, mlVector3D(1, 1, 0) - dir * 0.5f, 1e-6f));
}

}  // namespace plCollisionTestCaseSphereBoxTest
