#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelBoxAA.h"
#include "collision/PL_CollisionTestCase.h"
#include "tests/support/TS_CollisionMotion.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plCollisionTestCaseBoxBoxTest {

using T = plCollisionTestCase;
using ts::Motion;

constexpr float kRoot2 = 1.41421356f;

// Turns by 45 degrees about x and about y.
const mlMatrix3x4 kTurnX(mlVectorX, mlVector3D(0, 1 / kRoot2, 1 / kRoot2), mlVector3D(0, -1 / kRoot2, 1 / kRoot2),
                         mlVector3DZero);
const mlMatrix3x4 kTurnY(mlVector3D(1 / kRoot2, 0, -1 / kRoot2), mlVectorY, mlVector3D(1 / kRoot2, 0, 1 / kRoot2),
                         mlVector3DZero);
// Axes whose corner (-, -, -) points straight down.
const mlMatrix3x4 kCornerDown(mlVector3D(0.81649658f, 0, 0.57735027f),
                              mlVector3D(-0.40824829f, 0.70710678f, 0.57735027f),
                              mlVector3D(-0.40824829f, -0.70710678f, 0.57735027f), mlVector3DZero);

// A box of the given half sizes resting at `at`, turned by `turn`.
Motion Resting(const mlVector3D& at, const mlVector3D& half, const mlMatrix3x4& turn = mlMatrix3x4Identity) {
  return ts::Place<plCollisionModelBox>(ts::Placement(at, turn), ts::Placement(at, turn), half * -1.0f, half);
}

const mlVector3D kUnit(1, 1, 1);

TEST(BoxBox, ASeparatingFaceIsKeptAndRejectsNextTickBeforeTheCaches) {
  struct Case {
    const char* name;
    Motion a, b;
    int lastOutcode;
  };
  const Case cases[] = {
      {"B beyond A's +x", Resting(mlVector3DZero, kUnit), Resting(mlVector3D(3, 0, 0), kUnit), 1},
      {"A beyond B's -z", Resting(mlVector3D(0, 0, -3), kUnit, kTurnX), Resting(mlVector3DZero, kUnit), 32 << 8},
  };
  for (const Case& c : cases) {
    T test;
    int lastOutcode = 0;
    EXPECT_FALSE(ts::RunPair(test, c.a, c.b, lastOutcode)) << c.name;
    EXPECT_EQ(lastOutcode, c.lastOutcode) << c.name;
    // The next tick: the kept face still separates, so no cache is touched.
    T::s_boxBinSpaceAT0.outcode = -7;
    EXPECT_FALSE(ts::RunPair(test, c.a, c.b, lastOutcode)) << c.name;
    EXPECT_EQ(T::s_boxBinSpaceAT0.outcode, -7) << c.name;
    EXPECT_EQ(lastOutcode, c.lastOutcode) << c.name;
  }
}

TEST(BoxBox, AKeptFaceThatNoLongerSeparatesIsDropped) {
  T test;
  int lastOutcode = 1;
  const Motion a = Resting(mlVector3DZero, kUnit);
  EXPECT_TRUE(ts::RunPair(test, a, Resting(mlVector3D(1.2f, 0, 0), mlVector3D(0.5f, 0.5f, 0.5f)), lastOutcode));
  EXPECT_EQ(lastOutcode, 0);
}

TEST(BoxBox, CornersWithinTheLimitOfAFaceCountAsBeyondIt) {
  // B's -x corners lie at x = 0.99995 in A: beyond by the cache limit, so the touching pair has no contact.
  const mlVector3D half(0.5f, 0.5f, 0.5f);
  T touching;
  EXPECT_FALSE(ts::RunPair(touching, Resting(mlVector3DZero, kUnit), Resting(mlVector3D(1.49995f, 0, 0), half)));
  EXPECT_EQ(T::s_boxBinSpaceAT1.points[1].outcode, kOutcodePlusX);
  T overlapping;
  EXPECT_TRUE(ts::RunPair(overlapping, Resting(mlVector3DZero, kUnit), Resting(mlVector3D(1.45f, 0, 0), half)));
}

TEST(BoxBox, ACornerFirstFallIsPushedUpOffTheFloor) {
  // A box of half size 0.5 stood on a corner; that corner goes from 0.134 above the floor's top to 0.066 below.
  const float reach = 0.5f * std::sqrt(3.0f);
  const Motion falling =
      ts::Place<plCollisionModelBox>(ts::Placement(mlVector3D(0, 0, 1.0f), kCornerDown),
                                     ts::Placement(mlVector3D(0, 0, 0.8f), kCornerDown), kUnit * -0.5f, kUnit * 0.5f);
  const Motion floor = Resting(mlVector3D(0, 0, -0.5f), mlVector3D(10, 10, 0.5f));
  T test;
  ASSERT_TRUE(ts::RunPair(test, falling, floor));
  const plCollisionResult& r = test.GetResult();
  const float cornerDepth = reach - 0.8f;
  EXPECT_EQ(r.time, 0.0f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVectorZ, 1e-5f));
  // Phase 1 pushes by the depth less 0.01; the edges by the corner take at most that 0.01 more.
  EXPECT_GE(r.depth, cornerDepth - 0.01f - 1e-5f);
  EXPECT_LE(r.depth, cornerDepth);
  EXPECT_NEAR(r.point.x, 0.0f, 0.01f);
  EXPECT_NEAR(r.point.y, 0.0f, 0.01f);
}

