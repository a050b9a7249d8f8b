/*
 * Checks how spheres are classified against a camera's view volume, and how the camera keeps the
 * field of view and clip range that shape it. The fixture sets up a display mode, a camera and a
 * viewport. A frustum is built from the last two and asks the current render device for the
 * display mode itself, so the device has to exist first, as the death test at the end confirms.
 * Expected flags and sizes follow from the fixture's 90-degree view.
 */
#include "graphics/scene/GX_CameraSpaceFrustum.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_Camera.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

// A 90-degree camera, clip 1..10000, over a 640 x 448 viewport of a 640 x 448 mode with square pixels: one
// pixel at depth z is z / 320 units.
class CameraSpaceFrustum : public ::testing::Test {
 protected:
  CameraSpaceFrustum() {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.displayModeInfo.pixelAspectRatio = 1.0f;
  }

  // Builds a new frustum for each call, so a changed global setting is seen whichever stage reads
  // it. The identity matrix means the centre is given directly in camera space, with z as depth.
  unsigned Test(float x, float y, float z, float r) const {
    const gxCameraSpaceFrustum frustum(camera, viewport);
    return frustum.TestBoundingSphere(gxBoundingVolume(mlVector3D(x, y, z), r), mlMatrix3x4Identity);
  }

  tsRecordingDevice device;
  gxCamera camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
};

TEST_F(CameraSpaceFrustum, SphereTestTable) {
  // The low half of the flags names the planes a sphere crosses or lies beyond; the high half
  // repeats the bit when it is wholly outside. A sphere under one pixel is reported as beyond the
  // far plane: at depth 100 a pixel is 100 / 320 = 0.3125 units, more than the radius 0.1. The row
  // cutting far needs radius 40 because a pixel there is about 31 units. The view's top at depth
  // 100 is at 224 / 320 * 100 = 70.
  struct {
    const char* what;
    float x, y, z, r;
    unsigned flags;
  } const cases[] = {
      {"wholly inside", 0, 0, 100, 5, 0},
      {"sub-pixel inside the view", 0, 0, 100, 0.1f, 0x00040004},
      {"touching the near plane from the camera", 0, 0, 0.5f, 0.5f, 0x00200020},
      {"far side on the far plane", 0, 0, 10005, 5, 0x00040004},
      {"left", -300, 0, 100, 5, 0x00010001},
      {"right", 300, 0, 100, 5, 0x00020002},
      {"below", 0, -300, 100, 5, 0x00100010},
      {"above", 0, 300, 100, 5, 0x00080008},
      {"cutting near", 0, 0, 1.5f, 0.6f, 0x20},
      {"cutting far", 0, 0, 9999, 40, 0x04},
      {"cutting left inside the guard band", -100, 0, 100, 5, 0x01},
      {"cutting right", 100, 0, 100, 5, 0x02},
      {"cutting the top", 0, 70, 100, 5, 0x08},
  };
  for (const auto& c : cases) EXPECT_EQ(Test(c.x, c.y, c.z, c.r), c.flags) << c.what;
}

TEST_F(CameraSpaceFrustum, ScreenSizeRatioScalesTheSmallSphereTest) {
  EXPECT_EQ(Test(0, 0, 100, 0.5f), 0u);
  // The limit at depth 100 doubles from 0.3125 to 0.625 units, which radius 0.5 no longer reaches.
  g_currentScreenspaceCullingRatio = 2.0f;
  EXPECT_EQ(Test(0, 0, 100, 0.5f), 0x00040004u);
  // The ratio is a global that outlives the fixture, so it goes back to 1 for the tests that
  // follow.
  g_currentScreenspaceCullingRatio = 1.0f;
}

