/*
 * Checks triangle strip meshes by their results: bounds, line tests, contacts with spheres,
 * snapshots, sharing of strips and reading from data. Floors supplies geometry simple enough to
 * work out by hand, and Placement the matrix that puts it into world space. A placed model is made
 * by CreateCopy and then TransformFrom, which takes the unplaced source again together with matrix
 * and scale. The output triangle array, the count of loaded strips and the null strip array are
 * static and outlive a test, so the sharing test compares its counts with values read beforehand.
 */
#include "collision/PL_CollisionModelMesh.h"

#include "collision/PL_CollisionModelBoxAA.h"
#include "collision/PL_CollisionModelMeshAxisAligned.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionStrip.h"
#include "collision/PL_CollisionTestCase.h"
#include "collision/PL_StripArray.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "tests/support/TS_CollModelRead.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plCollisionModelMeshTest {

// Floor squares facing up, each one strip of four positions, the square k at height k.
std::unique_ptr<plCollisionModelMeshAxisAligned> Floors(int count, float half = 1.0f) {
  std::vector<int> lengths;
  std::vector<mlVector3D> points;
  for (int k = 0; k < count; ++k) {
    const float z = static_cast<float>(k);
    lengths.push_back(4);
    // The order decides which side is the front. Seen from above, the first three positions run
    // clockwise, and the line tests below expect +z as the normal of such a face; swapping the
    // middle two would turn the floor over.
    points.insert(points.end(), {mlVector3D(-half, -half, z), mlVector3D(-half, half, z), mlVector3D(half, -half, z),
                                 mlVector3D(half, half, z)});
  }
  return std::make_unique<plCollisionModelMeshAxisAligned>(count, lengths.data(), points.data());
}

// The scale goes into the three axis rows after the rotation is set, while row3, the position,
// stays unscaled. TransformFrom takes the scale a second time as its own argument, so callers must
// pass the same value to both.
mlMatrix3x4 Placement(const mlQuaternion& turn, float scale, const mlVector3D& at) {
  mlMatrix3x4 m;
  m.SetRotation(turn);
  m.row0 *= scale;
  m.row1 *= scale;
  m.row2 *= scale;
  m.row3 = at;
  return m;
}

TEST(CollisionModelMesh, BuiltFromStripsWithBoundsAndTheOutputRoom) {
  const auto floors = Floors(3);
  EXPECT_EQ(floors->GetType(), plCollisionModel::kTypeMeshAxisAligned);
  EXPECT_EQ(floors->GetStripCount(), 3);
  EXPECT_EQ(floors->GetStripLength(1), 4);
  // Strips keep their positions in fixed point: a hundredth is their precision here.
  EXPECT_TRUE(ts::VectorNear(floors->GetCenter(), mlVector3D(0, 0, 1), 0.01f));
  // Heights 0, 1 and 2 give the centre 1 and the half extent 1 in z, so the radius is the length
  // of (1, 1, 1), the square root of 3.
  EXPECT_TRUE(ts::VectorNear(floors->GetHalfExtent(), mlVector3D(1, 1, 1), 0.01f));
  EXPECT_NEAR(floors->GetRadius(), std::sqrt(3.0f), 0.01f);
  // Three strips of two triangles make 6. The array is shared by the meshes and may already be
  // larger, hence "at least".
  EXPECT_GE(plCollisionModelMeshGeneric::s_outputTriangleArray.size(), 6u);
  // A mesh is a surface without an inside: even its centre, which lies on the middle floor, does
  // not count as contained.
  EXPECT_FALSE(floors->IsPointInModel(floors->GetCenter()));
  float x0, x1, y0, y1;
  floors->GetExtents(x0, x1, y0, y1);
  EXPECT_NEAR(x0, -1.0f, 0.01f);
  EXPECT_NEAR(y1, 1.0f, 0.01f);
}

