/*
 * Checks how the pool manager builds its pools from a level's actor class names, shares one memory
 * budget among them, and lends out the robots and the motion trail nodes. A test first sets the
 * episode data it needs, then calls Level, which files the names and starts the manager, and after
 * that works on the pools through the manager's static calls. The manager, the level data and the
 * episode data are global, so TearDown puts them back for the next test. Pool sizes, type bits and
 * slot numbers are written out as plain numbers, so a change to the game's pool table shows up
 * here.
 */
#include "game/actors/pools/GM_ActorPoolManager.h"

#include "animation/AN_AnimationManager.h"

#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/actors/pools/GM_ActorPool.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/actors/GM_ActorSuspended.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_EffectInstancePoolBase.h"
#include "game/effects/GM_EffectInstancePoolManager.h"
#include "game/effects/GM_MotionTrailParameters.h"
#include "game/effects/GM_EffectInstancePool.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"

#include "tests/support/TS_RobotFigures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds what the pools need before they start and undoes it afterwards. Level is left to the
// tests, because the episode's character and the effect system must be set up before the pools are
// built.
class ActorPoolManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // As in the game: the animation library is up, its actor list reserved, before the pools build.
    anAnimationManager::Startup(500, 50, 50);
    // The player's robot is made of its character's figure.
    m_robots.Load();
    // The episode is global state: the old value is kept here so that TearDown can put it back
    // after the test has run in episode 0.
    m_episode = gmMetaGame::GetEpisodeData()->GetEpisode();
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
  }
  void TearDown() override {
    gmMetaGame::GetEpisodeData()->SetEpisode(m_episode);
    // The pools go before the level data and the animation library that were up when they were
    // built. This call also runs after tests that have already shut the manager down themselves.
    gmActorPoolManager::Shutdown();
    // The level data may never have been started in this process: the test of fatal names calls
    // Level only inside a death test's child process.
    if (gmAnimLevelData::IsStarted()) gmAnimLevelData::Shutdown();
    gmMetaGame::GetEpisodeData()->GetHeliantData()->ClearData();
    gmCallRecord::SetRecord(nullptr);
    m_robots.Release();
    anAnimationManager::Shutdown();
  }
  // A level whose animation data lists these actor classes.
  static void Level(const std::vector<std::string>& actors) {
    // The names have to be in the list before the manager starts, since its start-up decides from
    // them which pools exist.
    gmAnimLevelData::Startup();
    for (const std::string& name : actors) gmAnimLevelData::ActorNames(0).push_back(name);
    gmActorPoolManager::Startup();
  }
  static gmActorPoolManager& Manager() { return *gmActorPoolManager::GetInstance(); }

  int m_episode = 0;
  std::vector<std::string> m_record;
  ts::RobotFigures m_robots;
};

TEST_F(ActorPoolManager, AliasesShareTheirClasssPoolAndTheSuspendedPoolIsAlwaysThere) {
  // Both names lead to one pool, so two names give a count of 2 only because the placeholders'
  // pool is added to the single medium pool.
  Level({"gmActorGrenadeGrunt", "gmActorMediumGrunt"});
  EXPECT_EQ(Manager().GetPoolCount(), 2) << "the medium grunts' pool and the placeholders'";
  gmActorPoolBase* medium = gmActorPoolManager::GetPool("gmActorMediumGrunt");
  ASSERT_NE(medium, nullptr);
  EXPECT_EQ(medium->GetSize(), 20);
  EXPECT_EQ(gmActorPoolManager::GetPool("gmActorGrenadeGrunt"), medium);
  // Bit 11 is the mask 0x800, the medium grunts' type in the masks of the next test.
  EXPECT_EQ(Manager().GetPoolOfTypeBit(11), medium);
  ASSERT_NE(gmActorPoolManager::GetSuspendedPool(), nullptr);
  // The placeholders' pool exists from start-up but has no slots until CreateSuspended gives it a
  // size.
  EXPECT_EQ(gmActorPoolManager::GetSuspendedPool()->GetSize(), 0);
  EXPECT_EQ(gmActorPoolManager::GetPool("gmActorLightGrunt"), nullptr);
}

