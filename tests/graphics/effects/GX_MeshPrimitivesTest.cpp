/*
 * Reads back the eight-corner box vertex set and the cube mesh built on it, checking corners,
 * winding and face coverage. A recording device is created first wherever geometry is expected,
 * because the box builder returns null when no device makes vertex sets. ReadCorner turns one
 * vertex into a plain Corner copy, so the checks work on values and hold no lock. The cube test
 * walks the face set's indices and looks up their positions through the same helper.
 */
#include "graphics/effects/GX_MeshPrimitives.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_VertexSet.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace {

constexpr unsigned kPositionsNormalsCoords =
    gxVertexSet::kPosition | gxVertexSet::kNormal | gxVertexSet::kTextureCoords;

struct Corner {
  mlVector3D position;
  mlVector3D normal;
  mlVector2D uv;
};

// Locks vertices 0 to 7 for reading, copies vertex i and unlocks before returning, so the set must
// hold eight vertices and the result outlives the lock. Positions are read without a validity
// check and must exist in the set; absent normals or coordinates come back as zeros.
Corner ReadCorner(gxVertexSet& set, int i) {
  gxVertexIterator<mlVector3D> positions, normals;
  gxVertexIterator<gxVertexSet::TextureCoords> coords;
  set.LockPosition(gxVertexSet::kAccessRead, 0, 7, positions);
  set.LockNormal(gxVertexSet::kAccessRead, 0, 7, normals);
  set.LockTextureCoords(gxVertexSet::kAccessRead, 0, 7, coords);
  Corner c{positions[i], normals.IsValid() ? normals[i] : mlVector3D(0, 0, 0),
           coords.IsValid() ? coords[i][0] : mlVector2D(0, 0)};
  set.Unlock();
  return c;
}

TEST(MeshPrimitives, BoxCornersFollowTheBitsOfTheirIndex) {
  tsRecordingMeshDevice device;
  gxVertexSet* set = CreateBoxVertexSet8(1.0f, 2.0f, 3.0f, kPositionsNormalsCoords);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetVertexCount(), 8);
  EXPECT_FALSE(set->IsLocked());
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const Corner c = ReadCorner(*set, i);
    // Bit 0 picks the sign of x, bit 1 that of y, bit 2 that of z: index 5 is binary 101 and gives
    // (1, -2, 3).
    const mlVector3D expected((i & 1) ? 1.0f : -1.0f, (i & 2) ? 2.0f : -2.0f, (i & 4) ? 3.0f : -3.0f);
    EXPECT_EQ(c.position.x, expected.x);
    EXPECT_EQ(c.position.y, expected.y);
    EXPECT_EQ(c.position.z, expected.z);
    // Out through the corner, unit length.
    const float length = std::sqrt(14.0f);
    // 14 is 1 + 4 + 9, the squared distance of a corner from the centre.
    EXPECT_FLOAT_EQ(c.normal.x, expected.x / length);
    EXPECT_FLOAT_EQ(c.normal.y, expected.y / length);
    EXPECT_FLOAT_EQ(c.normal.z, expected.z / length);
    // Bit 2 plays no part here, so corners i and i + 4 share their coordinates.
    EXPECT_EQ(c.uv.x, (i & 1) ? 1.0f : 0.0f);
    EXPECT_EQ(c.uv.y, (i & 2) ? 1.0f : 0.0f);
  }
  set->Release();
}

TEST(MeshPrimitives, BoxWithoutNormalsOrCoordinatesFillsOnlyPositions) {
  tsRecordingMeshDevice device;
  gxVertexSet* set = CreateBoxVertexSet8(0.5f, 0.5f, 0.5f, gxVertexSet::kPosition);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(ReadCorner(*set, 7).position.z, 0.5f);
  set->Release();
}

TEST(MeshPrimitives, NoBoxWithoutADeviceThatMakesVertexSets) {
  EXPECT_EQ(CreateBoxVertexSet8(1.0f, 1.0f, 1.0f, kPositionsNormalsCoords), nullptr);
  tsRecordingMeshDevice device;
  device.vertexSetsEnabled = false;
  EXPECT_EQ(CreateBoxVertexSet8(1.0f, 1.0f, 1.0f, kPositionsNormalsCoords), nullptr);
  // The cube is still a named mesh, without elements.
  std::unique_ptr<gxMeshSurface> cube(gxxMeshPrimitives::CreateCube(1.0f, kPositionsNormalsCoords));
  EXPECT_STREQ(cube->GetName(), "cube");
  EXPECT_EQ(cube->GetElementCount(), 0);
  EXPECT_EQ(cube->GetVertexSet(), nullptr);
}

TEST(MeshPrimitives, CubeIsTwelveLikeWoundTrianglesOverTheBox) {
  tsRecordingMeshDevice device;
  std::unique_ptr<gxMeshSurface> cube(gxxMeshPrimitives::CreateCube(2.0f, kPositionsNormalsCoords));
  EXPECT_STREQ(cube->GetName(), "cube");
  ASSERT_NE(cube->GetVertexSet(), nullptr);
  ASSERT_EQ(cube->GetElementCount(), 1);
  const gxFaceSet* faces = cube->GetElement(0).GetFaceSet();
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->GetPrimitiveType(), gxFaceSet::kTriangleList);
  ASSERT_EQ(faces->GetIndexCount(), 36);
  EXPECT_EQ(faces->GetFirstVertex(), 0);
  EXPECT_EQ(faces->GetLastVertex(), 7);

  // Every triangle lies in one face of the cube, all wind clockwise seen from outside, and two cover each face.
  std::multiset<std::pair<int, float>> faceSides;
  for (int t = 0; t < 12; ++t) {
    SCOPED_TRACE(t);
    mlVector3D p[3];
    for (int k = 0; k < 3; ++k) p[k] = ReadCorner(*cube->GetVertexSet(), faces->GetIndices()[3 * t + k]).position;
    // The cube is centred on the origin, so a triangle's centre doubles as its outward direction;
    // a negative dot product means the cross product points inwards.
    const mlVector3D normal = mlVectorCross(p[1] - p[0], p[2] - p[0]);
    const mlVector3D centre = (p[0] + p[1] + p[2]) * (1.0f / 3.0f);
    EXPECT_LT(normal * centre, 0.0f);
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
      if (p[0][a] == p[1][a] && p[1][a] == p[2][a]) axis = a;
    }
    // A slanted triangle would leave -1, which must not be used as an index into p[0] below.
    ASSERT_NE(axis, -1);
    EXPECT_EQ(std::fabs(p[0][axis]), 2.0f);
    faceSides.insert({axis, p[0][axis]});
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(faceSides.count({axis, 2.0f}), 2u);
    EXPECT_EQ(faceSides.count({axis, -2.0f}), 2u);
  }
}

}  // namespace
