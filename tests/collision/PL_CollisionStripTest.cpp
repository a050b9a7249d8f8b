#include "collision/PL_CollisionStrip.h"

#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionStripFormat.h"
#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fmt = plCollisionStripFormat;

// Room for the triangles of any strip these tests clip.
constexpr int kRoom = 16;

// A query box of half size `half` around `origin`, axis-aligned.
void LoadCube(const mlVector3D& origin, float half) {
  mlMatrix3x4 m;
  plCollisionStrip::BuildModelToClip(m, mlVector3DZero, half);
  plCollisionStrip::SetupClipperVU(m, origin);
}

std::vector<CollisionTriangle> Clip(const plCollisionStrip& strip) {
  std::vector<CollisionTriangle> out(kRoom);
  CollisionTriangle* end = strip.FindIntersectionVU(out.data());
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::string Write(plCollisionStrip& strip, bool binary) {
  tsWritingSerialiser w(binary);
  strip.Serialise(w);
  return w.Bytes();
}

void Read(plCollisionStrip& strip, const std::string& bytes, bool binary) {
  ts::SerialiserReader r(bytes, binary);
  strip.Serialise(*r);
}

TEST(CollisionStrip, BuildCodesAgainstTheBoxAndClampsBeyondTheRange) {
  ASSERT_EQ(plCollisionStrip::s_fixedPointRadius, 256.0f);
  plCollisionStrip strip;
  const mlVector3D points[] = {{0, 0, 0}, {2, 4, 0}, {4, 0, 1000}, {-600, 0, -1000}};
  strip.Build(4, points);
  EXPECT_EQ(strip.GetStripLength(), 4);
  EXPECT_TRUE(ts::VectorNear(strip.centre, mlVector3D(-298, 2, 0), 0.0f));
  EXPECT_TRUE(ts::VectorNear(strip.halfExtent, mlVector3D(302, 2, 1000), 0.0f));
  // 1000 above and below the centre is beyond R = 256: the ends of the range.
  EXPECT_EQ(strip.positions[2 * 3 + 2], 65535);
  EXPECT_EQ(strip.positions[3 * 3 + 2], 1);
  // x of vertex 0 is 298 from the centre, beyond R; y of vertex 1 is 2 above it.
  EXPECT_EQ(strip.positions[0], 65535);
  EXPECT_EQ(strip.positions[3 + 1], static_cast<int>(32768 + 32767 * (2.0f / 256.0f)));
  // Decoding stays within one step of the coding.
  EXPECT_NEAR(strip.GetPosition(1).y, 4.0f, 256.0f / 32767.0f);
  EXPECT_NEAR(strip.GetPosition(0).z, 0.0f, 256.0f / 32767.0f);
  EXPECT_NEAR(strip.GetPosition(2).z, 256.0f, 256.0f / 32767.0f);
}

TEST(CollisionStrip, RecordRoundTripsInBothFormsAndTextShowsSignedValues) {
  plCollisionStrip strip;
  const mlVector3D points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  strip.Build(3, points);
  strip.positions[4] = 40000;

  const std::string text = Write(strip, false);
  EXPECT_NE(text.find("-25536"), std::string::npos) << text;
  EXPECT_EQ(text.find("40000"), std::string::npos);
  EXPECT_NE(text.find(fmt::kPositionCountLabel), std::string::npos);

  const std::string binary = Write(strip, true);
  // "PAKL", material index, two vectors, count and three 6-byte vertices.
  EXPECT_EQ(binary.size(), 4u + 4 + 2 * fmt::kVectorBytes + 4 + 3 * fmt::kVertexBytes);

  for (const bool isBinary : {false, true}) {
    plCollisionStrip copy;
    Read(copy, isBinary ? binary : text, isBinary);
    ASSERT_EQ(copy.GetStripLength(), 3);
    EXPECT_EQ(copy.positions[4], 40000);
    EXPECT_EQ(copy.GetMaterial(), nullptr);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(copy.positions[i], strip.positions[i]) << i;
    EXPECT_TRUE(ts::VectorNear(copy.centre, strip.centre, 0.0f));
    EXPECT_TRUE(ts::VectorNear(copy.halfExtent, strip.halfExtent, 0.0f));
  }
}

TEST(CollisionStripDeathTest, ACountBeyondTheBlockIsFatal) {
  plCollisionStrip strip;
  const mlVector3D points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  strip.Build(3, points);
  std::string binary = Write(strip, true);
  // The count sits after "PAKL", the material index and the two vectors: claim 1000 positions.
  const int count = 1000;
  binary.replace(4 + 4 + 2 * fmt::kVectorBytes, 4, reinterpret_cast<const char*>(&count), 4);
  EXPECT_EXIT(
      {
        plCollisionStrip copy;
        Read(copy, binary, true);
      },
      ::testing::ExitedWithCode(1), "plCollisionStrip: .* position count beyond the block");
}

TEST(CollisionStrip, ModelToClipMapsTheSweptBoxOntoTheUnitCube) {
  mlMatrix3x4 m;
  plCollisionStrip::BuildModelToClip(m, mlVector3D(10, 0, 0), 1.0f);
  // Length 10 + 2 along the direction, 2 across: the ends and sides map to +-1.
  EXPECT_TRUE(ts::VectorNear(m.TransformVector(mlVector3D(6, 0, 0)), mlVector3D(1, 0, 0), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(m.TransformVector(mlVector3D(0, 1, 0)), mlVector3D(0, 1, 0), 1e-6f));
  EXPECT_NEAR(std::fabs(m.TransformVector(mlVector3D(0, 0, 1)).z), 1.0f, 1e-6f);

  // Straight up: Z x d is zero, so the side axes come from Y x d.
  plCollisionStrip::BuildModelToClip(m, mlVector3D(0, 0, 4), 0.5f);
  const mlVector3D up = m.TransformVector(mlVector3D(0, 0, 2.5f));
  EXPECT_NEAR(up.x, 1.0f, 1e-6f);
  EXPECT_NEAR(
      std::fabs(m.TransformVector(mlVector3D(0.5f, 0, 0)).y) + std::fabs(m.TransformVector(mlVector3D(0.5f, 0, 0)).z),
      1.0f, 1e-6f);

  // No direction: a cube of half size r.
  plCollisionStrip::BuildModelToClip(m, mlVector3DZero, 2.0f);
  EXPECT_TRUE(ts::VectorNear(m.TransformVector(mlVector3D(2, -2, 1)), mlVector3D(1, -1, 0.5f), 0.0f));
}

TEST(CollisionStrip, ClipperWritesTheStripsTrianglesWithOneWinding) {
  // A zig-zag strip of five triangles over the floor.
  std::vector<mlVector3D> points;
  for (int i = 0; i < 7; ++i) points.push_back(mlVector3D(static_cast<float>(i / 2), (i & 1) ? 1.0f : 0.0f, 0));
  plCollisionStrip strip;
  strip.Build(static_cast<int>(points.size()), points.data());
  LoadCube(mlVector3D(1.5f, 0.5f, 0), 10.0f);
  const std::vector<CollisionTriangle> out = Clip(strip);
  ASSERT_EQ(out.size(), 5u);
  for (const CollisionTriangle& t : out) {
    mlVector3D expected = mlVectorCross(t.corner2 - t.corner0, t.corner1 - t.corner0);
    expected.Normalise();
    EXPECT_TRUE(ts::VectorNear(t.normal, expected, 0.0f));
    // Flip every other triangle of a strip and the winding would alternate.
    EXPECT_NEAR(t.normal.z, 1.0f, 1e-6f);
    EXPECT_EQ(t.material, nullptr);
    EXPECT_EQ(t.userData, nullptr);
  }
  // Corners come back in world coordinates within one coding step.
  EXPECT_TRUE(ts::VectorNear(out[0].corner0, points[0], 0.01f));
  EXPECT_TRUE(ts::VectorNear(out[1].corner1, points[3], 0.01f));
  EXPECT_TRUE(ts::VectorNear(out[1].corner2, points[2], 0.01f));
}

TEST(CollisionStrip, ClipperLeavesOutWhatCannotTouchTheQuery) {
  struct Case {
    const char* name;
    std::vector<mlVector3D> points;
    mlVector3D origin;
    float half;
    int expected;
  };
  const Case cases[] = {
      {"two positions", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, 5, 0},
      {"repeated corner", {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}}, {0, 0, 0}, 5, 0},
      {"collinear corners", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {0, 0, 0}, 5, 0},
      // The strip's box reaches the query; its far triangles lie wholly beyond the +x face.
      {"far triangles beyond one face",
       {{0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 0}, {10, 0, 0}, {10, 1, 0}},
       {1, 0.5f, 0},
       1,
       2},
      // Each corner lies beyond a different face of the unit cube, yet the triangle crosses it.
      {"corners beyond three faces", {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}}, {0.5f, 0.5f, 0.5f}, 1, 1},
  };
  for (const Case& c : cases) {
    plCollisionStrip strip;
    strip.Build(static_cast<int>(c.points.size()), c.points.data());
    LoadCube(c.origin, c.half);
    EXPECT_EQ(Clip(strip).size(), static_cast<std::size_t>(c.expected)) << c.name;
  }
}