TEST(CollisionModelMesh, ALineMissingTheBoundingSphereClipsNothing) {
  const auto floor = Floors(1);
  CollisionTriangle sentinel;
  sentinel.corner0 = mlVector3D(7, 7, 7);
  // A marker in the first output slot. Clipping would write over it, so finding it unchanged shows
  // that the line was turned away by the sphere test: it passes about 7.07 from the centre,
  // against a radius of about 1.41.
  plCollisionModelMeshGeneric::s_outputTriangleArray[0] = sentinel;
  float t = 0.0f;
  mlVector3D n;
  EXPECT_FALSE(floor->TestLine(t, n, mlVector3D(5, 5, 1), mlVector3D(5, 5, -1)));
  EXPECT_TRUE(ts::VectorNear(plCollisionModelMeshGeneric::s_outputTriangleArray[0].corner0, mlVector3D(7, 7, 7), 0));
  // Running from z = 1 to z = -1, the line meets the floor at half its length.
  ASSERT_TRUE(floor->TestLine(t, n, mlVector3D(0.5f, 0.5f, 1), mlVector3D(0.5f, 0.5f, -1)));
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(n, mlVectorZ, 1e-5f));
  EXPECT_FALSE(floor->TestLine(t, n, mlVector3D(0.5f, 0.5f, -1), mlVector3D(0.5f, 0.5f, 1))) << "the back face";
}

TEST(CollisionModelMesh, APlacedMeshAnswersInWorldSpace) {
  const auto source = Floors(1);
  const mlVector3D p(10, -4, 2);
  const mlVector3D a(0.5f, 0.25f, 1.0f), b(0.5f, 0.25f, -3.0f);
  float t0 = 0.0f;
  mlVector3D n;
  // The line falls from z = 1 to z = -3 and crosses the floor after 1 of 4 units, so t0 is 0.25.
  ASSERT_TRUE(source->TestLine(t0, n, a, b));

  std::unique_ptr<plCollisionModel> scaled(source->CreateCopy());
  scaled->TransformFrom(Placement(mlQuaternionIdentity, 2.0f, p), 2.0f, *source);
  float t = 0.0f;
  // Both ends get the same scale and offset as the mesh, so the fraction along the line must not
  // change.
  ASSERT_TRUE(scaled->TestLine(t, n, p + a * 2.0f, p + b * 2.0f));
  EXPECT_NEAR(t, t0, 1e-4f);
  EXPECT_NEAR(scaled->GetRadius(), source->GetRadius() * 2.0f, 1e-5f);

  // A mesh read from the block may be turned: a quarter turn about x stands the floor up.
  plCollisionModelMesh mesh;
  ts::ReadModelThenNext(ts::ModelThenNext(true, *source), true, mesh);
  ASSERT_EQ(mesh.GetStripCount(), 1);
  std::unique_ptr<plCollisionModel> turned(mesh.CreateCopy());
  const mlQuaternion quarter(mlVectorX, ts::kPi * 0.5f);
  turned->TransformFrom(Placement(quarter, 2.0f, p), 2.0f, mesh);
  // Taken from the same quaternion as the placement, so the test does not depend on which way a
  // positive quarter turn goes.
  const mlVector3D faceNormal = quarter.TransformVector(mlVectorZ);
  ASSERT_TRUE(turned->TestLine(t, n, p + faceNormal * 4.0f, p - faceNormal * 4.0f));
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(n, faceNormal, 1e-3f));
  float x0, x1, y0, y1;
  turned->GetExtents(x0, x1, y0, y1);
  // The square is 2 wide and scaled by 2, which gives 4 along x. Its y side now stands along z, so
  // nothing is left of the extent in y.
  EXPECT_NEAR(x1 - x0, 4.0f, 0.05f);
  EXPECT_NEAR(y1 - y0, 0.0f, 0.05f) << "the turned half extent";
}

TEST(CollisionModelMesh, TestModelMeetsSpheresButNotAxisAlignedBoxes) {
  const auto floor = Floors(1);
  const plCollisionModelSphere above(mlVector3D(0, 0, 1), 0.5f);
  const plCollisionModelSphere through(mlVector3D(0, 0, -0.25f), 0.5f);
  plCollisionResult result;
  // The two spheres are the start and the end of one movement. The centre falls from 1 to -0.25
  // and the surface touches the floor at centre height 0.5, well before the end.
  ASSERT_TRUE(floor->TestModel(result, above, through));
  EXPECT_LE(result.time, 1.0f);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVector3D(0, 0, -1), 1e-4f)) << "from the sphere towards the mesh";
  plCollisionModelBoxAA box;
  box.SetCenter(mlVector3D(0, 0, 0.1f));
  // The result still holds the sphere's contact, so the check after this call also shows that a
  // pair without a contact resets the time.
  EXPECT_FALSE(floor->TestModel(result, box, box));
  EXPECT_EQ(result.time, plCollisionResult::kNoContact);
}

