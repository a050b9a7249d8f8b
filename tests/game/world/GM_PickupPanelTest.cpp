// The panel pickups: the prompt they offer (none during a cut scene or before their spawn event, the disabled
// one in a boss fight), the discovery scene each kind fires and its show length, what each credits, the show's
// states (the rise, the open, the end: a panel goes, a disk stays), the disk's spin, and the sensor effect.
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/world/GM_PickupData.h"
#include "game/world/GM_PickupGizmite.h"
#include "game/world/GM_PickupPanel.h"
#include "tests/game/world/TS_PickupGame.h"
#include "tests/support/TS_WorldObjectScene.h"

#include <gtest/gtest.h>

#include <string>

namespace gmPickupPanelTest {

constexpr float c_frame = 1.0f / 30.0f;

// SetUp creates the cut scene system before the manager starts, and TearDown takes them down in
// the opposite order. The cut scene flag is cleared first, because a test that stops at a failed
// ASSERT may leave it set, and a set flag withholds every prompt. `robot` is borrowed from the
// scene and not owned.
class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The finds are counted for the episode being played.
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
    gmCutSceneSystemTesting::EnsureInstance();
    tsPickups::Start(manager, {gmPickupType_SidekickJuice, gmPickupType_Data, 9, 9, 28});
    robot = &scene.PlayerAt(mlVector3D(0.0f, 0.0f, 0.0f));
  }
  void TearDown() override {
    gmCutSceneSystem::SetCutSceneActive(false);
    manager.Shutdown();
    gmCutSceneSystem::Shutdown();
  }
  // A type that is not a panel, such as a health orb, fails the cast and gives null. The check is
  // an EXPECT because a fatal assertion cannot be used in a function that returns a value, so the
  // caller still receives the null.
  gmPickupPanel* Spawn(gmPickupType type, const mlVector3D& at = mlVector3DZero) {
    auto* p = dynamic_cast<gmPickupPanel*>(manager.SpawnPickup(type, at, mlQuaternionIdentity, nullptr));
    EXPECT_NE(p, nullptr);
    return p;
  }
  // The prompt the robot is offered after one collection, cleared.
  gmMorphonContextMessageBase* Offered() {
    // Every call makes a new collection and takes the prompt away, so a test can call this
    // repeatedly and each result reflects the state at that moment.
    manager.CollectPickups(robot->GetPlayer(), false);
    return scene.TakePrompt();
  }
  // Activation while a cut scene runs, so that the cinema stays queued where it can be read.
  std::string Activate(gmPickupPanel& panel) {
    // Queuing an empty name first wipes what an earlier activation left, so an empty result means
    // this one fired nothing. The callback is called directly because no prompt is offered while
    // the cut scene flag is set, and the name is read before the flag is cleared.
    gmCutSceneSystem::TriggerCinema("", gmCutSceneSystem::Type_None, 0.0f);
    gmCutSceneSystem::SetCutSceneActive(true);
    panel.ActivateCallback(robot);
    const std::string cinema = gmCutSceneSystemTesting::PendingName();
    gmCutSceneSystem::SetCutSceneActive(false);
    return cinema;
  }
  // Runs steps of 0.1 until the given time is covered; zero or negative seconds run none.
  static void Frames(gmPickupPanel& panel, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.1f) panel.Update(0.1f);
  }

  ts::WorldObjectScene scene;
  tsPickups::SavedGame saved;
  gmPickupManager manager;
  gmMorphonCreature* robot = nullptr;
};

