// The heavy soldier's mind on soldiers of a running creature system, its decisions driven by hand: its goal
// slots and its default goal with and without "RolePositionMarker"; the calls for help and the rage a hit brings
// by who struck and how; rage at health under half; the melee choice by distance, the melee timer and the player
// robot's recovery; a soldier unmindful of its target patrols; a boss is never suspended by range.
#include "game/enemies/soldiers/GM_CreatureHeavyGrunt.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/behaviours/GM_AIGoal_GuardPosition_HeavyGrunt.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/actors/TS_CreatureLife.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace heavyMindTest {

using AI = gmShadelingAI;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The text of a type dictionary, one line for each field with its kind, name and default. A field
// that a placement leaves out takes the default here, which is why the plain soldier of the last
// test is no boss and has model 0. Model is a choice from a list and is read as its index, so
// "Standard" is 0 and "Short" is 1.
std::string HeavyDictionary() {
  // The fields both kinds of soldier share. The suspension range of 5000 is far beyond the 30 and
  // 34 at which Heavy() places them from the player.
  const std::string common = "\t\tInteger \"False\" \"Health\" 100 \"\"\n"
                             "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                             "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                             "\t\tBool \"False\" \"Generate\" true \"\"\n";
  return tsActors::Dictionary(
      tsActors::Type("CreatureHeavyGrunt", common + "\t\tBool \"False\" \"IsBoss\" false \"\"\n"
                                                    "\t\tEnum \"False\" \"Model\" \"Standard\" \"[Standard,Short]\"\n"
                                                    "\t\tLink \"False\" \"RolePositionMarker\" \"\"\n") +
      tsActors::Type("CreatureLightGrunt", common) +
      tsActors::Type("GuardMarker", "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

// Each test starts a small level with Heavy(), writes the soldier's knowledge, flags and timer by
// hand, and then runs one decision step on it directly. Driving the whole creature system instead
// would let the soldier form its own view of the world over the values just written.
class HeavyMind : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    // The pool's size is set before any level starts, as the heavy soldiers' bodies are drawn from
    // it.
    gmActorPoolManager::SetPoolCapacity("gmActorHeavyGrunt", 4);
    Dictionary(HeavyDictionary());
    m_time = std::make_unique<gmGameTime>();
  }
  void TearDown() override {
    // The clock was made after the base fixture was set up, so it goes before the base is taken
    // down.
    m_time.reset();
    CreatureLife::TearDown();
  }
  // Heavy soldier 1 (with `fields`) 30 from the player at the origin, a light soldier 2 beside it, marker 3.
  gmCreatureHeavyGrunt& Heavy(const Fields& fields = {}) {
    Fields heavy = {{"Position", "30 0 0"}};
    heavy.insert(heavy.end(), fields.begin(), fields.end());
    // The ids are fixed and the tests rely on them: FindCreature(1) is the heavy soldier, Light()
    // is 2, and "3" in a RolePositionMarker field is the marker. The light soldier stands only 4
    // away, near enough to hear a call for help, and it also serves as the opponent or the
    // attacker.
    Start({{"CreatureHeavyGrunt", 1, heavy}, {"CreatureLightGrunt", 2, {{"Position", "34 0 0"}}},
           {"GuardMarker", 3, {{"Position", "30 5 0"}}}});
    // Half a second of the running system brings the placed creatures to life before they are
    // looked up.
    for (int i = 0; i < 5; ++i) gmCreatureSystem::Update(0.1f);
    auto* soldier = dynamic_cast<gmCreatureHeavyGrunt*>(gmCreatureSystem::FindCreature(1));
    EXPECT_NE(soldier, nullptr);
    // The soldier's mind was already running during those updates, so the goal it chose and any
    // rage are cleared here to give each test the same start.
    soldier->ResetBehaviour(true);
    soldier->ClearStateFlag(gmCreatureHeavyGrunt::c_enraged);
    // Comes after the warm-up and just before the test's own steps; the hit tests ask this manager
    // whether a call for help is on its way.
    gmCreatureMessageManager::Startup();
    return *soldier;
  }
  // The cast is unchecked, so this is only for use after Heavy() has placed creature 2.
  gmCreatureAI* Light() { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(2)); }
  // Mindful of `enemy` at squared distance `s`, in combat, the melee chosen `melee` seconds ago.
  static void Fighting(gmCreatureHeavyGrunt& soldier, gmCreatureBase* enemy, float s, float melee) {
    soldier.SetStateFlagExclusive(AI::c_combat);
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->m_awareness = gmKnowledgeModel::Awareness_Aware;
    knows->m_enemyInterest = enemy;
    // The distance is squared and need not agree with where the two stand: the light soldier is
    // really 4 away, or 16 squared, while the tests claim 400 or 1000. It holds because they go
    // straight on to UpdateGoals.
    knows->m_distanceToEnemySq = s;
    // The timer counts up from the last melee, so 0 means one was just chosen and a large value
    // means the soldier is ready for another.
    soldier.SetMeleeTime(melee);
  }
  // The blow goes to the soldier's mind, not straight to its body, because the mind is what calls
  // for help and grows enraged. The fields not named here keep their defaults.
  static void Hit(gmCreatureHeavyGrunt& soldier, gmCreatureBase* attacker, float amount, int hitType) {
    gmDamageDetails damage;
    damage.attacker = attacker;
    damage.amount = amount;
    damage.hitType = hitType;
    soldier.TakeDamage(damage);
  }
  std::unique_ptr<gmGameTime> m_time;
};