TEST(CollisionModelMesh, IntersectionPointsKeepTheNearestWhenFull) {
  const auto floor = Floors(1);
  // Over the diagonal: the sphere reaches through both triangles of the square.
  const mlVector3D centre(0.05f, 0.05f, 0.3f);
  plCollisionResult results[2];
  int count = 0;
  // The count is read as well as written: it says how many results are already stored, so it must
  // be set before each call.
  floor->GetIntersectionPoints(results, count, 2, centre, 0.5f);
  ASSERT_EQ(count, 2);
  for (const plCollisionResult& r : results) {
    EXPECT_EQ(r.time, 0.0f);
    // Radius 0.5 less height 0.3 gives 0.2 for the triangle below the centre. The one across the
    // diagonal has its nearest point slightly to the side and must agree within 0.01.
    EXPECT_NEAR(r.depth, 0.2f, 0.01f);
    EXPECT_TRUE(ts::VectorNear(r.normal, mlVectorZ, 1e-4f));
    EXPECT_EQ(r.material, nullptr);
  }
  // A full array: the stored result farthest from the centre gives way.
  plCollisionResult full[2];
  full[0].point = centre + mlVector3D(0, 0, 0.1f);
  full[1].point = centre + mlVector3D(0, 0, 9.0f);
  // Claims both entries as stored, at distances 0.1 and 9 from the centre. The floor's points lie
  // about 0.3 away, nearer than the second entry but not than the first.
  count = 2;
  floor->GetIntersectionPoints(full, count, 2, centre, 0.5f);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(ts::VectorNear(full[0].point, centre + mlVector3D(0, 0, 0.1f), 0.0f)) << "the nearer stays";
  EXPECT_LT((full[1].point - centre).Magnitude(), 0.5f);
  plCollisionResult none;
  count = 0;
  floor->GetIntersectionPoints(&none, count, 0, centre, 0.5f);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(none.time, plCollisionResult::kNoContact) << "no room, nothing recorded";
}

TEST(CollisionModelMesh, CopiesShareTheStripsUntilTheLastGoes) {
  const int before = plCollisionStrip::GetLoadedCount();
  auto original = Floors(2);
  const plStripArray* strips = original->GetStripArray();
  EXPECT_EQ(strips->referenceCount, 1);
  std::unique_ptr<plCollisionModel> copy(original->CreateCopy());
  // The same pointer, not equal contents: copying a mesh adds a reference to the strip array and
  // leaves the strips where they are.
  EXPECT_EQ(static_cast<plCollisionModelMeshGeneric&>(*copy).GetStripArray(), strips);
  EXPECT_EQ(strips->referenceCount, 2);
  // The original goes first, so the strips must now be held by the copy alone. The raw pointer
  // taken above is not read again once the copy is gone too.
  original.reset();
  EXPECT_EQ(plCollisionStrip::GetLoadedCount(), before + 2) << "a copy still holds them";
  copy.reset();
  EXPECT_EQ(plCollisionStrip::GetLoadedCount(), before);
  const int nullReferences = plStripArrayNull.referenceCount;
  {
    // A mesh without strips points at the shared null array and counts as one of its holders, so
    // its strip array can be used without a null check. The block ends its life before the last
    // count is read.
    plCollisionModelMesh empty;
    EXPECT_EQ(empty.GetStripArray(), &plStripArrayNull);
    EXPECT_EQ(plStripArrayNull.referenceCount, nullReferences + 1);
    float t;
    mlVector3D n;
    EXPECT_FALSE(empty.TestLine(t, n, mlVector3D(0, 0, 1), mlVector3D(0, 0, -1)));
  }
  EXPECT_EQ(plStripArrayNull.referenceCount, nullReferences);
}

TEST(CollisionModelMesh, SnapshotsTakeTheTrianglesNearTheSweepInWorldSpace) {
  const auto source = Floors(3);
  std::unique_ptr<plCollisionModel> placed(source->CreateCopy());
  placed->TransformFrom(Placement(mlQuaternionIdentity, 2.0f, mlVector3D(0, 0, 10)), 2.0f, *source);
  plCollisionSnapshot s(20, 0);
  // The placed floors stand at 10, 12 and 14. The sweep covers z from 8.5 to 11.5 and so reaches
  // the lowest alone, which has two triangles.
  placed->GetCollisionSnapshotSweptSphere(s, mlVector3D(0.5f, 0.5f, 11), mlVector3D(0.5f, 0.5f, 9), 0.5f);
  ASSERT_EQ(s.triangleCount, 2) << "only the floor at height 10";
  for (int i = 0; i < s.triangleCount; ++i) EXPECT_NEAR(s.triangles[i].corner0.z, 10.0f, 1e-3f);
  // No room for a strip: the axis-aligned mesh passes it by.
  plCollisionSnapshot tight(4, 0);
  // This sweep covers z from 6 to 18 and meets all three floors, six triangles against room for
  // four. The expected count is 0, not 4: the array is not filled with as many as would fit.
  placed->GetCollisionSnapshotSweptSphere(tight, mlVector3D(0, 0, 15), mlVector3D(0, 0, 9), 3.0f);
  EXPECT_EQ(tight.triangleCount, 0);
}

