// The punctuation cameras: the cut-scene keyframes (a cut, the move, the hold), the orbiting camera's early
// finish with and without the fade-out flag and the slot it gives back, its first player, the discovery
// camera's offsets, the fly-over's shots.
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_PunctuationCamCutScene.h"
#include "game/render/cameras/GM_PunctuationCamGizmiteDiscovery.h"
#include "game/render/cameras/GM_PunctuationCamLinearMovement.h"
#include "game/render/cameras/GM_PunctuationCamOrbiting.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "tests/game/render/TS_CameraScriptFixture.h"

#include <cmath>
#include <memory>

namespace {

using namespace camtest;

TEST(PunctuationCam, AKeyframeOfNoDurationCutsInThatFrameAndAPassedOneHolds) {
  gmPunctuationCamCutScene camera;
  EXPECT_EQ(camera.GetFlags(), 0);
  Activate(camera);
  // A quarter turn about the vertical takes the forward axis from +X to +Y. The focus lies one
  // unit ahead, hence (1, 3, 3) from a camera at (1, 2, 3).
  const mlQuaternion facingY = RotationZ(mlHalfPi);
  camera.UpdateKeyframeData(mlVector3D(1.0f, 2.0f, 3.0f), facingY, 40.0f, 0.0f);
  // A zero step is enough, because a keyframe without duration is complete as soon as it is shown.
  Update(camera, 0.0f);
  ExpectNear(camera.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f), 0.0f);
  ExpectNear(camera.GetFocusPoint(), mlVector3D(1.0f, 3.0f, 3.0f), 1e-6f);
  EXPECT_EQ(camera.GetFieldOfView(), 40.0f);
  EXPECT_FLOAT_EQ(camera.GetMotionBlurWeight(), 0.7f);
  // The next keyframe over one second: a quarter of the way after a quarter of a second.
  camera.UpdateKeyframeData(mlVector3D(5.0f, 2.0f, 3.0f), mlQuaternionIdentity, 60.0f, 1.0f);
  Update(camera, 0.25f);  // elapsed 0 at this update
  ExpectNear(camera.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f), 1e-6f);
  // An update places the camera by the time elapsed before it and adds its step afterwards, so
  // this one shows 0.25 s: x = 1 + 0.25 * 4 = 2, and the field of view is 40 + 0.25 * 20 = 45.
  Update(camera, 0.25f);
  ExpectNear(camera.GetPosition(), mlVector3D(2.0f, 2.0f, 3.0f), 1e-5f);
  EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 45.0f);
  for (int i = 0; i < 10; ++i) Update(camera, 0.25f);
  // No tolerance: once the second has passed, the camera holds the keyframe's own values and not
  // an interpolation close to them.
  ExpectNear(camera.GetPosition(), mlVector3D(5.0f, 2.0f, 3.0f), 0.0f);
  ExpectNear(camera.GetFocusPoint(), mlVector3D(6.0f, 2.0f, 3.0f), 1e-6f);
  EXPECT_EQ(camera.GetFieldOfView(), 60.0f);
  EXPECT_TRUE(camera.IsFinished());
}

class Punctuation : public RobotTest {
 protected:
  // The base set-up comes first, then the view is created on its scene. Tests fetch the view's own
  // scripts through the pointer when they need a camera that can give back a slot.
  void SetUp() override {
    RobotTest::SetUp();
    views.CreateView(1, &scene);
    views.ActivateAllViews();
    view = views.GetView(0);
  }
  gmViewManager views;
  gmView* view = nullptr;
};

