// The views: their split-screen layout, the view-controller slots that pick each view's camera-script type
// (priorities, tween times, cuts that teleport, seamless hand-overs) and the hooks the sound takes.
#include "game/render/cameras/GM_ViewManager.h"
#include "game/ui/hud/GM_HUD.h"
#include "game/ui/hud/GM_PlayerHUD.h"

#include "foundation/maths/ML_Transform.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_CameraScript.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"
#include "game/render/cameras/GM_View.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_CellManager.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how the view manager splits the screen and how each view chooses its camera script from
// numbered request slots. Most tests here make a gmViewManager on the stack, activate its views,
// place requests in slots, call Update and read back the type, the script weights and the camera.
// A request only marks its slot; the next Update picks the slot and does the switch, so stored
// tween times are read before that call and the resulting type after it. The manager dies before
// the fixture's scene and device, which lets some tests check what its destruction leaves behind.
class Views : public ::testing::Test {
 protected:
  // The expected rectangles are in pixels of this display size, so half the height is 224 and half
  // the width 320.
  void SetUp() override {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
  }
  // These settings are static and outlive the fixture. A cut sets the freeze flag and the robot's
  // camera turns collision clipping on, so without this reset the next test would start with them.
  void TearDown() override {
    gxSceneNodeMotionInterpolator::s_freezeInterpolation = false;
    gmCamera::CollisionSceneClippingOn(false);
    gmCamera::CollisionSceneRetractionOn(0.0f);
    gmCallRecord::SetRecord(nullptr);
  }
  // The view must exist: GetView answers null outside the made views, and the result is
  // dereferenced here.
  static gxDeviceRect Rect(const gmViewManager& views, int player) {
    return views.GetView(player)->GetViewport()->GetScreenRect();
  }

  tsRecordingDevice device;
  gxScene scene;
};

// Edges, not a position and a size: {0, 224, 640, 448} is 640 wide and 224 high.
struct Cell {
  float left, top, right, bottom;
};

