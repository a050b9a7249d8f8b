// AI creatures in a running creature system: their life cycle, their broadcasts, what their knowledge
// model sees, hears and remembers, and the sample soldier's alert.
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/actions/GM_CreatureComponentsPool.h"
#include "game/ai/actions/GM_CreatureComponentsPool_InternalData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/creature/GM_PathEstimator.h"
#include "game/ai/creature/GM_ProjectileMessageManager.h"
#include "game/enemies/behaviours/GM_AIGoal_GuardPosition.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/abilities/GM_GizmiteAbilityDash.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/player/GM_PlayerManager.h"
#include "collision/PL_CollisionHelper.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"
#include "game/weapons/logic/GM_PathEstimator_Straight.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightRocket.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundSystemHooks.h"
#include "tests/game/actors/TS_ActorsData.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/TS_AICreature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tsCreatureLife::Object;

std::string At(float x, float y, float z = 0.0f) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
}

// The id is what AI(id) and Knows(id) later look the creature up by, so ids within one level have
// to differ.
Object Grunt(int id, float x, float y) {
  return {"CreatureLightGrunt", id, {{"Position", At(x, y)}, {"Generate", "true"}}};
}

// Two clocks run side by side here. Queued messages fall due on the game clock, which GameTime
// moves, while sightings are stamped with the creature system's time, which Look sets. Moving one
// leaves the other where it was, so a test about both has to move both.
class AICreatureLife : public tsCreatureLife::CreatureLife {
 protected:
  // The base fixture comes up first, then the type dictionary that Start needs for its objects,
  // then the game clock that delayed messages are timed by.
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary();
    m_time = std::make_unique<gmGameTime>();
  }
  // Undone in the opposite order to SetUp: the clock goes while the base fixture is still
  // standing.
  void TearDown() override {
    m_time.reset();
    CreatureLife::TearDown();
  }
  // Starts the level and lets it settle (grunts near the player at the origin active, the others
  // suspended); then every grunt forgets what it saw and heard meanwhile, and no message waits.
  void Level(const std::vector<Object>& objects) {
    Start(objects);
    // Ten steps of 0.1 make one second of creature time, long enough for a grunt near the origin
    // to notice the player and begin to fight. That is why the knowledge is reset afterwards.
    for (int i = 0; i < 10; ++i) gmCreatureSystem::Update(0.1f);
    for (const Object& o : objects) {
      // A failed ASSERT leaves only this helper, not the test that called it. The two statuses are
      // joined into one mask, so either of them passes.
      ASSERT_TRUE(AI(o.id)->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended)) << o.id;
      Knows(o.id)->Reset();
    }
    // The first object listed has to end up active, so a test puts the creature it works with
    // first and near the player.
    ASSERT_TRUE(AI(objects.front().id)->IsStatus(gmCreatureBase::Status_Active));
    // Starting the message manager again empties its queue, so the pending counts that the tests
    // read include only what they cause themselves.
    gmCreatureMessageManager::Startup();
  }
  // The cast is unchecked: the id must belong to an AI creature of the level. Knows goes through
  // here too and uses the result at once, so an unknown id must not be passed to it either.
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }
  gmKnowledgeModel* Knows(int id) { return AI(id)->GetKnowledgeModel(); }
  gmMorphonCreature* Player() { return gmPlayerManager::GetPlayerCreature(0); }
  // The game clock (messages) moves on to `time`.
  void GameTime(float time) {
    // The tick duration is the gap between the present time and the wanted one, for instance 0.01
    // when going from 0.49 to 0.5. The two ticks together have to add that gap once: the distance
    // delay test moves to 0.49 and expects a message due at 0.5 still to be waiting.
    m_time->SetTickDuration(time - m_time->Get(0.0f));
    m_time->Tick();
    m_time->Tick();
  }
  // One knowledge pass of the creature at creature time `time`.
  void Look(int id, float time, float dt = 0.1f) {
    // The time and dt are independent. The time is what sightings are stamped with and aged by; dt
    // feeds the running totals such as search time, combat time and the age of a sound. Repeating
    // one time with a large dt therefore ages the totals without ageing a sighting.
    gmCreatureSystemTesting::SetCreatureGameTime(time);
    Knows(id)->Update(dt);
  }

  std::unique_ptr<gmGameTime> m_time;
};

// --- life cycle ---

TEST_F(AICreatureLife, ACreatureStartsWithItsSuspendedPatrolAndSuspendingKeepsOnlyThePersistentFlags) {
  Level({Grunt(1, 5, 0)});
  gmCreatureAI* grunt = AI(1);
  // Five from the player at the origin, it has seen him while the level settled: alarmed, through search into
  // combat, attacking. Its traits are the light soldier's: the laser bolt alone.
  EXPECT_EQ(grunt->GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT) << "resumed, then chosen again";
  EXPECT_EQ(grunt->GetTraits().GetWeaponCount(), 1);
  std::vector<std::string> log;
  // The action writes to the log through this pointer when it is released, so the vector has to
  // outlive the action.
  grunt->AddToPlan(tsAI::Action::GetAction(grunt, AIACTION_ATTACK, "A", &log));
  grunt->SetStateFlag(gmCreatureAI::AISTATE_COMBAT | gmCreatureAI::AISTATE_ALERT | gmCreatureAI::AISTATE_SCRIPTED |
                      gmCreatureAI::AISTATE_TRANSPORTED | gmCreatureAI::AISTATE_ROBOT_FORM);
  // Makes the creature aware first, so that finding it unaware after Suspend shows that suspending
  // wiped its knowledge.
  Knows(1)->PlayerPositionCheat(true);
  grunt->Suspend();
  EXPECT_EQ(grunt->GetStatus(), gmCreatureBase::Status_Suspended);
  EXPECT_EQ(grunt->GetCurrentGoalType(), AIGOAL_SUSPENDED_PATROL);
  // Five flags went in and two are left. Combat, alert and robot form belong to the activity that
  // was broken off; scripted and transported outlast a suspension.
  EXPECT_EQ(grunt->GetStateFlags(), gmCreatureAI::AISTATE_SCRIPTED | gmCreatureAI::AISTATE_TRANSPORTED);
  EXPECT_EQ(grunt->GetPlanSize(), 0);
  EXPECT_EQ(log, std::vector<std::string>{"release A"}) << "suspending releases even the kept actions";
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Unaware);
  EXPECT_EQ(grunt->GetFullActor(), nullptr);
}

TEST_F(AICreatureLife, UninitialisingPutsTheFlagsBackToInitial) {
  Level({Grunt(1, 5, 0)});
  // The current and the previous flags are separate words, so both are checked for the initial
  // value afterwards.
  AI(1)->SetStateFlag(gmCreatureAI::AISTATE_COMBAT | gmCreatureAI::AISTATE_SCRIPTED);
  AI(1)->Kill(false);
  AI(1)->Uninitialise();
  EXPECT_EQ(AI(1)->GetStateFlags(), gmCreatureAI::AISTATE_INITIAL);
  EXPECT_EQ(AI(1)->GetPreviousStateFlags(), gmCreatureAI::AISTATE_INITIAL);
}

