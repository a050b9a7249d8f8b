// The creature base: damage and invulnerability, the tree, the life cycle with bodies lent by the actor
// pools, the death drop of pickups and the motion trackers.
#include "game/actors/GM_CreatureBase.h"

#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/creatures/GM_CreatureBossGaleth.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/actors/spawning/GM_CreatureFactory.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/flow/level/GM_CreatureTrigger.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/world/GM_PickupBase.h"
#include "game/world/GM_PickupManager.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/support/TS_UISoundsHeard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <cmath>

namespace {

// Slots of the pool whose actor is lent.
int LentCount(const gmActorPoolBase* pool) {
  // A slot must both hold an actor and be marked lent, so slots whose actor is not built are never
  // counted.
  int lent = 0;
  for (int i = 0; i < pool->GetSize(); ++i)
    if (pool->GetItem(i).actor != nullptr && pool->GetItem(i).state == gmPoolItem::c_lent) ++lent;
  return lent;
}

using tsCreatureLife::CreatureLife;

// A creature that keeps the messages it gets.
class Listener : public gmCreatureBase {
 public:
  Listener() : gmCreatureBase(nullptr, 0x10) {}
  // The message is copied out of the handle, so a test can examine its type and sender long after
  // the handler has returned.
  void HandleMessage(const gmCreatureMessageHandle& handle) override {
    gmCreatureMessage message;
    handle.GetMessage(message);
    messages.push_back(message);
  }
  std::vector<gmCreatureMessage> messages;
};

// Adds the factory, the tuning data, the messages and the pickups to the life-cycle fixture. Stand
// and Hit give the tests a creature with a body and a blow with a known source.
class CreatureBase : public CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    gmCreatureFactory::Startup();
    // The dictionary has to be loaded before the data manager's Initialise, which ends the program
    // when it finds none.
    Dictionary();
    gmCreatureDataManager::Startup();
    gmCreatureDataManager::Initialise();
    gmCreatureMessageManager::Startup();
    pickups = std::make_unique<gmPickupManager>();
    pickups->Startup();
    pickups->Resume();
  }
  void TearDown() override {
    // Everything is taken down in the reverse order of SetUp, and the base fixture goes last
    // because it was set up first.
    pickups->Shutdown();
    pickups.reset();
    gmCreatureMessageManager::Shutdown();
    gmCreatureDataManager::Shutdown();
    gmCreatureFactory::Shutdown();
    CreatureLife::TearDown();
  }
  std::unique_ptr<gmPickupManager> pickups;
  // A light grunt spawned and resumed, standing at `at`.
  void Stand(gmCreatureBase& creature, const mlVector3D& at) {
    // This sets the placeholder pool to exactly one, so Stand serves one creature at a time. Tests
    // with two living creatures size the pool themselves.
    gmActorPoolManager::CreateSuspended(1);
    // Initialise only lends a placeholder and leaves the creature suspended; Resume then exchanges
    // it for a real body. The position can be set on the body only after both.
    creature.Initialise();
    creature.Resume();
    // A fatal assertion leaves only this helper, not the test that called it; it keeps the next
    // line from following a null actor.
    ASSERT_NE(creature.GetActor(), nullptr);
    creature.GetActor()->SetPosition(at);
  }
  // A hit by the attacker below: a thinking creature's damage records name who hit it.
  gmDamageDetails Hit(float amount) {
    gmDamageDetails damage;
    damage.amount = amount;
    // The record holds a plain pointer, so it has to name something that outlives the hit; the
    // fixture's member does.
    damage.attacker = &m_attacker;
    return damage;
  }
  gmMorphonCreature m_attacker{nullptr};
};

TEST_F(CreatureBase, GodModeEnemiesStopsAllDamageThePlayersToo) {
  ts::GameConfigChanges changes;
  changes.values = {{"godModeEnemies", "true"}};
  // The setting has to be in force before the creatures are constructed, since they are checked
  // for invulnerability right afterwards, before any Initialise.
  Config(changes);
  gmCreatureLightGrunt grunt(nullptr);
  gmMorphonCreature player(nullptr);
  EXPECT_TRUE(grunt.IsCreatureState(gmCreatureBase::State_Invulnerable));
  EXPECT_TRUE(player.IsCreatureState(gmCreatureBase::State_Invulnerable));
  Stand(grunt, mlVector3D(1, 2, 0));
  EXPECT_EQ(grunt.GetCurrentHealth(), grunt.GetMaxHealth());
  grunt.TakeDamage(Hit(25.0f));
  EXPECT_EQ(grunt.GetCurrentHealth(), grunt.GetMaxHealth());
  // Kill gives the body back to its pool before the local grunt goes out of scope.
  grunt.Kill(false);
}

