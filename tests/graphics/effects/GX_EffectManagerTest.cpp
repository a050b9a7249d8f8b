/*
 * Exercises the static effect manager: its update list, the queues that hold changes made while
 * that list is being walked, and its records of displays and camera movement. The manager's state
 * is shared by the whole process, so the fixture builds a scene for each test and resets the
 * globals the tests touch. Effects enter the list through AddToUpdateList, Update walks them, and
 * each test effect writes its name to a shared log that shows order and repeats. The display tests
 * ask for a record per display and compare record addresses, frame numbers and camera deltas.
 */
#include "graphics/effects/GX_EffectManager.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "tests/support/TS_EffectScene.h"
#include "tests/support/TS_TestEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares addresses without dereferencing them, which lets a test ask about an effect it has
// already deleted.
bool Holds(const std::vector<gxxEffectBase*>& list, const gxxEffectBase* effect) {
  return std::find(list.begin(), list.end(), effect) != list.end();
}

class EffectManager : public ::testing::Test {
 protected:
  // The log is static and outlives a test, so names left by an earlier one would break the exact
  // comparisons below.
  EffectManager() { ts::TestEffect::log.clear(); }
  // A test may point this global at the display inside world, which is destroyed right after this
  // body runs; clearing it leaves no dangling pointer for the next test.
  ~EffectManager() override { g_currentSceneDisplay = nullptr; }

  // Puts a new effect on the manager's list, which takes a raw pointer, while the fixture keeps
  // ownership. The returned pointer stays valid until the fixture is destroyed.
  ts::TestEffect* Listed(const std::string& name) {
    auto* effect = new ts::TestEffect;
    effect->name = name;
    owned.emplace_back(effect);
    gxxEffectManager::AddToUpdateList(effect);
    return effect;
  }

  // Declared before owned and therefore destroyed after it: the effects go while the scene still
  // exists.
  ts::EffectScene world;
  std::vector<std::unique_ptr<ts::TestEffect>> owned;
};

TEST_F(EffectManager, StartupEmptiesEverything) {
  Listed("a");
  // Sets state away from what Startup should leave, so the checks below see a reset and not just
  // untouched defaults.
  gxxEffectManager::SetAllowUpdateViaSceneTree(false);
  gxxEffectManager::GetCurrentDisplayInstance(&world.display);
  gxxEffectManager::Startup();
  EXPECT_TRUE(gxxEffectManager::GetUpdateList().empty());
  EXPECT_GE(gxxEffectManager::GetUpdateList().capacity(), 256u);
  EXPECT_TRUE(gxxEffectManager::GetAllowUpdateViaSceneTree());
  EXPECT_FALSE(gxxEffectManager::IsUpdateListLocked());
  EXPECT_EQ(gxxEffectManager::GetDisplayInstanceCount(), 0);
  EXPECT_EQ(gxxEffectManager::GetDisplayListMode(), 0);
  for (int i = 0; i < gxxEffectManager::kDisplayListCount; ++i) EXPECT_EQ(gxxEffectManager::GetDisplayList(i), nullptr);
  for (int i = 0; i < gxxEffectManager::kDefaultDisplayListCount; ++i)
    EXPECT_EQ(gxxEffectManager::GetDefaultDisplayList(i), -1);
  gxxEffectManager::RenderDisplayLists();  // every slot empty: nothing to call
}

TEST_F(EffectManager, UpdateWalksTheListInOrderWithTheTimeStep) {
  // The list is still empty here, which shows that the time step is stored even with no effect to
  // update.
  gxxEffectManager::Update(0.25f);
  EXPECT_EQ(gxxEffectBase::s_timeStep, 0.25f);
  Listed("a");
  Listed("b");
  gxxEffectManager::AddToUpdateList(owned[0].get());  // already listed: not twice
  gxxEffectManager::Update(0.5f);
  EXPECT_EQ(gxxEffectBase::s_timeStep, 0.5f);
  // Comparing the whole log checks order and count at once: a second entry for "a" would add a
  // third line.
  EXPECT_EQ(ts::TestEffect::log, (std::vector<std::string>{"update a", "update b"}));
  EXPECT_FALSE(gxxEffectManager::IsUpdateListLocked());
}