TEST_F(AICreatureLife, AnAnnouncedDeathTellsTheFriendsWithinAHundredOnce) {
  // Measured from grunt 1 at (5, 0), grunt 2 is placed 45 away, grunt 3 is 104.5 away and grunt 4
  // is 1 away, so only grunt 3 lies beyond the hundred.
  Level({Grunt(1, 5, 0), Grunt(2, 50, 0), Grunt(3, 5, 104.5f), Grunt(4, 6, 0)});
  AI(1)->Kill(true);
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 2) << "grunts 2 and 4, not 3 nor itself";
  // Grunt 4 dies with its message still queued. The count stays at 2, so dying does not withdraw
  // the message; it is dropped only when it falls due for a dead creature.
  AI(4)->Kill(false);
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 2) << "an unannounced death says nothing";
  GameTime(2.0f);
  gmCreatureMessageManager::Update();
  // The last argument says whether the message is used up by asking. With true the first call
  // takes it and the next finds nothing; with false a test can look again and again.
  EXPECT_TRUE(Knows(2)->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, true));
  EXPECT_FALSE(Knows(2)->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, true)) << "once, and consumed";
  EXPECT_FALSE(Knows(3)->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, false));
  EXPECT_FALSE(Knows(4)->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, false)) << "dead when it was due";
}

TEST_F(AICreatureLife, AScriptedCreatureKilledTellsItsSpawnerAndStopsBeingScripted) {
  Level({Grunt(1, 5, 0)});
  AI(1)->SetStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
  // Suspending keeps the scripted flag, but death clears it, and the goal ends as none rather than
  // as the suspended patrol.
  AI(1)->Kill(false);
  EXPECT_FALSE(AI(1)->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED));
  EXPECT_EQ(AI(1)->GetCurrentGoalType(), AIGOAL_NONE);
}

TEST_F(AICreatureLife, TheLevelsPoolsAreSizedFromItsActorPools) {
  Level({Grunt(1, 5, 0)});
  ASSERT_NE(gmCreatureComponentsPool::GetData(), nullptr) << "started with the level";
  ASSERT_EQ(gmActorPoolManager::GetInstance()->GetNumberOfActors(gmCreatureAI::CREATURE_TYPE_AI_MASK), 12);
  struct Case {
    float factor;
    std::uint64_t kinds;
    int size;
  };
  // The level has 12 AI actors and the share is rounded down: 0.75 x 12 = 9, 0.3 x 12 = 3.6 gives
  // 3, and 2 x 12 = 24, so a factor above one is allowed. The last two masks match none of the
  // actors and give an empty pool whatever the factor.
  const Case cases[] = {{0.75f, gmCreatureAI::CREATURE_TYPE_AI_MASK, 9},
                        {0.3f, 0x400, 3},
                        {2.0f, 0x400, 24},
                        {0.3f, 0x800, 0},
                        {1.0f, 0x2, 0}};
  for (const Case& c : cases) {
    // Each case sizes a fresh pool of its own and destroys it again, so no count carries over to
    // the next.
    utSimpleObjectPool<tsAI::Action> pool;
    gmCreatureComponentsPool_InternalData data;
    data.AddPool(&pool, c.factor, c.kinds);
    EXPECT_EQ(pool.GetObjectCount(), c.size) << c.factor << " x " << std::hex << c.kinds;
    pool.Destroy();
  }
}

// A grunt whose data links a role marker guards the marked place.
using AIRoleMarker = tsCreatureLife::CreatureLife;

TEST_F(AIRoleMarker, AMarkedGruntGetsAGuardGoalFromItsMarker) {
  // This fixture is the plain creature one, without the standard dictionary of AICreatureLife,
  // because the grunt type needs a RolePositionMarker link here.
  Dictionary(tsActors::Dictionary(
      tsActors::Type("CreatureLightGrunt",
                     "\t\tInteger \"False\" \"Health\" 60 \"\"\n"
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n"
                     "\t\tLink \"False\" \"RolePositionMarker\" \"\"\n") +
      tsActors::Type("GuardMarker",
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tFloat \"False\" \"Radius\" 10 \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n")));
  // Creature 1 links a marker with its own values, creature 2 links none, and creature 4 links a
  // marker that keeps its type's defaults. Creatures 1 and 4 stand before the markers they name,
  // so a link must not depend on its marker having been read first.
  Start({{"CreatureLightGrunt", 1, {{"Generate", "true"}, {"RolePositionMarker", "3"}}},
         {"CreatureLightGrunt", 2, {{"Generate", "true"}}},
         {"GuardMarker", 3, {{"Position", "1 2 3"}, {"Radius", "4.5"}}},
         {"CreatureLightGrunt", 4, {{"Generate", "true"}, {"RolePositionMarker", "5"}}},
         {"GuardMarker", 5, {}}});
  auto* marked = static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(1));
  // The dynamic cast gives null both when the creature has no such goal and when the goal is of
  // another class, so the one check below covers both.
  auto* guard = dynamic_cast<gmAIGoal_GuardPosition*>(marked->GetGoal(AIGOAL_GUARD_POSITION));
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->GetOwner(), marked);
  EXPECT_EQ(guard->GetPosition().x, 1.0f);
  EXPECT_EQ(guard->GetPosition().y, 2.0f);
  EXPECT_EQ(guard->GetPosition().z, 3.0f);
  EXPECT_EQ(guard->GetRadius(), 4.5f);
  // No object and no type above gives a guard time, so the 10 comes from the goal's own code. It
  // is not the marker type's default radius, which marker 3 replaces with 4.5.
  EXPECT_EQ(guard->GetLeastGuardTime(), 10.0f);
  EXPECT_EQ(static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(2))->GetGoal(AIGOAL_GUARD_POSITION), nullptr);
  auto* plain = dynamic_cast<gmAIGoal_GuardPosition*>(
      static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(4))->GetGoal(AIGOAL_GUARD_POSITION));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetRadius(), 10.0f) << "the marker's defaults";
  EXPECT_EQ(plain->GetPosition().x, 0.0f);
}

// --- broadcasts ---

TEST_F(AICreatureLife, ADistanceDelayGrowsWithTheSquaredDistanceAndTheSenderHearsNothing) {
  Level({Grunt(1, 0, 0), Grunt(2, 10, 0), Grunt(3, 19, 0), Grunt(4, 20, 0), Grunt(5, 0, -10)});
  // Each receiver's delay is the last argument times its squared distance over the squared range.
  // Grunt 1 gets 2 x 0 / 400 = 0 and so has the message before any Update. Grunt 4 stands at
  // exactly 20 and is left out, as the range excludes its edge; grunt 5 would be in reach but is
  // the sender.
  gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_IMPACT, 20.0f, mlVector3D(0, 0, 0), AI(5),
                                             gmCreatureAI::CREATURE_TYPE_AI_MASK,
                                             gmCreatureMessageManager::BROADCAST_DISTANCE_DELAY, 2.0f);
  EXPECT_TRUE(Knows(1)->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false)) << "at the point: at once";
  EXPECT_FALSE(Knows(5)->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false)) << "the sender";
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 2) << "grunts 2 and 3; 4 is on the edge";
  struct Step {
    float time;
    bool second;
    bool third;
  };
  // Delays: 2 x 100 / 400 = 0.5 and 2 x 361 / 400 = 1.805.
  const Step steps[] = {{0.49f, false, false}, {0.5f, true, false}, {1.8f, true, false}, {1.81f, true, true}};
  // The messages are read without being used up, so once grunt 2 has its message every later step
  // must still find it.
  for (const Step& s : steps) {
    GameTime(s.time);
    gmCreatureMessageManager::Update();
    EXPECT_EQ(Knows(2)->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false), s.second) << s.time;
    EXPECT_EQ(Knows(3)->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false), s.third) << s.time;
  }
  EXPECT_FALSE(Knows(4)->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false));
}

