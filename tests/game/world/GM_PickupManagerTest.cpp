// The pickup manager: pools sized by what the level registers (always ten of each health orb, at most ten of
// anything), the free and active lists, the walks that survive a pickup leaving mid-walk, collection with and
// without panels, suspend and resume, and the configuration.
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/world/GM_PickupBase.h"
#include "game/world/GM_PickupCreatorBase.h"
#include "game/world/GM_PickupData.h"
#include "game/world/GM_PickupGizmite.h"
#include "game/world/GM_PickupHealth.h"
#include "game/world/GM_PickupManager.h"
#include "game/world/GM_PickupSidekickJuice.h"
#include "tests/game/world/TS_PickupGame.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WorldObjectScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gmPickupManagerTest {

using tsPickups::Config;
using tsPickups::Start;

// Each test calls Start itself, because the registered types and the configuration decide which
// pools exist, and they have to be settled before anything is spawned. TearDown also runs after a
// failed ASSERT, so the manager is shut down however a test ends. Members are destroyed in reverse
// order, so the manager goes before `saved`.
class Pickups : public ::testing::Test {
 protected:
  void TearDown() override { manager.Shutdown(); }
  // The null velocity makes a lying pickup, not a flying one. An empty or absent pool gives null,
  // and the helper passes that on unchecked, since several tests expect it.
  gmPickupBase* Spawn(gmPickupType type, const mlVector3D& at = mlVector3DZero) {
    return manager.SpawnPickup(type, at, mlQuaternionIdentity, nullptr);
  }

  tsPickups::SavedGame saved;
  gmPickupManager manager;
};

// A type from 4 to 51 maps to bit (type - 4): 28 gives bit 24 and 51 gives bit 47, so the result
// needs 64 bits. Types on either side of that range, the negative one included, must give 0 and
// not a shifted value.
TEST(PickupTypes, EachDiskCarriesOneGizmiteBitAndEveryOtherTypeNone) {
  EXPECT_EQ(gmPickupGizmiteIdentifier(0), 0u);
  EXPECT_EQ(gmPickupGizmiteIdentifier(3), 0u);
  EXPECT_EQ(gmPickupGizmiteIdentifier(4), 1u);
  EXPECT_EQ(gmPickupGizmiteIdentifier(28), 1ull << 24);
  EXPECT_EQ(gmPickupGizmiteIdentifier(51), 1ull << 47);
  EXPECT_EQ(gmPickupGizmiteIdentifier(52), 0u);
  EXPECT_EQ(gmPickupGizmiteIdentifier(-1), 0u);
}

TEST_F(Pickups, EachTypeIsMadeByTheCreatorOfItsClassWithTheEffectsOfItsKind) {
  // The two orb sizes are left out because they get their pools without being registered. 4 and 51
  // are the first and last disk types, so both ends of the range are tried.
  Start(manager, {gmPickupType_SidekickJuice, gmPickupType_Data, 4, 51});
  struct Case {
    gmPickupType type;
    const char* waiting;
    const char* got;
  };
  const Case cases[] = {{0, "Waiting Health Pickup Small", "Got Health Pickup Small"},
                        {1, "Waiting Health Pickup Large", "Got Health Pickup Large"},
                        {2, "Waiting GizmiteDisk Pickup", "Got GizmiteDisk Pickup"},
                        {3, "Waiting Data Pickup", "Got Data Pickup"},
                        {4, "Waiting GizmiteDisk Pickup", "Got GizmiteDisk Pickup"},
                        {51, "Waiting GizmiteDisk Pickup", "Got GizmiteDisk Pickup"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const gmPickupCreatorBase* creator = manager.GetCreator(c.type);
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->GetWaitingEffectName(), c.waiting);
    EXPECT_EQ(creator->GetGotEffectName(), c.got);
    EXPECT_TRUE(creator->GetModelName().empty());
    // This looks at the head of the free list without taking it, so the type is checked as the
    // pool was built, before any spawn could set it.
    const gmPickupBase* pickup = manager.GetFirstFreePickup(c.type);
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->GetPickupType(), c.type);
    // Type 2 uses the same effect names as the disks, so only the casts tell its class apart. Each
    // pickup must match exactly one of the four classes, and everything but the two orb sizes
    // counts as a panel.
    const bool health = c.type <= 1;
    EXPECT_EQ(dynamic_cast<const gmPickupHealth*>(pickup) != nullptr, health);
    EXPECT_EQ(dynamic_cast<const gmPickupSidekickJuice*>(pickup) != nullptr, c.type == 2);
    EXPECT_EQ(dynamic_cast<const gmPickupData*>(pickup) != nullptr, c.type == 3);
    EXPECT_EQ(dynamic_cast<const gmPickupGizmite*>(pickup) != nullptr, c.type >= 4);
    EXPECT_EQ(pickup->IsPanel(), !health);
  }
  EXPECT_EQ(manager.GetCreator(52), nullptr);
}