TEST_F(Views, TheScreenSplitsByTheNumberOfViews) {
  struct Case {
    int count;
    std::vector<Cell> cells;
  };
  const Case cases[] = {
      {1, {{0, 0, 640, 448}}},
      {2, {{0, 0, 640, 224}, {0, 224, 640, 448}}},
      // Three views leave the bottom-right quarter empty.
      {3, {{0, 0, 320, 224}, {320, 0, 640, 224}, {0, 224, 320, 448}}},
      {4, {{0, 0, 320, 224}, {320, 0, 640, 224}, {0, 224, 320, 448}, {320, 224, 640, 448}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    gmViewManager views;
    views.CreateView(c.count, &scene);
    EXPECT_EQ(views.GetViewCount(), c.count);
    for (int i = 0; i < gmViewManager::c_maxViews; ++i) EXPECT_EQ(views.GetView(i) != nullptr, i < c.count);
    // The indices just below and just above the four slots answer null.
    EXPECT_EQ(views.GetView(-1), nullptr);
    EXPECT_EQ(views.GetView(4), nullptr);
    views.ActivateAllViews();
    EXPECT_EQ(views.GetActiveCount(), c.count);
    for (int i = 0; i < c.count; ++i) {
      const gxDeviceRect r = Rect(views, i);
      EXPECT_EQ(r.left, c.cells[i].left) << i;
      EXPECT_EQ(r.top, c.cells[i].top) << i;
      EXPECT_EQ(r.right, c.cells[i].right) << i;
      EXPECT_EQ(r.bottom, c.cells[i].bottom) << i;
    }
    // A movie takes the whole screen back; the layout then comes again.
    views.ResetAllViews();
    // With three views the last cell ends at x 320, so a right edge of 640 shows the reset; with
    // four it starts at y 224, so a top of 0 does. With a single view nothing differs.
    EXPECT_EQ(Rect(views, c.count - 1).right, 640.0f);
    EXPECT_EQ(Rect(views, c.count - 1).top, 0.0f);
    views.AdjustViewRects();
    EXPECT_EQ(Rect(views, c.count - 1).left, c.cells.back().left);
  }
}

// A count outside 1..4 is kept as it is; the views stop at the four slots there are, and the layout gives each
// view it made no area.
TEST_F(Views, CountsOutsideOneToFourMakeAtMostFourViewsOfNoArea) {
  for (const int count : {0, -3, 5, 7}) {
    SCOPED_TRACE(count);
    gmViewManager views;
    views.CreateView(count, &scene);
    EXPECT_EQ(views.GetViewCount(), count);
    // The same comparison covers both ends: for 0 and -3 no index is below the count, so no view
    // exists; for 5 and 7 every one of the four is there.
    for (int i = 0; i < gmViewManager::c_maxViews; ++i) EXPECT_EQ(views.GetView(i) != nullptr, i < count) << i;
    views.ActivateAllViews();
    EXPECT_EQ(views.GetActiveCount(), std::clamp(count, 0, gmViewManager::c_maxViews));
    // The active count is 0 for 0 and -3, so only 5 and 7 reach the rectangle checks.
    for (int i = 0; i < views.GetActiveCount(); ++i) {
      const gxDeviceRect r = Rect(views, i);
      EXPECT_EQ(r.right - r.left, 0.0f) << i;
      EXPECT_EQ(r.bottom - r.top, 0.0f) << i;
    }
  }
  EXPECT_EQ(gmViewManager::GetInstance(), nullptr) << "the instance goes with the manager";
}

// Keeps the depth layer of every viewport set.
class LayerDevice : public tsRecordingDevice {
 public:
  // The layer is noted before the call is passed on, so the list keeps the order in which
  // viewports were set.
  void SetViewport(const gxDeviceViewport& viewport) override {
    layers.push_back(viewport.passThrough);
    tsRecordingDevice::SetViewport(viewport);
  }
  std::vector<std::uint32_t> layers;
};

// A view draws its scene on the device viewport's depth layer 4 and then puts the old layer back on the viewport
// the device holds; the level's cells take the view's camera (where it stands and where it looks) for their
// portal walk.
TEST(ViewRender, ARenderUsesDepthLayerFourAndHandsTheCameraToTheCells) {
  LayerDevice device;
  device.displayModeInfo.width = 640;
  device.displayModeInfo.height = 448;
  gxScene scene;
  gmViewManager views;
  views.CreateView(1, &scene);
  views.ActivateAllViews();
  gmView* view = views.GetView(0);
  gxCamera* camera = view->GetSceneDisplay()->GetCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetPosition(3.0f, -4.0f, 1.5f);
  // The test never hands this manager to the view; Render has to reach it by itself for the
  // position and direction read below to match.
  gxCellManager cells;
  // The layer the device reports as current. It differs from 4, so putting it back can be told
  // from the view's own setting.
  device.viewportAnswer.passThrough = 2;
  // Drops whatever creating and activating the view recorded, so that entry 0 is the first
  // viewport Render sets.
  device.layers.clear();
  view->Render();
  // Layer 4 first; the scene display sets a viewport of its own; the old layer goes back on the viewport before
  // the HUD draws with its own.
  ASSERT_GE(device.layers.size(), 2u);
  EXPECT_EQ(device.layers[0], 4u);
  // The search skips entry 0 and accepts layer 2 at any later place, because the scene display's
  // own viewport may come between.
  EXPECT_NE(std::find(device.layers.begin() + 1, device.layers.end(), 2u), device.layers.end());
  const mlVector3D at = cells.GetCameraPosition();
  EXPECT_NEAR(at.x, 3.0f, 1e-4f);
  EXPECT_NEAR(at.y, -4.0f, 1e-4f);
  EXPECT_NEAR(at.z, 1.5f, 1e-4f);
  const mlVector3D looks = cells.GetCameraDirection();
  // A squared length of 1 means that the direction handed over is a unit vector.
  EXPECT_NEAR(looks.x * looks.x + looks.y * looks.y + looks.z * looks.z, 1.0f, 1e-4f);
  // This test has no fixture to tear down, so it clears the static record itself.
  gmCallRecord::SetRecord(nullptr);
}

TEST_F(Views, EachViewHasItsHUDOverItsRectAndItsCameraJoinsTheScene) {
  {
    // The inner block ends the manager's life while the scene still stands, so the scene can be
    // checked for leftover cameras afterwards.
    gmViewManager views;
    views.CreateView(2, &scene);
    views.ActivateAllViews();
    EXPECT_EQ(views.GetCamera(1)->GetParent(), &scene);
    EXPECT_EQ(views.GetCamera(0)->GetParent(), &scene);
    EXPECT_EQ(views.GetSceneDisplay(1)->GetCamera(), views.GetCamera(1));
    const gmPlayerHUD* top = views.GetView(0)->GetHUD();
    const gmPlayerHUD* bottom = views.GetView(1)->GetHUD();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->GetView(), views.GetView(0));
    EXPECT_EQ(top->GetRect().bottom, 224.0f);
    EXPECT_EQ(bottom->GetRect().top, 224.0f);
    EXPECT_EQ(bottom->GetRect().bottom, 448.0f);
    EXPECT_EQ(top->GetHUDNode()->GetComponents().size(), 15u) << "each view's HUD is initialised once";
    EXPECT_EQ(gmPlayerHUD::GetMain(), top);
  }
  EXPECT_EQ(scene.GetFirstChild(), nullptr) << "the cameras leave the scene with their views";
}

// A script of a type the view makes no script of itself: it keeps whatever outputs it is given.
gmCameraScript* Install(gmView& view, gmView::CameraScriptType type) {
  // The test never deletes the new script; the pointer it gets back is the view's own and must not
  // be used once the view is gone.
  view.InstallScript(type, new gmCameraScript);
  return view.GetScript(type);
}

TEST_F(Views, TheFirstCutToThePlayersTypeTeleportsAndRequestsKeepTheShorterTween) {
  gmViewManager views;
  views.CreateView(1, &scene);
  views.ActivateAllViews();
  gmView& view = *views.GetView(0);
  // Until the first switch the type is the count of types, which stands for none.
  EXPECT_EQ(view.GetCameraScriptType(), gmView::NumCameraScriptTypes);
  gmCameraScript* player = view.GetScript(gmView::ThirdPersonThree);
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->IsActive()) << "every script starts inactive";
  EXPECT_TRUE(view.GetShakeScript()->IsActive());
  for (const int none : {4, 7, 27}) EXPECT_EQ(view.GetScript(static_cast<gmView::CameraScriptType>(none)), nullptr);

  // A tween time of 0 asks for a cut: the new script has full weight after one update instead of
  // blending in.
  view.SetCameraScriptType(4, gmView::ThirdPersonThree, 0.0f, false);
  view.SetViewControllerShakes(4, true);
  views.Update(1.0f / 30.0f);
  EXPECT_EQ(view.GetCameraScriptType(), gmView::ThirdPersonThree);
  EXPECT_EQ(view.GetCurrentSlot(), 4);
  EXPECT_TRUE(player->IsActive());
  EXPECT_FLOAT_EQ(player->GetWeight(), 1.0f);
  EXPECT_TRUE(gxSceneNodeMotionInterpolator::s_freezeInterpolation) << "the cut froze the interpolation";
  // The teleport is both raised and used up within the one update, while the freeze lasts until
  // the next update clears it.
  EXPECT_FALSE(view.GetCamera()->IsTeleportPending()) << "and teleported once";
  // The idle time is so long that the first real request is always the shorter one and replaces
  // it.
  EXPECT_EQ(view.GetSlot(4).tweenTime, gmView::c_idleTweenTime);
  views.Update(1.0f / 30.0f);
  EXPECT_FALSE(gxSceneNodeMotionInterpolator::s_freezeInterpolation);

  // Two requests before the next update: the shorter tween stands; the one after the switch uses its own.
  gmCameraScript* fixed = Install(view, gmView::Fixed);
  // The slot keeps the minimum: 2.0 gives 2.0, then 0.5 lowers it to 0.5, and the later 3.0 leaves
  // it at 0.5.
  view.SetCameraScriptType(4, gmView::Fixed, 2.0f, false);
  view.SetCameraScriptType(4, gmView::Fixed, 0.5f, false);
  EXPECT_FLOAT_EQ(view.GetSlot(4).tweenTime, 0.5f);
  view.SetCameraScriptType(4, gmView::Fixed, 3.0f, false);
  EXPECT_FLOAT_EQ(view.GetSlot(4).tweenTime, 0.5f);
  views.Update(1.0f / 30.0f);
  EXPECT_TRUE(player->IsFadingOut());
  EXPECT_TRUE(fixed->IsActive());
  // Only a cut teleports the camera; this switch blends over half a second.
  EXPECT_FALSE(view.GetCamera()->IsTeleportPending());
  view.SetCameraScriptType(4, gmView::ThirdPersonThree, 3.0f, false);
  EXPECT_FLOAT_EQ(view.GetSlot(4).tweenTime, 3.0f) << "the slot's time was reset to 1000000";
}