TEST_F(CreatureBase, DamageTakesHealthButNotFromTheDeadWhoStillSoundAboveTwo) {
  tsUISoundsHeard sounds;
  // Counts the positional voices that carry the hit sound, so a blow is heard even where no health
  // can change.
  const auto hits = [&] { return sounds.Positional(static_cast<gmSoundID>(gmCreatureBase::c_hitSound)); };
  gmCreatureLightGrunt grunt(nullptr);
  EXPECT_FALSE(grunt.IsCreatureState(gmCreatureBase::State_Invulnerable));
  Stand(grunt, mlVector3DZero);
  grunt.TakeDamage(Hit(25.0f));
  EXPECT_EQ(grunt.GetCurrentHealth(), grunt.GetMaxHealth() - 25.0f);
  EXPECT_EQ(hits(), 1);
  grunt.Kill(false);
  // Health is read through the body. A dead creature has returned it, and the answer is then -1,
  // not 0.
  EXPECT_EQ(grunt.GetCurrentHealth(), -1.0f) << "no body once dead";
  // The limit is strict: 2.0 stays silent while the 2.5 below is heard, so the count goes from 1
  // to 2 only with the second blow.
  grunt.TakeDamage(Hit(2.0f));
  EXPECT_EQ(hits(), 1) << "2.0 is not above 2.0";
  gmDamageDetails hard = Hit(2.5f);
  hard.position = mlVector3D(4.0f, 5.0f, 6.0f);
  grunt.TakeDamage(hard);
  ASSERT_EQ(hits(), 2);
  // The newest voice plays where the hit landed.
  const gmSoundNode* newest = nullptr;
  // The voice of the first blow may still occupy a node with the same sound, so the highest unique
  // id picks out the latest one.
  for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
    const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
    if (node.GetSoundID() == gmCreatureBase::c_hitSound && (newest == nullptr || node.GetUniqueID() > newest->GetUniqueID()))
      newest = &node;
  }
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->GetPosition().x, 4.0f);
  EXPECT_EQ(newest->GetPosition().z, 6.0f);
}

TEST_F(CreatureBase, AddChildPutsChildrenWhereTheIndexSays) {
  Listener parent;
  gmCreatureTrigger a(nullptr), b(nullptr), c(nullptr), d(nullptr), e(nullptr);
  auto order = [&parent] {
    std::vector<const gmCreatureBase*> out;
    for (gmCreatureBase* k = parent.GetFirstChild(); k != nullptr; k = parent.GetNextChild(k)) out.push_back(k);
    return out;
  };
  // Traced step by step: a gives [a], b as last gives [a, b], c at 1 gives [a, c, b], and d at 0
  // gives [d, a, c, b].
  a.SetParent(&parent, 0);
  b.SetParent(&parent, gmCreatureBase::c_lastChild);
  c.SetParent(&parent, 1);
  d.SetParent(&parent, 0);
  EXPECT_EQ(order(), (std::vector<const gmCreatureBase*>{&d, &a, &c, &b}));
  e.SetParent(&parent, 9);
  EXPECT_EQ(order(), (std::vector<const gmCreatureBase*>{&d, &a, &c, &b, &e})) << "past the end appends";
  // e is already a child of this parent. It has to leave its old place before it is put in at 0,
  // or the list would hold it twice.
  e.SetParent(&parent, 0);
  EXPECT_EQ(order(), (std::vector<const gmCreatureBase*>{&e, &d, &a, &c, &b})) << "moved, not doubled";
  for (gmCreatureBase* k : {&a, &b, &c, &d, &e}) k->SetParent(nullptr, 0);
  EXPECT_EQ(parent.GetFirstChild(), nullptr);
}