TEST_F(AICreatureLife, ABroadcastReachesOnlyTheChosenTypes) {
  Level({Grunt(1, 0, 0)});
  // The mask chooses receivers by creature type. A grunt's type is 0x400, so 0x800 passes it by
  // even at distance zero and with no delay. Without a sender, nobody is left out on that account.
  gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_GATHER, 50.0f, mlVector3D(0, 0, 0), nullptr, 0x800,
                                             gmCreatureMessageManager::BROADCAST_IMMEDIATE, 0.0f);
  EXPECT_FALSE(Knows(1)->ReceivedMessage(gmCreatureMessage::MSG_GATHER, false));
  // A random delay with a limit of zero must not put the message in the queue: the check below
  // comes with no Update in between.
  gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_GATHER, 50.0f, mlVector3D(0, 0, 0), nullptr, 0x400,
                                             gmCreatureMessageManager::BROADCAST_RANDOM_DELAY, 0.0f);
  EXPECT_TRUE(Knows(1)->ReceivedMessage(gmCreatureMessage::MSG_GATHER, false)) << "no delay to draw: at once";
}

// --- sight ---

class AIKnowledge : public AICreatureLife {
 protected:
  // All the sight tests rest on this state: one grunt exactly at the origin, looking along +x,
  // with nothing in its memory. A player position in a test is therefore also his offset from the
  // grunt.
  void SetUp() override {
    AICreatureLife::SetUp();
    Level({Grunt(1, 0, 0)});
    // Beside the player as the level settled, it was alarmed and set off to fight him: the tests look and decide
    // for it, from its place, on patrol and knowing nothing.
    AI(1)->ResetBehaviour(true);
    AI(1)->SetStateFlagExclusive(gmCreatureAI::AISTATE_PATROL | gmCreatureAI::AISTATE_ROBOT_FORM);
    AI(1)->SetAlert(false);
    AI(1)->GetActor()->SetPosition(mlVector3DZero);
    Knows(1)->Reset();
  }
  // Runs one knowledge pass with the player at the given place and returns the sighting of that
  // pass alone, unlike CanSeePlayer, which stays true for a while afterwards. What the pass learns
  // remains, so successive calls in one test build on each other.
  bool SeesAt(const mlVector3D& where, float time) {
    Player()->Teleport(where);
    Look(1, time);
    return Knows(1)->IsFlagSet(gmKnowledgeModel::KNOW_CAN_SEE);
  }
};

TEST_F(AIKnowledge, TheViewIsAConeOfFortyDegreesOutToAHundredNotIncludingIt) {
  struct Case {
    mlVector3D where;
    bool inRange;
  };
  const Case cases[] = {
      {{99.9f, 0, 0}, true}, {{100, 0, 0}, false}, {{0, 100, 0}, false}, {{50, 40, 0}, true},  {{50, 43, 0}, false},
      {{50, -40, 0}, true},  {{60, 0, 30}, true},  {{-60, 0, 0}, false}, {{80, 60, 0}, false}, {{0, 0, 0}, false},
  };
  // The cases at 99.9 and 100 differ by a tenth of a unit, so they mean something only if the
  // grunt stands exactly at the origin.
  const mlVector3D grunt = AI(1)->GetPosition();
  ASSERT_EQ(grunt.x, 0.0f);
  ASSERT_EQ(grunt.y, 0.0f);
  ASSERT_EQ(grunt.z, 0.0f);
  // The range is asked for directly, with no knowledge pass, because a sighting would widen the
  // view for the cases after it. At (50, 40) the angle is about 38.7 degrees, inside; at (50, 43)
  // it is 40.7, outside. The point (80, 60) is inside the angle but exactly 100 away, and at the
  // grunt's own place there is no direction to judge.
  for (const Case& c : cases) {
    Player()->Teleport(c.where);
    const mlVector3D p = Player()->GetPosition();
    EXPECT_EQ(Knows(1)->IsTargetWithinVisibleRange(*Player()), c.inRange)
        << c.where.x << " " << c.where.y << " " << c.where.z << " stands at " << p.x << " " << p.y << " " << p.z;
  }
}

TEST_F(AIKnowledge, WithinTheAwarenessRangeThePlayerIsSeenEvenBehind) {
  struct Case {
    mlVector3D where;
    bool seen;
  };
  // Within 40 the direction does not matter, and 40 itself is already outside. Beyond it the cone
  // decides. The misses straight behind stand before the case at (0, 60) on purpose of order: a
  // remembered sighting would widen the view enough to take that point in.
  const Case cases[] = {{{-30, 0, 0}, true},  {{0, -39.9f, 0}, true}, {{-40, 0, 0}, false},
                        {{-45, 0, 0}, false}, {{0, 60, 0}, false},    {{60, 0, 0}, true}};
  float time = 1.0f;
  for (const Case& c : cases) {
    EXPECT_EQ(SeesAt(c.where, time), c.seen) << c.where.x << " " << c.where.y;
    // Twenty seconds is more than the 15 s that a sighting is remembered, so a pass that sees
    // nothing drops the sighting of an earlier case.
    time += 20.0f;
  }
}

TEST_F(AIKnowledge, AWallHidesThePlayerButNotWithinTheAwarenessRange) {
  tsLevelCollision::LevelCollision level({ts::FlatStrip(-50, -50, 50, 50, -20, "Floor")}, {"Floor"});
  // The wall fills y from -5 to 5 at x = 10. The line to (60, 0) goes straight through it, while
  // the line to (60, 40) is at y = 6.7 when x is 10 and passes beside it. That last point is about
  // 72 away and 34 degrees off, so range and cone both allow it.
  level.AddBox({10, -5, -5}, {11, 5, 5}, 0x1000, nullptr);
  EXPECT_TRUE(SeesAt({30, 0, 0}, 1.0f)) << "nearby: no line test";
  EXPECT_FALSE(SeesAt({60, 0, 0}, 2.0f)) << "far, behind the wall";
  EXPECT_TRUE(SeesAt({60, 40, 0}, 3.0f)) << "far, round the wall";
}

TEST_F(AIKnowledge, ThePlayerCountsAsSeenForLessThanASecondAfterTheLastSighting) {
  ASSERT_TRUE(SeesAt({20, 0, 0}, 10.0f));
  EXPECT_TRUE(Knows(1)->CanSeePlayer());
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Aware);
  EXPECT_TRUE(AI(1)->IsStateFlagSet(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION));
  // At (-60, 0) the player is beyond the awareness range and straight behind, so this pass has no
  // sighting. CanSeePlayer still answers from the time of the sighting at 10.0: true at 0.9 s,
  // false at exactly 1.0 s.
  EXPECT_FALSE(SeesAt({-60, 0, 0}, 10.9f));
  EXPECT_TRUE(Knows(1)->CanSeePlayer()) << "0.9 s";
  EXPECT_FALSE(SeesAt({-60, 0, 0}, 11.0f));
  EXPECT_FALSE(Knows(1)->CanSeePlayer()) << "1.0 s";
  // The player has since moved to -60, but a move that nobody saw leaves the remembered place
  // alone.
  EXPECT_EQ(Knows(1)->m_lastKnownPosition.x, 20.0f);
}