TEST_F(ActorPoolManager, ActorCountsSumThePoolsOfTheMasksTypes) {
  Level({"gmActorLightGrunt", "gmActorMediumGrunt", "gmActorTurret", "gmActorBossHullox"});
  // 30 light grunts under 0x400 and 20 medium grunts under 0x800 add up to 50. The counts are pool
  // sizes, so it does not matter how many actors are built.
  EXPECT_EQ(Manager().GetNumberOfActors(0x400 | 0x800), 50);
  EXPECT_EQ(Manager().GetNumberOfActors(0x100000000ull), 10) << "the turret's bit is above 32";
  // Bit 31 alone must find the single boss. A mask widened from a signed 32-bit value would set
  // bit 32 as well and count the 10 turrets too, giving 11.
  EXPECT_EQ(Manager().GetNumberOfActors(0x80000000ull), 1);
  // A type that has no pool in this level adds nothing.
  EXPECT_EQ(Manager().GetNumberOfActors(0x1000), 0);
}

TEST_F(ActorPoolManager, TheSuspendedPoolHasATenthSpareBuiltOnDemand) {
  Level({});
  // 20 placeholders plus a tenth, 2, make 22 slots. Only the 20 permanent ones are built at once,
  // which is why the available count stays at 20.
  gmActorPoolManager::CreateSuspended(20);
  gmActorPoolBase* pool = gmActorPoolManager::GetSuspendedPool();
  EXPECT_EQ(pool->GetSize(), 22);
  EXPECT_EQ(pool->GetPermanentCount(), 20);
  EXPECT_EQ(pool->GetAvailableCount(), 20);
  EXPECT_TRUE(pool->GetItem(0).actor->IsSuspendedActor());
  // A further call sets the size anew instead of adding to it, and the pool object stays the same,
  // so the pointer taken above still serves.
  gmActorPoolManager::CreateSuspended(0);
  EXPECT_EQ(pool->GetSize(), 0);
  EXPECT_EQ(pool->GetAvailableCount(), 0);
}

TEST_F(ActorPoolManager, ABudgetSpentWithNothingUnusedRefusesAndDestroysNothing) {
  Level({"gmActorHeavyGrunt", "gmActorMediumGrunt"});
  gmActorPoolBase* heavy = gmActorPoolManager::GetPool("gmActorHeavyGrunt");
  gmActorPoolBase* medium = gmActorPoolManager::GetPool("gmActorMediumGrunt");
  // The costs are known before any actor has been lent. A cost of 0 would fit into a full budget
  // and make the refusals below meaningless.
  ASSERT_GT(heavy->GetInstanceCost(), 0);
  ASSERT_GT(medium->GetInstanceCost(), heavy->GetInstanceCost()) << "the grunt's body, the medium one with its grenade throw";
  medium->GetActorFromPool();  // its permanent actor
  EXPECT_TRUE(gmActorPoolManager::CanICreateNewActor(medium));
  // Charges the manager with all that is left, so that memory in use equals the budget exactly and
  // one more actor cannot fit.
  gmActorPoolManager::AdjustMemoryUsage(Manager().GetMemoryBudget() - Manager().GetMemoryInUse());
  EXPECT_FALSE(gmActorPoolManager::CanICreateNewActor(medium));
  // Lending obeys the same budget: a pool with free slots still returns null when its next actor
  // cannot be paid for, so callers have to check the result.
  EXPECT_EQ(medium->GetActorFromPool(), nullptr);
  // A null pool is answered with a refusal.
  EXPECT_FALSE(gmActorPoolManager::CanICreateNewActor(nullptr));
}