TEST_F(Panels, EachKindFiresItsDiscoverySceneWithItsShowLength) {
  struct Case {
    gmPickupType type;
    int gizmitesFoundBefore;
    const char* cinema;
    float show;
  };
  // The number of Gizmites found matters only to type 2 and to the ordinary disk: the long scene
  // with the intro plays at 0, the short one from then on. Type 28 and the Lorechip keep their
  // scene and length whatever the number.
  const Case cases[] = {{9, 0, "CS_GizmiteDiscoveryWithIntro", 29.5f},
                        {9, 1, "CS_GizmiteDiscovery", 11.0f},
                        {28, 0, "CS_GizmiteDiscoveryGlide", 22.0f},
                        {28, 3, "CS_GizmiteDiscoveryGlide", 22.0f},
                        {gmPickupType_SidekickJuice, 0, "CS_GizmiteDiscoveryWithIntro", 29.5f},
                        {gmPickupType_SidekickJuice, 2, "CS_GizmiteDiscovery", 11.0f},
                        {gmPickupType_Data, 0, "CS_DataDiscoveryWithIntro", 13.0f},
                        {gmPickupType_Data, 4, "CS_DataDiscoveryWithIntro", 13.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " after " + std::to_string(c.gizmitesFoundBefore));
    gmMetaGameProgressData& progress = *gmMetaGame::GetProgressData();
    progress = gmMetaGameProgressData();
    // Fresh pools: a pickup once activated stays so until the pools are built again.
    manager.Suspend();
    manager.Resume();
    for (int i = 0; i < c.gizmitesFoundBefore; ++i) progress.IncrementNumberOfGizmitesFound(0, 1);
    gmPickupPanel* panel = Spawn(c.type);
    // A first disk must fire the intro scene although its own activation raises the number found
    // to 1. The scene therefore has to be chosen from the number before that find is credited.
    EXPECT_EQ(Activate(*panel), c.cinema);
    EXPECT_EQ(panel->GetShowLength(), c.show);
    EXPECT_EQ(g_cutsceneReferencePos, panel) << "the scene plays about the panel";
    EXPECT_TRUE(panel->IsActivated());
    // Credits: a disk adds a find and unlocks its Gizmite; sidekick energy and a Lorechip change nothing.
    const bool disk = c.type >= gmPickupType_FirstGizmite;
    EXPECT_EQ(progress.GetTotalNumberOfGizmitesFound(), c.gizmitesFoundBefore + (disk ? 1 : 0));
    // Progress was reset for this case, so the unlocked set must equal the one bit of this disk:
    // type 9 gives 1 << 5, which is 32. Type 2 fires the disk scenes too, yet must unlock nothing.
    EXPECT_EQ(progress.GetUnlockedGizmites(), disk ? gmPickupGizmiteIdentifier(c.type) : 0u);
    EXPECT_EQ(progress.GetLastGizmiteUnlocked(), disk ? gmPickupGizmiteIdentifier(c.type) : 0u);
    // A second press does nothing.
    EXPECT_EQ(Activate(*panel), "");
    EXPECT_EQ(progress.GetTotalNumberOfGizmitesFound(), c.gizmitesFoundBefore + (disk ? 1 : 0));
  }
}

TEST_F(Panels, ThePromptIsWithheldInACutSceneAndDisabledInABossFight) {
  gmPickupPanel* panel = Spawn(9, mlVector3D(7.9f, 0.0f, 0.0f));
  gmMorphonContextMessageBase* prompt = Offered();
  ASSERT_EQ(prompt, &panel->GetActivationMessage()) << "within 8";
  EXPECT_EQ(prompt->GetContextButton(0), 61);
  EXPECT_EQ(prompt->GetContextButton(1), -1);
  EXPECT_EQ(prompt->GetMessagePriority(), 1);

  gmCutSceneSystem::SetCutSceneActive(true);
  EXPECT_EQ(Offered(), nullptr) << "during a cut scene";
  gmCutSceneSystem::SetCutSceneActive(false);

  gmMetaGameHeliantData& hero = *gmMetaGame::GetEpisodeData()->GetHeliantData();
  hero.SetFightingBoss(true);
  EXPECT_EQ(Offered(), &panel->GetDisabledMessage());
  // The earlier Offered() already took the prompt away, so it is collected anew before being
  // pressed. This press goes through the message itself, unlike Activate, and so tests what the
  // disabled prompt is wired to.
  Offered()->ContextButtonPressed(robot);
  EXPECT_FALSE(panel->IsActivated()) << "the disabled prompt does nothing";
  hero.SetFightingBoss(false);

  // Pressed: activated, and offered no more.
  Offered()->ContextButtonPressed(robot);
  EXPECT_TRUE(panel->IsActivated());
  EXPECT_EQ(Offered(), nullptr);
}