TEST_F(Views, TypesWithoutAScriptChangeNothingYetTheSlotBecomesCurrent) {
  for (const int none : {4, 7, 27}) {
    SCOPED_TRACE(none);
    gmViewManager views;
    views.CreateView(1, &scene);
    views.ActivateAllViews();
    gmView& view = *views.GetView(0);
    view.SetCameraScriptType(4, gmView::ThirdPersonThree, 0.0f, false);
    views.Update(0.0f);
    // Slot 2 outranks slot 4, so it becomes current even though its type has no script to switch
    // to.
    view.SetCameraScriptType(2, static_cast<gmView::CameraScriptType>(none), 0.0f, false);
    views.Update(0.0f);
    EXPECT_EQ(view.GetCurrentSlot(), 2);
    EXPECT_EQ(view.GetCameraScriptType(), gmView::ThirdPersonThree);
    EXPECT_TRUE(view.IsCameraScriptActive(gmView::ThirdPersonThree));
    // Full weight shows that the old script did not even begin to fade.
    EXPECT_FLOAT_EQ(view.GetScript(gmView::ThirdPersonThree)->GetWeight(), 1.0f);
  }
}

TEST_F(Views, AHigherSlotHoldsThePlayersRequestsUntilItIsDisabled) {
  gmViewManager views;
  views.CreateView(1, &scene);
  views.ActivateAllViews();
  gmView& view = *views.GetView(0);
  // These scripts must be installed before they are requested, since a type without one changes
  // nothing.
  gmCameraScript* cutScene = Install(view, gmView::PunctuationCutScene);
  gmCameraScript* fixed = Install(view, gmView::Fixed);
  view.SetCameraScriptType(4, gmView::ThirdPersonThree, 0.0f, false);
  views.Update(0.0f);
  // The cut scene cuts in with its own external time (0).
  view.SetViewControllerExternalTween(2, 0.0f);
  // The negative time makes the slot use its external tween, set to 0 above, so the third-person
  // script is already inactive after one update.
  view.SetCameraScriptType(2, gmView::PunctuationCutScene, -1.0f, false);
  view.SetViewControllerShakes(2, false);
  views.Update(0.0f);
  EXPECT_EQ(view.GetCameraScriptType(), gmView::PunctuationCutScene);
  EXPECT_FALSE(view.GetShakeScript()->IsActive()) << "slot 2 does not shake";
  EXPECT_FALSE(view.IsCameraScriptActive(gmView::ThirdPersonThree));
  // The player asks twice meanwhile: stored, not applied.
  view.SetCameraScriptType(4, gmView::ThirdPersonThree, 0.0f, false);
  // This 4.0 is stored with the request, but the hand-over below runs on slot 2's 1.5 instead.
  view.SetCameraScriptType(4, gmView::Fixed, 4.0f, false);
  views.Update(0.0f);
  EXPECT_EQ(view.GetCameraScriptType(), gmView::PunctuationCutScene);
  EXPECT_FALSE(fixed->IsActive());
  // Disabled: the player's latest type comes back over slot 2's external time, not slot 4's own.
  view.SetViewControllerExternalTween(2, 1.5f);
  view.SetViewControllerShakes(4, true);
  view.DisableViewController(2);
  views.Update(0.0f);
  EXPECT_EQ(view.GetCurrentSlot(), 4);
  EXPECT_EQ(view.GetCameraScriptType(), gmView::Fixed);
  EXPECT_TRUE(fixed->IsTweening());
  EXPECT_TRUE(cutScene->IsFadingOut());
  EXPECT_TRUE(view.GetShakeScript()->IsActive());
  // 1.5 s of the camera clock: the switching update ran the first step; the hand-over completes with the
  // step that reaches 1.5, not before.
  const float step = gmCameraScript::CameraClockStep();
  // A step of zero would keep the counting loop below from ever ending.
  ASSERT_GT(step, 0.0f);
  int expected = 0;
  // Counts the steps still to come after the switching update's own. Were the step 0.5, elapsed
  // would pass 0.5 and 1.0, giving 2, and the second of those updates would reach 1.5. The count
  // depends on the camera clock's step, not on the time given to Update.
  for (float elapsed = step; elapsed < 1.5f; elapsed += step) ++expected;
  int updates = 0;
  // The limit keeps a tween that never finishes from hanging the test.
  while (fixed->IsTweening() && updates < 100000) {
    views.Update(1.0f / 30.0f);
    ++updates;
  }
  EXPECT_EQ(updates, expected);
  EXPECT_FLOAT_EQ(fixed->GetWeight(), 1.0f);
  EXPECT_FALSE(cutScene->IsActive());
}

