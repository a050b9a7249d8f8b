// Cameras: what a camera block keeps, cloning, registration and the projection matrices.
#include "graphics/scene/GX_Camera.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_MatrixUtil.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_SerialiserWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Degrees to radians, pi / 180, so 90.0f * kDegrees is about 1.5708.
constexpr float kDegrees = 0.017453292f;

// The parameter picks the form a camera is written and read in, true for binary and false for
// text. The library is a fixture member, so it outlives every node a test body holds.
class CameraBlocks : public ::testing::TestWithParam<bool> {
 protected:
  ts::GraphicsLibrary library;
};

// Projection type and parallel width do not survive the round trip. They are set to parallel and
// 30 here and come back as perspective and 100, while the name, clip range, field of view and
// position return as set.
TEST_P(CameraBlocks, ReadBackPerspectiveWithTheDefaultWidth) {
  gxCamera camera;
  camera.SetName("View");
  camera.SetClipRange(2.0f, 500.0f);
  camera.SetFieldOfView(45.0f);
  camera.SetProjectionType(gxCamera::kProjectionParallel);
  camera.SetParallelFrustumWidth(30.0f);
  camera.SetPosition(1.0f, 2.0f, 3.0f);
  std::unique_ptr<gxSceneNode> node = ts::ReadNode(ts::WriteNode(camera, GetParam()), GetParam());
  auto* read = dynamic_cast<gxCamera*>(node.get());
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetName(), "View");
  float nearDistance = 0, farDistance = 0;
  read->GetClipRange(nearDistance, farDistance);
  EXPECT_EQ(nearDistance, 2.0f);
  EXPECT_EQ(farDistance, 500.0f);
  EXPECT_EQ(read->GetFieldOfView(), 45.0f);
  EXPECT_EQ(read->GetProjectionType(), gxCamera::kProjectionPerspective);
  EXPECT_EQ(read->GetParallelFrustumWidth(), 100.0f);
  EXPECT_EQ(read->GetLocalToParentTransform()->GetTranslation().y, 2.0f);
}

// At 180 degrees the half angle would be 90, where the tangent has no finite value. The value is
// patched into the written bytes, so the limit is tested on the reading side.
TEST_P(CameraBlocks, AFileFieldOfViewOf180ReadsAs179) {
  gxCamera camera;
  std::string bytes = ts::WriteNode(camera, GetParam());
  // The third float of the block's data is the field of view.
  if (GetParam()) {
    // The search relies on an untouched camera having a field of view of 90 and on these four
    // bytes not occurring earlier. The replacement has the same size, so nothing after it moves.
    const float ninety = 90.0f;
    const std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&ninety), sizeof ninety));
    ASSERT_NE(at, std::string::npos);
    const float wide = 180.0f;
    bytes.replace(at, sizeof wide, reinterpret_cast<const char*>(&wide), sizeof wide);
  } else {
    const std::size_t at = bytes.find(" 90");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 3, " 180");
  }
  std::unique_ptr<gxSceneNode> node = ts::ReadNode(bytes, GetParam());
  auto* read = dynamic_cast<gxCamera*>(node.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetFieldOfView(), 179.0f);
  // Half of 179 is 89.5 degrees. The expected value goes through mlTanFast too, so the
  // approximation's own error does not count as a difference.
  EXPECT_FLOAT_EQ(read->GetTanHalfFieldOfView(), mlTanFast(0.5f * 179.0f * kDegrees));
}

INSTANTIATE_TEST_SUITE_P(Forms, CameraBlocks, ::testing::Values(false, true));

// Unlike a written block, a clone keeps the parallel type and its width.
TEST(Camera, CloneKeepsEveryProjectionParameter) {
  ts::GraphicsLibrary library;
  gxCamera camera;
  camera.SetFieldOfView(60.0f);
  camera.SetClipRange(0.5f, 80.0f);
  camera.SetProjectionType(gxCamera::kProjectionParallel);
  camera.SetParallelFrustumWidth(12.0f);
  std::unique_ptr<gxSceneNode> node(camera.Clone());
  auto* copy = dynamic_cast<gxCamera*>(node.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTanHalfFieldOfView(), camera.GetTanHalfFieldOfView());
  EXPECT_EQ(copy->GetProjectionType(), gxCamera::kProjectionParallel);
  EXPECT_EQ(copy->GetParallelFrustumWidth(), 12.0f);
  float nearDistance = 0, farDistance = 0;
  copy->GetClipRange(nearDistance, farDistance);
  EXPECT_EQ(farDistance, 80.0f);
}

// The input w of 1 lets the matrix's translation take part. The result is not divided by w, so
// callers can check z and w separately.
mlVector4D Project(const mlMatrix4x4& m, float x, float y, float z) {
  return m.TransformVector(mlVector4D(x, y, z, 1.0f));
}

// w comes out as the view depth, 2 at the near plane and 100 at the far one, so z / w runs from 0
// to 1.
TEST(MatrixUtil, PerspectiveTakesNearToZeroAndFarToW) {
  mlMatrix4x4 m;
  gxMatrixUtil::SetProjectionMatrixPerspective(m, 2.0f, 100.0f, 0.75f, 90.0f * kDegrees);
  const mlVector4D atNear = Project(m, 0.0f, 0.0f, 2.0f);
  EXPECT_NEAR(atNear.z, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(atNear.w, 2.0f);
  const mlVector4D atFar = Project(m, 0.0f, 0.0f, 100.0f);
  EXPECT_FLOAT_EQ(atFar.z, atFar.w);
  EXPECT_FLOAT_EQ(atFar.w, 100.0f);
  // The picture's right edge at 45 degrees and its top edge through the aspect.
  const float t = mlTanFast(0.25f * mlPi);
  // With a half angle of 45 degrees t is about 1, so at depth 10 the edges lie at x = 10 and y =
  // 7.5. The aspect of 0.75 is therefore height over width.
  const mlVector4D edge = Project(m, 10.0f * t, 0.75f * 10.0f * t, 10.0f);
  EXPECT_NEAR(edge.x / edge.w, 1.0f, 1e-5f);
  EXPECT_NEAR(edge.y / edge.w, 1.0f, 1e-5f);
  // Building the matrix also stores the tangent of the half angle in this global.
  EXPECT_FLOAT_EQ(g_ps2CurrentTanHalfFOV, t);
}

// A width of 20 gives a half width of 10, and the aspect of 0.5 a half height of 5, so this far
// corner lands on 1, 1, 1 without a divide.
TEST(MatrixUtil, ParallelSpansTheWidthWithWOne) {
  mlMatrix4x4 m;
  gxMatrixUtil::SetProjectionMatrixParallel(m, 1.0f, 11.0f, 0.5f, 20.0f);
  const mlVector4D corner = Project(m, 10.0f, 5.0f, 11.0f);
  EXPECT_FLOAT_EQ(corner.x, 1.0f);
  EXPECT_FLOAT_EQ(corner.y, 1.0f);
  EXPECT_FLOAT_EQ(corner.z, 1.0f);
  EXPECT_FLOAT_EQ(corner.w, 1.0f);
  EXPECT_NEAR(Project(m, 0.0f, 0.0f, 1.0f).z, 0.0f, 1e-6f);
}

TEST(Camera, RegisteredAsCamera) {
  ts::GraphicsLibrary library;
  std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance("Camera"));
  EXPECT_NE(dynamic_cast<gxCamera*>(node.get()), nullptr);
  EXPECT_EQ(gxSceneNodeFactory::FindTypeClassName(typeid(gxCamera)), "Camera");
}

}  // namespace
