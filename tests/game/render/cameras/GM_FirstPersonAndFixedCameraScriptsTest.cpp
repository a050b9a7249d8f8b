// The cameras that place themselves without a trailing offset: the first-person camera's eye, zoom and
// blur; the fixed camera that freezes once per activation; the fixed look-at camera with and without camera
// regions; the orbit script's stick zoom, turn and tilt.
#include "foundation/maths/ML_Scalar.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_CameraRegion.h"
#include "game/render/cameras/GM_CameraRegionManager.h"
#include "game/render/cameras/GM_FirstPersonCameraScript.h"
#include "game/render/cameras/GM_FixedCameraScript.h"
#include "game/render/cameras/GM_FixedLookatCameraScript.h"
#include "game/render/cameras/GM_OrbitScript.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/device/GX_DisplayMode.h"
#include "platform/pad/PAD_State.h"
#include "tests/game/render/TS_CameraScriptFixture.h"

#include <cmath>

namespace {

using namespace camtest;

class FirstPersonAndFixed : public RobotTest {
 protected:
  FirstPersonAndFixed() : robot(0, scene, 0, mlVector3D(2.0f, -1.0f, 0.0f), 0.0f, 1.0f) {}
  gmMorphonCreature robot;
};

TEST_F(FirstPersonAndFixed, TheEyeIsOneUnitAheadAtEyeHeightAlongTheAim) {
  gmFirstPersonCameraScript script;
  script.SetTarget(&robot, nullptr);
  ASSERT_EQ(script.GetRobot(), &robot);
  const float height = character.m_height;
  robot.SetAim(0.0f, mlHalfPi);
  Activate(script);
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(2.0f, 0.0f, height), 1e-5f);
  ExpectNear(script.GetClipOrigin(), script.GetPosition(), 0.0f);
  ExpectNear(script.GetFocusPoint(), mlVector3D(2.0f, 399.0f, 1.0f), 1e-3f);
  // Pitched down (positive pitch) the focus drops; the eye stays.
  robot.SetAim(0.3f, 0.0f);
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(3.0f, -1.0f, height), 1e-5f);
  EXPECT_NEAR(script.GetFocusPoint().z, -400.0f * std::sin(0.3f) + std::cos(0.3f), 1e-2f);
  // Any other creature is no robot: the script keeps still.
  StandingCreature grunt(0x400, mlVector3D(50.0f, 0.0f, 0.0f));
  script.SetTarget(&grunt, nullptr);
  EXPECT_EQ(script.GetRobot(), nullptr);
  const mlVector3D before = script.GetPosition();
  Update(script);
  ExpectNear(script.GetPosition(), before, 0.0f);
}

TEST_F(FirstPersonAndFixed, AZoomClosesThirtyPercentAnUpdateBlurringUntilWithinATenthOfADegree) {
  gmFirstPersonCameraScript script;
  script.SetTarget(&robot, nullptr);
  const float f = character.m_cameraFieldOfView;
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), f) << "targeted, the unzoomed field of view at once";
  Activate(script);
  Update(script);
  EXPECT_FLOAT_EQ(script.GetMotionBlurWeight(), g_gmStationaryBlur);
  robot.SetZoomFactor(4.0f);
  const float target = f / 4.0f;
  float fov = f;
  int blurred = 0;
  for (int i = 0; i < 40; ++i) {
    const bool zooming = std::fabs(fov - target) > g_gmZoomThreshold;
    Update(script);
    fov += 0.3f * (target - fov);
    ASSERT_NEAR(script.GetFieldOfView(), fov, 1e-3f) << i;
    ASSERT_FLOAT_EQ(script.GetMotionBlurWeight(), zooming ? g_gmZoomBlur : g_gmStationaryBlur) << i;
    blurred += zooming;
  }
  // 55 to 13.75: the gap of 41.25 degrees falls to 0.1 or less after 17 updates.
  if (f == 55.0f) {
    EXPECT_EQ(blurred, 17);
  }
  EXPECT_GT(blurred, 10);
  EXPECT_NEAR(script.GetFieldOfView(), target, 1e-3f);
  // Fading out it no longer blurs, however far the zoom still has to go.
  robot.SetZoomFactor(1.0f);
  script.Tween(0.0f, 5.0f);
  Update(script);
  EXPECT_TRUE(script.IsFadingOut());
  EXPECT_FLOAT_EQ(script.GetMotionBlurWeight(), g_gmStationaryBlur);
  EXPECT_GT(std::fabs(script.GetFieldOfView() - f), 10.0f);
}