TEST_F(CreatureBase, TreeWalksGoDepthFirstAndActiveWalksSkipUninitialisedAndDead) {
  Listener root;
  gmCreatureTrigger a(nullptr), a1(nullptr), a2(nullptr), b(nullptr);
  // Each insertion at 0 goes in front, so the later one comes first: a before b, and a1 before a2.
  b.SetParent(&root, 0);
  a.SetParent(&root, 0);
  a2.SetParent(&a, 0);
  a1.SetParent(&a, 0);
  EXPECT_EQ(root.GetNext(), &a);
  EXPECT_EQ(a.GetNext(), &a1);
  EXPECT_EQ(a1.GetNext(), &a2);
  // a2 has neither a child nor a next sibling, so the walk climbs to a and goes on with a's
  // sibling b.
  EXPECT_EQ(a2.GetNext(), &b);
  EXPECT_EQ(b.GetNext(), nullptr);
  // Skipping a node does not skip its children: a is passed over, yet a2 below it is still found.
  // Suspended counts as active for this walk; only uninitialised and dead are left out.
  a.SetStatus(gmCreatureBase::Status_Uninitialised);
  a1.SetStatus(gmCreatureBase::Status_Dead);
  a2.SetStatus(gmCreatureBase::Status_Suspended);
  b.SetStatus(gmCreatureBase::Status_Active);
  EXPECT_EQ(root.GetNextActive(), &a2);
  EXPECT_EQ(a2.GetNextActive(), &b);
  EXPECT_EQ(b.GetNextActive(), nullptr);
  for (gmCreatureBase* k : {&a1, &a2, &a, &b}) k->SetParent(nullptr, 0);
}