TEST(CollisionStrip, ABoxApartFromTheQueryDecodesNoVertex) {
  plCollisionStrip strip;
  const mlVector3D points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  strip.Build(3, points);
  // With no positions to read, any decoding would fault: the box test alone must decide.
  std::uint16_t* held = strip.positions;
  strip.positions = nullptr;
  LoadCube(mlVector3D(0.5f, 0.5f, 5), 1.0f);
  CollisionTriangle out[1];
  EXPECT_EQ(strip.FindIntersectionVU(out), out);
  strip.positions = held;
  LoadCube(mlVector3D(0.5f, 0.5f, 0.5f), 1.0f);
  EXPECT_EQ(strip.FindIntersectionVU(out), out + 1);
}

TEST(CollisionStrip, OffsetClipMovesTheTrianglesNotTheStrip) {
  plCollisionStrip strip;
  const mlVector3D points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  strip.Build(3, points);
  const mlVector3D centre = strip.centre;
  LoadCube(mlVector3D(10.5f, 0.5f, 0), 1.0f);
  CollisionTriangle out[1];
  EXPECT_EQ(strip.FindIntersectionVU(out), out);
  ASSERT_EQ(strip.FindIntersectionOffset(out, mlVector3D(10, 0, 0)), out + 1);
  EXPECT_TRUE(ts::VectorNear(out[0].corner0, mlVector3D(10, 0, 0), 0.01f));
  EXPECT_EQ(strip.centre.x, centre.x);
  EXPECT_EQ(strip.centre.y, centre.y);
  EXPECT_EQ(strip.centre.z, centre.z);
}