TEST(CollisionModelMesh, PairTestsReachMeshesInEitherOrder) {
  const auto floor = Floors(1);
  std::unique_ptr<plCollisionModel> placed(floor->CreateCopy());
  placed->TransformFrom(Placement(mlQuaternionIdentity, 1.0f, mlVector3D(0, 0, 0)), 1.0f, *floor);
  const plCollisionModelSphere above(mlVector3D(0.2f, 0.1f, 1), 0.5f);
  const plCollisionModelSphere through(mlVector3D(0.2f, 0.1f, 0.2f), 0.5f);
  for (const bool meshFirst : {false, true}) {
    plCollisionTestCase test;
    int lastOutcode = 0;
    // The resting mesh is passed as its own start and end, so the movement comes from the sphere
    // alone. Swapping the two models must flip the normal and nothing else.
    const bool contact = meshFirst ? test.Test(placed.get(), placed.get(), &above, &through, lastOutcode)
                                   : test.Test(&above, &through, placed.get(), placed.get(), lastOutcode);
    ASSERT_TRUE(contact) << meshFirst;
    // From the second model towards the first.
    EXPECT_TRUE(ts::VectorNear(test.GetResult().normal, meshFirst ? mlVector3D(0, 0, -1) : mlVectorZ, 1e-4f))
        << meshFirst;
  }
}

class MeshData : public ::testing::TestWithParam<bool> {};

TEST_P(MeshData, OtherVersionsKeepTheStripsAndRecalculateTheBounds) {
  const bool binary = GetParam();
  const auto floors = Floors(2);
  plCollisionModelMesh mesh;
  ts::ReadModelThenNext(ts::ModelThenNext(binary, *floors), binary, mesh);
  ASSERT_EQ(mesh.GetStripCount(), 2);
  EXPECT_TRUE(ts::VectorNear(mesh.GetCenter(), floors->GetCenter(), 1e-3f));
  // A mesh version that is not read. The centre 40 and radius 50 stored beside it are far from the
  // strips' own bounds, so keeping them would show at once.
  ts::CollModelData later;
  later.hasRadii = false;
  later.hasMesh = true;
  later.meshVersion = 3;
  later.centre[0] = 40.0f;
  later.radius = 50.0f;
  // Read into the mesh that already holds two strips: they stay, and the bounds are worked out
  // from them again.
  ts::ReadModelThenNext(ts::ModelThenNext(binary, later), binary, mesh);
  EXPECT_EQ(mesh.GetStripCount(), 2);
  EXPECT_TRUE(ts::VectorNear(mesh.GetCenter(), floors->GetCenter(), 1e-3f));
  EXPECT_NEAR(mesh.GetRadius(), floors->GetRadius(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(BothForms, MeshData, ::testing::Bool());

TEST(MeshDataDeathTest, RetiredVersionsAndMissingStripsAreFatal) {
  ts::CollModelData retired;
  retired.hasRadii = false;
  retired.hasMesh = true;
  retired.meshVersion = 1;
  // The exit happens in a child process, so the test can go on to the second case. The model is
  // built inside the statement for that reason.
  EXPECT_EXIT(
      {
        plCollisionModelMesh mesh;
        ts::ReadModelThenNext(ts::ModelThenNext(true, retired), true, mesh);
      },
      ::testing::ExitedWithCode(1), "plCollisionModelMeshGeneric: .* offset [0-9]+: mesh data of version 1");
  ts::CollModelData claimed = retired;
  claimed.meshVersion = 2;
  // Asks for five strips while no strip data is set here; the count must be checked against the
  // block before strips are read.
  claimed.stripCount = 5;
  EXPECT_EXIT(
      {
        plCollisionModelMesh mesh;
        ts::ReadModelThenNext(ts::ModelThenNext(false, claimed), false, mesh);
      },
      ::testing::ExitedWithCode(1), "mesh strips beyond the block");
}

}  // namespace plCollisionModelMeshTest