TEST(BoxBox, BoxesInterpenetratingAtRestArePushedAlongTheDeepestCorner) {
  // B's top corners lie 0.5 inside A's bottom face.
  T test;
  ASSERT_TRUE(
      ts::RunPair(test, Resting(mlVector3D(0, 0, 1.5f), kUnit), Resting(mlVector3DZero, mlVector3D(0.5f, 0.5f, 1))));
  const plCollisionResult& r = test.GetResult();
  EXPECT_EQ(r.time, 0.0f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVectorZ, 1e-5f));
  EXPECT_GE(r.depth, 0.49f - 1e-5f);
  EXPECT_LE(r.depth, 0.5f);
}

TEST(BoxBox, EdgesCrossingWithNoCornerInsidePushAlongTheAxisAcrossBothEdges) {
  // A's lowest edge runs along x, B's highest along y; they cross by `overlap`. The boxes overlap least
  // across both edges (along z), not along the line between their centres, which leans towards A's offset.
  struct Case {
    const char* name;
    float overlap;
    bool contact;
  };
  const Case cases[] = {{"deep", 0.2f, true}, {"within the edge tolerance", 0.0008f, false}};
  for (const Case& c : cases) {
    const float h = kRoot2 - c.overlap / 2;
    const mlVector3D aAt(0.3f, 0, h);
    const mlVector3D bAt(0, 0, -h);
    T test;
    ASSERT_EQ(ts::RunPair(test, Resting(aAt, kUnit, kTurnX), Resting(bAt, kUnit, kTurnY)), c.contact) << c.name;
    if (!c.contact) continue;
    const plCollisionResult& r = test.GetResult();
    EXPECT_TRUE(ts::VectorNear(test.GetNormaliseDirection(), mlVectorZ, 1e-5f)) << c.name;
    EXPECT_TRUE(ts::VectorNear(r.normal, mlVectorZ, 1e-5f)) << c.name;
    EXPECT_EQ(r.time, 0.0f) << c.name;
    EXPECT_GT(r.depth, c.overlap * 0.9f) << c.name;
    EXPECT_LT(r.depth, c.overlap * 1.2f) << c.name;
  }
}

TEST(BoxBox, EqualBoxesStackedSquareMeetAlongTheFaceBetweenThem) {
  // A crate sunk 0.03 into an equal one below it, square over it: every corner of each lies on an edge of the
  // other's face, which the corner and edge searches count as outside. Turned alike about z or not.
  const mlVector3D half(0.5f, 0.5f, 0.5f);
  const float c = std::cos(0.5f);
  const float s = std::sin(0.5f);
  const mlMatrix3x4 turnZ(mlVector3D(c, s, 0), mlVector3D(-s, c, 0), mlVectorZ, mlVector3DZero);
  for (const mlMatrix3x4& turn : {mlMatrix3x4Identity, turnZ}) {
    T test;
    ASSERT_TRUE(
        ts::RunPair(test, Resting(mlVector3D(-5, -5, 0.97f), half, turn), Resting(mlVector3D(-5, -5, 0), half, turn)));
    const plCollisionResult& r = test.GetResult();
    EXPECT_TRUE(ts::VectorNear(r.normal, mlVectorZ, 1e-5f));
    EXPECT_NEAR(r.depth, 0.03f, 1e-4f);
    EXPECT_EQ(r.time, 0.0f);
    // Held at the middle of the face between them.
    EXPECT_TRUE(ts::VectorNear(r.point, mlVector3D(-5, -5, 0.485f), 1e-3f));
  }
  // Stacked without touching, or just touching: no contact.
  for (const float z : {1.2f, 1.0f, 0.9995f}) {
    T test;
    EXPECT_FALSE(ts::RunPair(test, Resting(mlVector3D(0, 0, z), half), Resting(mlVector3DZero, half))) << z;
  }
}