TEST_F(CameraSpaceFrustum, TheMatrixScalesTheRadius) {
  const gxCameraSpaceFrustum frustum(camera, viewport);
  // At depth 50 one pixel is 0.156 units: radius 0.1 is under it, twice that is not.
  const gxBoundingVolume sphere(mlVector3D(0, 0, 0), 0.1f);
  // The last vector is the translation, which puts the sphere at depth 50.
  const mlMatrix3x4 moved(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(0, 0, 50));
  const mlMatrix3x4 scaled(mlVector3D(2, 0, 0), mlVector3D(0, 2, 0), mlVector3D(0, 0, 2), mlVector3D(0, 0, 50));
  EXPECT_EQ(frustum.TestBoundingSphere(sphere, moved), 0x00040004u);
  EXPECT_EQ(frustum.TestBoundingSphere(sphere, scaled), 0u);
}

TEST_F(CameraSpaceFrustum, NearerFarClipClearsAllInView) {
  gxCameraSpaceFrustum frustum(camera, viewport);
  // Set by hand to stand for an earlier finding that all is in view. Moving the far plane out from
  // 10000 cannot undo that, but pulling it in to 50 can, so only then is the flag cleared.
  gxCullTraversalInternal::g_allInView = true;
  frustum.SetFarClip(20000);
  EXPECT_TRUE(gxCullTraversalInternal::g_allInView);
  frustum.SetFarClip(50);
  EXPECT_FALSE(gxCullTraversalInternal::g_allInView);
  float nearDistance, farDistance;
  frustum.GetClipRange(nearDistance, farDistance);
  EXPECT_EQ(nearDistance, 1.0f);
  EXPECT_EQ(farDistance, 50.0f);
  // The size is per unit of depth: a view 2 units wide at depth 1 shared by 640 pixels.
  EXPECT_NEAR(frustum.GetPixelSize(), 1.0f / 320.0f, 1e-6f);
  EXPECT_EQ(device.CallsNamed("GetDisplayModeInfo").front(), "GetDisplayModeInfo(-1)");
}

TEST(Camera, FieldOfViewIsClampedAndItsTangentCached) {
  gxCamera camera;
  EXPECT_STREQ(camera.GetName(), "(unnamed camera)");
  EXPECT_NE(camera.GetLocalToParentTransform(), nullptr);
  EXPECT_TRUE(camera.GetFlags() & gxSceneNode::kNodeKeepTransform);
  struct {
    float asked, stored;
  } const cases[] = {{0.0f, 0.001f}, {200.0f, 179.0f}, {90.0f, 90.0f}, {-5.0f, 0.001f}, {60.0f, 60.0f}};
  for (const auto& c : cases) {
    camera.SetFieldOfView(c.asked);
    EXPECT_EQ(camera.GetFieldOfView(), c.stored) << c.asked;
    // Exact equality holds only if the tangent is taken from the clamped angle, halved and turned
    // into radians, with the same fast function.
    EXPECT_EQ(camera.GetTanHalfFieldOfView(), mlTanFast(0.5f * c.stored * 0.017453292f)) << c.asked;
  }
  camera.SetFieldOfView(90.0f);
  EXPECT_NEAR(camera.GetTanHalfFieldOfView(), 1.0f, 2e-3f);
  float nearDistance, farDistance;
  camera.GetClipRange(nearDistance, farDistance);
  EXPECT_EQ(nearDistance, 1.0f);
  EXPECT_EQ(farDistance, 10000.0f);
  // The range is stored as given, even with the far distance nearer than the near one.
  camera.SetClipRange(5.0f, 2.0f);
  camera.GetClipRange(nearDistance, farDistance);
  EXPECT_EQ(nearDistance, 5.0f);
  EXPECT_EQ(farDistance, 2.0f);
  EXPECT_EQ(camera.GetProjectionType(), gxCamera::kProjectionPerspective);
  EXPECT_EQ(camera.GetParallelFrustumWidth(), 100.0f);
}

// This uses no fixture, since the fixture's device would prevent the failure. The exit happens in
// a child process, so the test run itself carries on.
TEST(CameraSpaceFrustumDeathTest, BuildingWithoutADeviceIsFatal) {
  gxCamera camera;
  gxViewport viewport(gxDeviceRect(0, 0, 640, 448));
  EXPECT_EXIT(gxCameraSpaceFrustum(camera, viewport), ::testing::ExitedWithCode(1),
              "gxCameraSpaceFrustum: no render device");
}

}  // namespace