class WithView : public FirstPersonAndFixed {
 protected:
  void SetUp() override {
    FirstPersonAndFixed::SetUp();
    views.CreateView(1, &scene);
    view = views.GetView(0);
    camera = view->GetCamera();
  }
  gmViewManager views;
  gmView* view = nullptr;
  gmCamera* camera = nullptr;
};

TEST_F(WithView, TheFixedCameraFreezesWhereViewZerosCameraStoodOncePerActivation) {
  // The camera placed by a script of its own: at (1, 2, 3) looking along +Y, 40 degrees wide.
  auto* mover = new gmCameraScript;
  view->InstallScript(gmView::Orbit, mover);
  const auto place = [&](const mlVector3D& at, float fov) {
    mover->SetPosition(at);
    mover->SetFocusPoint(at + mlVector3D(0.0f, 10.0f, 0.0f));
    mover->SetFieldOfView(fov);
    mover->SetActive(true);
    mover->SetWeight(1.0f);
    camera->UpdateScripts(0.0f);
  };
  place(mlVector3D(1.0f, 2.0f, 3.0f), 40.0f);
  gmFixedCameraScript script;
  Activate(script);
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f), 1e-5f);
  ExpectNear(script.GetClipOrigin(), script.GetPosition(), 0.0f);
  ExpectNear(script.GetFocusPoint(), mlVector3D(1.0f, 52.0f, 3.0f), 1e-3f);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 40.0f);
  // The camera moves on: the script stays.
  place(mlVector3D(7.0f, 7.0f, 7.0f), 80.0f);
  for (int i = 0; i < 3; ++i) Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f), 1e-5f);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 40.0f);
  // Activated again it captures the camera anew.
  Activate(script);
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(7.0f, 7.0f, 7.0f), 1e-5f);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 80.0f);
  // On a widescreen display the camera widens what the scripts give; frozen, the picture keeps its width.
  g_isWidescreen = true;
  place(mlVector3D(7.0f, 7.0f, 7.0f), 60.0f);
  const float shown = camera->GetFieldOfView();
  Activate(script);
  Update(script);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 60.0f);
  mover->SetActive(false);
  mover->SetWeight(0.0f);
  view->InstallScript(gmView::Fixed, new gmFixedCameraScript);
  gmCameraScript* fixed = view->GetScript(gmView::Fixed);
  Activate(*fixed);
  camera->UpdateScripts(0.0f);
  EXPECT_FLOAT_EQ(camera->GetFieldOfView(), shown);
  g_isWidescreen = false;
}

