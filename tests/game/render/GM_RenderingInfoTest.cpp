// The rendering information of a view: its camera matrices, nesting, the history of camera transforms kept
// across frames, the device transform snapshot and the mapping of world points to the screen.
#include "game/render/renderstates/GM_RenderDeviceTransformState.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the ring that keeps camera transforms across frames, then the per-view information built
// from a scene display. The ring is tested alone first, because the nesting test relies on its
// counts. The fixture gives the other tests one camera, viewport and recording device, and a test
// moves the camera or sets device globals before it builds a gmRenderingInfo from them. The
// instances form a stack through GetInstance, so they must end in the reverse order of their
// start. Camera globals are shared by the whole process, so a test that changes them puts them
// back.
TEST(CircularArray, HoldsOneFewerThanItsSlotsDroppingTheOldest) {
  mlTransform store[8];
  utCircularArray<mlTransform> history(store, 8);
  // One entry, exactly full, one too many, and more than two turns of the ring. With count 20 the
  // seven held are 13 to 19, so Get(0) gives 13 and Get(6) gives 19.
  for (int count : {1, 7, 8, 20}) {
    history.Clear();
    for (int i = 0; i < count; ++i) history.Add(mlTransform(mlQuaternionIdentity, mlVector3D(float(i), 0, 0), 1.0f));
    const std::size_t held = count < 7 ? static_cast<std::size_t>(count) : 7u;
    ASSERT_EQ(history.GetCount(), held) << count;
    // The oldest held is the one `held` before the last.
    EXPECT_EQ(history.Get(0).GetTranslation().x, float(count - static_cast<int>(held))) << count;
    EXPECT_EQ(history.Get(held - 1).GetTranslation().x, float(count - 1)) << count;
  }
}

class RenderingInfo : public ::testing::Test {
 protected:
  RenderingInfo() {
    camera = new gxCamera;
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    // Half of 90 degrees is 45, whose tangent is the 1 that GetTanHalfFieldOfView is expected to
    // return.
    camera->SetFieldOfView(90.0f);
    camera->SetClipRange(2.0f, 200.0f);
    display.SetViewport(&viewport);
    display.SetCamera(camera);
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.displayModeInfo.pixelAspectRatio = 1.0f;
  }

  tsRecordingDevice device;
  gxScene scene;
  gxCamera* camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;
};

