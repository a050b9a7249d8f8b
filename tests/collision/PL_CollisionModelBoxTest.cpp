#include "collision/PL_CollisionModelBox.h"

#include "collision/PL_CollisionModelBoxAA.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Both box classes, each test run over the two.
std::unique_ptr<plCollisionModelBoxGeneric> MakeBox(int type) {
  if (type == plCollisionModel::kTypeBoxAA) return std::make_unique<plCollisionModelBoxAA>();
  return std::make_unique<plCollisionModelBox>();
}

// Unit rotations about z, exact enough for the tests that compare axes.
constexpr mlQuaternion kQuarterTurnZ(0.70710678f, 0.0f, 0.0f, 0.70710678f);
constexpr mlQuaternion kEighthTurnZ(0.92387953f, 0.0f, 0.0f, 0.38268343f);
// A unit rotation about a slanted axis.
constexpr mlQuaternion kSlant(0.8f, 0.0f, 0.36f, 0.48f);

// A rigid placement: rotation rows from q, translation t.
mlMatrix3x4 Placement(const mlQuaternion& q, const mlVector3D& t) {
  mlMatrix3x4 m(q);
  m.SetTranslation(t);
  return m;
}

class BoxTest : public ::testing::TestWithParam<int> {};

TEST_P(BoxTest, DefaultBoxIsTheUnitCube) {
  auto box = MakeBox(GetParam());
  EXPECT_EQ(box->GetType(), GetParam());
  float xMin, xMax, yMin, yMax;
  box->GetExtents(xMin, xMax, yMin, yMax);
  EXPECT_EQ(xMin, -1.0f);
  EXPECT_EQ(xMax, 1.0f);
  EXPECT_EQ(yMin, -1.0f);
  EXPECT_EQ(yMax, 1.0f);
  EXPECT_TRUE(ts::VectorNear(box->GetooRadii(), mlVector3DOne, 0.0f));
  EXPECT_EQ(box->GetPointCount(), 8);
}

TEST_P(BoxTest, SetRadiusGivesEqualRadiiAndTheHalfDiagonal) {
  auto box = MakeBox(GetParam());
  box->SetRadius(2.0f);
  EXPECT_TRUE(ts::VectorNear(box->GetRadii(), mlVector3D(2.0f, 2.0f, 2.0f), 0.0f));
  EXPECT_TRUE(ts::VectorNear(box->GetooRadii(), mlVector3D(0.5f, 0.5f, 0.5f), 0.0f));
  EXPECT_NEAR(box->GetRadius(), 3.4641f, 1e-4f);
}