TEST_F(ActorPoolManager, OtherPoolsOldestUnusedActorsGoFirstUntilThereIsRoom) {
  Level({"gmActorHeavyGrunt", "gmActorMediumGrunt"});
  gmActorPoolBase* heavy = gmActorPoolManager::GetPool("gmActorHeavyGrunt");
  gmActorPoolBase* medium = gmActorPoolManager::GetPool("gmActorMediumGrunt");
  std::vector<gmActorBase*> lent;
  for (int i = 0; i < 4; ++i) lent.push_back(heavy->GetActorFromPool());
  // Slot 0 stays lent. Slots 1, 2 and 3 come back in that order, which makes 1 the oldest unused
  // actor and 3 the newest.
  for (int i = 1; i < 4; ++i) heavy->ReturnActorToPool(lent[static_cast<std::size_t>(i)]);
  // An actor's cost depends on the type sizes of the host, so the test follows whichever rule
  // applies: at or above the limit a returned actor is destroyed at once, below it the actor is
  // kept built for the next loan.
  if (heavy->GetInstanceCost() >= gmActorPoolBase::c_keepBuiltBelowCost) {
    // The grunt body with its whole effect switcher costs more than a returned actor may keep (2,384 bytes
    // on this host): the returned ones are destroyed at once, so with no room there is nothing to free.
    EXPECT_EQ(heavy->GetAvailableCount(), 0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(heavy->GetItem(i).actor, nullptr) << i;
    medium->GetActorFromPool();
    gmActorPoolManager::AdjustMemoryUsage(Manager().GetMemoryBudget() - Manager().GetMemoryInUse());
    EXPECT_FALSE(gmActorPoolManager::CanICreateNewActor(medium));
    return;
  }
  ASSERT_EQ(heavy->GetAvailableCount(), 3);
  medium->GetActorFromPool();
  // Exactly no room: the two pools' actors cost the same, so two must go to leave some.
  gmActorPoolManager::AdjustMemoryUsage(Manager().GetMemoryBudget() - Manager().GetMemoryInUse());
  // This is more than a question: to be able to say yes, the manager destroys unused actors of the
  // other pool, and it stops as soon as there is room.
  EXPECT_TRUE(gmActorPoolManager::CanICreateNewActor(medium));
  EXPECT_EQ(heavy->GetAvailableCount(), 1);
  // The slots are examined, not the old pointers: lent[1] and lent[2] point to destroyed actors by
  // now and must not be followed.
  EXPECT_EQ(heavy->GetItem(1).actor, nullptr);
  EXPECT_EQ(heavy->GetItem(2).actor, nullptr);
  EXPECT_EQ(heavy->GetItem(3).actor, lent[3]);
  EXPECT_NE(medium->GetActorFromPool(), nullptr);
}

TEST_F(ActorPoolManager, ThePlayersActorIsLentOnceUntilReleased) {
  // The character has to be set before Level, because the robots are made for the character the
  // episode plays when the manager starts.
  gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(1);
  Level({});
  gmMorphonActor* robot = Manager().GetPlayerActor(1);
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->GetHeliantID(), 1);
  // There is one actor per character, so a second request gets null until the first borrower has
  // released it.
  EXPECT_EQ(Manager().GetPlayerActor(1), nullptr);
  Manager().ReleasePlayerActor(robot);
  EXPECT_EQ(Manager().GetPlayerActor(1), robot);
  EXPECT_EQ(Manager().GetPlayerActor(2), nullptr) << "no actor for a character the episode does not play";
}

TEST_F(ActorPoolManager, TheCompanionsActorIsLentOnceUntilReleased) {
  gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(2);
  Level({});
  // The companion's number is read from the episode data, so the test does not depend on which
  // companion belongs to character 2.
  const unsigned short companion = gmMetaGame::GetEpisodeData()->GetHeliantData()->GetHeliantSidekick();
  gmSidekickActor* sidekick = Manager().GetSidekickActor(companion);
  ASSERT_NE(sidekick, nullptr);
  EXPECT_EQ(sidekick->GetSidekickID(), companion);
  EXPECT_EQ(Manager().GetSidekickActor(companion), nullptr);
  Manager().ReleaseSidekickActor(sidekick);
  // Releasing null is allowed and leaves the companion just returned available.
  Manager().ReleaseSidekickActor(nullptr);
  EXPECT_EQ(Manager().GetSidekickActor(companion), sidekick);
  // The companion is on loan again at this point, from the line above. Suspending does not wait
  // for its return, and requests for either robot give null until Resume.
  Manager().Suspend();
  EXPECT_EQ(Manager().GetSidekickActor(companion), nullptr) << "suspended: no robot actors";
  EXPECT_EQ(Manager().GetPlayerActor(2), nullptr);
  Manager().Resume();
  EXPECT_NE(Manager().GetPlayerActor(2), nullptr);
}

