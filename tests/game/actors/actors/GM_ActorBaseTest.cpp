// The actor base: its life between pool and creature, health from the creature's data and the difficulty,
// the frame's damage records and the collision body's corrections; and the friends-in-the-line-of-fire
// test over the creature system's active creatures.
#include "game/actors/actors/GM_ActorBase.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameDifficultyData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "tests/game/actors/TS_CreatureLife.h"

#include <gtest/gtest.h>

#include <string>

namespace actorBaseTest {

using tsCreatureLife::Object;

// std::to_string writes six decimals, so 10, 1.2 and 0 become "10.000000 1.200000 0.000000": three
// numbers with spaces between, as the dictionary's "Position" default is written.
std::string PlacedAt(float x, float y, float z = 0.0f) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
}

// Both fields carry a value, so LevelDatabase writes two "NotDefault" lines for each grunt; an
// empty value would have come out as "Default".
Object PlacedGrunt(int id, float x, float y, float z = 0.0f) {
  return {"CreatureLightGrunt", id, {{"Position", PlacedAt(x, y, z)}, {"Generate", "true"}}};
}

// A grunt type with no "Health", of the given size.
std::string GruntDictionary(const std::string& radius = "1", const std::string& height = "2") {
  // The size is pasted in as text, so callers must pass plain numbers. "Position" and "Generate"
  // have to be declared here because PlacedGrunt gives values for them.
  return tsActors::Dictionary(
      tsActors::Type("CreatureLightGrunt", "\t\tFloat \"False\" \"SuspensionRange\" 30 \"\"\n"
                                           "\t\tFloat \"False\" \"ApproxRadius\" " +
                                               radius +
                                               " \"\"\n"
                                               "\t\tFloat \"False\" \"ApproxHeight\" " +
                                               height +
                                               " \"\"\n"
                                               "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                               "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

// A body with an empty animated model as its node and, when asked, a collision body.
class TestActor : public gmActorBase {
 public:
  // Without collision the helper pointer is left unset, which the normalisation test uses to show
  // that such an actor ignores a correction.
  explicit TestActor(bool withCollision = false) {
    SetAnimationActor(new anAnimationActor());
    if (withCollision) {
      // A ball on the actor, of the soldiers' main material.
      auto* collision = new gmHitLocationCollisionHelper(this);
      // The helper gets the address of a member of this actor. Members are built before the
      // constructor's body runs, so the shape already exists here.
      collision->ShareMainShape(&shape, gmCollisionMaterial::s_cmEnemyLightGrunt);
      SetHitLocationCollision(collision);
    }
  }
  // Deleting in the destructor's body ends the helper while `shape` is still alive, since members
  // are destroyed after the body. With no helper the pointer is null and the delete does nothing.
  ~TestActor() override {
    gmHitLocationCollisionHelper* collision = GetHitLocationCollision();
    delete collision;
  }
  // Counts the calls that reach this hook, then passes the matrix on so that the base still moves
  // the node; dropping the forward would leave the position checks without a move.
  void DoHandleCollisionNormalisation(const mlMatrix3x4& m) override {
    ++normalisations;
    gmActorBase::DoHandleCollisionNormalisation(m);
  }
  int normalisations = 0;
  // The ball's centre is 1 above the actor's origin, so it spans z 0.5 to 1.5 for an actor
  // standing at 0.
  plCollisionModelSphere shape{mlVector3D(0, 0, 1), 0.5f};
};

// Two grunts are loaded so that a test can offer an actor a second creature and see that the first
// one stays.
class ActorBase : public tsCreatureLife::CreatureLife {
 protected:
  // The order matters: the base starts the dictionary manager, the dictionary is loaded next, and
  // Start comes last because the level's objects are of the types that dictionary declares.
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary(GruntDictionary());
    Start({PlacedGrunt(1, 5, 0), PlacedGrunt(2, 6, 0)});
  }
  // The limit is a global that one test sets to 0. Putting 2 back here works even when a failed
  // ASSERT leaves that test early, because TearDown still runs.
  void TearDown() override {
    gmActorBase_MaxDamageEvents = 2;
    CreatureLife::TearDown();
  }
  gmCreatureBase* Creature(int id) { return gmCreatureSystem::FindCreature(id); }
  // The body part doubles as a tag: the tests read it back to tell which hit a record came from.
  static gmDamageDetails Hit(float amount, int bodyPart = 0) {
    gmDamageDetails damage;
    damage.amount = amount;
    damage.bodyPart = bodyPart;
    return damage;
  }
};

TEST_F(ActorBase, ANewActorIsDeadWithoutHealthOrRecords) {
  TestActor actor;
  EXPECT_TRUE(actor.IsDead());
  EXPECT_EQ(actor.GetHealth(), 0.0f);
  EXPECT_FALSE(actor.IsInitialised());
  EXPECT_EQ(actor.GetNumDamageEvents(), 0);
  EXPECT_EQ(actor.GetDamageEvent(0), nullptr);
  EXPECT_FALSE(actor.ValidTarget());
  // The vector starts at 7 so that a refused request can be told from one that wrote zeros.
  mlVector3D out(7, 7, 7);
  EXPECT_FALSE(actor.GetTargetPosition(0, out));
  EXPECT_EQ(out.x, 7.0f) << "untouched";
}

TEST_F(ActorBase, HealthIsTheDataTimesTheDifficultysMultiplierAndASecondInitialiseChangesNothing) {
  gmCreatureBase* first = Creature(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetInitialData(), nullptr);
  // The multiplier is read from difficulty 0 of the sample meta game instead of being written out,
  // so the expected health follows that data: a multiplier of 1.5 would mean 100 x 1.5 = 150.
  const float multiplier =
      gmMetaGame::GetStaticData()->GetDifficultyData(0)->GetHealthMultiplier(first->GetCreatureType());
  TestActor actor;
  actor.Initialise(mlVector3D(1, 2, 3), mlQuaternionIdentity, first);
  EXPECT_EQ(actor.GetCreature(), first);
  EXPECT_FLOAT_EQ(actor.GetHealth(), 100.0f * multiplier) << "no \"Health\": 100";
  EXPECT_FLOAT_EQ(actor.GetMaxHealth(), 100.0f * multiplier);
  EXPECT_FLOAT_EQ(actor.GetHealthMultiplier(), multiplier);
  // 12 is a marker. Had the second Initialise run in full, health would be back at its maximum and
  // the creature would be number 2.
  actor.SetHealth(12.0f);
  actor.Initialise(mlVector3DZero, mlQuaternionIdentity, Creature(2));
  EXPECT_EQ(actor.GetCreature(), first) << "the first creature stays";
  EXPECT_EQ(actor.GetHealth(), 12.0f);
  actor.Uninitialise();
  EXPECT_EQ(actor.GetCreature(), nullptr);
  // Releasing twice in a row must leave the actor uninitialised, just as one release does.
  actor.Uninitialise();
  EXPECT_FALSE(actor.IsInitialised());
}

TEST_F(ActorBase, OnlyTheFirstTwoHitsOfAFrameAreKept) {
  TestActor actor;
  actor.Initialise(mlVector3DZero, mlQuaternionIdentity, Creature(1));
  // The hits are 10, 20 and 30 on body parts 1, 2 and 3. With a limit of two, record 0 holds part
  // 1, record 1 holds amount 20, and the third hit is dropped.
  for (int i = 1; i <= 3; ++i) actor.TakeDamage(Hit(10.0f * static_cast<float>(i), i));
  ASSERT_EQ(actor.GetNumDamageEvents(), 2);
  ASSERT_NE(actor.GetDamageEvent(1), nullptr);
  EXPECT_EQ(actor.GetDamageEvent(0)->bodyPart, 1);
  EXPECT_EQ(actor.GetDamageEvent(1)->amount, 20.0f);
  // Index 2 equals the count and -1 lies below the range; both give null instead of a stale
  // record.
  EXPECT_EQ(actor.GetDamageEvent(2), nullptr);
  EXPECT_EQ(actor.GetDamageEvent(-1), nullptr);
  EXPECT_FLOAT_EQ(actor.GetHealth(), actor.GetMaxHealth()) << "the base records, it does not hurt";
  actor.Update(0.1f);
  EXPECT_EQ(actor.GetNumDamageEvents(), 0) << "the next frame forgets them";
  // After the update the records start again from index 0, so this hit is found there and not
  // behind the old ones.
  actor.TakeDamage(Hit(1.0f, 9));
  EXPECT_EQ(actor.GetDamageEvent(0)->bodyPart, 9);

  // The limit drops to 0 before the second actor is made, so even its first hit is one too many.
  gmActorBase_MaxDamageEvents = 0;
  TestActor placeholder;
  placeholder.TakeDamage(Hit(5.0f));
  EXPECT_EQ(placeholder.GetNumDamageEvents(), 0);
  EXPECT_EQ(placeholder.GetDamageEvent(0), nullptr);
}

TEST_F(ActorBase, DecrementingStopsAtZeroAndHurts) {
  TestActor actor;
  actor.SetHealth(100.0f);
  // 100 - 500 would be -400; the result is held at 0.
  actor.DecrementHealth(500.0f);
  EXPECT_EQ(actor.GetHealth(), 0.0f);
  EXPECT_TRUE(actor.IsHurt());
  // The flag is cleared by hand so that the second decrement has to raise it again by itself. 30 -
  // 12.5 = 17.5 is exact in binary, so a plain equality check is enough.
  actor.SetHurt(false);
  actor.SetHealth(30.0f);
  actor.DecrementHealth(12.5f);
  EXPECT_EQ(actor.GetHealth(), 17.5f);
  EXPECT_TRUE(actor.IsHurt());
}

TEST_F(ActorBase, DeathDropsTheNodeOutOfTheLiveWalksAndLifeDoesNotPutItBack) {
  TestActor actor;
  gxSceneNode* node = actor.GetNode();
  // Both low bits are set first, whatever the node came with, so the later checks show which one
  // death takes away.
  node->SetFlags(node->GetFlags() | 0x3);
  actor.SetDead(false);
  EXPECT_EQ(node->GetFlags() & 0x2, 0x2u);
  actor.SetDead(true);
  // Death clears 0x2 and leaves 0x1, taking the pair from 3 to 1. Coming back to life does not set
  // 0x2 again, so code that revives an actor has to restore the bit itself.
  EXPECT_EQ(node->GetFlags() & 0x3, 0x1u);
  actor.SetDead(false);
  EXPECT_FALSE(actor.IsDead());
  EXPECT_EQ(node->GetFlags() & 0x2, 0x0u);
}

TEST_F(ActorBase, NormalisationMovesTheNodeByTheBodysCorrection) {
  TestActor actor(true);
  actor.SetPosition(mlVector3D(10, 0, 0));
  // The body follows the actor: its place is the node's.
  mlTransform body;
  actor.GetHitLocationCollision()->GetCollisionHelper()->ComputeTransform(body);
  EXPECT_EQ(body.GetTranslation().x, 10.0f);
  mlMatrix3x4 same = mlMatrix3x4Identity;
  // The matrix holds the body's corrected place, not a step. Here it equals the present place, so
  // the hook runs but the difference is zero.
  same.row3 = mlVector3D(10, 0, 0);
  actor.HandleCollisionNormalisation(same);
  EXPECT_EQ(actor.normalisations, 1);
  EXPECT_EQ(actor.GetPosition().x, 10.0f) << "a correction of nothing leaves the node";
  EXPECT_EQ(actor.GetPosition().z, 0.0f);
  mlMatrix3x4 pushed = mlMatrix3x4Identity;
  // Against the body at (10, 0, 0) this is a correction of (0.5, -1, 0.25), and the node ends at
  // (10.5, -1, 0.25).
  pushed.row3 = mlVector3D(10.5f, -1, 0.25f);
  actor.HandleCollisionNormalisation(pushed);
  EXPECT_FLOAT_EQ(actor.GetPosition().x, 10.5f);
  EXPECT_FLOAT_EQ(actor.GetPosition().y, -1.0f);
  EXPECT_FLOAT_EQ(actor.GetPosition().z, 0.25f);

  TestActor bare;
  bare.HandleCollisionNormalisation(pushed);
  EXPECT_EQ(bare.normalisations, 0) << "no collision body: nothing";
}

TEST_F(ActorBase, EnablingTheCollisionHandsItTheCreatureAndJumpsIt) {
  // The inner block below ends the actor, and with it the collision helper, before the collision
  // manager is shut down.
  gmCollisionManager::Startup();
  {
    TestActor actor(true);
    actor.Initialise(mlVector3D(4, 5, 0), mlQuaternionIdentity, Creature(1));
    // The move from x 4 to x 7 comes before the collision is enabled, so a body left at the
    // starting place would show up as 4.
    actor.SetPosition(mlVector3D(7, 5, 0));
    actor.EnableCollision(true);
    gmHitLocationCollisionHelper* collision = actor.GetHitLocationCollision();
    ASSERT_TRUE(collision->IsEnabled());
    const plCollisionEntity* entity = collision->GetCollisionHelper()->entity;
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(collision->GetUserData(), static_cast<void*>(Creature(1)));
    EXPECT_EQ(entity->userData, static_cast<void*>(Creature(1)));
    // Jumped to where the actor stands, with no sweep from where it was made.
    EXPECT_FLOAT_EQ(entity->GetPosition().x, 7.0f);
    // The path's first and last models are both checked: x 7 at the start means no sweep from 4,
    // and z 1 is the ball's own height above an actor at 0.
    EXPECT_FLOAT_EQ(entity->modelPath->GetModelT0()->GetCenter().x, 7.0f);
    EXPECT_FLOAT_EQ(entity->modelPath->GetModelT1()->GetCenter().z, 1.0f);
    actor.EnableCollision(false);
    EXPECT_FALSE(collision->IsEnabled());
    EXPECT_EQ(collision->GetCollisionHelper()->entity, nullptr);
    actor.TeleportCollisionModel();
    EXPECT_EQ(collision->GetCollisionHelper()->entity, nullptr) << "a disabled body does not come back by a jump";
  }
  gmCollisionManager::Shutdown();
}

TEST_F(ActorBase, ActorsStartingWithoutACreatureStop) {
  // EXPECT_EXIT runs the block in a child process, so the stop ends that process and the test goes
  // on to check its exit code, 1.
  EXPECT_EXIT(
      {
        TestActor actor;
        actor.Initialise(mlVector3DZero, mlQuaternionIdentity, nullptr);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        TestActor actor;
        actor.GetHealthMultiplier();
      },
      ::testing::ExitedWithCode(1), "");
}

// The dictionary is loaded by each test through Load and not in SetUp, because the grunts' radius
// and the friend's height are chosen there.
class FriendsInTheLine : public tsCreatureLife::CreatureLife {
 protected:
  // The friend stands halfway along the 20-unit line and 1.2 to its side. The closing check on two
  // active creatures matters: with no active friend, the tests that expect no blocking would pass
  // without proving anything.
  void Load(const std::string& radius, float friendZ) {
    Dictionary(GruntDictionary(radius, "2"));
    // The shooter at the origin, a friend beside the line to (20, 0).
    Start({PlacedGrunt(1, 0, 0), PlacedGrunt(2, 10, 1.2f, friendZ)});
    gmCreatureSystem::Update(0.1f);
    gmCreatureSystem::Update(0.1f);
    ASSERT_EQ(gmCreatureSystem::GetNumberOfActiveAICreatures(), 2);
  }
  static constexpr std::uint64_t c_grunts = 0x400;
};

TEST_F(FriendsInTheLine, AFriendWithinReachBlocks) {
  Load("0", 0.0f);
  gmCreatureBase* shooter = gmCreatureSystem::FindCreature(1);
  // The eye is 2 up (the shooter's "ApproxHeight"); the line passes the friend at z 1.5, within its 0 to 2.
  EXPECT_TRUE(gmScriptRoutines::FriendsBlockingLOSToTargetFrom(shooter, mlVector3D(0, 0, 0), mlVector3D(20, 0, 1),
                                                               c_grunts))
      << "1.2 aside is within 1.25 + 0";
  // 0x800 shares no bit with the grunts' 0x400, so the friend is left out by type.
  EXPECT_FALSE(gmScriptRoutines::FriendsBlockingLOSToTargetFrom(shooter, mlVector3D(0, 0, 0), mlVector3D(20, 0, 2), 0x800))
      << "not of the friend types";
  // This line runs along y, which leaves the friend 10 to its side, far outside the reach of 1.25.
  EXPECT_FALSE(gmScriptRoutines::FriendsBlockingLOSToTargetFrom(shooter, mlVector3D(0, 0, 0), mlVector3D(0, 20, 2),
                                                                c_grunts))
      << "another direction";
}

TEST_F(FriendsInTheLine, AFriendWhoseFeetAreAboveTheLineDoesNot) {
  // The line is at z 1.5 where it passes the friend, 1 below feet at 2.5. The rest matches the
  // blocking case, so height alone changes the answer.
  Load("0", 2.5f);
  gmCreatureBase* shooter = gmCreatureSystem::FindCreature(1);
  EXPECT_FALSE(gmScriptRoutines::FriendsBlockingLOSToTargetFrom(shooter, mlVector3D(0, 0, 0), mlVector3D(20, 0, 1),
                                                                c_grunts));
}

TEST_F(FriendsInTheLine, ADyingFriendDoesNotBlock) {
  Load("0", 0.0f);
  auto* friendAI = static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(2));
  // The flag is set once both creatures are active, and the call below is the one that finds a
  // living friend in the way; dying is the only difference.
  friendAI->SetStateFlag(gmCreatureAI::AISTATE_DYING);
  EXPECT_FALSE(gmScriptRoutines::FriendsBlockingLOSToTargetFrom(gmCreatureSystem::FindCreature(1), mlVector3D(0, 0, 0),
                                                                mlVector3D(20, 0, 1), c_grunts));
}

}  // namespace actorBaseTest