TEST_F(HeavyMind, WithoutAMarkerItCirclesItsOpponentAndWithOneItGuardsThePlace) {
  gmCreatureHeavyGrunt& plain = Heavy();
  for (gmAiGoalType slot : {AIGOAL_PATROL, AIGOAL_ATTACK_OPPONENT, AIGOAL_KAMIKAZE, AIGOAL_FIND_PLAYER, AIGOAL_MELEE,
                            AIGOAL_FOLLOW_NODES, AIGOAL_SUSPENDED_PATROL, AIGOAL_SQUAD_PATROL, AIGOAL_SQUAD_PROTECT,
                            AIGOAL_SQUAD_PINCER_ATTACK, AIGOAL_SQUAD_SCATTER_ATTACK})
    EXPECT_NE(plain.GetGoal(slot), nullptr) << slot;
  // The guard slot is among the empty ones, since it is filled only for a soldier placed with a
  // marker.
  for (gmAiGoalType slot : {AIGOAL_INVESTIGATE_AREA, AIGOAL_FLEE_EXPLOSION, AIGOAL_ATTACK_FROM_COVER,
                            AIGOAL_GATHER_FRIENDS, AIGOAL_GUARD_POSITION})
    EXPECT_EQ(plain.GetGoal(slot), nullptr) << slot;
  // Melee is ruled out twice, by a squared distance of 1000 against the limit of 500 and by a
  // timer of 0, so what remains is the soldier's default goal.
  Fighting(plain, Light(), 1000.0f, 0.0f);
  plain.UpdateGoals(0.1f);
  EXPECT_EQ(plain.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_EQ(plain.GetTraits().GetWeaponCount(), 1);
  // The second Heavy() starts a new level, so the first one is shut down here, and `plain` must
  // not be used from this line on.
  gmCreatureSystem::Shutdown();

  gmCreatureHeavyGrunt& guard = Heavy({{"RolePositionMarker", "3"}});
  // Its own guard goal in the slot, in place of the AI's.
  auto* goal = dynamic_cast<gmAIGoal_GuardPosition_HeavyGrunt*>(guard.GetGoal(AIGOAL_GUARD_POSITION));
  ASSERT_NE(goal, nullptr);
  // The marker lies at y 5 and the soldier at y 0, so a 5 can only have come from the marker and
  // not from where the soldier stands.
  EXPECT_EQ(goal->GetPosition().y, 5.0f);
  // The very situation the plain soldier was in, so the marker alone accounts for the different
  // goal.
  Fighting(guard, Light(), 1000.0f, 0.0f);
  guard.UpdateGoals(0.1f);
  EXPECT_EQ(guard.GetCurrentGoalType(), AIGOAL_GUARD_POSITION);
}

struct HitCase {
  const char* name;
  int attacker;  // 0 none, 1 itself, 2 the light soldier
  float amount;
  int hitType;
  // Two separate answers, as a hit can bring either one without the other.
  bool calls, enrages;
};

class HeavyHit : public HeavyMind, public testing::WithParamInterface<HitCase> {};

TEST_P(HeavyHit, OnlyAHitFromAnotherCallsForHelpAndOnlyItsHardBitsEnrage) {
  const HitCase& c = GetParam();
  gmCreatureHeavyGrunt& soldier = Heavy();
  // The table holds a number for the attacker because no creature exists yet when the cases are
  // made; it becomes a pointer only here, once Heavy() has placed them.
  gmCreatureBase* attacker = c.attacker == 0 ? nullptr : c.attacker == 1 ? static_cast<gmCreatureBase*>(&soldier) : Light();
  Hit(soldier, attacker, c.amount, c.hitType);
  // The counter shows the call leaving the soldier, and the question to the message manager below
  // shows it waiting for the friend.
  EXPECT_EQ(soldier.GetHelpCalls(), c.calls ? 1 : 0);
  // The call reaches the friend within the communication range after its delay.
  EXPECT_EQ(gmCreatureMessageManager::CanDelayedMessageBeIgnored(Light(), gmCreatureMessage::MSG_IMPACT, &soldier), c.calls);
  EXPECT_EQ(soldier.IsEnraged(), c.enrages);
}

// The call needs damage and the rage needs a hard bit: 0x40 with an amount of 0 enrages but calls
// nobody, while 0x8 with 5 calls but does not enrage. Both need another creature as the attacker.
// 0x10 enrages when the light soldier deals it but not when the soldier hits itself, and 0x4004
// holds the hard bit 0x4 yet does nothing without an attacker.
INSTANTIATE_TEST_SUITE_P(
    WhoAndHow, HeavyHit,
    testing::Values(HitCase{"AnotherSoftHit", 2, 5.0f, 0x1, true, false},
                    HitCase{"AnotherBullet", 2, 5.0f, 0x8, true, false},
                    HitCase{"AnotherHardPush", 2, 5.0f, 0x4, true, true},
                    HitCase{"AnotherBlast", 2, 5.0f, 0x10, true, true},
                    HitCase{"AnotherLaunch", 2, 5.0f, 0x80, true, true},
                    HitCase{"AnotherNothing", 2, 0.0f, 0x40, false, true},
                    HitCase{"Itself", 1, 5.0f, 0x10, false, false},
                    HitCase{"NoAttackerItsOwnRagdollsKnock", 0, 5.0f, 0x4004, false, false}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(HeavyMind, HealthUnderHalfEnragesItAndHalfDoesNot) {
  gmCreatureHeavyGrunt& soldier = Heavy();
  gmActorBase* body = soldier.GetActor();
  ASSERT_NE(body, nullptr);
  const float max = soldier.GetMaxHealth();
  ASSERT_GT(max, 0.0f);
  // Health is set on the body directly, with no blow struck, so the rage a hit can bring plays no
  // part. Exactly half is the edge and does not count: of 100, 50 leaves the soldier calm and 49
  // enrages it.
  body->SetHealth(0.5f * max);
  soldier.UpdateDecisionLogic(0.1f);
  EXPECT_FALSE(soldier.IsEnraged());
  body->SetHealth(0.49f * max);
  soldier.UpdateDecisionLogic(0.1f);
  EXPECT_TRUE(soldier.IsEnraged());
  // Once enraged it stays so.
  body->SetHealth(max);
  soldier.UpdateDecisionLogic(0.1f);
  EXPECT_TRUE(soldier.IsEnraged());
}

struct MeleeCase {
  const char* name;
  int enemy;  // 1 the light soldier, 2 the player robot
  // The limit of 500 is a squared distance, about 22.4 in length, and is itself out of range: 499
  // allows melee and 500 does not.
  float distanceSq, sinceMelee;
  bool enraged;
  int robotState;      // the robot's state (its ragdoll: recovering)
  float sinceRagdoll;  // seconds since the robot left its ragdoll (-1: never in it)
  gmAiGoalType goal;
};

class HeavyMelee : public HeavyMind, public testing::WithParamInterface<MeleeCase> {};

TEST_P(HeavyMelee, MeleeNeedsTheRangeSixSecondsAndARobotNotRecovering) {
  const MeleeCase& c = GetParam();
  gmCreatureHeavyGrunt& soldier = Heavy();
  gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
  ASSERT_NE(robot, nullptr);
  if (c.sinceRagdoll >= 0.0f) {
    // One update is run in the ragdoll state before it is left, so that the robot has really been
    // through it and its own updates count the time since.
    robot->SetState(gmMorphonCreature::c_ragdollState);
    robot->Update(0.1f);
    robot->SetState(0);
    // The half step taken off the limit keeps rounding in `t` from adding or losing an update. For
    // 2.0 the loop runs while t is under 1.95, which is 20 updates of 0.1, or 2 seconds; for 3.5
    // it runs 35.
    for (float t = 0.0f; t < c.sinceRagdoll - 0.05f; t += 0.1f) robot->Update(0.1f);
  }
  // Set last, since the block above leaves the robot standing. For the recovering case no update
  // follows, so the decision sees the ragdoll state itself and not a time since it.
  robot->SetState(c.robotState);
  gmCreatureBase* enemy = c.enemy == 1 ? static_cast<gmCreatureBase*>(Light()) : robot;
  Fighting(soldier, enemy, c.distanceSq, c.sinceMelee);
  // Added after Fighting(), which sets the soldier's state flags itself.
  if (c.enraged) soldier.SetStateFlag(gmCreatureHeavyGrunt::c_enraged);
  soldier.UpdateGoals(0.1f);
  EXPECT_EQ(soldier.GetCurrentGoalType(), c.goal);
  // The case gave the timer more than 6 seconds, so a value under 0.1 after the step can only mean
  // that it was started again.
  if (c.goal == AIGOAL_MELEE) EXPECT_LT(soldier.GetMeleeTime(), 0.1f) << "choosing melee restarts its timer";
}

constexpr int kStand = 0;
const int kRagdoll = gmMorphonCreature::c_ragdollState;
// Where melee is refused for range or time, a calm soldier attacks from where it is and an enraged
// one charges. A recovering robot holds back both melee and the charge, so even the enraged
// soldier only attacks. Two seconds out of the ragdoll still counts as recovering and 3.5 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeavyMelee,
    testing::Values(
        MeleeCase{"ASoldierInRangeAfterSixSeconds", 1, 499.0f, 6.1f, false, kStand, -1.0f, AIGOAL_MELEE},
        MeleeCase{"ASoldierAtTheRange", 1, 500.0f, 6.1f, false, kStand, -1.0f, AIGOAL_ATTACK_OPPONENT},
        MeleeCase{"ASoldierTooSoon", 1, 400.0f, 5.9f, false, kStand, -1.0f, AIGOAL_ATTACK_OPPONENT},
        MeleeCase{"EnragedTooSoonCharges", 1, 400.0f, 5.9f, true, kStand, -1.0f, AIGOAL_KAMIKAZE},
        MeleeCase{"EnragedFarCharges", 1, 900.0f, 7.0f, true, kStand, -1.0f, AIGOAL_KAMIKAZE},
        MeleeCase{"TheRobotStanding", 2, 400.0f, 7.0f, false, kStand, -1.0f, AIGOAL_MELEE},
        MeleeCase{"TheRobotRecovering", 2, 400.0f, 7.0f, true, kRagdoll, -1.0f, AIGOAL_ATTACK_OPPONENT},
        MeleeCase{"TheRobotJustOutOfItsRagdoll", 2, 400.0f, 7.0f, false, kStand, 2.0f, AIGOAL_ATTACK_OPPONENT},
        MeleeCase{"TheRobotLongOutOfItsRagdoll", 2, 400.0f, 7.0f, false, kStand, 3.5f, AIGOAL_MELEE}),
    [](const testing::TestParamInfo<MeleeCase>& info) { return std::string(info.param.name); });

TEST_F(HeavyMind, UnmindfulOfItsTargetItPatrolsEvenEnraged) {
  gmCreatureHeavyGrunt& soldier = Heavy({{"RolePositionMarker", "3"}});
  Fighting(soldier, Light(), 900.0f, 0.0f);
  soldier.SetStateFlag(gmCreatureHeavyGrunt::c_enraged);
  // Has to follow Fighting(), which makes the soldier aware. All else speaks for another goal, the
  // rage for a charge and the marker for guarding, so the patrol shows that awareness is asked
  // about first.
  soldier.GetKnowledgeModel()->m_awareness = gmKnowledgeModel::Awareness_Unaware;
  soldier.UpdateGoals(0.1f);
  EXPECT_EQ(soldier.GetCurrentGoalType(), AIGOAL_PATROL);
}

TEST_F(HeavyMind, ABossIsNeverSuspendedByRangeAndReadsItsModel) {
  // The model is given by its index in the dictionary's list, so "1" is the second choice,
  // "Short".
  gmCreatureHeavyGrunt& soldier = Heavy({{"IsBoss", "true"}, {"Model", "1"}});
  EXPECT_TRUE(soldier.IsBoss());
  EXPECT_EQ(soldier.GetModel(), 1);
  EXPECT_FALSE(soldier.IsCreatureState(gmCreatureBase::State_SuspendableByRange));
  // Ends the boss's level, and `soldier` with it, before a soldier with default fields shows that
  // the range does suspend an ordinary one.
  gmCreatureSystem::Shutdown();
  gmCreatureHeavyGrunt& plain = Heavy();
  EXPECT_FALSE(plain.IsBoss());
  EXPECT_EQ(plain.GetModel(), 0);
  EXPECT_TRUE(plain.IsCreatureState(gmCreatureBase::State_SuspendableByRange));
}

}  // namespace heavyMindTest