TEST_F(ActorPoolManager, EachSwordOrSlapFighterBringsItsTrailPoolThatLendsTheLastReturnedFirst) {
  gmDataDrivenEffectSystem effects;
  // The effect system must be up before Level, since each trail pool looks up its effect by name
  // in the archive. It must also outlive the pools, hence the explicit order of shutdown at the
  // end.
  effects.StartupPhase1();
  Level({"gmActorSarge", "gmActorBossSkyrend", "gmActorBossHullox"});
  using Trails = gmEffectInstancePool<gmMotionTrailParameters>;
  // One fighter's trail pool: its fixed slot, the name of its effect and how many nodes it can
  // lend at once.
  struct Case {
    int slot;
    const char* effect;
    int nodes;
  };
  for (const Case& c : {Case{0, "SargeSwordMotionTrail", 3}, Case{1, "SkyrendSwordMotionTrail", 3},
                        Case{2, "HulloxSnapSlapTrail", 1}}) {
    SCOPED_TRACE(c.effect);
    // The manager hands out the base type. The cast gives null both for an empty slot and for a
    // pool of another parameter type.
    auto* trails = dynamic_cast<Trails*>(gmEffectInstancePoolManager::GetPool(c.slot));
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->GetCount(), c.nodes);
    EXPECT_EQ(trails->GetFreeCount(), c.nodes);
    // The pool's effect is the archive's entry of that name (empty: the test disc has no effect file).
    EXPECT_EQ(trails->GetEffect(), gmDataDrivenEffectArchive::GetInstance()->FindEffect(c.effect));
    std::vector<Trails::Node*> lent;
    // Takes every node, so that the next request has to fail and a returned node is the only one
    // that can be lent again.
    for (int i = 0; i < c.nodes; ++i) lent.push_back(trails->GetNewEffectInstance());
    EXPECT_EQ(trails->GetNewEffectInstance(), nullptr) << "every node lent";
    trails->SetFreeInstance(lent.front());
    EXPECT_EQ(trails->GetNewEffectInstance(), lent.front()) << "the one just returned";
    // With a single node there is no lent[1], so the check of the order is left to the larger
    // pools.
    if (c.nodes > 1) {
      // Two given back: the later is lent first, then the earlier.
      trails->SetFreeInstance(lent[0]);
      trails->SetFreeInstance(lent[1]);
      EXPECT_EQ(trails->GetNewEffectInstance(), lent[1]);
      EXPECT_EQ(trails->GetNewEffectInstance(), lent[0]);
      EXPECT_EQ(trails->GetNewEffectInstance(), nullptr);
    }
    // Every node is out again at this point, in both cases, so each is returned exactly once and
    // the free count comes back to the full number.
    for (Trails::Node* node : lent) trails->SetFreeInstance(node);
    EXPECT_EQ(trails->GetFreeCount(), c.nodes);
  }
  // Done here and not left to TearDown, because the local effect system ends with this test and
  // the trail pools must go first.
  gmActorPoolManager::Shutdown();
  for (int slot = 0; slot < gmEffectInstancePoolManager::c_slotCount; ++slot)
    EXPECT_EQ(gmEffectInstancePoolManager::GetPool(slot), nullptr);
  effects.Shutdown();
}

