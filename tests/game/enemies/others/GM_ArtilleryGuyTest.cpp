// The artillery soldier on soldiers of a running creature system, its decisions driven by hand: the shell that
// shrugs off hits while it turtles and opens for 5 s after a pulse; the goal rule by mode, by distance (50
// exactly attacks) and stealth; the attack permission by range, reload and the player's ragdoll; the damage
// smoke by health; the body's quarter turn towards its opponent; and the reload answer the goals read.
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/enemies/others/GM_CreatureArtilleryGuy.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/enemies/others/TS_ArtillerySoldierLife.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace artilleryGuyTest {

using Fields = tsArtillery::Fields;

// The loops below make a new soldier per case and shut the creature system down at the end of each
// pass, so no mode, reload or damage carries over. A soldier or body reference is good only until
// that shutdown. Decisions read the squared distance given by hand, not the 30 units to the
// player: a soldier told 10000 acts as if it were 100 away.
class Artillery : public tsArtillery::SoldierLife<Artillery> {
 protected:
  // Artillery soldier 1 (with `fields`) 30 from the player at the origin.
  gmCreatureArtilleryGuy& Soldier(const Fields& fields = {}) {
    // The base has to be named: this class's own Soldier hides the one that takes a position, so
    // an unqualified call would not compile.
    return SoldierLife::Soldier(mlVector3D(30.0f, 0.0f, 0.0f), fields);
  }
  // In combat, knowing where its opponent (the player's robot) is, at squared distance `s`.
  static void Fighting(gmCreatureArtilleryGuy& soldier, float s) {
    // The goal rule reads both the mode and the knowledge, so a test has to set both before it
    // asks for a goal or an attack.
    soldier.SetStateFlagExclusive(gmCreatureAI::AISTATE_COMBAT);
    Knowing(soldier, s);
  }
  // `type` is a bit value: the cases use 0x100 for the pulse, 0x10 and 0x2000 for blasts and 0x1
  // for a shot.
  static gmDamageDetails Hit(int type, float amount) {
    gmDamageDetails hit;
    hit.hitType = type;
    hit.amount = amount;
    hit.weaponType = 16;
    hit.attacker = gmPlayerManager::GetPlayerCreature(0);
    return hit;
  }
};

// Every case goes the same way: choose the goal, send the pulse if there is one, let time pass,
// then measure one hit of 10. Sparks go with blasts that do damage; a blast on the closed shell
// gives none.
TEST_F(Artillery, TheClosedShellTakesNothingAndAPulseOpensItForFiveSeconds) {
  struct Case {
    const char* name;
    bool turtling;
    float sincePulse;  // seconds since a pulse hit (-1: none)
    int hitType;
    bool damaged;
    int sparks;
  };
  const Case cases[] = {
      {"ShellClosedBlast", true, -1.0f, 0x10, false, 0},
      {"ShellClosedShot", true, -1.0f, 0x1, false, 0},
      {"OneSecondAfterAPulse", true, 1.0f, 0x1, true, 0},
      {"BlastOneSecondAfterAPulseSparks", true, 1.0f, 0x10, true, 1},
      {"SixSecondsAfterAPulse", true, 6.0f, 0x1, false, 0},
      {"NotTurtlingBlastSparks", false, -1.0f, 0x2000, true, 1},
      {"NotTurtlingShot", false, -1.0f, 0x1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmCreatureArtilleryGuy& soldier = Soldier();
    gmActorArtilleryGuy& body = Body(soldier);
    // 400 is 20 squared, inside the 50 where it turtles; 10000 is 100 squared, well outside.
    Fighting(soldier, c.turtling ? 400.0f : 10000.0f);
    // The shell depends on the current goal, so the goal must be chosen before any hit. The ASSERT
    // stops the test if the soldier is not in the state the case describes.
    soldier.UpdateGoals(0.1f);
    ASSERT_EQ(soldier.GetCurrentGoalType(), c.turtling ? AIGOAL_KAMIKAZE : AIGOAL_ATTACK_OPPONENT);
    if (c.sincePulse >= 0.0f) {
      soldier.TakeDamage(Hit(0x100, 1.0f));
      EXPECT_FALSE(body.IsShieldOn()) << "a pulse ends the shield";
      EXPECT_EQ(soldier.GetShellOpenTime(), gmCreatureArtilleryGuy::c_shellOpenTime);
      // Half-second steps: 1 s takes two and leaves 4 s of opening; 6 s takes twelve, and the
      // tenth uses up the 5 s.
      for (float t = 0.0f; t < c.sincePulse - 1e-3f; t += 0.5f) soldier.UpdateDecisionLogic(0.5f);
    }
    // Read after the pulse, so that the pulse's own damage is not taken for the damage of the hit
    // under test.
    const float before = body.GetHealth();
    // The spark count runs on over the soldier's life, so the case compares the difference.
    const int sparks = soldier.GetSparks();
    soldier.TakeDamage(Hit(c.hitType, 10.0f));
    EXPECT_EQ(body.GetHealth() < before, c.damaged);
    EXPECT_EQ(soldier.GetSparks() - sparks, c.sparks);
    gmCreatureSystem::Shutdown();
  }
}

// The time runs 5.0, then 0.5 after nine steps of 0.5, then -0.1 after the step of 0.6. That last
// step crosses 0 and raises the shield again, because the goal is still to turtle.
TEST_F(Artillery, AShellThatClosesAgainWhileTurtlingBringsBackTheShieldAndTheTimeStaysNegative) {
  gmCreatureArtilleryGuy& soldier = Soldier();
  gmActorArtilleryGuy& body = Body(soldier);
  Fighting(soldier, 100.0f);
  soldier.UpdateGoals(0.1f);
  soldier.TakeDamage(Hit(0x100, 1.0f));
  ASSERT_FALSE(body.IsShieldOn());
  for (int i = 0; i < 9; ++i) soldier.UpdateDecisionLogic(0.5f);
  EXPECT_FALSE(body.IsShieldOn()) << "still open at 4.5 s";
  soldier.UpdateDecisionLogic(0.6f);
  EXPECT_TRUE(body.IsShieldOn());
  EXPECT_LT(soldier.GetShellOpenTime(), 0.0f) << "not clamped";
  soldier.UpdateDecisionLogic(0.5f);
  EXPECT_NEAR(soldier.GetShellOpenTime(), -0.1f, 1e-4f) << "it only counts while above 0";
}

// One decision moves the mode on by one step at most, and the goal returned belongs to the mode
// before that step. A patrolling soldier that sees its opponent still answers PATROL while its
// mode becomes search; it takes a second decision to reach combat and a third to get a combat
// goal.
TEST_F(Artillery, TheGoalRuleGoesPatrolSearchCombatAndTurtlesOnlyInsideFifty) {
  struct Case {
    const char* name;
    std::uint64_t mode;
    bool knowsWhere;
    bool stealthed;
    float distanceSq;
    gmAiGoalType goal;
    std::uint64_t modeAfter;
  };
  const std::uint64_t patrol = gmCreatureAI::AISTATE_PATROL, search = gmCreatureAI::AISTATE_SEARCH,
                      combat = gmCreatureAI::AISTATE_COMBAT;
  // The limit is compared in squares: 50 squared is 2500, so 2499 turtles and 2500 attacks.
  const Case cases[] = {
      {"PatrolSeesItAndSearches", patrol, true, false, 100.0f, AIGOAL_PATROL, search},
      {"PatrolUnaware", patrol, false, false, 100.0f, AIGOAL_PATROL, patrol},
      {"SearchFindsItAndFights", search, true, false, 100.0f, AIGOAL_PATROL, combat},
      {"SearchStillLooking", search, false, false, 100.0f, AIGOAL_PATROL, search},
      {"CombatLosesIt", combat, false, false, 100.0f, AIGOAL_PATROL, search},
      {"CombatJustInside", combat, true, false, 2499.0f, AIGOAL_KAMIKAZE, combat},
      {"CombatExactlyFifty", combat, true, false, 2500.0f, AIGOAL_ATTACK_OPPONENT, combat},
      {"CombatFar", combat, true, false, 90000.0f, AIGOAL_ATTACK_OPPONENT, combat},
      {"NoModeNoChange", 0, true, false, 100.0f, AIGOAL_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmCreatureArtilleryGuy& soldier = Soldier();
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    soldier.SetStateFlagExclusive(c.mode);
    knows->m_enemyInterest = gmPlayerManager::GetPlayerCreature(0);
    // Sets or clears the flag by the case, so a soldier that should be unaware does not depend on
    // what its start left there.
    knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN, c.knowsWhere);
    knows->m_distanceToEnemySq = c.distanceSq;
    EXPECT_EQ(soldier.ChooseNewGoal(), c.goal);
    // Masked to the three modes, since the alert flag may stand beside them in the same word.
    EXPECT_EQ(soldier.GetStateFlags() & (patrol | search | combat), c.modeAfter);
    // Being alert follows from the knowledge alone: the case without a mode gets no goal, yet is
    // expected to be alert.
    EXPECT_EQ(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_ALERT), c.knowsWhere);
    gmCreatureSystem::Shutdown();
  }
}

// The test gives the soldier no sighting of its own, so the step from patrol to search has to come
// from the message. One decision uses the message up; a later one would not find it again.
TEST_F(Artillery, AnImpactOrAProjectileMakesAPatrollingSoldierAlertAndKnowing) {
  for (auto type : {gmCreatureMessage::MSG_IMPACT, gmCreatureMessage::MSG_PROJECTILE}) {
    gmCreatureArtilleryGuy& soldier = Soldier();
    soldier.SetStateFlagExclusive(gmCreatureAI::AISTATE_PATROL);
    gmCreatureMessageManager::SendMessage(&soldier, type, nullptr);
    EXPECT_EQ(soldier.ChooseNewGoal(), AIGOAL_PATROL);
    EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_ALERT)) << type;
    EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_SEARCH)) << type;
    EXPECT_FALSE(soldier.GetKnowledgeModel()->ReceivedMessage(type, false)) << "consumed";
    gmCreatureSystem::Shutdown();
  }
}