TEST_F(Pickups, ALevelWithoutPlacedPickupsStillHasTenOrbsOfEachSizeAndNoOtherPool) {
  Start(manager, {});
  for (gmPickupType t = 0; t < gmPickupType_Count; ++t)
    EXPECT_EQ(manager.GetFreeCount(t), t <= 1 ? 10 : 0) << "type " << t;
  for (int i = 0; i < 10; ++i) ASSERT_NE(Spawn(gmPickupType_HealthSmall), nullptr) << i;
  EXPECT_EQ(Spawn(gmPickupType_HealthSmall), nullptr) << "the eleventh small orb";
  EXPECT_NE(Spawn(gmPickupType_HealthLarge), nullptr) << "the large orbs have a pool of their own";
  // 7 is a valid disk type that fails only because nothing registered it, while 52, 53 and -1 lie
  // outside the types that have pools. All of them must come back as null and leave the active
  // count alone.
  for (const gmPickupType bad : {52, 53, -1, 7}) EXPECT_EQ(Spawn(bad), nullptr) << "type " << bad;
  EXPECT_EQ(manager.GetActiveCount(), 11);
  // The count is not the number of pickups that exist: it starts at the ten given to each orb size
  // and rises by one per spawn. Ten spawns make it 20, while the free list has gone from 10 to 0.
  EXPECT_EQ(manager.GetCount(gmPickupType_HealthSmall), 20) << "ten pooled, ten active";
}

TEST_F(Pickups, RegisteredPickupsSizeTheirPoolsAtMostTen) {
  struct Case {
    gmPickupType type;
    int registered;
    int pool;
    int count;
  };
  // Orbs get their standing ten on top of what is registered, so 15 small ones count as 25 and the
  // pool is cut to 10. Disks get no such addition: 12 registered count as 12, again with a pool of
  // 10. The count keeps the uncut number.
  const Case cases[] = {{9, 2, 2, 2}, {gmPickupType_HealthSmall, 15, 10, 25}, {gmPickupType_Data, 1, 1, 1},
                        {51, 12, 10, 12}, {gmPickupType_SidekickJuice, 10, 10, 10}};
  std::vector<gmPickupType> registered;
  for (const Case& c : cases)
    for (int i = 0; i < c.registered; ++i) registered.push_back(c.type);
  // The steps are written out here to show the order: configuration and registrations first, then
  // Startup, then Resume, which builds the pools from the counts. Registering gmPickupType_None
  // must leave the counts checked below as they are.
  manager.SetConfigData(Config());
  for (gmPickupType t : registered) manager.RegisterPickupType(t);
  manager.RegisterPickupType(gmPickupType_None);
  manager.Startup();
  manager.Resume();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(manager.GetFreeCount(c.type), c.pool);
    EXPECT_EQ(manager.GetCount(c.type), c.count);
  }
  EXPECT_EQ(manager.GetFreeCount(gmPickupType_HealthLarge), 10);
  EXPECT_EQ(manager.GetFreeCount(10), 0) << "an unregistered disk has no pool";
  // A placed disk tells the episode its Gizmite is in the level.
  EXPECT_NE(gmMetaGame::GetEpisodeData()->GetGizmitesInLevel() & gmPickupGizmiteIdentifier(9), 0u);
}

TEST_F(Pickups, ReleaseGivesThePickupBackOnceAndASecondReleaseChangesNothing) {
  Start(manager, {9});
  gmPickupBase* disk = Spawn(9, mlVector3D(1.0f, 2.0f, 3.0f));
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(manager.GetFirstActivePickup(), disk);
  EXPECT_EQ(manager.GetNextActivePickup(nullptr), disk);
  EXPECT_EQ(manager.GetFreeCount(9), 0);
  // One registered plus one spawned makes 2, though the pool holds a single disk. Giving the disk
  // back takes the spawned one off again, which is why the count is 1 after Kill.
  EXPECT_EQ(manager.GetCount(9), 2);
  EXPECT_EQ(disk->GetPosition().y, 2.0f);
  disk->Kill();
  EXPECT_EQ(manager.GetActiveCount(), 0);
  EXPECT_EQ(manager.GetFreeCount(9), 1);
  EXPECT_EQ(manager.GetCount(9), 1);
  // Released again (already free): its list is not looped and the count stays.
  manager.ReleasePickup(disk);
  EXPECT_EQ(manager.GetFreeCount(9), 1);
  EXPECT_EQ(manager.GetCount(9), 1);
  EXPECT_EQ(Spawn(9), disk) << "the same pickup comes out again";
}