TEST_F(AIKnowledge, ALostSightingIsForgottenOnceTheEmptyPlaceIsSeenOrMemoryRunsOut) {
  tsLevelCollision::LevelCollision level({ts::FlatStrip(-50, -50, 50, 50, -20, "Floor")}, {"Floor"});
  ASSERT_TRUE(SeesAt({45, 0, 0}, 10.0f));
  // Gone behind: the place where it stood is in plain view, so after 3 s the creature knows it is empty.
  EXPECT_FALSE(SeesAt({-60, 0, 0}, 13.0f));
  // Both limits in this test are exclusive: at exactly 3 s, and later at exactly 15 s, the
  // sighting still stands, and a quarter of a second more ends it. Whole and quarter seconds are
  // exact in a float, so rounding cannot tip these comparisons.
  EXPECT_TRUE(Knows(1)->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN)) << "3.0 s: not more than 3";
  EXPECT_FALSE(SeesAt({-60, 0, 0}, 13.25f));
  EXPECT_FALSE(Knows(1)->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN));
  EXPECT_FALSE(AI(1)->IsStateFlagSet(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION));
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Lost);
  // Behind a wall the place stays hidden: the sighting lasts the memory's 15 s.
  level.AddBox({30, -5, -5}, {31, 5, 5}, 0x1000, nullptr);
  // The wall is between the two, but at 35 the player is inside the awareness range, where no line
  // test is made, so he is seen all the same.
  ASSERT_TRUE(SeesAt({35, 0, 0}, 20.0f));
  // (35, 100) is about 106 away, out of view range, so no new sighting renews the memory. The
  // remembered place (35, 0) is behind the wall and cannot be found empty.
  EXPECT_FALSE(SeesAt({35, 100, 0}, 35.0f));
  EXPECT_TRUE(Knows(1)->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN));
  EXPECT_FALSE(SeesAt({35, 100, 0}, 35.25f));
  EXPECT_FALSE(Knows(1)->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN));
}

TEST_F(AIKnowledge, KnowledgeGivenWithoutASightingNeverCountsAsSeen) {
  // Either way the creature becomes aware and gets the player's place. Only true also sets the
  // seen flag and the state flag for a known target position. Neither may stamp a sighting time,
  // or CanSeePlayer would hold for the second after it.
  for (bool know : {true, false}) {
    Player()->Teleport({-80, 5, 0});
    gmCreatureSystemTesting::SetCreatureGameTime(50.0f);
    // Without this the second round would still carry the seen flag set by the first.
    Knows(1)->Reset();
    Knows(1)->PlayerPositionCheat(know);
    EXPECT_FALSE(Knows(1)->CanSeePlayer()) << know;
    EXPECT_EQ(Knows(1)->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN), know);
    EXPECT_EQ(AI(1)->IsStateFlagSet(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION), know);
    EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Aware);
    EXPECT_EQ(Knows(1)->m_lastKnownPosition.x, -80.0f);
  }
  // A guess stores the given point, not the player's real place, and leaves the creature lost
  // rather than aware.
  Knows(1)->GuessOpponentPosition({3, 4, 0});
  EXPECT_FALSE(Knows(1)->CanSeePlayer());
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Lost);
  EXPECT_EQ(Knows(1)->GetLastKnownPlayerPosition()->GetPosition().y, 4.0f);
}

TEST_F(AIKnowledge, ASearchGivesUpAfterTheCreaturesMaximumSearchTime) {
  Player()->Teleport({-80, 0, 0});
  gmCreatureSystemTesting::SetCreatureGameTime(100.0f);
  Knows(1)->PlayerPositionCheat(true);
  AI(1)->SetStateFlag(gmCreatureAI::AISTATE_SEARCH);
  // The creature time stays at 100 while dt alone adds up: 31 + 31 = 62, then 90, then 90.5. The
  // knowledge of the player is thus never older than the memory allows, and only the search limit
  // of 90, itself still allowed, can end the awareness.
  Look(1, 100.0f, 31.0f);
  Look(1, 100.0f, 31.0f);
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Aware) << "62 s: still searching";
  Look(1, 100.0f, 28.0f);
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Aware) << "90 s: not more";
  Look(1, 100.0f, 0.5f);
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Unaware);
  // The search time is not cleared by giving up the search but by the next pass that finds the
  // creature out of the search state.
  AI(1)->ClearStateFlag(gmCreatureAI::AISTATE_SEARCH);
  Look(1, 100.0f, 0.1f);
  EXPECT_EQ(Knows(1)->m_searchTime, 0.0f);
}

TEST_F(AIKnowledge, AScriptedCreatureLearnsNothing) {
  // Twenty ahead would be seen and a sound at distance zero would be heard by the same creature
  // without this flag.
  AI(1)->SetStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
  EXPECT_FALSE(SeesAt({20, 0, 0}, 1.0f));
  Knows(1)->AlertToSound({1, 2, 3}, true, 1.0f, 0.0f);
  EXPECT_FALSE(Knows(1)->NeedToReactToSound(false));
}

// --- hearing ---

TEST_F(AIKnowledge, AQuieterUnimportantSoundIsIgnoredWhileOneIsRemembered) {
  Player()->Teleport({-70, 0, 0});
  struct Step {
    float x;
    bool important;
    float loudness;
    float kept;
  };
  // Each step: the sound heard, then the remembered sound's position.
  const Step steps[] = {
      {1, false, 0.5f, 1}, {2, false, 0.3f, 1}, {3, false, 0.8f, 3},
      {4, true, 0.1f, 4},  {5, false, 0.9f, 4}, {6, true, 0.05f, 6},
  };
  // Sound 2 is quieter than the remembered 0.5 and is dropped; sound 3 at 0.8 replaces it. An
  // important sound replaces whatever is there, even at 0.1, and after that the unimportant 0.9
  // cannot push it out. The 100 passed is a squared distance, well within hearing.
  for (const Step& s : steps) {
    Knows(1)->AlertToSound({s.x, 0, 0}, s.important, s.loudness, 100.0f);
    EXPECT_EQ(Knows(1)->LastKnownSoundPosition().x, s.kept) << "sound " << s.x;
  }
  // Asking with true uses the reaction up, so the next question is answered with no although the
  // sound is still remembered.
  EXPECT_TRUE(Knows(1)->NeedToReactToSound(true));
  EXPECT_FALSE(Knows(1)->NeedToReactToSound(false));
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Aware);
  EXPECT_FALSE(Knows(1)->CanSeePlayer()) << "heard, not seen";
  // Hearing something gives away the player's real place, -70, not the place of the sound, which
  // was 6.
  EXPECT_EQ(Knows(1)->m_lastKnownPosition.x, -70.0f);
}

TEST_F(AIKnowledge, ASoundIsForgottenAfterFifteenSecondsAndOnlyHeardInRange) {
  // The last argument is compared with the squared hearing range, and a sound exactly at the limit
  // is still heard.
  Knows(1)->AlertToSound({1, 0, 0}, false, 0.5f, Knows(1)->m_hearingRangeSq + 1.0f);
  EXPECT_FALSE(Knows(1)->NeedToReactToSound(false)) << "out of hearing range";
  Knows(1)->AlertToSound({1, 0, 0}, false, 0.5f, Knows(1)->m_hearingRangeSq);
  EXPECT_TRUE(Knows(1)->NeedToReactToSound(false)) << "at the limit";
  Player()->Teleport({-80, 0, 0});
  // A sound ages by dt, not by the creature time: 14.9 leaves it standing and another 0.1 brings
  // it to 15 and clears its loudness. The player is 80 behind, so no sighting mixes in.
  Look(1, 1.0f, 14.9f);
  EXPECT_GT(Knows(1)->m_soundLoudness, 0.0f);
  Look(1, 2.0f, 0.1f);
  EXPECT_EQ(Knows(1)->m_soundLoudness, 0.0f);
  EXPECT_FALSE(Knows(1)->NeedToReactToSound(false));
}