TEST_F(Panels, APanelWaitingForItsSpawnEventIsHiddenAndOffersNothingUntilItFires) {
  gmPickupPanel* panel = Spawn(9);
  panel->SetSpawnEventName("");
  EXPECT_FALSE(panel->IsWaitingForSpawnEvent()) << "an empty name is no event";
  panel->SetSpawnEventName("VillageDiskShown");
  EXPECT_TRUE(panel->IsWaitingForSpawnEvent());
  // Waiting changes as soon as the name is set, but the effect follows only in an update. The same
  // holds after the trigger below: the flag drops at once and the effect starts with the next
  // Update.
  panel->Update(c_frame);
  EXPECT_FALSE(panel->GetWaitingEffect()->IsStarted()) << "its waiting effect is hidden";
  EXPECT_EQ(Offered(), nullptr);
  gmEventSystem::RegisterEvent("VillageDiskShown")->Trigger();
  EXPECT_FALSE(panel->IsWaitingForSpawnEvent());
  panel->Update(c_frame);
  EXPECT_TRUE(panel->GetWaitingEffect()->IsStarted()) << "it shows";
  EXPECT_EQ(Offered(), &panel->GetActivationMessage());
}

TEST_F(Panels, TheShowOpensRisesAndEndsAPanelGoesADiskStays) {
  gmPickupPanel* juice = Spawn(gmPickupType_SidekickJuice, mlVector3D(0.0f, 0.0f, 1.0f));
  gmPickupPanel* disk = Spawn(9, mlVector3D(20.0f, 0.0f, 1.0f));
  // One find beforehand gives both pickups the short show of 11 seconds, the length the steps at
  // the end are worked out from. Without it the first scene would be the 29.5 second one.
  gmMetaGame::GetProgressData()->IncrementNumberOfGizmitesFound(0, 1);
  Activate(*juice);
  Activate(*disk);
  for (gmPickupPanel* p : {juice, disk}) {
    SCOPED_TRACE(p->GetPickupType());
    EXPECT_EQ(p->GetShowState(), gmPickupPanel::Show_Activated);
    p->Update(0.1f);
    EXPECT_EQ(p->GetShowState(), gmPickupPanel::Show_Opening);
    EXPECT_FLOAT_EQ(p->GetTimer(), 0.1f) << "the timer starts with the step after activation";
    // Halfway through the three seconds' opening: 2 x (1 - 0.5^2).
    for (int i = 0; i < 15; ++i) p->Update(0.1f);
    // Sixteen steps have run, but the value expected is that of 1.5 seconds. At 1.6 the same curve
    // gives about 1.56, outside the tolerance, so the rise has to be worked out from the timer
    // before the current step is added.
    EXPECT_NEAR(p->GetRise(), 1.5f, 0.02f);
    EXPECT_FALSE(p->GetGotEffect()->IsStarted());
    while (p->GetShowState() == gmPickupPanel::Show_Opening) p->Update(0.1f);
    EXPECT_GT(p->GetTimer(), 3.0f);
    EXPECT_TRUE(p->GetGotEffect()->IsStarted()) << "the got effect starts as it opens";
    p->Update(0.1f);
    EXPECT_EQ(p->GetShowState(), gmPickupPanel::Show_Showing) << "open lasts one update";
    EXPECT_FALSE(p->GetWaitingEffect()->IsStarted());
    EXPECT_NEAR(p->GetPosition().z, 1.0f, 1e-5f) << "the rise lifts the drawing, not the pickup";
  }
  // This runs what is left of the 11 seconds plus two steps, so that rounding in the summed timer
  // cannot stop it short. With the timer at 3.2, for instance, it makes about 80 steps.
  Frames(*juice, 11.0f - juice->GetTimer() + 0.2f);
  Frames(*disk, 11.0f - disk->GetTimer() + 0.2f);
  // The juice panel is back in its pool by now, but a released pickup lives on until the pools are
  // torn down, so its state can still be read.
  EXPECT_EQ(juice->GetShowState(), gmPickupPanel::Show_Done);
  EXPECT_EQ(disk->GetShowState(), gmPickupPanel::Show_Done);
  EXPECT_EQ(manager.GetActiveCount(), 1) << "the panel went; the disk stays until the pickups are suspended";
  EXPECT_EQ(manager.GetFirstActivePickup(), disk);
}