TEST_F(Views, ASeamlessSwitchLeavesAThirdBlendingScriptAtItsWeight) {
  gmViewManager views;
  views.CreateView(1, &scene);
  views.ActivateAllViews();
  gmView& view = *views.GetView(0);
  gmCameraScript* glide = Install(view, gmView::Glide);
  gmCameraScript* jetPack = Install(view, gmView::JetPack);
  gmCameraScript* player = view.GetScript(gmView::ThirdPersonThree);
  view.SetCameraScriptType(4, gmView::ThirdPersonThree, 0.0f, false);
  views.Update(0.0f);
  // The long tween leaves the player's script partly faded after one update, so three scripts are
  // in play when the seamless switch comes.
  view.SetCameraScriptType(4, gmView::Glide, 10.0f, false);
  views.Update(1.0f / 30.0f);
  const float fading = player->GetWeight();
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, 1.0f);
  // The plain script keeps the outputs it is given, so these values can be recognised when the
  // next script takes them over.
  glide->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
  glide->SetFocusPoint(mlVector3D(4.0f, 2.0f, 3.0f));
  glide->SetFieldOfView(61.0f);
  view.SetCameraScriptType(4, gmView::JetPack, 10.0f, true);
  views.Update(0.0f);
  EXPECT_EQ(view.GetCameraScriptType(), gmView::JetPack);
  EXPECT_FLOAT_EQ(jetPack->GetPosition().y, 2.0f) << "the new script starts where the old one stood";
  EXPECT_FLOAT_EQ(jetPack->GetFieldOfView(), 61.0f);
  EXPECT_TRUE(player->IsFadingOut()) << "the third script keeps its own fade";
  views.Update(0.0f);
  // The weight is full after two updates although 10 seconds were asked for: a seamless switch
  // does not blend over its tween time.
  EXPECT_FLOAT_EQ(jetPack->GetWeight(), 1.0f);
  EXPECT_FALSE(glide->IsActive()) << "the old one is gone at once";
  EXPECT_TRUE(player->IsActive());
  EXPECT_GT(player->GetWeight(), 0.0f);
}