TEST_F(AIKnowledge, EpisodeOneHalvesTheSquaredHearingRange) {
  struct Case {
    int episode;
    float hearingSq;
  };
  // Halving the square shortens the range itself only by the root of two, from 90 to about 63.6.
  // The episode is read in Initialise, so each change of it needs a new call.
  for (const Case& c : {Case{0, 8100.0f}, Case{1, 4050.0f}, Case{2, 8100.0f}}) {
    gmMetaGame::GetEpisodeData()->SetEpisode(c.episode);
    Knows(1)->Initialise();
    EXPECT_EQ(Knows(1)->m_hearingRangeSq, c.hearingSq) << c.episode;
  }
  gmMetaGame::GetEpisodeData()->SetEpisode(0);
  // These are the limits the other tests are built on: 100 and 40 units squared, the cosine of 40
  // degrees, 90 s of search and 15 s of memory.
  EXPECT_EQ(Knows(1)->m_visibleRangeSq, 10000.0f);
  EXPECT_NEAR(Knows(1)->m_viewConeCos, 0.766f, 0.002f);
  EXPECT_EQ(Knows(1)->m_awarenessRangeSq, 1600.0f);
  EXPECT_EQ(Knows(1)->m_maxSearchTime, 90.0f);
  EXPECT_EQ(Knows(1)->m_memoryDuration, 15.0f);
}

// --- messages and damage ---

TEST_F(AIKnowledge, TheQueueKeepsFiveTypesTheSixthOverwritingTheOldest) {
  const gmCreatureMessage::Type types[] = {gmCreatureMessage::MSG_IMPACT, gmCreatureMessage::MSG_GATHER,
                                           gmCreatureMessage::MSG_FOLLOW_ME, gmCreatureMessage::MSG_COVER_TIMER,
                                           gmCreatureMessage::MSG_BOSS_HIT};
  for (gmCreatureMessage::Type type : types) gmCreatureMessageManager::SendMessage(AI(1), type, nullptr);
  // SendMessage delivers at once, with no Update. A second message of a type already held goes
  // into that type's slot, so the queue stays at five and only the sender changes from none to the
  // grunt.
  gmCreatureMessageManager::SendMessage(AI(1), gmCreatureMessage::MSG_GATHER, AI(1));
  gmCreatureMessage message;
  ASSERT_TRUE(Knows(1)->ReceivedMessage(gmCreatureMessage::MSG_GATHER, message, false));
  EXPECT_EQ(message.sender, AI(1)) << "the same type replaced its slot";
  EXPECT_TRUE(Knows(1)->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false)) << "nothing was pushed out";
  gmCreatureMessageManager::SendMessage(AI(1), gmCreatureMessage::MSG_PATHFIND_FAILED, nullptr);
  EXPECT_FALSE(Knows(1)->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, false)) << "the oldest slot went";
  for (gmCreatureMessage::Type type :
       {gmCreatureMessage::MSG_GATHER, gmCreatureMessage::MSG_FOLLOW_ME, gmCreatureMessage::MSG_COVER_TIMER,
        gmCreatureMessage::MSG_BOSS_HIT, gmCreatureMessage::MSG_PATHFIND_FAILED})
    EXPECT_TRUE(Knows(1)->ReceivedMessage(type, true)) << type;
  EXPECT_FALSE(Knows(1)->ReceivedMessage(gmCreatureMessage::MSG_GATHER, false)) << "consumed";
}

TEST_F(AIKnowledge, ASightingReachesTheFriendsAsKnowledge) {
  // Grunt 1 sees the player; the friend it tells learns where it is without a sighting of its own.
  gmCreatureSystem::Shutdown();
  // The fixture's level has to be shut down before another is started. From here on the ids name
  // the new grunts.
  Level({Grunt(1, 0, 0), Grunt(2, 0, 20)});
  // For grunt 2 at (0, 20) this is straight behind and 80 away, so its own pass finds nothing.
  Player()->Teleport({-80, 20, 0});
  Look(2, 4.0f);
  EXPECT_FALSE(Knows(2)->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN));
  GameTime(1.0f);
  // Only grunt 1 gets a pass here. The player is about 28 from grunt 2, inside its awareness
  // range, so a Look for grunt 2 would give it a sighting of its own and spoil the test.
  ASSERT_TRUE(SeesAt({20, 0, 0}, 5.0f));
  EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 1) << "one sighting message, to grunt 2";
  // The check fails only if the second pass sees the player and the number of waiting messages has
  // changed from one.
  ASSERT_FALSE(SeesAt({20, 0, 0}, 5.5f) && gmCreatureMessageManager::GetPendingCount() != 1)
      << "a second sighting within a second broadcasts nothing";
  GameTime(3.0f);
  gmCreatureMessageManager::Update();
  EXPECT_TRUE(Knows(2)->ReceivedMessage(gmCreatureMessage::MSG_PLAYER_SPOTTED, false));
  EXPECT_TRUE(Knows(2)->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN));
  // Knowledge at second hand sets the seen flag and the place but leaves the friend lost rather
  // than aware, just as a guessed position does.
  EXPECT_EQ(Knows(2)->m_awareness, gmKnowledgeModel::Awareness_Lost);
  EXPECT_EQ(Knows(2)->m_lastKnownPosition.x, 20.0f);
  EXPECT_FALSE(Knows(2)->CanSeePlayer());
}

TEST_F(AIKnowledge, EachAttackRecordIsAnsweredOnlyOnceWritten) {
  EXPECT_EQ(Knows(1)->GetLastAttackKnowledge(), nullptr);
  EXPECT_EQ(Knows(1)->GetLastBlockedAttackKnowledge(), nullptr);
  gmDamageDetails blocked;
  blocked.attacker = Player();
  blocked.hitType = 0x2;
  // Blocked attacks and attacks that landed are kept in separate records, and each getter returns
  // null until its own record has been written.
  Knows(1)->RecordBlockedAttack(blocked);
  ASSERT_NE(Knows(1)->GetLastBlockedAttackKnowledge(), nullptr);
  EXPECT_EQ(Knows(1)->GetLastBlockedAttackKnowledge()->damageType, 0x2u);
  EXPECT_EQ(Knows(1)->GetLastAttackKnowledge(), nullptr) << "nothing wrote the last attack";
}