TEST_F(RenderingInfo, CameraSpaceTurnsIntoFrustumAxes) {
  mlTransform at;
  at.SetTranslation(mlVector3D(1.0f, 0.0f, 0.0f));
  camera->SetLocalToParentTransform(at);
  gmRenderingInfo info(display, nullptr, 0);
  // The camera looks along +x: a point 9 ahead, 2 to the left, 3 up is depth 9, x -2, y 3.
  const mlVector3D p = info.GetWorldToCameraFrustumSpace().TransformPoint(mlVector3D(10.0f, 2.0f, 3.0f));
  EXPECT_FLOAT_EQ(p.x, -2.0f);
  EXPECT_FLOAT_EQ(p.y, 3.0f);
  EXPECT_FLOAT_EQ(p.z, 9.0f);
  // The fourth component of 1 makes the camera's translation apply, so the frustum point comes
  // back to the world point it was made from and not to its offset from the camera.
  const mlVector4D back = info.GetCameraFrustumToWorldSpace().TransformVector(mlVector4D(-2.0f, 3.0f, 9.0f, 1.0f));
  EXPECT_NEAR(back.x, 10.0f, 1e-5f);
  EXPECT_NEAR(back.y, 2.0f, 1e-5f);
  EXPECT_NEAR(back.z, 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(info.GetWorldToCameraScale(), 1.0f);
  EXPECT_FLOAT_EQ(info.GetCameraAxisX().x, 1.0f);
  EXPECT_NEAR(info.GetTanHalfFieldOfView(), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(info.GetScreenCentreX(), 320.0f);
  EXPECT_FLOAT_EQ(info.GetScreenHalfSizeY(), 224.0f);
  EXPECT_FLOAT_EQ(info.GetNearClip(), 2.0f);
  EXPECT_FLOAT_EQ(info.GetAspect(), 448.0f / 640.0f);
}

TEST_F(RenderingInfo, InstancesNestAndFinishedFramesGoIntoTheHistory) {
  mlTransform store[8];
  gmRenderingPersistantInfo persistent{utCircularArray<mlTransform>(store, 8)};
  persistent.cameraHistory.Add(mlTransform());
  EXPECT_EQ(gmRenderingInfo::GetInstance(), nullptr);
  {
    // The last argument decides what happens to the history on construction: 1 keeps the entry
    // already there, 0 as passed to the inner one empties it.
    gmRenderingInfo outer(display, &persistent, 1);
    EXPECT_EQ(persistent.cameraHistory.GetCount(), 1u) << "kept";
    {
      gmRenderingInfo inner(display, &persistent, 0);
      EXPECT_EQ(gmRenderingInfo::GetInstance(), &inner);
      EXPECT_EQ(persistent.cameraHistory.GetCount(), 0u) << "cleared";
    }
    EXPECT_EQ(gmRenderingInfo::GetInstance(), &outer);
    // The inner instance emptied the ring and its destructor added one transform. The outer
    // destructor adds another, which gives the 2 checked at the end.
    EXPECT_EQ(persistent.cameraHistory.GetCount(), 1u);
  }
  EXPECT_EQ(gmRenderingInfo::GetInstance(), nullptr);
  EXPECT_EQ(persistent.cameraHistory.GetCount(), 2u);
}

TEST_F(RenderingInfo, WorldToScreenUsesTheDevicesCameraOverTheNearClip) {
  const float savedNear = g_ps2CurrentNearClip;
  g_ps2CurrentNearClip = 2.0f;
  device.transforms[1] = mlMatrix4x4Identity;
  device.transforms[2] = mlMatrix4x4Identity;
  device.transforms[2].row2.w = 1.0f;  // w = z
  device.transforms[2].row3.w = 0.0f;
  gmRenderingInfo info(display, nullptr, 0);
  const mlMatrix4x4& m = info.GetWorldToScreen();
  // Translation (320 - 2048, 224 - 2048) after the projection, everything over the near clip 2.
  EXPECT_FLOAT_EQ(m.row0.x, 0.5f);
  // The third row has w = 1, so it takes on the whole screen offset: 320 - 2048 = -1728, then
  // halved by the near clip to -864.
  EXPECT_FLOAT_EQ(m.row2.x, (320.0f - 2048.0f) / 2.0f);
  EXPECT_FLOAT_EQ(m.row2.w, 0.5f);
  // A point at depth 4, 2 across: v = (1 + 4 x -864, ..) / ... then screen centre + half size x v.x / v.w.
  const mlVector3D s = info.WorldToScreenSpace(mlVector3D(2.0f, 0.0f, 4.0f));
  // The near clip cancels in the division: x is 1 + 4 x -864 = -3455 and w is 4 / 2 = 2, the same
  // ratio, -1727.5, as the undivided form written here.
  EXPECT_FLOAT_EQ(s.x, 320.0f + 320.0f * ((2.0f + 4.0f * (320.0f - 2048.0f)) / 4.0f));
  // Behind the camera (w < 0) the answer is the zero vector.
  const mlVector3D behind = info.WorldToScreenSpace(mlVector3D(2.0f, 0.0f, -4.0f));
  EXPECT_EQ(behind.x, 0.0f);
  EXPECT_EQ(behind.y, 0.0f);
  EXPECT_EQ(behind.z, 0.0f);
  // The checks above are EXPECTs, which carry on after a failure, so this line is reached and the
  // global does not leak into later tests.
  g_ps2CurrentNearClip = savedNear;
}

TEST_F(RenderingInfo, TheTransformStateComesBackAsItWasGathered) {
  const float saved[5] = {g_ps2CurrentTanHalfFOV, g_ps2CurrentFieldOfView, g_ps2CurrentNearClip, g_ps2CurrentFarClip,
                          g_ps2CurrentAspectRatio};
  g_ps2CurrentTanHalfFOV = 0.5f;
  g_ps2CurrentNearClip = 3.0f;
  device.transforms[5].row3 = mlVector4D(1, 2, 3, 1);
  gmRenderDeviceTransformState state;
  state.Gather();
  // Both values now differ from the gathered ones, so the checks below pass only if Apply writes
  // the saved values back.
  g_ps2CurrentTanHalfFOV = 0.9f;
  g_ps2CurrentNearClip = 9.0f;
  device.ClearCalls();
  state.Apply();
  EXPECT_FLOAT_EQ(g_ps2CurrentTanHalfFOV, 0.5f);
  EXPECT_FLOAT_EQ(g_ps2CurrentNearClip, 3.0f);
  EXPECT_EQ(device.CallsNamed("SetTransform").size(), 3u);
  EXPECT_EQ(device.transforms[5].row3.y, 2.0f);
  g_ps2CurrentTanHalfFOV = saved[0];
  g_ps2CurrentFieldOfView = saved[1];
  g_ps2CurrentNearClip = saved[2];
  g_ps2CurrentFarClip = saved[3];
  g_ps2CurrentAspectRatio = saved[4];
}

}  // namespace