TEST_F(Pickups, AWalkOverTheActiveListSurvivesEveryPickupLeavingIt) {
  // A timeout shorter than one frame: the update kills each orb as it is visited.
  Start(manager, {}, Config(20, 50, 0.01f));
  // The types alternate between 0 and 1, so three orbs of each size are active. Each leaves the
  // active list inside its own update, so the walk cannot depend on the current orb still being
  // linked there; stopping after the first would leave five active.
  for (int i = 0; i < 6; ++i) ASSERT_NE(Spawn(i % 2, mlVector3D(static_cast<float>(i), 0.0f, 0.0f)), nullptr);
  manager.UpdatePickups(1.0f / 30.0f);
  EXPECT_EQ(manager.GetActiveCount(), 0);
  EXPECT_EQ(manager.GetFreeCount(0), 10);
  EXPECT_EQ(manager.GetFreeCount(1), 10);
}

TEST_F(Pickups, SuspendKeepsTheCountsSoResumeRebuildsTheSamePools) {
  Start(manager, {9, 9});
  ASSERT_NE(Spawn(9), nullptr);
  ASSERT_NE(Spawn(9), nullptr);
  for (int i = 0; i < 4; ++i) ASSERT_NE(Spawn(gmPickupType_HealthLarge), nullptr);
  // Before this call the counts stand at 2 + 2 = 4 disks and 10 + 4 = 14 large orbs. Suspending
  // takes the active ones off, leaving 2 and 10, and Resume sizes the new pools from those
  // numbers. Pointers to pickups from before the call must not be used afterwards.
  manager.Suspend();
  EXPECT_EQ(manager.GetFirstActivePickup(), nullptr);
  EXPECT_EQ(manager.GetFreeCount(9), 0) << "the pools are gone";
  EXPECT_EQ(manager.GetCount(9), 2);
  EXPECT_EQ(manager.GetCount(gmPickupType_HealthLarge), 10);
  manager.Resume();
  EXPECT_EQ(manager.GetFreeCount(9), 2);
  EXPECT_EQ(manager.GetFreeCount(gmPickupType_HealthLarge), 10);
}

TEST_F(Pickups, CollectingWithPanelsSkippedTakesTheOrbButOffersNoPanel) {
  ts::WorldObjectScene scene;
  gmMorphonCreature& robot = scene.PlayerAt(mlVector3D(0.0f, 0.0f, 0.0f));
  gmMetaGameHeliantData& hero = *gmMetaGame::GetEpisodeData()->GetHeliantData();
  Start(manager, {gmPickupType_SidekickJuice, gmPickupType_Data, 9});
  // The three panels lie at the robot's own position, well within reach, so only the skip flag can
  // keep them from being offered in the first collection.
  for (const gmPickupType type : {gmPickupType_SidekickJuice, gmPickupType_Data, 9}) ASSERT_NE(Spawn(type), nullptr);
  ASSERT_NE(Spawn(gmPickupType_HealthSmall, mlVector3D(0.5f, 0.0f, 0.0f)), nullptr);
  // Emptying the level first leaves room below the maximum, so the orb's whole 20 points show in
  // the difference.
  hero.DecrementVitrionLevel(hero.GetVitrionMaximum());
  const float before = hero.GetVitrionLevel();

  manager.CollectPickups(robot.GetPlayer(), true);
  EXPECT_FLOAT_EQ(hero.GetVitrionLevel(), before + 20.0f) << "the small orb's energy";
  EXPECT_EQ(manager.GetActiveCount(), 3) << "only the orb went";
  EXPECT_EQ(manager.GetFreeCount(gmPickupType_HealthSmall), 10);
  EXPECT_EQ(scene.TakePrompt(), nullptr) << "no panel offered";

  // The same scene is collected again with panels allowed, so the prompt can only come from the
  // changed flag. The orb has already gone, which leaves the three panels as the active count.
  manager.CollectPickups(robot.GetPlayer(), false);
  gmMorphonContextMessageBase* prompt = scene.TakePrompt();
  ASSERT_NE(prompt, nullptr) << "a panel offered";
  EXPECT_EQ(prompt->GetContextButton(0), 61);
  EXPECT_EQ(manager.GetActiveCount(), 3) << "panels are not taken by touch";

  // Out of reach of the panels (radius 8) and without a player, nothing is offered or taken.
  gmMorphonCreature& far = scene.PlayerAt(mlVector3D(8.5f, 0.0f, 0.0f));
  manager.CollectPickups(far.GetPlayer(), false);
  EXPECT_EQ(scene.TakePrompt(), nullptr);
  // No expectation follows, so the test passes here simply by the call returning with a null
  // player.
  manager.CollectPickups(nullptr, false);
}