TEST_F(WithView, TheFixedLookatCameraKeepsItsCallersPlaceUnlessARegionHoldsTheTarget) {
  gmFixedLookatCameraScript script;
  StandingCreature boss(0x4000000, mlVector3D(5.0f, 5.0f, 0.0f));
  script.SetPosition(mlVector3D(-3.0f, 0.0f, 8.0f));
  script.SetFieldOfView(55.0f);
  script.SetTarget(&boss, nullptr);
  ExpectNear(script.GetPosition(), mlVector3D(-3.0f, 0.0f, 8.0f), 0.0f);
  ExpectNear(script.GetFocusPoint(), mlVector3D(5.0f, 5.0f, 4.5f), 0.0f);
  ExpectNear(script.GetClipOrigin(), mlVector3D(5.0f, 5.0f, 4.5f), 0.0f);
  boss.m_position = mlVector3D(6.0f, 5.0f, 0.0f);
  Update(script);
  // No regions: the caller's place; the clip origin is last update's focus.
  ExpectNear(script.GetPosition(), mlVector3D(-3.0f, 0.0f, 8.0f), 0.0f);
  ExpectNear(script.GetClipOrigin(), mlVector3D(5.0f, 5.0f, 4.5f), 0.0f);
  ExpectNear(script.GetFocusPoint(), mlVector3D(6.0f, 5.0f, 4.5f), 0.0f);
  // A region over x 0..10 holds the boss: its camera takes over every update, even over a caller's place.
  gmCameraRegionManager regions;
  auto* region = new gmCameraRegion;
  region->m_vertexPositions[0] = mlVector2D(0.0f, 10.0f);
  region->m_vertexPositions[1] = mlVector2D(10.0f, 10.0f);
  region->m_vertexPositions[2] = mlVector2D(10.0f, 0.0f);
  region->m_vertexPositions[3] = mlVector2D(0.0f, 0.0f);
  region->m_unitNormals[0] = mlVector2D(0.0f, -1.0f);
  region->m_unitNormals[1] = mlVector2D(-1.0f, 0.0f);
  region->m_unitNormals[2] = mlVector2D(0.0f, 1.0f);
  region->m_unitNormals[3] = mlVector2D(1.0f, 0.0f);
  region->m_cameraPosition = mlVector3D(20.0f, 20.0f, 9.0f);
  regions.AddRegion(region);
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(20.0f, 20.0f, 9.0f), 0.0f);
  script.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(20.0f, 20.0f, 9.0f), 0.0f);
  // Out of the region the camera stays where it last stood.
  boss.m_position = mlVector3D(-6.0f, 5.0f, 0.0f);
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(20.0f, 20.0f, 9.0f), 0.0f);
}

TEST_F(FirstPersonAndFixed, TheOrbitScriptZoomsAnEighthOfTheWayAtAFullStickAndTurnsAndTilts) {
  gxSceneNode node;
  node.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
  gmOrbitScript script(nullptr, mlAxis::Z, 1.0f);
  script.SetTarget(nullptr, &node);
  const mlVector3D centre(0.0f, 0.0f, 1.25f);
  for (const std::uint8_t stick : {std::uint8_t(0), std::uint8_t(255)}) {
    SCOPED_TRACE(int(stick));
    Sticks(128, 128, 128, stick);
    const float c = -0.5f * pad.input.GetAxis(-1, gmOrbitScript::c_commandZoom);
    ASSERT_NEAR(std::fabs(c), 0.5f, 0.02f);
    script.SetPosition(mlVector3D(10.0f, 0.0f, 1.25f));
    Update(script);
    // At c = 0.5 it closes 12.5% of the distance; at -0.5 it moves 12.5% of it away. The same axis tilts it
    // (command 41 is the left stick's vertical too) about the camera's sideways axis, keeping the distance.
    EXPECT_NEAR((script.GetPosition() - centre).Magnitude(), 10.0f * (1.0f - 0.25f * c), 1e-4f);
    EXPECT_NEAR(script.GetPosition().y, 0.0f, 1e-4f);
    const mlVector3D d = script.GetPosition() - centre;
    EXPECT_NEAR(std::atan2(-d.z, d.x), c * c * c * mlPi / 4.0f, 1e-4f);
    ExpectNear(script.GetFocusPoint(), centre, 0.0f);
  }
  // The left stick's horizontal axis turns it about the vertical by its half cubed times 45 degrees.
  Sticks(128, 128, 255, 128);
  const float a = 0.5f * pad.input.GetAxis(-1, gmOrbitScript::c_commandTurn);
  script.SetPosition(mlVector3D(10.0f, 0.0f, 1.25f));
  Update(script);
  EXPECT_NEAR(std::atan2(script.GetPosition().y, script.GetPosition().x), a * a * a * mlPi / 4.0f, 1e-4f);
  EXPECT_NEAR(script.GetPosition().z, 1.25f, 1e-4f);
  // Centred sticks leave it where it stands.
  Sticks(128, 128, 128, 128);
  script.SetPosition(mlVector3D(10.0f, 0.0f, 1.25f));
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(10.0f, 0.0f, 1.25f), 1e-4f);
}

}  // namespace