// Three cases: an effect with no group is root level whether or not it draws in world space, but a
// world-space effect whose group stands at (1, 0, 0) is not, because the group's transform still
// has to be applied.
TEST_F(EffectManager, RootLevelFlagFollowsTheDrawingSpaceAndTheGroup) {
  ts::TestEffect* local = Listed("local");
  ts::TestEffect* loose = Listed("loose");
  loose->worldSpace = true;
  auto* movedGroup = world.Add(new gxxEffectGroup);
  movedGroup->SetPosition(1.0f, 0.0f, 0.0f);
  auto* grouped = new ts::TestEffect;
  grouped->worldSpace = true;
  movedGroup->AddEffect(grouped);
  gxxEffectManager::AddToUpdateList(grouped);
  gxxEffectManager::Update(1.0f);
  EXPECT_TRUE(local->lastRootLevel);
  EXPECT_TRUE(loose->lastRootLevel);
  EXPECT_FALSE(grouped->lastRootLevel);
  // This effect is not in owned, so it is taken off the list by hand before the scene is torn
  // down.
  gxxEffectManager::RemoveFromUpdateList(grouped);
}

TEST_F(EffectManager, ChangesDuringTheWalkWaitUntilItEnds) {
  ts::TestEffect* first = Listed("first");
  ts::TestEffect* doomed = Listed("doomed");
  ts::TestEffect* last = Listed("last");
  gxxEffectBase* bornAndDead = nullptr;
  auto* born = new ts::TestEffect;
  born->name = "born";
  owned.emplace_back(born);
  // Runs inside Update, while the list is being walked. It captures locals by reference, which is
  // sound because they outlive the Update call.
  first->onUpdate = [&] {
    // Created and destroyed in the same walk: in neither list afterwards.
    auto* brief = new ts::TestEffect;
    gxxEffectManager::AddToUpdateList(brief);
    gxxEffectManager::RemoveFromUpdateList(brief);
    bornAndDead = brief;
    delete brief;
    gxxEffectManager::AddToUpdateList(born);
    gxxEffectManager::RemoveFromUpdateList(doomed);
    EXPECT_TRUE(gxxEffectManager::IsUpdateListLocked());
    // The removal is only queued, so the walk can go on over an unchanged list.
    EXPECT_TRUE(Holds(gxxEffectManager::GetUpdateList(), doomed));
  };
  gxxEffectManager::Update(1.0f);
  // The walk still reached the removed effect and not yet the new one.
  EXPECT_EQ(ts::TestEffect::log, (std::vector<std::string>{"update first", "update doomed", "update last"}));
  // Once the walk ends, doomed is gone, the survivors keep their order and born stands at the end.
  const std::vector<gxxEffectBase*> expected = {first, last, born};
  EXPECT_EQ(gxxEffectManager::GetUpdateList(), expected);
  EXPECT_FALSE(Holds(gxxEffectManager::GetUpdateList(), bornAndDead));
  EXPECT_TRUE(gxxEffectManager::GetPendingAdditions().empty());
  EXPECT_TRUE(gxxEffectManager::GetPendingRemovals().empty());
}

TEST_F(EffectManager, RemovedThenAddedAgainDuringTheWalkStays) {
  ts::TestEffect* first = Listed("first");
  ts::TestEffect* second = Listed("second");
  first->onUpdate = [&] {
    // The second call has to cancel the queued removal. If both requests were simply carried out,
    // the effect could be lost or listed twice; the exact list below rules out either.
    gxxEffectManager::RemoveFromUpdateList(second);
    gxxEffectManager::AddToUpdateList(second);
  };
  gxxEffectManager::Update(1.0f);
  EXPECT_EQ(gxxEffectManager::GetUpdateList(), (std::vector<gxxEffectBase*>{first, second}));
}

// Four displays over the scene's camera, besides the scene's own.
class DisplayInstances : public EffectManager {
 protected:
  // The displays share one viewport and camera, so only their addresses tell them apart.
  DisplayInstances() {
    for (gxSceneDisplay& display : displays) {
      display.SetViewport(&world.viewport);
      display.SetCamera(world.camera);
    }
  }
  gxSceneDisplay displays[4];
};