TEST_P(BoxTest, RefittingTwiceAlikeLeavesTheReciprocalsBitForBit) {
  auto source = MakeBox(GetParam());
  source->SetRadii(mlVector3D(0.3f, 0.7f, 1.1f));
  auto copy = std::unique_ptr<plCollisionModel>(source->CreateCopy());
  auto& box = static_cast<plCollisionModelBoxGeneric&>(*copy);
  const mlMatrix3x4 m = Placement(kSlant, mlVector3D(4.0f, -1.0f, 2.0f));
  box.TransformFrom(m, 1.7f, *source);
  const mlVector3D first = box.GetooRadii();
  const float firstRadius = box.GetRadius();
  box.TransformFrom(m, 1.7f, *source);
  EXPECT_EQ(std::memcmp(&first, &box.GetooRadii(), 12), 0);
  EXPECT_EQ(box.GetRadius(), firstRadius);
  // A new scale takes the source's radii and reciprocals scaled.
  box.TransformFrom(m, 2.0f, *source);
  EXPECT_TRUE(ts::VectorNear(box.GetRadii(), mlVector3D(0.6f, 1.4f, 2.2f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(box.GetooRadii(), source->GetooRadii() * 0.5f, 1e-6f));
  EXPECT_NEAR(box.GetRadius(), source->GetRadius() * 2.0f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(box.GetCenter(), mlVector3D(4.0f, -1.0f, 2.0f), 1e-6f));
}

TEST_P(BoxTest, CornersAndFacePlanesFollowTheTables) {
  auto box = MakeBox(GetParam());
  box->SetRadii(mlVector3D(1.0f, 2.0f, 3.0f));
  box->Translate(mlVector3D(10.0f, 20.0f, 30.0f));
  for (int i = 0; i < plCollisionModelBoxGeneric::kPointCount; ++i) {
    const mlVector3D expected(10.0f + ((i & 1) ? -1.0f : 1.0f), 20.0f + ((i & 2) ? -2.0f : 2.0f),
                              30.0f + ((i & 4) ? -3.0f : 3.0f));
    EXPECT_TRUE(ts::VectorNear(box->GetPoint(i), expected, 1e-5f)) << "corner " << i;
  }
  // Each face plane passes through the four corners of its face and faces away from the centre.
  for (int face = 0; face < plCollisionModelBoxGeneric::kFaceCount; ++face) {
    const plCollisionPlane plane = box->GetPlane(face);
    EXPECT_GT(plane.normal * plCollisionModelBoxGeneric::s_localNormalArray[face], 0.99f);
    EXPECT_LT(plane.normal * box->GetCenter() - plane.distance, 0.0f);
    int onPlane = 0;
    for (int i = 0; i < plCollisionModelBoxGeneric::kPointCount; ++i) {
      if (std::fabs(plane.normal * box->GetPoint(i) - plane.distance) < 1e-4f) ++onPlane;
    }
    EXPECT_EQ(onPlane, 4) << "face " << face;
  }
}

TEST_P(BoxTest, ContainmentIsBoundaryInclusive) {
  auto box = MakeBox(GetParam());
  box->SetRadii(mlVector3D(1.0f, 2.0f, 0.5f));
  EXPECT_TRUE(box->IsPointInModel(mlVector3D(1.0f, -2.0f, 0.5f)));
  EXPECT_TRUE(box->IsPointInModel(mlVector3D(0.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(box->IsPointInModel(mlVector3D(0.0f, 0.0f, 0.51f)));
  EXPECT_FALSE(box->IsPointInModel(mlVector3D(-1.01f, 0.0f, 0.0f)));
}

TEST_P(BoxTest, AbovePlaneOnlyWhenWhollyBeyondIt) {
  auto box = MakeBox(GetParam());
  box->Translate(mlVector3D(0.0f, 0.0f, 2.0f));
  plCollisionPlane floor{mlVectorZ, 0.0f};
  EXPECT_TRUE(box->IsAbovePlane(floor));
  floor.distance = 1.0f;  // touching the lowest face is not above
  EXPECT_FALSE(box->IsAbovePlane(floor));
  // The centre lies 1.414 above the tilted plane and the box reaches 1.414 toward it.
  plCollisionPlane tilted{mlVector3D(0.0f, 0.70710678f, 0.70710678f), -0.01f};
  EXPECT_TRUE(box->IsAbovePlane(tilted));
  tilted.distance = 0.01f;
  EXPECT_FALSE(box->IsAbovePlane(tilted));
}

// The other box's corners, put through the cache matrix, land where this box's unit cube sees them.
TEST_P(BoxTest, CacheMatrixMapsTheOtherBoxIntoThisUnitCube) {
  auto self = MakeBox(GetParam());
  plCollisionModelBox source(mlVector3D(-0.5f, -1.0f, -2.0f), mlVector3D(0.5f, 1.0f, 2.0f));
  plCollisionModelBox other;
  other.TransformFrom(Placement(kSlant, mlVector3D(1, 2, 3)), 1.0f, source);
  self->SetRadii(mlVector3D(2.0f, 3.0f, 4.0f));
  self->Translate(mlVector3D(-1.0f, 0.5f, 0.0f));
  mlMatrix3x4 cache;
  self->GetCacheMatrix(cache, other);
  for (int i = 0; i < plCollisionModelBoxGeneric::kPointCount; ++i) {
    const mlVector3D local = self->GetPointLocal(other.GetPoint(i));
    const mlVector3D& ooRadii = self->GetooRadii();
    const mlVector3D expected(local.x * ooRadii.x, local.y * ooRadii.y, local.z * ooRadii.z);
    EXPECT_TRUE(ts::VectorNear(cache.TransformPoint(plCollisionModelBoxGeneric::s_localPointArray[i]), expected, 1e-5f))
        << "corner " << i;
  }
}

TEST_P(BoxTest, TransformCoordinatesGrowsToTheRotatedBox) {
  auto box = MakeBox(GetParam());
  box->SetRadii(mlVector3D(1.0f, 2.0f, 3.0f));
  const mlTransform quarterTurn(kQuarterTurnZ, mlVector3D(5.0f, 0.0f, 0.0f), 1.0f);
  box->TransformCoordinates(quarterTurn);
  EXPECT_TRUE(ts::VectorNear(box->GetRadii(), mlVector3D(2.0f, 1.0f, 3.0f), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(box->GetCenter(), mlVector3D(5.0f, 0.0f, 0.0f), 1e-6f));
  const mlTransform eighthTurn(kEighthTurnZ, mlVector3DZero, 2.0f);
  box->TransformCoordinates(eighthTurn);
  const float both = 2.0f * 3.0f * 0.70710678f;  // scaled 2, each radius reaching both axes
  EXPECT_TRUE(ts::VectorNear(box->GetRadii(), mlVector3D(both, both, 6.0f), 1e-4f));
}

// Line tests over the unit box: the entry and exit of the line, and the first hit with its normal.
struct LineCase {
  const char* name;
  mlVector3D p0, p1;
  bool overlaps;
  float tEnter, tExit;  // checked when the line overlaps
  bool hits;
  float t;  // the first-hit fraction, checked when below 2
  mlVector3D normal;
};

TEST_P(BoxTest, LineTests) {
  const LineCase cases[] = {
      {"from inside", {0, 0, 0}, {3, 0, 0}, true, -1.0f / 3.0f, 1.0f / 3.0f, false, -1.0f / 3.0f, {-1, 0, 0}},
      {"through", {-3, 0.5f, 0}, {3, 0.5f, 0}, true, 1.0f / 3.0f, 2.0f / 3.0f, true, 1.0f / 3.0f, {-1, 0, 0}},
      {"down onto the top", {0.2f, 0.2f, 5}, {0.2f, 0.2f, 0}, true, 0.8f, 1.2f, true, 0.8f, {0, 0, 1}},
      {"long, beyond one face", {2, -100, 0}, {2, 100, 0}, false, 0, 0, false, 2.0f, {0, 0, 0}},
      {"short of the box", {-5, 0, 0}, {-3, 0, 0}, false, 0, 0, false, 2.0f, {0, 0, 0}},
      {"in the plane of a face", {-3, 1, 0}, {3, 1, 0}, true, 1.0f / 3.0f, 2.0f / 3.0f, true, 1.0f / 3.0f, {-1, 0, 0}},
      // Crosses the +y plane at a fraction 0.2 while its height changes by 5e-6: that face counts as parallel,
      // leaving only the entry behind p0.
      {"nearly parallel face", {-0.5f, 1 - 1e-6f, 0}, {0.5f, 1 + 4e-6f, 0}, false, 0, 0, false, -0.5f, {-1, 0, 0}},
  };
  auto box = MakeBox(GetParam());
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    float tEnter = 99.0f, tExit = 99.0f;
    EXPECT_EQ(box->TestLine(tEnter, tExit, c.p0, c.p1), c.overlaps);
    if (c.overlaps) {
      EXPECT_NEAR(tEnter, c.tEnter, 1e-5f);
      EXPECT_NEAR(tExit, c.tExit, 1e-5f);
    }
    float t = 99.0f;
    mlVector3D normal(0, 0, 0);
    EXPECT_EQ(box->TestLine(t, normal, c.p0, c.p1), c.hits);
    EXPECT_NEAR(t, c.t, 1e-5f);
    if (c.t < 2.0f) EXPECT_TRUE(ts::VectorNear(normal, c.normal, 1e-6f));
  }
}

// Twelve triangles when the sweep encloses the box, corners wound so that (C2 - C0) x (C1 - C0) is the
// stored outward normal.
TEST_P(BoxTest, SnapshotTrianglesAreWoundOutward) {
  plCollisionModelBox source(mlVector3D(-1.0f, -2.0f, -0.5f), mlVector3D(1.0f, 2.0f, 0.5f));
  auto box = MakeBox(GetParam());
  box->TransformFrom(Placement(kSlant, mlVector3D(1, 2, 3)), 1.0f, source);
  plCollisionSnapshot snapshot(20, 0);
  const mlVector3D centre = box->GetCenter();
  box->GetCollisionSnapshotSweptSphere(snapshot, centre, centre + mlVector3D(0.1f, 0.0f, 0.0f), 5.0f);
  ASSERT_EQ(snapshot.triangleCount, 12);
  for (int k = 0; k < 12; ++k) {
    const CollisionTriangle& tri = snapshot.triangles[k];
    mlVector3D expected = mlVectorCross(tri.corner2 - tri.corner0, tri.corner1 - tri.corner0);
    expected.Normalise();
    EXPECT_TRUE(ts::VectorNear(tri.normal, expected, 1e-5f)) << "triangle " << k;
    EXPECT_GT(tri.normal * ((tri.corner0 + tri.corner1 + tri.corner2) * (1.0f / 3.0f) - centre), 0.0f);
    EXPECT_TRUE(ts::VectorNear(tri.normal, box->GetPlane(k / 2).normal, 1e-5f));
    EXPECT_EQ(tri.material, nullptr);
    EXPECT_EQ(tri.userData, nullptr);
  }
}

TEST_P(BoxTest, SnapshotTakesWhatTheSweepTouchesAndWhatFits) {
  auto box = MakeBox(GetParam());
  plCollisionSnapshot small(5, 0);
  box->GetCollisionSnapshotSweptSphere(small, mlVector3DZero, mlVector3DZero, 5.0f);
  EXPECT_EQ(small.triangleCount, 5);
  // A small sphere resting against the +x face reaches its two triangles only.
  plCollisionSnapshot snapshot(20, 0);
  box->GetCollisionSnapshotSweptSphere(snapshot, mlVector3D(1.2f, 0.1f, 0.2f), mlVector3D(1.2f, 0.1f, 0.2f), 0.3f);
  ASSERT_EQ(snapshot.triangleCount, 2);
  EXPECT_TRUE(ts::VectorNear(snapshot.triangles[0].normal, mlVectorX, 0.0f));
  EXPECT_TRUE(ts::VectorNear(snapshot.triangles[1].normal, mlVectorX, 0.0f));
  // A sweep that misses the bounding sphere adds nothing.
  snapshot.Reset();
  box->GetCollisionSnapshotSweptSphere(snapshot, mlVector3D(9, 9, 9), mlVector3D(9, 9, 12), 1.0f);
  EXPECT_EQ(snapshot.triangleCount, 0);
}

INSTANTIATE_TEST_SUITE_P(BothBoxes, BoxTest,
                         ::testing::Values(static_cast<int>(plCollisionModel::kTypeBox),
                                           static_cast<int>(plCollisionModel::kTypeBoxAA)));

TEST(OrientedBox, RefitTakesTheMatrixAxesAndExtentsFollowThem) {
  plCollisionModelBox source(mlVector3D(-1.0f, -2.0f, -3.0f), mlVector3D(1.0f, 2.0f, 3.0f));
  plCollisionModelBox box;
  const mlQuaternion turn = kEighthTurnZ;
  mlMatrix3x4 m = Placement(turn, mlVector3D(1.0f, 0.0f, 0.0f));
  m.row0 *= 2.0f;
  m.row1 *= 2.0f;
  m.row2 *= 2.0f;
  box.TransformFrom(m, 2.0f, source);
  EXPECT_TRUE(ts::VectorNear(box.GetAxisI(), turn.TransformVectorX(), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(box.GetAxisK(), mlVectorZ, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(box.GetRadii(), mlVector3D(2.0f, 4.0f, 6.0f), 0.0f));
  float xMin, xMax, yMin, yMax;
  box.GetExtents(xMin, xMax, yMin, yMax);
  const float e = (2.0f + 4.0f) * 0.70710678f;
  EXPECT_NEAR(xMin, 1.0f - e, 1e-5f);
  EXPECT_NEAR(xMax, 1.0f + e, 1e-5f);
  EXPECT_NEAR(yMax, e, 1e-5f);
  // The axis-aligned box keeps the world axes whatever the matrix turns.
  plCollisionModelBoxAA aligned;
  aligned.TransformFrom(m, 2.0f, source);
  EXPECT_TRUE(ts::VectorNear(aligned.GetAxisI(), mlVectorX, 0.0f));
  aligned.GetExtents(xMin, xMax, yMin, yMax);
  EXPECT_EQ(xMax, 3.0f);
  EXPECT_EQ(yMax, 4.0f);
}

// The bounding test of every model: a sphere swept from p0 to p1, its radius growing from r0 to r1.
TEST(CollisionModel, SweptSphereFractionsAreUnclamped) {
  struct Case {
    const char* name;
    mlVector3D p0, p1;
    float r0, r1;
    bool hit;
    float t;
  };
  const Case cases[] = {
      {"passes the middle", {-3, 0.5f, 0}, {3, 0.5f, 0}, 0.1f, 0.1f, true, 0.5f},
      {"behind p0", {1.2f, 0, 0}, {4.2f, 0, 0}, 0.5f, 0.5f, true, -0.4f},
      {"short of it", {-4.2f, 0, 0}, {-1.2f, 0, 0}, 0.5f, 0.5f, true, 1.4f},
      {"misses", {-3, 3, 0}, {3, 3, 0}, 0.5f, 0.5f, false, 7.0f},
      {"grows into reach", {-3, 2, 0}, {3, 2, 0}, 0.1f, 3.0f, true, 0.5f},
      {"stays too thin", {-3, 2, 0}, {3, 2, 0}, 0.1f, 0.1f, false, 7.0f},
      {"does not move", {0.5f, 0, 0}, {0.5f, 0, 0}, 0.1f, 0.1f, true, 0.0f},
  };
  const plCollisionModelSphere sphere(mlVector3DZero, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float t = 7.0f;
    EXPECT_EQ(sphere.TestSweptSphere(t, c.p0, c.p1, c.r0, c.r1), c.hit);
    EXPECT_NEAR(t, c.t, 1e-6f);
  }
  float t = 7.0f;
  EXPECT_TRUE(sphere.TestSweptSphere(t, mlVector3D(-4.2f, 0, 0), mlVector3D(-1.2f, 0, 0), 0.5f));
  EXPECT_NEAR(t, 1.4f, 1e-6f);
}

}  // namespace