TEST_F(Panels, TheDiskSpins355DegreesEvery4Point5Seconds) {
  auto* disk = dynamic_cast<gmPickupGizmite*>(Spawn(9));
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(disk->GetGizmiteIdentifier(), 1u << 5);
  // 45 steps of 0.1 make 4.5 seconds, one full period.
  for (int i = 0; i < 45; ++i) disk->Update(0.1f);
  EXPECT_NEAR(disk->GetSpinAngle(), 355.0f, 0.01f);
  for (int i = 0; i < 45; ++i) disk->Update(0.1f);
  EXPECT_NEAR(disk->GetSpinAngle(), 710.0f, 0.02f) << "the angle grows without wrapping";
  const mlTransform at = disk->ModelTransform();
  const mlVector3D x = at.GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  // 710 degrees is two turns less 10, so the model's x axis should point to about (0.985, -0.174).
  // The negative sine also fixes the direction of the spin, which the cosine alone would not.
  const float radians = 710.0f * 0.0174533f;
  EXPECT_NEAR(x.x, std::cos(radians), 1e-3f);
  EXPECT_NEAR(x.y, std::sin(radians), 1e-3f);
}

TEST_F(Panels, TheSensorSwapsTheWaitingEffectOnlyWhileThePanelWaits) {
  auto* disk = dynamic_cast<gmPickupGizmite*>(Spawn(9));
  auto* chip = dynamic_cast<gmPickupData*>(Spawn(gmPickupType_Data));
  ASSERT_NE(disk, nullptr);
  ASSERT_NE(chip, nullptr);
  // The manager only holds the flag; each pickup picks it up in its own next Update. That is why
  // both are updated after this line, and why only the disk is looked at once the flag is cleared
  // again.
  manager.SetSensorActive(true);
  disk->Update(c_frame);
  chip->Update(c_frame);
  EXPECT_TRUE(disk->IsSensorShowing());
  EXPECT_TRUE(disk->GetSensorEffect()->IsStarted());
  EXPECT_FALSE(disk->GetWaitingEffect()->IsStarted());
  EXPECT_TRUE(chip->IsSensorShowing());
  EXPECT_TRUE(chip->GetSensorEffect()->IsStarted());
  manager.SetSensorActive(false);
  disk->Update(c_frame);
  EXPECT_FALSE(disk->IsSensorShowing());
  EXPECT_FALSE(disk->GetSensorEffect()->IsStarted());
  EXPECT_TRUE(disk->GetWaitingEffect()->IsStarted());
  // Once activated, the flag is followed but the effects are the show's.
  Activate(*disk);
  manager.SetSensorActive(true);
  disk->Update(c_frame);
  EXPECT_TRUE(disk->IsSensorShowing());
  // The flag reads as on, so only the activation can be what keeps the sensor effect from
  // starting.
  EXPECT_FALSE(disk->GetSensorEffect()->IsStarted());
}

TEST_F(Panels, ADoneDiskIsNotDrawnAndALorechipHasNoPanel) {
  auto* chip = Spawn(gmPickupType_Data);
  EXPECT_EQ(chip->GetPanelActor(), nullptr);
  // This is the square of the panels' reach of 8.
  EXPECT_EQ(chip->GetCollectionRadiusSquared(), 64.0f);
  Activate(*chip);
  // 200 steps cover 20 seconds, more than the 13 of this show, so the limit only stops a show that
  // never ends. The chip is the only pickup spawned, so an active count of 0 means it has gone
  // back to its pool.
  for (int i = 0; i < 200 && manager.GetActiveCount() > 0; ++i) chip->Update(0.1f);
  EXPECT_EQ(chip->GetShowState(), gmPickupPanel::Show_Done);
  EXPECT_FALSE(chip->GetGotEffect()->IsStarted()) << "a Lorechip ends its got effect";
  EXPECT_EQ(manager.GetFreeCount(gmPickupType_Data), 1);
}

}  // namespace gmPickupPanelTest