TEST_F(ActorPoolManager, ATrailPoolComesOnlyWithItsFightersPool) {
  gmDataDrivenEffectSystem effects;
  effects.StartupPhase1();
  Level({"gmActorBossHullox"});
  EXPECT_EQ(gmEffectInstancePoolManager::GetPool(0), nullptr);
  EXPECT_EQ(gmEffectInstancePoolManager::GetPool(1), nullptr);
  // The slot belongs to the fighter and not to the order of creation: the only trail pool of this
  // level still sits in slot 2, with 0 and 1 empty.
  ASSERT_NE(gmEffectInstancePoolManager::GetPool(2), nullptr);
  EXPECT_EQ(gmEffectInstancePoolManager::GetPool(2)->GetCount(), 1);
  gmActorPoolManager::Shutdown();
  effects.Shutdown();
}

TEST_F(ActorPoolManager, PoolsAreFoundByNameInTheTable) {
  Level({"gmActorSarge", "gmActorLightGrunt"});
  gmActorPoolBase* sarge = gmActorPoolManager::GetPool("gmActorSarge");
  ASSERT_NE(sarge, nullptr);
  EXPECT_EQ(sarge->GetName(), qorString("gmActorSarge"));
  EXPECT_NE(gmActorPoolManager::GetPool("gmActorLightGrunt"), sarge);
  // Only the case of one letter differs, and that is enough for the lookup to give null.
  EXPECT_EQ(gmActorPoolManager::GetPool("gmActorsarge"), nullptr) << "names match exactly";
}

TEST_F(ActorPoolManager, NamesWithoutAPoolAreFatal) {
  for (const char* name : {"gmActorArcwhip", "gmActorNobody"}) {
    // Level runs in the death test's child process, which exits with code 1. The parent never
    // starts the pools, so the loop can try the next name from a fresh state. The valid name in
    // front shows that one good class does not excuse the other.
    EXPECT_EXIT(Level({"gmActorLightGrunt", name}), ::testing::ExitedWithCode(1),
                "actor \"" + std::string(name) + "\" has no actor pool")
        << name;
  }
}

TEST_F(ActorPoolManager, SuspendEmptiesThePoolsAndResumeRebuildsTheirPermanents) {
  Level({"gmActorLightGrunt"});
  EXPECT_NE(gmActorLightGrunt::GetStaticDataOfType(), nullptr);
  gmActorPoolManager::CreateSuspended(2);
  gmActorPoolBase* light = gmActorPoolManager::GetPool("gmActorLightGrunt");
  // Taken after the placeholders are built and before any grunt is lent, so it is the level that
  // memory must fall back to on suspension.
  const int placeholderMemory = Manager().GetMemoryInUse();
  light->GetActorFromPool();
  light->GetActorFromPool();
  EXPECT_GT(Manager().GetMemoryInUse(), placeholderMemory);
  // Both grunts are still on loan: suspending takes lent actors too, so pointers to them are dead
  // afterwards.
  Manager().Suspend();
  // The 30 slots remain and only their actors are gone, which lets Resume refill the same pool.
  EXPECT_EQ(light->GetSize(), 30);
  EXPECT_EQ(light->GetAvailableCount(), 0);
  EXPECT_EQ(light->GetItem(0).actor, nullptr);
  EXPECT_EQ(Manager().GetMemoryInUse(), placeholderMemory) << "the placeholders' blocks stay";
  EXPECT_EQ(gmActorPoolManager::GetSuspendedPool()->GetAvailableCount(), 2) << "placeholders stay";
  EXPECT_EQ(gmActorLightGrunt::GetStaticDataOfType(), nullptr) << "the type's shared data went with its actors";
  Manager().Resume();
  EXPECT_NE(gmActorLightGrunt::GetStaticDataOfType(), nullptr);
  // Two grunts were built before, but only the one permanent actor is made again; others are built
  // when asked for.
  EXPECT_EQ(light->GetAvailableCount(), 1);
  // Slot 0 was lent before the suspension. The loan does not survive it: the rebuilt actor is
  // free.
  EXPECT_EQ(light->GetItem(0).state, gmPoolItem::c_free);
}

}  // namespace