TEST_F(Views, ThePlayersRobotAsksForItsCameraAndTheSoundHearsFromIt) {
  gmViewManager views;
  views.CreateView(1, &scene);
  views.ActivateAllViews();
  // Making the robot is what places the request in slot 4; the test makes none itself, and the
  // slot is read before any update applies it.
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(-2.0f, 1.0f, 0.0f), 0.0f, 1.0f));
  gmView& view = *views.GetView(0);
  EXPECT_EQ(view.GetSlot(4).requestedType, gmView::ThirdPersonThree);
  EXPECT_TRUE(view.GetSlot(4).pending);
  EXPECT_TRUE(view.GetSlot(4).sceneCollisions);
  EXPECT_TRUE(view.GetSlot(4).shakes);
  EXPECT_EQ(view.GetSlot(4).tweenTime, 0.0f);
  const auto* script = static_cast<gmThirdPersonCameraScriptThree*>(view.GetScript(gmView::ThirdPersonThree));
  EXPECT_EQ(script->GetTargetRobot(), gmPlayerManager::GetPlayerCreature(0));
  views.Update(1.0f / 30.0f);
  // The slot's collision flag reaches the camera's static setting only through the update.
  EXPECT_TRUE(gmCamera::s_clipToCollisionScene);
  // Behind the robot (facing +X) and above its feet, looking the way it faces.
  const mlTransform& at = *view.GetCamera()->GetLocalToParentTransform();
  EXPECT_LT(at.GetTranslation().x, -2.0f);
  EXPECT_GT(at.GetTranslation().z, 0.0f);
  // Row 0 is the camera's viewing direction; above 0.99 it lies within about 8 degrees of +X.
  EXPECT_GT(at.GetMatrix().row0.x, 0.99f);
  mlVector3D firstRow;
  float fieldOfView = 0.0f;
  ASSERT_NE(gmSoundSystem3::Hooks().getViewCamera, nullptr);
  EXPECT_TRUE(gmSoundSystem3::Hooks().getViewCamera(firstRow, fieldOfView));
  EXPECT_FLOAT_EQ(fieldOfView, 55.0f);
  EXPECT_FLOAT_EQ(firstRow.x, at.GetMatrix().row0.x);
  // Gone, the robot asks for the fixed camera, and no script follows it any more: the fixed camera freezes
  // where the camera stood.
  const mlVector3D before = at.GetTranslation();
  gmPlayerManager::Clear();
  EXPECT_EQ(view.GetSlot(4).requestedType, gmView::Fixed);
  // The script must let go of the robot, or the next update would follow a creature that no longer
  // exists.
  EXPECT_EQ(script->GetTargetRobot(), nullptr);
  views.Update(1.0f / 30.0f);
  EXPECT_EQ(view.GetCameraScriptType(), gmView::Fixed);
  EXPECT_FLOAT_EQ(view.GetCamera()->GetLocalToParentTransform()->GetTranslation().x, before.x);
  // The first update makes the switch; a second one shows that the camera also stays put
  // afterwards.
  views.Update(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(view.GetCamera()->GetLocalToParentTransform()->GetTranslation().x, before.x);
}

TEST_F(Views, TheHooksGoWithTheViews) {
  {
    gmViewManager views;
    views.CreateView(1, &scene);
    // Creating the views is enough to set the hooks; they need not be activated.
    EXPECT_NE(gmSoundSystem3::Hooks().placeListeners, nullptr);
    EXPECT_EQ(gmShakeScript::GetViewShakeScript(0), views.GetView(0)->GetShakeScript());
    EXPECT_EQ(gmShakeScript::GetViewShakeScript(1), nullptr);
  }
  // The hooks are static, so left in place they would let the sound call on views that are gone.
  EXPECT_EQ(gmSoundSystem3::Hooks().getViewCamera, nullptr);
  EXPECT_EQ(gmSoundSystem3::Hooks().placeListeners, nullptr);
  EXPECT_EQ(gmShakeScript::GetViewShakeScript(0), nullptr);
}

}  // namespace