// The permission is asked directly, without a goal update. Distances 0 and 10 lie inside the
// turtling limit of 50, so they also show that this limit plays no part here.
TEST_F(Artillery, ItMayAttackExactlyAtItsRangeNotBeyondAndNotWhileReloading) {
  struct Case {
    const char* range;  // the placement's "ArtilleryAttackRange" ("" its default 500)
    float distance;
    float reload;
    bool may;
  };
  const Case cases[] = {
      {"", 500.0f, 0.0f, true},       {"", 500.5f, 0.0f, false},    {"120", 120.0f, 0.0f, true},
      {"120", 120.5f, 0.0f, false},   {"120", 10.0f, 0.5f, false},  {"", 0.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " at " + std::to_string(c.distance));
    Fields fields;
    // Without the field in the placement the soldier falls back to the default range.
    if (*c.range != '\0') fields.push_back({"ArtilleryAttackRange", c.range});
    gmCreatureArtilleryGuy& soldier = Soldier(fields);
    gmActorArtilleryGuy& body = Body(soldier);
    // These squares are exact in a float (500.5 squared is 250500.25, 120.5 squared is 14520.25),
    // so the cases on the limit are not blurred by rounding.
    Fighting(soldier, c.distance * c.distance);
    body.SetReloadTimeLeft(c.reload);
    EXPECT_EQ(body.CanStartAttack(), c.may);
    // Two different answers: GetReloadTimeLeft is the time that runs down and blocks the attack,
    // while GetReloadTimer gives this constant even with 0.5 s left.
    EXPECT_EQ(body.GetReloadTimer(), gmActorArtilleryGuy::c_neverReloaded) << "whatever the timer holds";
    gmCreatureSystem::Shutdown();
  }
}