TEST_F(DisplayInstances, FifthDisplayTakesRecordZero) {
  gxxEffectManager::DisplayInstance* records[4];
  for (int i = 0; i < 4; ++i) records[i] = gxxEffectManager::GetCurrentDisplayInstance(&displays[i]);
  EXPECT_EQ(records[0], &gxxEffectManager::GetDisplayInstance(0));
  EXPECT_EQ(records[3], &gxxEffectManager::GetDisplayInstance(3));
  EXPECT_EQ(gxxEffectManager::GetCurrentDisplayInstance(&displays[2]), records[2]);

  // With records 0 to 3 taken, a fifth display starts the table over: it overwrites record 0 and
  // the count drops from 4 to 1. The display that held record 0 is then unknown and gets record 1,
  // so a record pointer must not be kept across requests for other displays.
  gxxEffectManager::DisplayInstance* fifth = gxxEffectManager::GetCurrentDisplayInstance(&world.display);
  EXPECT_EQ(fifth, records[0]);
  EXPECT_EQ(fifth->sceneDisplay, &world.display);
  EXPECT_EQ(gxxEffectManager::GetDisplayInstanceCount(), 1);
  // The first of the old four is made again, in the next record.
  EXPECT_EQ(gxxEffectManager::GetCurrentDisplayInstance(&displays[0]), records[1]);
}

TEST_F(DisplayInstances, NewFrameRecordsHowTheCameraMoved) {
  // The first frame stores the camera at the origin without rotation, the base from which the next
  // frame's deltas are measured.
  world.display.Render();
  gxxEffectManager::DisplayInstance* record = gxxEffectManager::GetCurrentDisplayInstance(&world.display);
  EXPECT_EQ(record->frame, 1);
  const float angle = 0.5f;
  world.camera->SetPosition(1.0f, 2.0f, 3.0f);
  world.camera->Rotate(mlAxis::Z, angle);
  // Asked again in the same frame: nothing changes.
  EXPECT_EQ(gxxEffectManager::GetCurrentDisplayInstance(&world.display)->cameraMatrix.row3.x, 0.0f);

  world.display.Render();
  record = gxxEffectManager::GetCurrentDisplayInstance(&world.display);
  EXPECT_EQ(record->frame, 2);
  EXPECT_FLOAT_EQ(record->cameraDeltaLinear.x, 1.0f);
  EXPECT_FLOAT_EQ(record->cameraDeltaLinear.y, 2.0f);
  EXPECT_FLOAT_EQ(record->cameraDeltaLinear.z, 3.0f);
  // A turn about the up axis from the identity: (0, 0, sin) turned by the new frame stays (0, 0, sin).
  EXPECT_NEAR(record->cameraDeltaAngular.x, 0.0f, 1e-6f);
  EXPECT_NEAR(record->cameraDeltaAngular.y, 0.0f, 1e-6f);
  // Only the size is checked, not the direction of the turn: sin(0.5) is about 0.479.
  EXPECT_NEAR(std::abs(record->cameraDeltaAngular.z), std::sin(angle), 1e-3f);
  EXPECT_FLOAT_EQ(record->cameraMatrix.row3.y, 2.0f);

  // An effect reads the deltas in its own drawing space: unchanged in world space, turned into its group's space
  // otherwise (by the engine's approximate rotation).
  g_currentSceneDisplay = &world.display;
  auto* group = world.Add(new gxxEffectGroup);
  // The quarter turn about z takes the world delta (1, 2, 3) to (-2, 1, 3): x and y change places,
  // one with its sign flipped, and z stays. The tolerance of 0.01 allows for the approximate
  // rotation.
  group->Rotate(mlAxis::Z, static_cast<float>(M_PI) / 2.0f);
  auto* inWorld = new ts::TestEffect;
  inWorld->worldSpace = true;
  auto* inGroup = new ts::TestEffect;
  group->AddEffect(inWorld);
  group->AddEffect(inGroup);
  EXPECT_FLOAT_EQ(inWorld->GetCameraDeltaLinear().x, 1.0f);
  const mlVector3D turned = inGroup->GetCameraDeltaLinear();
  EXPECT_NEAR(turned.x, -2.0f, 1e-2f);
  EXPECT_NEAR(turned.y, 1.0f, 1e-2f);
  EXPECT_NEAR(turned.z, 3.0f, 1e-2f);
}

// With no current display there is no record to read, so both deltas come back as zero and asking
// for them creates no record.
TEST_F(EffectManager, CameraDeltasOutsideADisplayAreZero) {
  ts::TestEffect effect;
  const mlVector3D& linear = effect.GetCameraDeltaLinear();
  EXPECT_EQ(linear.x, 0.0f);
  EXPECT_EQ(effect.GetCameraDeltaAngular().z, 0.0f);
  EXPECT_EQ(gxxEffectManager::GetDisplayInstanceCount(), 0);
}

}  // namespace