TEST_F(AIKnowledge, DamageIsRememberedAndBigHitsAskForAReaction) {
  gmCreatureSystemTesting::SetCreatureGameTime(20.0f);
  gmDamageDetails hit;
  hit.attacker = Player();
  hit.hitType = 0x8;
  // A tenth of the maximum health already counts as a big hit, while the twentieth further down
  // does not. The first question below uses the reaction up, so the smaller hit is judged from a
  // clean start.
  hit.amount = 0.1f * AI(1)->GetMaxHealth();
  Knows(1)->TakeDamage(hit);
  EXPECT_EQ(Knows(1)->m_damageKnowledge.attacker, Player());
  EXPECT_TRUE(Knows(1)->NeedToReactToAttack(true)) << "a tenth of the health is big";
  EXPECT_FALSE(Knows(1)->NeedToReactToAttack(false));
  EXPECT_TRUE(Knows(1)->TookDamageFromEnemy(1.0f, false));
  EXPECT_EQ(Knows(1)->TimeSinceLastHit(), 0.0f);
  // The loss follows the share of health taken: 50 - 0.1 x 50 = 45.
  EXPECT_FLOAT_EQ(Knows(1)->m_aggression, 45.0f) << "50 less a tenth of the data's 50";
  hit.amount = 0.05f * AI(1)->GetMaxHealth();
  Knows(1)->TakeDamage(hit);
  EXPECT_FALSE(Knows(1)->NeedToReactToAttack(false));
}

TEST_F(AIKnowledge, DamageWithoutTheAttackerItsTypeNeedsIsFatal) {
  struct Case {
    std::uint32_t type;
    bool attacker;
    bool projectile;
    bool fatal;
  };
  // Type 0x6 needs the attacker himself, and a projectile does not make up for him. For 0x10 and
  // 0x8 the projectile's owner is enough. Type 0x4000 needs nobody. A case is fatal exactly when
  // what its type needs is absent.
  const Case cases[] = {
      {0x6, false, true, true},   {0x6, true, false, false},  {0x2C0, false, false, true},
      {0x10, false, false, true}, {0x10, false, true, false}, {0x4000, false, false, false},
      {0x8, false, false, true},  {0x8, false, true, false},
  };
  gmWeaponBase2 projectileStandIn;
  for (const Case& c : cases) {
    gmCreatureBase* const before = Knows(1)->m_damageKnowledge.attacker;
    gmDamageDetails hit;
    hit.hitType = static_cast<int>(c.type);
    hit.attacker = c.attacker ? Player() : nullptr;
    hit.weapon = c.projectile ? &projectileStandIn : nullptr;
    hit.weaponOwner = c.projectile ? Player() : nullptr;
    if (c.fatal) {
      // The fatal message writes the type as upper-case hex after 0x, so the expected text is
      // built in the same form.
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(c.type));
      // The exit check runs the statement in a child process, so the fatal call ends only the
      // child and this creature's knowledge stays as it was for the next case. The pattern lets
      // other output, line breaks included, stand between the two messages.
      EXPECT_EXIT(Knows(1)->TakeDamage(hit), ::testing::ExitedWithCode(1),
                  std::string("damage of type ") + hex + " names no attacker(.|\n)*Generic fatal error")
          << hex;
    } else {
      Knows(1)->TakeDamage(hit);
      // A projectile's owner is recorded as the attacker. When the hit names nobody, the previous
      // attacker stays on record.
      EXPECT_EQ(Knows(1)->m_damageKnowledge.attacker, (c.attacker || c.projectile) ? Player() : before) << c.type;
    }
  }
}

TEST_F(AIKnowledge, AfterASightingTheViewTurnsAlmostFullCircle) {
  Player()->Teleport({0, 60, 0});
  EXPECT_FALSE(Knows(1)->IsTargetWithinVisibleRange(*Player())) << "beside: outside the cone";
  ASSERT_TRUE(SeesAt({20, 0, 0}, 1.0f));
  EXPECT_EQ(Knows(1)->m_threatLevel, 50.0f) << "seen and in sight";
  // These are 90 and about 169 degrees off the view direction, both far outside the first cone. No
  // pass is run between the checks, so the sighting at (20, 0) still holds.
  for (const mlVector3D& where : {mlVector3D(0, 60, 0), mlVector3D(-60, 12, 0)}) {
    Player()->Teleport(where);
    EXPECT_TRUE(Knows(1)->IsTargetWithinVisibleRange(*Player())) << where.x << " " << where.y;
  }
  Player()->Teleport({-60, 0, 0});
  EXPECT_FALSE(Knows(1)->IsTargetWithinVisibleRange(*Player())) << "straight behind stays out";
}