TEST(CollisionStrip, UpVectorLimitLeavesOutFacesTooCloseToUp) {
  plCollisionStrip strip;
  // A floor triangle (normal +z) and a wall one (normal across).
  const mlVector3D floor[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  strip.Build(3, floor);
  LoadCube(mlVector3D(0.5f, 0.5f, 0), 2.0f);
  CollisionTriangle out[1];
  ASSERT_EQ(strip.FindIntersectionVU(out), out + 1);
  const float dot = out[0].normal * plCollisionScene::s_upVector;
  const float held = plCollisionScene::s_maxCosAngleToUp;
  plCollisionScene::s_maxCosAngleToUp = dot;
  EXPECT_EQ(strip.FindIntersectionVU(out), out);
  plCollisionScene::s_maxCosAngleToUp = held;
  EXPECT_EQ(strip.FindIntersectionVU(out), out + 1);
}

TEST(CollisionStrip, ClipperDecodesWithTheFixedPointRadius) {
  ASSERT_EQ(plCollisionStrip::GetLoadedCount(), 0);
  plCollisionStrip::s_fixedPointRadius = 1024.0f;
  {
    plCollisionStrip strip;
    const mlVector3D points[] = {{0, 0, 0}, {0, 700, 0}, {600, 0, 0}};
    strip.Build(3, points);
    LoadCube(mlVector3D(300, 300, 0), 1000.0f);
    CollisionTriangle out[1];
    ASSERT_EQ(strip.FindIntersectionVU(out), out + 1);
    EXPECT_TRUE(ts::VectorNear(out[0].corner1, strip.GetPosition(1), 0.1f));
    EXPECT_TRUE(ts::VectorNear(out[0].corner2, mlVector3D(600, 0, 0), 0.1f));
    EXPECT_EQ(plCollisionStrip::GetLoadedCount(), 1);
  }
  plCollisionStrip::s_fixedPointRadius = 256.0f;
  EXPECT_EQ(plCollisionStrip::GetLoadedCount(), 0);
}

}  // namespace
