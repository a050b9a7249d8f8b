/*
 * Checks which of a snapshot's triangles and models wins a sphere sweep or a line test, how the
 * snapshot is trimmed and filled from another, and who owns its arrays. The tests put triangles in
 * through Add and models through AddModel, query into a plCollisionResult, and learn the winner by
 * comparing the result's userData with an address in g_tags. Results are reused between queries on
 * purpose: a sweep that misses resets the time to kNoContact, while a line that misses leaves the
 * result untouched.
 */
#include "collision/PL_CollisionSnapshot.h"

#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionTriangle.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <vector>

namespace plCollisionSnapshotTest {

// Only the addresses serve as identities; the values are never read. A tag passed to Floor must be
// below 8.
int g_tags[8];

// A triangle in the plane z = height facing +z, around (x, y), tagged through its user data.
CollisionTriangle Floor(float height, int tag, float x = 0.0f, float y = 0.0f) {
  // The right angle lies 10 units before (x, y) on both axes and the legs are 30 long, so (x, y)
  // is inside, about 7 units from the slanted edge. The unit spheres used here therefore meet the
  // face, not an edge.
  CollisionTriangle t;
  t.Set(mlVector3D(x - 10, y - 10, height), mlVector3D(x - 10, y + 20, height), mlVector3D(x + 20, y - 10, height));
  t.userData = &g_tags[tag];
  return t;
}

// Writes straight into the array without looking at the capacity, so a test must create the
// snapshot with enough room first.
void Add(plCollisionSnapshot& s, const CollisionTriangle& t) {
  s.triangles[s.triangleCount++] = t;
}

TEST(CollisionSnapshot, AtRestTheDeepestPenetratingTriangleIsReportedAtTimeZero) {
  plCollisionSnapshot s(4, 0);
  Add(s, Floor(0.2f, 0));
  Add(s, Floor(0.6f, 1));
  Add(s, Floor(-2.0f, 2));
  plCollisionResult r;
  const mlVector3D centre(0, 0, 1);
  // The sphere's lowest point is at z = 0, so the floors at 0.2 and 0.6 reach 0.2 and 0.6 into it,
  // and the one at -2 is 3 from the centre. Equal start and end make this a rest test, whose depth
  // carries no 0.01 margin.
  EXPECT_TRUE(s.TestSweptSphere(r, centre, centre, 1.0f));
  EXPECT_EQ(r.time, 0.0f);
  EXPECT_NEAR(r.depth, 0.6f, 1e-5f);
  EXPECT_EQ(r.userData, &g_tags[1]);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(0, 0, 1), 1e-5f));
  const mlVector3D high(0, 0, 5);
  EXPECT_FALSE(s.TestSweptSphere(r, high, high, 1.0f));
  EXPECT_EQ(r.time, plCollisionResult::kNoContact);
}

TEST(CollisionSnapshot, AMovingSphereStopsAtTheFirstTriangle) {
  plCollisionSnapshot s(4, 0);
  Add(s, Floor(-3.0f, 0));
  Add(s, Floor(0.0f, 1));
  plCollisionResult r;
  EXPECT_TRUE(s.TestSweptSphere(r, mlVector3D(0, 0, 5), mlVector3D(0, 0, -5), 1.0f));
  // The sphere touches z = 0 when its centre is at 1, after 4 of 10 units. The floor at -3 would
  // be met at 0.7, and is stored first to show that storage order does not decide.
  EXPECT_NEAR(r.time, 0.4f, 1e-4f);
  EXPECT_EQ(r.userData, &g_tags[1]);
  // How far the end position lies through the triangle, with the margin.
  EXPECT_NEAR(r.depth, 6.01f, 1e-3f);
  plCollisionResult resolved;
  EXPECT_TRUE(s.ResolveSphereCollision(resolved, mlVector3D(0, 0, 5), mlVector3D(0, 0, -5), 1.0f));
  EXPECT_LT(resolved.time, 1.0f);
}

TEST(CollisionSnapshot, ModelsAtTheSameTimeGoToTheDeeperThenTheLater) {
  const plCollisionModelSphere small(mlVector3D(1.5f, 0, 0), 1.0f);
  const plCollisionModelSphere large(mlVector3D(1.5f, 0, 0), 1.2f);
  const plCollisionModelSphere twin(mlVector3D(1.5f, 0, 0), 1.2f);
  plCollisionSnapshot s(0, 3);
  s.AddModel(&large, nullptr, &g_tags[0]);
  s.AddModel(&small, nullptr, &g_tags[1]);
  // The moving sphere starts inside both: each contact is at time 0, the larger one the deeper.
  const mlVector3D p0 = mlVector3DZero, p1(0.1f, 0, 0);
  plCollisionResult r;
  EXPECT_TRUE(s.TestSweptSphere(r, p0, p1, 1.0f));
  EXPECT_EQ(r.time, 0.0f);
  EXPECT_EQ(r.userData, &g_tags[0]);
  // The end centres are 1.4 apart: 1 + 1.2 - 1.4 + 0.01 = 0.81. The small sphere gives 0.61, so it
  // loses although it was added later.
  EXPECT_NEAR(r.depth, 0.81f, 1e-4f);
  s.AddModel(&twin, nullptr, &g_tags[2]);
  EXPECT_TRUE(s.TestSweptSphere(r, p0, p1, 1.0f));
  // The twin ties in both time and depth, which leaves the order of adding to decide.
  EXPECT_EQ(r.userData, &g_tags[2]);
  // The three model slots are taken, so a further model is refused through the return value.
  EXPECT_FALSE(s.AddModel(&twin, nullptr, nullptr));
}