// The player's companions as the knowledge model sees them: one attached in `slot` and held down (or let go).
class AIKnowledgeOfCompanions : public AIKnowledge {
 protected:
  // The companion slots belong to the episode data, which this fixture does not own, so a copy by
  // value is kept and written back at the end.
  void SetUp() override {
    AIKnowledge::SetUp();
    m_saved = *Heliant();
    Heliant()->SetHeliant(0);
  }
  void TearDown() override {
    // Empties all four slots before the saved data is copied back. It needs the player, so it has
    // to come before the base fixture is torn down.
    Hold(0, 0, false);
    *Heliant() = m_saved;
    AIKnowledge::TearDown();
  }
  static gmMetaGameHeliantData* Heliant() { return gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  // Puts the companion into one slot and empties the other three, so never more than one is
  // attached. An id of 0 empties that slot too.
  void Hold(int slot, std::uint64_t id, bool down) {
    for (int i = 0; i < 4; ++i) Heliant()->AttachGizmite(i, i == slot ? id : 0);
    // The ability is fetched only after attaching, as it depends on what the slot now holds, and
    // may be null. The short update lets it take in the new state of the button.
    if (gmGizmiteAbility* ability = Player()->GetGizmiteAbility(slot)) {
      ability->SetButtonDown(down);
      ability->Update(Player()->GetMorphonData(), 0.1f);
    }
  }
  gmMetaGameHeliantData m_saved;
};

TEST_F(AIKnowledge, TargettedWhileThePlayerAimsAtThisCreatureAndMoreThreatenedThen) {
  ASSERT_TRUE(SeesAt({20, 0, 0}, 1.0f));
  EXPECT_FALSE(Knows(1)->BeingTargetted());
  const float unaimed = Knows(1)->m_threatLevel;
  struct Case {
    gmCreatureBase* target;
    bool targetted;
  };
  // The order of targets, on, off, off and on again, shows that the extra threat goes away with
  // the aim and does not pile up when it returns.
  for (const Case& c : {Case{AI(1), true}, Case{Player(), false}, Case{nullptr, false}, Case{AI(1), true}}) {
    Player()->SetTarget(c.target);
    EXPECT_EQ(Knows(1)->BeingTargetted(), c.targetted);
    // BeingTargetted follows the player's target directly, but the threat level is worked out in a
    // knowledge pass, so one is needed before reading it.
    Look(1, 1.1f);
    EXPECT_EQ(Knows(1)->m_threatLevel, c.targetted ? unaimed + 25.0f : unaimed);
  }
  Player()->SetTarget(nullptr);
}

TEST_F(AIKnowledgeOfCompanions, TheStealthCompanionHeldInAnySlotStealthsThePlayerAndTheDashEvades) {
  struct Case {
    const char* name;
    int slot;
    std::uint64_t id;
    bool down;
    float dash;
    bool stealthed;
    bool evading;
  };
  // Stealth counts as evasion as well, while the dash evades without hiding the player. Being
  // attached is not enough: the third case lets the button go and gets neither.
  const Case cases[] = {{"stealth held in slot 0", 0, gmGizmiteAbilityStealth::c_id, true, 0.0f, true, true},
                        {"stealth held in slot 3", 3, gmGizmiteAbilityStealth::c_id, true, 0.0f, true, true},
                        {"stealth attached, let go", 2, gmGizmiteAbilityStealth::c_id, false, 0.0f, false, false},
                        {"the dash under way", 1, gmGizmiteAbilityDash::c_id, true, 0.3f, false, true},
                        {"another companion held", 1, gmMorphonGizmiteSlots::c_glideId, true, 0.0f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(c.slot, c.id, c.down);
    // Set after Hold, whose ability update is handed the same player data, so that the value being
    // read is the one of this case.
    Player()->GetMorphonData().dashTimer = c.dash;
    EXPECT_EQ(Knows(1)->OpponentIsStealthed(), c.stealthed);
    EXPECT_EQ(Knows(1)->TargetIsUsingEvasionAbility(), c.evading);
  }
  Player()->GetMorphonData().dashTimer = 0.0f;
}

TEST_F(AIKnowledgeOfCompanions, AStealthedPlayerIsUnseenByTheUnawareAndSeenForThreeSecondsByTheAware) {
  Hold(0, gmGizmiteAbilityStealth::c_id, true);
  ASSERT_TRUE(Knows(1)->OpponentIsStealthed());
  // For an unaware creature stealth beats even the awareness range, which otherwise sees in all
  // directions.
  EXPECT_FALSE(SeesAt({2, 0, 0}, 1.0f)) << "point-blank, unaware";
  EXPECT_FALSE(SeesAt({20, 0, 0}, 2.0f)) << "in the cone, unaware";
  Hold(0, gmGizmiteAbilityStealth::c_id, false);
  ASSERT_TRUE(SeesAt({20, 0, 0}, 3.0f));
  ASSERT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Aware);
  Hold(0, gmGizmiteAbilityStealth::c_id, true);
  float time = 3.1f;
  // Twenty-nine passes from 3.1 in steps of 0.1 reach 5.9, all within three seconds of the open
  // sighting at 3.0, which made the creature aware.
  for (int i = 0; i < 29; ++i, time += 0.1f) ASSERT_TRUE(SeesAt({20, 0, 0}, time)) << time;
  bool lost = false;
  // The time is a sum of many rounded steps, so the pass on which three seconds are over is not
  // exact. Up to three passes, at about 6.0, 6.1 and 6.2, may bring the loss.
  for (int i = 0; i < 3 && !lost; ++i, time += 0.1f) lost = !SeesAt({20, 0, 0}, time);
  EXPECT_TRUE(lost) << "three seconds on";
  EXPECT_EQ(Knows(1)->m_awareness, gmKnowledgeModel::Awareness_Lost);
}

TEST_F(AIKnowledge, TheSoundLayerHearsThroughTheCreatureSystemsHooks) {
  const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  ASSERT_NE(hooks.nextSoundHearer, nullptr);
  ASSERT_NE(hooks.alertToSound, nullptr);
  Player()->Teleport({-70, 0, 0});
  Look(1, 1.0f);
  // A null cursor starts the walk from the beginning, and each call moves it on until the hook
  // returns false. The player is not among the hearers, so one grunt makes one entry.
  void* cursor = nullptr;
  gmSoundHearer hearer;
  std::vector<gmSoundHearer> hearers;
  while (hooks.nextSoundHearer(cursor, hearer)) hearers.push_back(hearer);
  ASSERT_EQ(hearers.size(), 1u);
  EXPECT_EQ(hearers[0].creature, AI(1));
  EXPECT_EQ(hearers[0].knowledgeModel, Knows(1));
  EXPECT_EQ(hearers[0].creatureType, 0x400u);
  EXPECT_FLOAT_EQ(hearers[0].opponentDistanceSquared, 4900.0f);
  EXPECT_EQ(hearers[0].hearingRangeSquared, 8100.0f);
  EXPECT_TRUE(hearers[0].Listens());
  // The squared distance of 4900, for a player 70 away, is below the 8100 of the hearing range, so
  // the sound gets through.
  hooks.alertToSound(hearers[0].knowledgeModel, {1, 2, 3}, true, 0.5f, hearers[0].opponentDistanceSquared);
  EXPECT_TRUE(Knows(1)->NeedToReactToSound(false));
  cursor = nullptr;
  ASSERT_TRUE(hooks.nextSoundHearer(cursor, hearer));
  EXPECT_FALSE(hearer.Listens()) << "an aware creature hears no more";
}

// A straight path that always passes.
class Straight : public gmPathEstimator {
 public:
  // With every path accepted, whether a report is made rests on the distance alone.
  bool Intersects(const mlVector3D&, const mlVector3D&, const mlVector3D&, float, mlVector3D&) const override {
    return true;
  }
};

TEST_F(AIKnowledge, AProjectileIsReportedToTheCreaturesWithinItsReach) {
  Straight estimator;
  gmCreatureSystemTesting::SetCreatureGameTime(4.0f);
  gmProjectileMessageManager::SubmitProjectileStatus({10, 0, 0}, {5, 0, 0}, Player(), nullptr);
  EXPECT_EQ(Knows(1)->GetProximalProjectile()->estimator, nullptr) << "no estimator, no report";
  // The reach is the length of the second vector, measured against the 10 units between projectile
  // and creature. Ten is not enough and eleven is.
  gmProjectileMessageManager::SubmitProjectileStatus({10, 0, 0}, {10, 0, 0}, Player(), &estimator);
  EXPECT_EQ(Knows(1)->GetProximalProjectile()->estimator, nullptr) << "exactly at its reach: out";
  // This vector points past the creature, not at it; with this estimator only its length counts.
  gmProjectileMessageManager::SubmitProjectileStatus({10, 0, 0}, {0, 11, 0}, Player(), &estimator);
  const gmKnowledgeModel::ProximalProjectile* record = Knows(1)->GetProximalProjectile();
  EXPECT_EQ(record->estimator, &estimator);
  EXPECT_EQ(record->shooter, Player());
  EXPECT_EQ(record->time, 4.0f);
  EXPECT_EQ(record->direction.y, 11.0f);
  EXPECT_EQ(record->position.x, 10.0f);
}

// A rocket flying at a steady speed along -x (half a turn about z) from where it is put.
struct PlayerRocket {
  // With no acceleration and a top speed equal to the starting speed, the rocket neither speeds up
  // nor slows down, so its reach over one second equals the speed given.
  PlayerRocket(gmCreatureBase* owner, float speed) {
    tuning.startingSpeed = speed;
    tuning.acceleration = 0.0f;
    tuning.maxSpeed = speed;
    tuning.maxTravelDistance = 1000.0f;
    auto* motion = new gmWeaponLogic2_StraightRocket;
    motion->SetLogicAttribute(&tuning);
    projectile.SetLogic(motion);
    // The rocket has no collision data: its motion moves a helper of its own.
    motion->SetCollisionHelper(&helper);
    weapon.SetWeaponOwner(owner);
    projectile.SetWeapon(&weapon);
  }
  // Setup places the rocket and the update of zero seconds makes it report itself without moving,
  // so the recorded position is exactly the one passed in. In the quaternion w comes first, so the
  // final 1 is the z part.
  void FlyFrom(const mlVector3D& at) {
    projectile.Setup(at, mlQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    projectile.Update(0.0f);
  }
  // The projectile and its motion hold pointers to the three members before it. Members are
  // destroyed in reverse order, so the projectile goes first while those are still alive. For the
  // same reason a rocket must not be copied or moved.
  gmWeaponLogicAttribute_StraightRocket tuning;
  plCollisionHelper helper;
  gmWeaponBase2 weapon;
  gmWeaponProjectileBase2 projectile;
};

TEST_F(AIKnowledge, ThePlayersRocketWarnsACreatureWithinOneSecondOfItsFlightTheLastReportStanding) {
  PlayerRocket slow(Player(), 25.0f);
  slow.FlyFrom({30, 0, 0});
  EXPECT_EQ(Knows(1)->GetProximalProjectile()->estimator, nullptr) << "30 units away at 25 a second";
  slow.FlyFrom({24, 0, 0});
  // There is one record per creature, written over by each report. This pointer therefore shows
  // every later report without being fetched again.
  const gmKnowledgeModel::ProximalProjectile* record = Knows(1)->GetProximalProjectile();
  EXPECT_EQ(record->estimator, &c_straightPathEstimator);
  EXPECT_EQ(record->shooter, Player());
  EXPECT_NEAR(record->direction.x, -25.0f, 1e-3f);
  EXPECT_EQ(record->position.x, 24.0f);
  PlayerRocket other(Player(), 25.0f);
  // This rocket passes 20 to the side and would not hit the grunt, but it is within its 25 units
  // of reach and so is recorded.
  other.FlyFrom({0, 20, 0});
  slow.FlyFrom({22, 0, 0});
  EXPECT_EQ(record->position.x, 22.0f) << "the one reported last stands";
  other.FlyFrom({0, 20, 0});
  EXPECT_EQ(record->position.y, 20.0f);

  // Only 5 away and well within reach, so it is the owner, not the distance, that keeps this one
  // out.
  PlayerRocket foreign(AI(1), 25.0f);
  foreign.FlyFrom({5, 0, 0});
  EXPECT_EQ(record->position.y, 20.0f) << "only the player's projectiles warn";
}

TEST_F(AIKnowledge, ATransformedMessageTurnsTheFormsAndRestartsTheCombatTime) {
  // The fight the soldier got into as the level settled (it saw the player) is not counted here.
  Knows(1)->m_combatTime = Knows(1)->m_combatTimeAsRobot = Knows(1)->m_combatTimeAsVehicle = 0.0f;
  AI(1)->SetStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM | gmCreatureAI::AISTATE_COMBAT);
  Player()->Teleport({-70, 0, 0});
  // A pass in combat adds its dt both to the total and to the time of the present form. The player
  // is out of sight, so nothing else is learnt.
  Look(1, 1.0f, 2.0f);
  EXPECT_EQ(Knows(1)->m_combatTimeAsRobot, 2.0f);
  EXPECT_EQ(Knows(1)->m_combatTime, 2.0f);
  // The message takes effect as it is delivered, before any pass, and still stays in the queue for
  // whoever asks for it, as the last check shows.
  gmCreatureMessageManager::SendMessage(AI(1), gmCreatureMessage::MSG_TRANSFORMED, AI(1));
  EXPECT_TRUE(AI(1)->IsStateFlagSet(gmCreatureAI::AISTATE_VEHICLE_FORM));
  EXPECT_FALSE(AI(1)->IsStateFlagSet(gmCreatureAI::AISTATE_ROBOT_FORM));
  EXPECT_EQ(Knows(1)->m_combatTime, 0.0f);
  Look(1, 1.0f, 1.0f);
  EXPECT_EQ(Knows(1)->m_combatTimeAsVehicle, 1.0f);
  EXPECT_TRUE(Knows(1)->ReceivedMessage(gmCreatureMessage::MSG_TRANSFORMED, false));
}

// --- the sample soldier ---

// The sample soldier's alarm as the player comes into sight and goes: alarmed at the first sight, through search
// into combat while he stays in sight (or was seen within the last second), back to search once he is gone, and
// alert all along; a line at each change.
TEST_F(AIKnowledge, TheSoldierIsAlarmedByTheSightOfThePlayerAndSearchesOnceHeIsGoneWithALineAtEachChange) {
  struct Step {
    mlVector3D where;
    float time;
    gmCreatureLightGrunt::Mode mode;
    bool alert;
  };
  using M = gmCreatureLightGrunt::Mode;
  // The last sighting is at 2.5. At 3.0 it is half a second old and the soldier fights on; at 4.0
  // it is 1.5 s old and he searches. Patrol turns to combat within one decision, so no step ends
  // in search on the way there.
  const Step steps[] = {
      {{-70, 0, 0}, 1.0f, M::Mode_Patrol, false}, {{30, 0, 0}, 2.0f, M::Mode_Combat, true},
      {{31, 0, 0}, 2.5f, M::Mode_Combat, true},   {{-70, 0, 0}, 3.0f, M::Mode_Combat, true},
      {{-70, 0, 0}, 4.0f, M::Mode_Search, true},  {{-70, 0, 0}, 5.0f, M::Mode_Search, true},
  };
  auto* grunt = static_cast<gmCreatureLightGrunt*>(AI(1));
  // Captured output has to be collected again before the test ends, so the loop uses only checks
  // that do not leave the test.
  testing::internal::CaptureStderr();
  for (const Step& s : steps) {
    // The pass comes first because the decision works on what the creature knows by then.
    SeesAt(s.where, s.time);
    AI(1)->UpdateDecisionLogic(0.1f);
    EXPECT_EQ(grunt->CurrentMode(), s.mode) << s.time;
    EXPECT_EQ(AI(1)->IsAlert(), s.alert) << s.time;
  }
  const std::string output = testing::internal::GetCapturedStderr();
  const std::vector<std::string> expected = {
      "gmCreatureLightGrunt: 1 alert reaction (sees the player)\n", "gmCreatureLightGrunt: 1 mode patrol -> combat\n",
      "gmCreatureLightGrunt: 1 goal 0 -> 1\n",                      "gmCreatureLightGrunt: 1 alert\n",
      "gmCreatureLightGrunt: 1 mode combat -> search\n",            "gmCreatureLightGrunt: 1 goal 1 -> 3\n",
  };
  // Each search starts behind the line found before, so the order is enforced while other lines
  // may stand between.
  std::size_t from = 0;
  for (const std::string& line : expected) {
    const std::size_t at = output.find(line, from);
    ASSERT_NE(at, std::string::npos) << line << " in order in:\n" << output;
    from = at + line.size();
  }
  // Looks for a second alarm from just behind the start of the first. The player is seen at 2.0
  // and again at 2.5, but the second sighting must not raise another.
  EXPECT_EQ(output.find("alert reaction", output.find("alert reaction") + 1), std::string::npos) << "one alarm";
  EXPECT_EQ(AI(1)->GetCurrentGoalType(), AIGOAL_FIND_PLAYER);
}

TEST_F(AIKnowledge, ThePreviousFlagsFollowEachKnowledgePass) {
  Player()->Teleport({-70, 0, 0});
  gmCreatureSystemTesting::SetCreatureGameTime(1.0f);
  AI(1)->SetAlert(false);
  AI(1)->UpdateKnowledgeModel(0.1f);
  // SetAlert changes only the current flags. The previous ones are taken over when the creature
  // runs its knowledge pass, so the alert shows up there one pass later.
  AI(1)->SetAlert(true);
  EXPECT_EQ(AI(1)->GetPreviousStateFlags() & gmCreatureAI::AISTATE_ALERT, 0u);
  AI(1)->UpdateKnowledgeModel(0.1f);
  EXPECT_NE(AI(1)->GetPreviousStateFlags() & gmCreatureAI::AISTATE_ALERT, 0u);
}

}  // namespace