TEST_F(Artillery, WhileThePlayerRagdollsEveryAskPushesTheReloadToThreeToFiveSeconds) {
  gmCreatureArtilleryGuy& soldier = Soldier();
  gmActorArtilleryGuy& body = Body(soldier);
  Fighting(soldier, 100.0f);
  gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
  ASSERT_NE(robot, nullptr);
  robot->SetState(gmMorphonCreature::c_ragdollState);
  robot->Update(0.1f);
  // Checked through the knowledge model, the view the soldier has of its opponent; without the
  // ragdoll state there the loop below would prove nothing.
  ASSERT_TRUE(soldier.GetKnowledgeModel()->OpponentInState(gmKnowledgeModel::c_robotRagdollState));
  // Both start outside 3 to 5, so the first draw replaces them.
  float lowest = 10.0f, highest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    // Back to 0 before every ask, so that the refusal comes from the ragdoll and not from the
    // reload the previous ask set.
    body.SetReloadTimeLeft(0.0f);
    EXPECT_FALSE(body.CanStartAttack());
    lowest = std::min(lowest, body.GetReloadTimeLeft());
    highest = std::max(highest, body.GetReloadTimeLeft());
  }
  EXPECT_GE(lowest, 3.0f);
  EXPECT_LE(highest, 5.0f);
  EXPECT_GT(highest - lowest, 0.5f) << "drawn, not fixed";
  // The reload runs down with the body's updates, never below 0.
  robot->SetState(0);
  // The robot has to be out of its ragdoll first, or the last ask would be refused and the reload
  // drawn anew.
  robot->Update(0.1f);
  body.SetReloadTimeLeft(0.2f);
  // 0.2 less 0.5 would be -0.3; the reload stops at exactly 0, which is what allows the attack
  // again.
  body.Update(0.5f);
  EXPECT_EQ(body.GetReloadTimeLeft(), 0.0f);
  EXPECT_TRUE(body.CanStartAttack());
}