TEST(PickupConfig, AMissingKeyKeepsMinusOneAndIsNamedByVerify) {
  const gmPickupManagerConfigData full = Config(20, 50, 15.0f, 1.5f);
  EXPECT_TRUE(full.Verify().empty());
  EXPECT_EQ(full.GetHealthPoints(0), 20.0f);
  EXPECT_EQ(full.GetHealthPoints(1), 50.0f);
  for (const gmPickupType other : {2, 3, 9, 52}) EXPECT_EQ(full.GetHealthPoints(other), 0.0f);

  struct Case {
    const char* missing;
    float small, large, timeout, radius;
  };
  // A -1 in a row does two jobs: it keeps that key out of the data object below, and it is the
  // value the configuration must then report. Each row leaves out one key, so Verify must return
  // exactly one message.
  const Case cases[] = {{"HealthPoints_Small", -1, 50, 15, 1.5f},
                        {"HealthPoints_Large", 20, -1, 15, 1.5f},
                        {"HealthTimeout", 20, 50, -1, 1.5f},
                        {"HealthCollectionRadius", 20, 50, 15, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    auto object = ts::DataObject("PickupManagerConfig");
    if (c.small >= 0) ts::AddLong(*object, "HealthPoints_Small", 20);
    if (c.large >= 0) ts::AddLong(*object, "HealthPoints_Large", 50);
    if (c.timeout >= 0) ts::AddFloat(*object, "HealthTimeout", 15.0f);
    if (c.radius >= 0) ts::AddFloat(*object, "HealthCollectionRadius", 1.5f);
    const gmPickupManagerConfigData config(object.get());
    EXPECT_EQ(config.GetHealthPoints(0), c.small);
    EXPECT_EQ(config.GetHealthPoints(1), c.large);
    EXPECT_EQ(config.GetHealthTimeout(), c.timeout);
    EXPECT_EQ(config.GetHealthCollectionRadius(), c.radius);
    EXPECT_EQ(config.Verify(), std::vector<std::string>{std::string(c.missing) + " failed verify test"});
  }
  // A null object is read as one with no keys at all, so all four are reported.
  EXPECT_EQ(gmPickupManagerConfigData(nullptr).Verify().size(), 4u);
}

// The manager's own read: a disc without "PickupManagerConfig.bmd" leaves every key missing, and each goes out
// as a debug line while the values stay -1.
TEST(PickupConfig, ADiscWithoutTheFileNamesEveryKeyInADebugLine) {
  tsTempDataRoot root;
  dbDictionaryManager::Startup(true);
  testing::internal::CaptureStderr();
  // The default constructor reads the file itself and reports while it runs, so the capture has to
  // begin before this line. Nothing was written to the temporary root, so there is no file to
  // find.
  const gmPickupManagerConfigData config;
  const std::string output = testing::internal::GetCapturedStderr();
  dbDictionaryManager::Shutdown();
  for (const char* key : {"HealthPoints_Small", "HealthPoints_Large", "HealthTimeout", "HealthCollectionRadius"})
    EXPECT_NE(output.find(std::string(key) + " failed verify test\n"), std::string::npos) << key << "\n" << output;
  EXPECT_EQ(config.GetHealthTimeout(), -1.0f);
  EXPECT_EQ(config.GetHealthPoints(gmPickupType_HealthSmall), -1.0f);
}

TEST_F(Pickups, WithoutACollectionRadiusAnOrbIsTakenWithinOne) {
  Start(manager, {}, Config(20, 50, 15.0f, -1.0f));
  gmPickupBase* orb = Spawn(gmPickupType_HealthSmall);
  ASSERT_NE(orb, nullptr);
  // A missing radius is held as -1, and the square of -1 is 1, the value expected here. The test
  // compares squared distances: 0.99 gives 0.9801 and is inside, while exactly 1.0 is not.
  EXPECT_EQ(orb->GetCollectionRadiusSquared(), 1.0f);
  EXPECT_TRUE(orb->Test(mlVector3D(0.99f, 0.0f, 0.0f)));
  EXPECT_FALSE(orb->Test(mlVector3D(1.0f, 0.0f, 0.0f))) << "strictly within";
}

}  // namespace gmPickupManagerTest