TEST_F(CreatureBase, LifeCycleLendsAPlaceholderWhileSuspendedAndABodyWhileActive) {
  Listener parent;
  gmCreatureLightGrunt grunt(nullptr);
  grunt.SetParent(&parent, 0);
  gmActorPoolManager::CreateSuspended(1);
  // The creature knows its body pool before it has been initialised.
  gmActorPoolBase* bodies = grunt.GetActorPool();
  ASSERT_NE(bodies, nullptr);
  EXPECT_EQ(bodies->GetName(), "gmActorLightGrunt");
  gmActorPoolBase* placeholders = gmActorPoolManager::GetSuspendedPool();

  grunt.Initialise();
  EXPECT_EQ(grunt.GetStatus(), gmCreatureBase::Status_Suspended);
  ASSERT_NE(grunt.GetActor(), nullptr);
  EXPECT_TRUE(grunt.GetActor()->IsSuspendedActor());
  EXPECT_EQ(LentCount(placeholders), 1);

  grunt.Resume();
  EXPECT_EQ(grunt.GetStatus(), gmCreatureBase::Status_Active);
  ASSERT_NE(grunt.GetActor(), nullptr);
  EXPECT_FALSE(grunt.GetActor()->IsSuspendedActor());
  // The exchange returns the placeholder, so a creature holds one actor at a time, never both.
  EXPECT_EQ(LentCount(placeholders), 0);
  EXPECT_EQ(LentCount(bodies), 1);
  grunt.GetActor()->SetPosition(mlVector3D(4, 5, 6));

  grunt.Suspend();
  EXPECT_EQ(LentCount(bodies), 0);
  ASSERT_NE(grunt.GetActor(), nullptr);
  EXPECT_TRUE(grunt.GetActor()->IsSuspendedActor());
  EXPECT_EQ(grunt.GetPosition().x, 4.0f) << "the placeholder keeps the body's place";

  // Killed while suspended, the creature has only a placeholder to give back, and that must return
  // to its pool as a body would.
  grunt.Kill(false);
  EXPECT_EQ(grunt.GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(grunt.GetActor(), nullptr);
  EXPECT_EQ(LentCount(placeholders), 0);
  // Exactly one message in the whole life so far: Initialise, Resume and Suspend told the parent
  // nothing, only the death did.
  ASSERT_EQ(parent.messages.size(), 1u);
  EXPECT_EQ(parent.messages[0].type, gmCreatureMessage::MSG_CHILD_STATE_CHANGED);
  EXPECT_EQ(parent.messages[0].sender, &grunt);
  grunt.Uninitialise();
  EXPECT_EQ(grunt.GetStatus(), gmCreatureBase::Status_Uninitialised);
  grunt.SetParent(nullptr, 0);
}

// A suspension puts the body back in its pool and a resume takes one again, maybe another creature's since:
// the hurt goes with the creature, not with the body, and a new life starts whole.
TEST_F(CreatureBase, ACreatureResumesWithTheHealthItWasSuspendedWithWhicheverBodyItGets) {
  gmCreatureLightGrunt hurt(nullptr), whole(nullptr);
  gmActorPoolManager::CreateSuspended(2);
  // One body for two creatures forces them to take turns with the same actor, which would show any
  // hurt left behind on it.
  gmActorPoolManager::SetPoolCapacity("gmActorLightGrunt", 1);
  hurt.Initialise();
  whole.Initialise();
  hurt.Resume();
  ASSERT_NE(hurt.GetActor(), nullptr);
  const float full = hurt.GetMaxHealth();
  hurt.TakeDamage(Hit(25.0f));
  hurt.TakeDamage(Hit(10.0f));
  ASSERT_EQ(hurt.GetCurrentHealth(), full - 35.0f);
  const gmActorBase* body = hurt.GetActor();

  // Must come before the other creature's Resume, as the pool has no second body to lend.
  hurt.Suspend();
  whole.Resume();
  ASSERT_EQ(whole.GetActor(), body) << "the one body of the pool, lent again";
  EXPECT_EQ(whole.GetCurrentHealth(), full) << "the other creature's hurt stays with it";
  whole.TakeDamage(Hit(5.0f));
  whole.Suspend();

  // 25 and 10 were taken before the suspension, so full - 35 has to come back, although the body
  // has since belonged to a creature at full - 5.
  hurt.Resume();
  ASSERT_EQ(hurt.GetActor(), body);
  EXPECT_EQ(hurt.GetCurrentHealth(), full - 35.0f) << "both hits still count";
  hurt.TakeDamage(Hit(5.0f));
  EXPECT_EQ(hurt.GetCurrentHealth(), full - 40.0f);
  // A second round keeps it again, and the other's too.
  hurt.Suspend();
  // Reading back full - 40 shows that the stored hurt is replaced at each suspension and not added
  // to what was kept before: adding would give 35 + 40.
  hurt.Resume();
  EXPECT_EQ(hurt.GetCurrentHealth(), full - 40.0f);
  hurt.Suspend();
  whole.Resume();
  EXPECT_EQ(whole.GetCurrentHealth(), full - 5.0f);
  whole.Kill(false);

  // Killed while suspended and made anew (as a generator makes it again), it starts whole.
  hurt.Resume();
  // Suspending first makes sure that a stored hurt exists when the creature is killed. The new
  // life has to drop it, or it would start at full - 40.
  hurt.Suspend();
  hurt.Kill(false);
  hurt.Uninitialise();
  hurt.Initialise();
  hurt.Resume();
  ASSERT_NE(hurt.GetActor(), nullptr);
  EXPECT_EQ(hurt.GetCurrentHealth(), full);
  hurt.Kill(false);
}

TEST_F(CreatureBase, WithoutPlaceholdersACreatureDiesAndWithoutBodiesItStaysSuspended) {
  Listener parent;
  gmCreatureLightGrunt first(nullptr), second(nullptr);
  first.SetParent(&parent, 0);
  second.SetParent(&parent, 0);
  // A single placeholder has no spare, and capacity 0 leaves no bodies, so both kinds of shortage
  // occur in one test.
  gmActorPoolManager::CreateSuspended(1);
  gmActorPoolManager::SetPoolCapacity("gmActorLightGrunt", 0);
  first.Initialise();
  EXPECT_EQ(first.GetStatus(), gmCreatureBase::Status_Suspended);
  second.Initialise();
  EXPECT_EQ(second.GetStatus(), gmCreatureBase::Status_Dead) << "no placeholder left";
  // Only the second creature's death was reported; the first one's successful Initialise sent
  // nothing.
  ASSERT_EQ(parent.messages.size(), 1u);
  EXPECT_EQ(parent.messages[0].sender, &second);
  EXPECT_FALSE(first.CanObtainActor());
  first.Resume();
  EXPECT_EQ(first.GetStatus(), gmCreatureBase::Status_Suspended) << "no body: unchanged";
  // A Resume that gets no body leaves the placeholder in place, so the creature keeps its position
  // and can be resumed later.
  EXPECT_TRUE(first.GetActor()->IsSuspendedActor());
  first.Kill(false);
  first.SetParent(nullptr, 0);
  second.SetParent(nullptr, 0);
}

TEST_F(CreatureBase, PickupsLieThreeUnitsOutInARingSmallFirstAndNoneForABoss) {
  gmCreatureLightGrunt grunt(nullptr);
  const mlVector3D at(10.0f, -4.0f, 2.0f);
  Stand(grunt, at);
  grunt.SpawnPickup();
  // The active list holds the last spawned first.
  std::vector<const gmPickupBase*> spawned;
  // Inserting at the front turns the newest-first list around, so that index 0 is the pickup
  // spawned first.
  for (const gmPickupBase* p = pickups->GetFirstActivePickup(); p != nullptr; p = p->GetNextPickup())
    spawned.insert(spawned.begin(), p);
  ASSERT_EQ(spawned.size(), 5u);
  // Five pickups share the full circle, 360 / 5 = 72 degrees apart, starting along the x axis.
  const float degrees[] = {0, 72, 144, 216, 288};
  for (int i = 0; i < 5; ++i) {
    const float a = degrees[i] * 3.14159265f / 180.0f;
    EXPECT_EQ(spawned[i]->GetPickupType(), i < 2 ? gmPickupType_HealthSmall : gmPickupType_HealthLarge);
    // For i = 0 the place is (13, -4), and for i = 1 about (10.927, -1.147). The height is copied
    // without any trigonometry, so it is compared exactly below.
    EXPECT_NEAR(spawned[i]->GetPosition().x, at.x + 3.0f * std::cos(a), 1e-4f) << i;
    EXPECT_NEAR(spawned[i]->GetPosition().y, at.y + 3.0f * std::sin(a), 1e-4f) << i;
    EXPECT_EQ(spawned[i]->GetPosition().z, at.z) << i;
  }
  grunt.Kill(false);
  // Suspending and resuming the manager empties the active list, so a pickup found afterwards
  // could only have come from the boss.
  pickups->Suspend();
  pickups->Resume();
  gmCreatureBossGaleth boss(nullptr);
  boss.SpawnPickup();
  EXPECT_EQ(pickups->GetFirstActivePickup(), nullptr);
}

TEST_F(CreatureBase, VelocityIsZeroOnTheFirstUpdateEvenAtTheOriginAndUndividedBelowAMillisecond) {
  gmCreatureLightGrunt grunt(nullptr);
  Stand(grunt, mlVector3DZero);
  // There is no earlier position to compare with yet, so the first update only records where the
  // creature stands.
  grunt.UpdateVelocity(0.5f);
  EXPECT_EQ(grunt.GetVelocity().x, 0.0f);
  // One unit in 0.5 seconds gives 2. The earlier position was the origin, which must not be
  // mistaken for having no earlier position.
  grunt.GetActor()->SetPosition(mlVector3D(1, 0, 0));
  grunt.UpdateVelocity(0.5f);
  EXPECT_EQ(grunt.GetVelocity().x, 2.0f) << "a creature leaving the origin still gets a velocity";
  grunt.GetActor()->SetPosition(mlVector3D(1, 3, 0));
  // Below a millisecond the movement itself is returned, 3 here, where a division would give 6000.
  grunt.UpdateVelocity(0.0005f);
  EXPECT_EQ(grunt.GetVelocity().x, 0.0f);
  EXPECT_EQ(grunt.GetVelocity().y, 3.0f);
  grunt.Kill(false);
  // Needed before Stand can initialise the same creature again. Were the old position kept, the
  // first update of the new life would give (7 - 1) / 0.5 = 12 instead of 0.
  grunt.Uninitialise();
  Stand(grunt, mlVector3D(7, 7, 7));
  grunt.UpdateVelocity(0.5f);
  EXPECT_EQ(grunt.GetVelocity().x, 0.0f) << "a new life starts over";
  grunt.Kill(false);

  gmCreatureTrigger trigger(nullptr);
  // A trigger keeps no motion tracker, and without a body its position reads as the origin.
  EXPECT_EQ(trigger.GetMotion(), nullptr);
  EXPECT_EQ(trigger.GetPosition().x, 0.0f);
  gmCreatureDropShip ship(nullptr);
  ASSERT_NE(ship.GetMotion(), nullptr);
  ship.UpdateVelocity(0.5f);
  // Both w = 1 and w = -1 stand for no rotation in a unit quaternion, hence the absolute value.
  EXPECT_EQ(std::fabs(ship.GetOrientationDelta().w), 1.0f) << "no turn";
}

}  // namespace