TEST_F(Artillery, TheSmokeIsOffAtHalfHealthAndThickensToThreeHundredAtNone) {
  struct Case {
    float fraction;
    bool smoking;
    int particles;
  };
  const Case cases[] = {{1.0f, false, 0}, {0.5f, false, 0}, {0.499f, true, 0}, {0.25f, true, 150}, {0.0f, true, 300}};
  gmCreatureArtilleryGuy& soldier = Soldier();
  gmActorArtilleryGuy& body = Body(soldier);
  // One soldier serves every row, so the rows must run from full health downwards; the body's
  // update is what brings the smoke in line with the health just set.
  for (const Case& c : cases) {
    body.SetHealth(body.GetMaxHealth() * c.fraction);
    body.Update(0.05f);
    EXPECT_EQ(body.IsSmokeStarted(), c.smoking) << c.fraction;
    EXPECT_EQ(body.GetSmokeParticleCount(), c.particles) << c.fraction;
  }
  body.SetHealth(body.GetMaxHealth());
  body.Update(0.05f);
  EXPECT_FALSE(body.IsSmokeStarted()) << "healed, the smoke goes";
}

// A quarter of 90 degrees is 22.5, for a step of 0.01 s as for one of 0.2 s. The share is per
// update, so how fast the body turns in seconds depends on the frame rate.
TEST_F(Artillery, ItClosesAQuarterOfItsTurnEachUpdateWhateverTheFrameTimeButNotInItsShell) {
  struct Case {
    float dt;
    bool turtle;
    float yawAfterOne;  // degrees; the opponent lies at 90 degrees
  };
  for (const Case& c : {Case{0.01f, false, 22.5f}, Case{0.2f, false, 22.5f}, Case{0.05f, true, 0.0f}}) {
    gmCreatureArtilleryGuy& soldier = Soldier();
    gmActorArtilleryGuy& body = Body(soldier);
    Fighting(soldier, c.turtle ? 100.0f : 10000.0f);
    soldier.UpdateGoals(0.1f);
    // Facing +x, so the yaw starts at 0 and the opponent set next, along +y, lies at 90 degrees.
    body.SetOrientation(mlQuaternionIdentity);
    soldier.GetKnowledgeModel()->SetOpponentPosition(body.GetPosition() + mlVector3D(0.0f, 100.0f, 0.0f));
    body.UpdateTurret(c.dt);
    const mlVector3D forward = body.GetOrientation().TransformVectorX();
    // The heading of the body's x axis, turned from radians to degrees.
    EXPECT_NEAR(std::atan2(forward.y, forward.x) * 57.29578f, c.yawAfterOne, 0.05f) << c.dt;
    gmCreatureSystem::Shutdown();
  }
}

}  // namespace artilleryGuyTest