TEST(BoxBox, ABoxOffCentreOnAFloorIsPushedAlongTheFloorsNormal) {
  // A crate 0.03 into a floor 40 x 40 x 1, far from the floor's middle: the push goes along the face it
  // rests on, not along the line between the centres. On the floor's own diagonal, and beside it.
  const mlVector3D half(0.5f, 0.5f, 0.5f);
  const Motion floor = Resting(mlVector3D(0, 0, -0.5f), mlVector3D(20, 20, 0.5f));
  for (const mlVector3D& at : {mlVector3D(-5, -5, 0.47f), mlVector3D(3, 0, 0.47f), mlVector3D(17, -12, 0.47f)}) {
    T test;
    ASSERT_TRUE(ts::RunPair(test, Resting(at, half), floor)) << at.x << ", " << at.y;
    const plCollisionResult& r = test.GetResult();
    EXPECT_TRUE(ts::VectorNear(test.GetNormaliseDirection(), mlVectorZ, 1e-5f)) << at.x << ", " << at.y;
    EXPECT_TRUE(ts::VectorNear(r.normal, mlVectorZ, 1e-5f)) << at.x << ", " << at.y;
    EXPECT_NEAR(r.depth, 0.03f, 0.011f) << at.x << ", " << at.y;
    EXPECT_NEAR(r.point.x, at.x, 1e-3f);
    EXPECT_NEAR(r.point.y, at.y, 1e-3f);
  }
}

TEST(BoxBox, AxisAlignedAndOrientedBoxesMeet) {
  T test;
  ASSERT_TRUE(ts::RunPair(test, ts::Move<plCollisionModelBoxAA>(mlVector3D(0, 0, 1.5f), mlVector3D(0, 0, 1.5f)),
                          Resting(mlVector3DZero, mlVector3D(0.5f, 0.5f, 1))));
  EXPECT_TRUE(ts::VectorNear(test.GetResult().normal, mlVectorZ, 1e-5f));
}

TEST(BoxBoxPieces, CheckIntersectionTakesOnlyEarlierCrossingsInsideTheFace) {
  struct Case {
    const char* name;
    float tBest, num, den, a0, a1;
    int face;
    float t;
  };
  const Case cases[] = {
      {"inside the face", 1.0f, 1.0f, 2.0f, 0.0f, 0.5f, 4, 0.5f},
      {"not earlier", 0.5f, 1.0f, 2.0f, 0.0f, 0.5f, -1, 0.5f},
      {"outside the face", 1.0f, 1.0f, 2.0f, 0.0f, 2.5f, -1, 1.0f},
      {"on the face's edge", 1.0f, 1.0f, 2.0f, 0.0f, 2.0f, -1, 1.0f},
  };
  for (const Case& c : cases) {
    float t = c.tBest;
    int face = -1;
    CheckIntersection(t, c.num, c.den, c.a0, c.a1, 0.0f, 0.0f, face, 4);
    EXPECT_EQ(face, c.face) << c.name;
    EXPECT_FLOAT_EQ(t, c.t) << c.name;
  }
}

TEST(BoxBoxPieces, GetMidPointMiddlesThePartInsideTheCube) {
  const auto point = [](float x, int outcode) { return plCollisionBoxPointCache{mlVector3D(x, 0, 0), outcode}; };
  float mid = -1;
  ASSERT_TRUE(GetMidPoint(mid, point(0.0f, 0), point(3.0f, kOutcodePlusX)));
  EXPECT_FLOAT_EQ(mid, 1.0f / 6);
  ASSERT_TRUE(GetMidPoint(mid, point(-3.0f, kOutcodeMinusX), point(3.0f, kOutcodePlusX)));
  EXPECT_FLOAT_EQ(mid, 0.5f);
  EXPECT_FALSE(GetMidPoint(mid, point(0.0f, 0), point(0.5f, 0)));
  EXPECT_FALSE(GetMidPoint(mid, point(2.0f, kOutcodePlusX), point(3.0f, kOutcodePlusX)));
}

TEST(BoxBoxPieces, TheDeepestInsideCornerAlongTheDirectionWins) {
  plCollisionBoxCache cache{};
  for (plCollisionBoxPointCache& p : cache.points) p = {mlVector3D(0, 0, 2), kOutcodePlusZ};
  cache.points[2] = {mlVector3D(0, 0, 0.5f), 0};
  cache.points[5] = {mlVector3D(0.2f, 0, -0.5f), 0};
  cache.direction = mlVector3D(0, 0, 1);
  float depth = 0.0f;
  int corner = -1, face = -1;
  ASSERT_TRUE(GetIntersectionBoxPointPlane(depth, corner, face, cache));
  EXPECT_EQ(corner, 5);
  EXPECT_EQ(face, 2);
  EXPECT_FLOAT_EQ(depth, 1.5f);
  // Only a deeper corner replaces the incoming depth.
  depth = 2.0f;
  EXPECT_FALSE(GetIntersectionBoxPointPlane(depth, corner, face, cache));
}

}  // namespace plCollisionTestCaseBoxBoxTest