TEST_F(Punctuation, AnOrbitFinishedEarlyWithTheFadeFlagJumpsTo6Point2AndFades) {
  gmPunctuationCamOrbiting& camera =
      *static_cast<gmPunctuationCamOrbiting*>(view->GetScript(gmView::PunctuationOrbiting));
  StandingCreature centre(0x400, mlVector3D(10.0f, 0.0f, 0.0f), mlHalfPi);
  camera.SetTarget(&centre, nullptr);
  camera.SetFlags(gmPunctuationCam::c_flagFadeOut);
  // With the target turned a quarter, (1, 0, 2) becomes (0, 1, 2), and adding its position gives
  // the focus (10, 1, 2).
  camera.SetOffsetFromTarget(mlVector3D(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(camera.GetDuration(), 7.0f);
  Activate(camera);
  Update(camera, 1.0f);
  // The focus in the target's frame; the camera at the orbit offset, not yet turned.
  ExpectNear(camera.GetFocusPoint(), mlVector3D(10.0f, 1.0f, 2.0f), 1e-5f);
  // The focus plus (-10, 0, 2). The target's quarter turn moves the focus but does not turn this
  // orbit offset. The full second just passed is not visible yet, since the angle comes from the
  // time before the step.
  ExpectNear(camera.GetPosition(), mlVector3D(0.0f, 1.0f, 4.0f), 1e-5f);
  camera.SetFinished();
  // The jump goes to 7 - 0.8 = 6.2, leaving just enough time for the fade. Until that has run the
  // camera does not count as finished.
  EXPECT_FLOAT_EQ(camera.GetElapsed(), 6.2f);
  EXPECT_FALSE(camera.IsFinished());
  Update(camera, 0.1f);
  EXPECT_TRUE(camera.IsFadingOutToBlack()) << "the last 0.8 s fade to black";
  camera.SetFinished();
  EXPECT_FLOAT_EQ(camera.GetElapsed(), 6.3f) << "no second jump once fading";
  // Turning on to the end, where it gives the slot back.
  view->SetCameraScriptType(2, gmView::PunctuationOrbiting, -1.0f, false);
  // Seven steps take the elapsed time from 6.3 to about 7.0, where the slot is still held. The
  // eighth goes past 7 and releases it.
  for (int i = 0; i < 7; ++i) Update(camera, 0.1f);
  EXPECT_TRUE(view->GetSlot(2).pending);
  Update(camera, 0.1f);
  EXPECT_TRUE(camera.IsFinished());
  EXPECT_FALSE(view->GetSlot(2).pending);
}

TEST_F(Punctuation, WithoutTheFlagItFinishesAtOnceYetTurnsTo7SecondsBeforeReleasingTheSlot) {
  gmPunctuationCamOrbiting& camera =
      *static_cast<gmPunctuationCamOrbiting*>(view->GetScript(gmView::PunctuationOrbiting));
  StandingCreature centre(0x400, mlVector3D(0.0f, 0.0f, 0.0f));
  camera.SetTarget(&centre, nullptr);
  view->SetCameraScriptType(2, gmView::PunctuationOrbiting, -1.0f, false);
  Activate(camera);
  // Without the fade flag only the finished state changes; the elapsed time stays at 0, so the
  // whole circle is still to come.
  camera.SetFinished();
  EXPECT_TRUE(camera.IsFinished());
  float elapsed = 0.0f;
  // The bound is inclusive because the slot is released only once the time exceeds 7: at exactly
  // 7.0 it is still pending, and the update to 7.5 frees it. Steps of 0.5 add up without rounding,
  // so this count matches the camera's.
  while (elapsed <= 7.0f) {
    ASSERT_TRUE(view->GetSlot(2).pending) << elapsed;
    // Taken before the update, like the angle the camera uses. At 3.5 s it is pi, which puts the
    // camera at (10, 0, 2), opposite its start.
    const float angle = mlTwoPi * elapsed / 7.0f;
    Update(camera, 0.5f);
    elapsed += 0.5f;
    ExpectNear(camera.GetPosition(), mlVector3D(-10.0f * std::cos(angle), -10.0f * std::sin(angle), 2.0f), 1e-3f);
  }
  EXPECT_FALSE(view->GetSlot(2).pending);
}

TEST_F(Punctuation, AnOrbitWithoutTargetCirclesTheFirstPlayer) {
  // The player manager's state is static and outlives the test, hence the clear at the end. The
  // inner block destroys the camera first, while the player it targets still exists.
  gmPlayerManager::SetPlayer(
      std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(3.0f, 4.0f, 0.0f), 0.0f, 1.0f));
  {
    gmPunctuationCamOrbiting camera;
    Activate(camera);
    // No target was ever set; activation picked the first player.
    EXPECT_EQ(camera.GetTarget(), gmPlayerManager::GetPlayerCreature(0));
    Update(camera);
    ExpectNear(camera.GetFocusPoint(), mlVector3D(3.0f, 4.0f, 0.0f), 1e-5f);
  }
  gmPlayerManager::Clear();
}

TEST_F(Punctuation, TheDiscoveryOffsetIs10Point9ForABossAnd6Point9Otherwise) {
  const struct {
    std::uint64_t type;
    float height;
  } cases[] = {{0x4000000, 10.9f}, {0x10000000, 10.9f}, {0x80000000, 10.9f}, {0x400, 6.9f}, {0x2, 6.9f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    gmPunctuationCamGizmiteDiscovery camera;
    EXPECT_EQ(camera.GetFlags(), 0x46);
    StandingCreature target(c.type, mlVector3D(1.0f, 1.0f, 0.0f));
    camera.SetTarget(&target, nullptr);
    Activate(camera);
    Update(camera);
    EXPECT_FLOAT_EQ(camera.GetOffsetFromTarget().z, c.height);
    // 4 out from the centre 5 above the target, looking at the point 2 above it, 90 degrees wide.
    const mlVector3D centre(1.0f, 1.0f, 5.0f);
    // Only the distance is checked, here and for the horizontal offset of 8 below, so the test
    // does not depend on which side the camera stands.
    EXPECT_NEAR((camera.GetPosition() - centre).Magnitude(), 4.0f, 1e-4f);
    ExpectNear(camera.GetFocusPoint(), mlVector3D(1.0f, 1.0f, 2.0f), 1e-6f);
    EXPECT_EQ(camera.GetFieldOfView(), 90.0f);
    EXPECT_NEAR(std::hypot(camera.GetOffsetFromTarget().x, camera.GetOffsetFromTarget().y), 8.0f, 1e-4f);
  }
}

TEST_F(Punctuation, CutSceneKeyframesAndTheOrbitReachTheCameraThroughSlotTwo) {
  // The keyframe statement's way: a keyframe every frame, type 3 in slot 2 with a cut.
  auto& cut = *static_cast<gmPunctuationCamCutScene*>(view->GetScript(gmView::PunctuationCutScene));
  // The half turn makes the camera look along -X, so the x part of its matrix's first row must be
  // close to -1. With a duration of 0 the very first view update shows the keyframe.
  cut.UpdateKeyframeData(mlVector3D(4.0f, 5.0f, 6.0f), RotationZ(mlPi), 50.0f, 0.0f);
  view->SetCameraScriptType(2, gmView::PunctuationCutScene, -1.0f, false);
  views.Update(kStep);
  EXPECT_EQ(view->GetCameraScriptType(), gmView::PunctuationCutScene);
  EXPECT_EQ(view->GetCurrentSlot(), 2);
  const mlTransform& at = *view->GetCamera()->GetLocalToParentTransform();
  ExpectNear(at.GetTranslation(), mlVector3D(4.0f, 5.0f, 6.0f), 1e-4f);
  EXPECT_LT(at.GetMatrix().row0.x, -0.99f) << "looking along the keyframe's -X";
  // The orbit statement's way: type 0 in slot 2; it gives the slot back once its time has run.
  StandingCreature centre(0x400, mlVector3D(0.0f, 0.0f, 0.0f));
  view->SetScriptTarget(&centre, nullptr, gmView::PunctuationOrbiting);
  view->GetScript(gmView::PunctuationOrbiting)->SetOffsetFromTarget(mlVector3D(0.0f, 0.0f, 1.0f));
  view->SetCameraScriptType(2, gmView::PunctuationOrbiting, -1.0f, false);
  views.Update(kStep);
  EXPECT_EQ(view->GetCameraScriptType(), gmView::PunctuationOrbiting);
  // The offset lifts the focus to (0, 0, 1), and the untouched orbit offset (-10, 0, 2) is added
  // to that.
  ExpectNear(view->GetCamera()->GetLocalToParentTransform()->GetTranslation(), mlVector3D(-10.0f, 0.0f, 3.0f), 1e-3f);
  // Seven seconds at thirty updates each, with two more so that the elapsed time is certain to
  // pass 7.
  for (int i = 0; i < 7 * 30 + 2; ++i) views.Update(kStep);
  EXPECT_FALSE(view->GetSlot(2).pending);
  EXPECT_EQ(view->GetCurrentSlot(), 4) << "control back with the player's slot";
}

TEST_F(Punctuation, TheFlyOverRunsItsShotsOneAfterAnother) {
  gmPunctuationCamLinearMovement camera;
  Activate(camera);
  // With a zero step the elapsed time stays 0, so the camera is at the very start of the first
  // shot.
  Update(camera, 0.0f);
  ExpectNear(camera.GetPosition(), gmPunctuationCamLinearMovement::c_shots[0].start, 1e-3f);
  EXPECT_EQ(camera.GetFieldOfView(), 55.0f);
  // Past 7 seconds, the second shot.
  for (int i = 0; i < 14; ++i) Update(camera, 0.5f);
  EXPECT_EQ(camera.GetShotIndex(), 0);
  Update(camera, 0.5f);
  EXPECT_EQ(camera.GetShotIndex(), 1);
  // The half second beyond 7 is dropped, not carried over, so the second shot also needs fifteen
  // steps of its own.
  EXPECT_NEAR(camera.GetElapsed(), 0.0f, 1e-6f);
  for (int i = 0; i < 15; ++i) Update(camera, 0.5f);
  EXPECT_EQ(camera.GetShotIndex(), 2);
  Activate(camera);
  EXPECT_EQ(camera.GetShotIndex(), 0) << "every activation starts from the first index";
}

}  // namespace