TEST(CollisionSnapshot, LinesHitOnlyFrontsAndModelsTakeOverOnlyWhenNearer) {
  plCollisionSnapshot s(2, 2);
  Add(s, Floor(0.0f, 0));
  plCollisionResult r;
  r.time = 0.75f;  // a test that misses leaves the result as it was
  // Going up, the line meets the floor from behind.
  EXPECT_FALSE(s.TestLine(r, mlVector3D(0, 0, -1), mlVector3D(0, 0, 1)));
  EXPECT_EQ(r.time, 0.75f);
  EXPECT_TRUE(s.TestLine(r, mlVector3D(0, 0, 1), mlVector3D(0, 0, -1)));
  EXPECT_FLOAT_EQ(r.time, 0.5f);
  EXPECT_EQ(r.userData, &g_tags[0]);
  EXPECT_FLOAT_EQ(r.depth, 1.0f);
  // A sphere whose top is the floor: met at the same fraction, so the triangle stays the nearest.
  const plCollisionModelSphere level(mlVector3D(0, 0, -1), 1.0f);
  s.AddModel(&level, nullptr, &g_tags[1]);
  EXPECT_TRUE(s.TestLine(r, mlVector3D(0, 0, 1), mlVector3D(0, 0, -1)));
  EXPECT_EQ(r.userData, &g_tags[0]);
  const plCollisionModelSphere above(mlVector3D(0, 0, 0.5f), 0.25f);
  s.AddModel(&above, nullptr, &g_tags[2]);
  EXPECT_TRUE(s.TestLine(r, mlVector3D(0, 0, 1), mlVector3D(0, 0, -1)));
  EXPECT_EQ(r.userData, &g_tags[2]);
  // The top of this sphere is at 0.75, so the line from 1 to -1 meets it after 0.25 of 2 units.
  EXPECT_FLOAT_EQ(r.time, 0.125f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(0, 0, 1), 1e-5f));
}

TEST(CollisionSnapshot, RemovingTrianglesOutsideTheSweepSwapsInTheLast) {
  plCollisionSnapshot s(4, 0);
  Add(s, Floor(0.0f, 0, 100.0f));
  Add(s, Floor(0.0f, 1));
  Add(s, Floor(0.0f, 2, 200.0f));
  // The floors at x = 100 and 200 begin at x = 90 and 190, far from the sweep. When the last
  // triangle moves into slot 0, that slot has to be tested again, since tag 2 is out of reach as
  // well.
  s.RemoveTrianglesOutsideSweptSphere(mlVector3D(0, 0, 3), mlVector3D(0, 0, -3), 1.0f);
  ASSERT_EQ(s.triangleCount, 1);
  EXPECT_EQ(s.triangles[0].userData, &g_tags[1]);
  s.RemoveTrianglesOutsideSweptSphere(mlVector3D(0, 0, 30), mlVector3D(0, 0, 20), 1.0f);
  EXPECT_EQ(s.triangleCount, 0);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CollisionSnapshot, SetFromOtherAppendsWhatTouchesTheSphereWhileThereIsRoom) {
  const plCollisionModelSphere near(mlVector3D(3, 0, 0), 1.0f);
  const plCollisionModelSphere touching(mlVector3D(4, 0, 0), 1.0f);  // exactly at the summed radii: not taken
  plCollisionSnapshot big(4, 4);
  Add(big, Floor(0.0f, 0));
  Add(big, Floor(50.0f, 1));
  Add(big, Floor(0.5f, 2));
  big.AddModel(&touching, nullptr, nullptr);
  big.AddModel(&near, nullptr, &g_tags[3]);
  plCollisionSnapshot part(2, 1);
  Add(part, Floor(9.0f, 4));
  // The tag 4 floor at height 9 is outside the sphere but stays, as only incoming items are
  // tested. It leaves one free slot, which tag 0 takes, so tag 2 finds no room although it
  // touches.
  part.SetFromOther(big, mlVector3DZero, 3.0f);
  ASSERT_EQ(part.triangleCount, 2);
  EXPECT_EQ(part.triangles[0].userData, &g_tags[4]);
  EXPECT_EQ(part.triangles[1].userData, &g_tags[0]);
  ASSERT_EQ(part.modelCount, 1);
  EXPECT_EQ(part.models[0].userData, &g_tags[3]);
}

TEST(CollisionSnapshot, LentArraysStayTheirLenders) {
  std::vector<CollisionTriangle> triangles(3);
  std::vector<plCollisionSnapshot_Model> models(2);
  {
    plCollisionSnapshot slice(8, 8);  // its own arrays are released when the lent ones replace them
    // The second argument is a capacity, not a count: the next Add writes to slot 0 of the slice,
    // which is triangles[1].
    slice.SetTriangleArray(triangles.data() + 1, 2);
    slice.SetModelArray(models.data(), 2);
    Add(slice, Floor(0.0f, 0));
    EXPECT_EQ(slice.triangleCapacity, 2);
  }
  // The slice was destroyed without detaching: the lender's arrays are whole.
  EXPECT_EQ(triangles[1].userData, &g_tags[0]);
  // Growing to four elements normally makes the vector release its old block, which would go wrong
  // if the slice had already freed it.
  triangles.assign(4, CollisionTriangle());
}

}  // namespace plCollisionSnapshotTest
