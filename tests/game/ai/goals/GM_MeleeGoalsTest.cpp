// The melee goals: the step each kind of melee action plans, the table chosen by distance and height, no
// move right after a move, the long wait given up for a move, the medium soldier's answer to a hit, the token
// given back on exit, and the heavy grunt's punch and rest.
#include "game/ai/actions/GM_Action_MeleeCombo.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_Melee.h"
#include "game/ai/goals/GM_AIGoal_Melee_HeavyGrunt.h"
#include "game/ai/goals/GM_AIMeleeTokenSystem.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace meleeGoalsTest {

// The tests run the melee goal and its heavy grunt form on a soldier and a target made by the
// fixture, then judge the goal by what it put in the soldier's plan. Chance is held still in two
// ways: MakeAction is handed its draw directly, or gmSoundRandom::OwnSeed is set before an Update
// and the outcomes of many seeds are gathered. Actions left in a plan change what the next Update
// does, so the loops empty the plan with ClearPlan(true) between cases. Reset drops the goal's
// target, history and flag, so SetTarget has to follow it before the next decision.
class MeleeGoals : public tsGoal::Fixture {
 protected:
  // A null action or one that is not a move gives -1, which no real distance can equal, as a
  // magnitude is 0 or more.
  static float DistanceOfMove(const gmAIAction* action, const mlVector3D& from) {
    const auto* move = dynamic_cast<const gmAction_MoveToLocationBase*>(action);
    return move != nullptr ? (move->GetDestination() - from).Magnitude() : -1.0f;
  }
  // The first action one decision plans, for each seed: its type and, for a move, how far from the target.
  struct Pick {
    gmAIActionType type;
    float distance;
    gmAIActionType next;
  };
  // One goal serves all the seeds. The count is stored one lower than asked for: asking for 1
  // stores 0, which is the value a planned move leaves behind.
  std::vector<Pick> Picks(tsGoal::Member& soldier, tsGoal::Member& target, float updatesSinceMove, int seeds) {
    std::vector<Pick> picks;
    gmAIGoal_Melee goal(&soldier);
    for (int seed = 1; seed <= seeds; ++seed) {
      // Fixed multiples (7919, 15838 and so on) make a run repeat exactly.
      gmSoundRandom::OwnSeed() = static_cast<std::uint32_t>(seed * 7919);
      goal.Reset();
      goal.SetTarget(&target);
      goal.SetUpdatesSinceMove(updatesSinceMove - 1.0f);
      goal.Update(0.1f);
      // Both of the first two actions are read below. This is an EXPECT because gtest's fatal
      // ASSERT cannot be used in a function that returns a value.
      EXPECT_GE(soldier.GetPlanSize(), 2) << seed;
      picks.push_back({soldier.GetActionInPlanAt(0)->GetType(),
                       DistanceOfMove(soldier.GetActionInPlanAt(0), target.GetPosition()),
                       soldier.GetActionInPlanAt(1)->GetType()});
      // The next seed must decide from an empty plan, not go on with this one's actions.
      soldier.ClearPlan(true);
    }
    return picks;
  }
};

TEST_F(MeleeGoals, EachKindOfStepPlansItsActionsAndOneHistoryEntry) {
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  tsGoal::Member& target = Member(mlVector3D(20, 0, 0));
  gmAIGoal_Melee goal(&soldier);
  goal.SetTarget(&target);
  // r is the draw handed to MakeAction. For the plain combo 0.5 still gives combo 0 and 0.51 gives
  // combo 1; for the chosen combo the ends 0 and 0.99 give 2 and 6. A -1 in the last two fields
  // means there is nothing to check.
  struct Case {
    MeleeActionType type;
    float r;
    std::vector<gmAIActionType> actions;
    float moveDistanceFromTarget;  // of the first action, when a move
    int combo;                     // of the combo, when one
  };
  const Case cases[] = {
      {MeleeAction_Wait, 0.0f, {AIACTION_WAIT}, -1.0f, -1},
      {MeleeAction_Combo, 0.5f, {AIACTION_MELEE_COMBO}, -1.0f, 0},
      {MeleeAction_Combo, 0.51f, {AIACTION_MELEE_COMBO}, -1.0f, 1},
      {MeleeAction_ChosenCombo, 0.0f, {AIACTION_MELEE_COMBO}, -1.0f, 2},
      {MeleeAction_ChosenCombo, 0.99f, {AIACTION_MELEE_COMBO}, -1.0f, 6},
      {MeleeAction_Block, 0.0f, {AIACTION_SHIELD}, -1.0f, -1},
      {MeleeAction_CloseInAndPunch, 0.0f, {AIACTION_MOVE_TO_LOCATION, AIACTION_PUNCH}, 4.7f, -1},
      {MeleeAction_CloseInFar, 0.0f, {AIACTION_MOVE_TO_LOCATION}, 9.3f, -1},
      {MeleeAction_CloseIn, 0.0f, {AIACTION_MOVE_TO_LOCATION}, 4.7f, -1},
      {MeleeAction_None7, 0.0f, {}, -1.0f, -1},
      {MeleeAction_None8, 0.0f, {}, -1.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    goal.Reset();
    goal.SetTarget(&target);
    // A count of 3 tells the two outcomes apart afterwards: a move sets it to 0, anything else
    // leaves the 3.
    goal.SetUpdatesSinceMove(3.0f);
    goal.MakeAction(c.type, 20.0f, c.r);
    // Fatal on a mismatch, since the loop below indexes the plan by the expected count.
    ASSERT_EQ(soldier.GetPlanSize(), static_cast<int>(c.actions.size()));
    for (std::size_t i = 0; i < c.actions.size(); ++i)
      EXPECT_EQ(soldier.GetActionInPlanAt(static_cast<unsigned>(i))->GetType(), c.actions[i]);
    // An empty history reads as 9, so the two kinds that plan nothing must leave no entry either.
    // The move with a punch is two actions but still one entry, under its own kind.
    EXPECT_EQ(goal.GetMostRecentAction(), c.actions.empty() ? 9 : static_cast<int>(c.type)) << "one entry";
    if (c.moveDistanceFromTarget > 0.0f) {
      EXPECT_NEAR(DistanceOfMove(soldier.GetActionInPlanAt(0), target.GetPosition()), c.moveDistanceFromTarget, 1e-4f);
      EXPECT_EQ(goal.GetUpdatesSinceMove(), 0.0f);
    } else {
      EXPECT_EQ(goal.GetUpdatesSinceMove(), 3.0f);
    }
    if (c.combo >= 0) {
      EXPECT_EQ(static_cast<const gmAction_MeleeCombo*>(soldier.GetActionInPlanAt(0))->GetComboID(), c.combo);
    }
    // The length is checked as a range, both ends included, and the wait must keep the soldier
    // turned to the goal's target.
    if (c.type == MeleeAction_Wait) {
      const auto* wait = static_cast<const gmAction_Wait*>(soldier.GetActionInPlanAt(0));
      EXPECT_GE(wait->GetTimeLeft(), 0.2f);
      EXPECT_LE(wait->GetTimeLeft(), 1.0f);
      EXPECT_EQ(wait->GetTarget(), &target);
    }
    soldier.ClearPlan(true);
  }
}

// The limit itself belongs to the feint range: 13.0 still feints, 13.01 does not. The count of 5
// passed to Picks keeps the ban on a move right after a move out of the result.
TEST_F(MeleeGoals, ThirteenAwayAtPunchableHeightFeintsAndAHundredthFartherClosesIn) {
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  struct Case {
    float distance;
    bool feint;
  };
  for (const Case c : {Case{13.0f, true}, Case{13.01f, false}}) {
    SCOPED_TRACE(c.distance);
    tsGoal::Member& target = Member(mlVector3D(c.distance, 0, 0));
    // Holds the types of the blows seen, with -1 standing for a move that stops 9.3 from the
    // target. The move before a punch stops at 4.7 and so is not recorded.
    std::set<int> seen;
    for (const Pick& pick : Picks(soldier, target, 5.0f, 60)) {
      if (pick.type == AIACTION_MELEE_COMBO || pick.type == AIACTION_SHIELD) seen.insert(pick.type);
      if (pick.type == AIACTION_MOVE_TO_LOCATION && std::abs(pick.distance - 9.3f) < 1e-3f) seen.insert(-1);
    }
    // As this is a set, a count of 1 means at least one of the 60 seeds gave that action, and 0
    // means none did.
    if (c.feint) {
      EXPECT_EQ(seen.count(-1), 0u) << "the feint range never closes in to 9.3";
      EXPECT_EQ(seen.count(AIACTION_MELEE_COMBO), 1u);
    } else {
      EXPECT_EQ(seen.count(AIACTION_MELEE_COMBO) + seen.count(AIACTION_SHIELD), 0u) << "the outer range has no blows";
      EXPECT_EQ(seen.count(-1), 1u);
    }
  }
  // Out of punching height (2 above) the outer range is used even close by.
  tsGoal::Member& above = Member(mlVector3D(5, 0, 2));
  // The target is about 5.4 away (5 across, 2 up), well inside 13, so the height alone has to rule
  // the combos out.
  for (const Pick& pick : Picks(soldier, above, 5.0f, 30)) EXPECT_NE(pick.type, AIACTION_MELEE_COMBO);
}

TEST_F(MeleeGoals, TheUpdateAfterAMoveNeverPicksAnotherPlainMove) {
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  tsGoal::Member& target = Member(mlVector3D(30, 0, 0));
  // Asking for 1 stores 0, the state straight after a move.
  for (const Pick& pick : Picks(soldier, target, 1.0f, 60)) {
    // A plain move and the move before a punch have the same type; the action behind tells them
    // apart, as the punch is planned together with its move.
    if (pick.type == AIACTION_MOVE_TO_LOCATION)
      EXPECT_EQ(pick.next, AIACTION_PUNCH) << "only the move before a punch";
    else
      EXPECT_EQ(pick.type, AIACTION_WAIT);
  }
}

TEST_F(MeleeGoals, AWaitWithTheTargetFartherThanThirteenGivesWayToAMove) {
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  tsGoal::Member& target = Member(mlVector3D(20, 0, 0));
  gmAIGoal_Melee goal(&soldier);
  goal.SetTarget(&target);
  // A wait of 5 s is far from over after one update of 0.1 s, so a move can only come from the
  // goal giving the wait up.
  soldier.AddToPlan(gmAction_Wait::GetAction(&soldier, 5.0f, 2, nullptr, 0));
  goal.Update(0.1f);
  // A size of 1 shows that the move took the wait's place and was not added behind it.
  ASSERT_EQ(soldier.GetPlanSize(), 1);
  EXPECT_NEAR(DistanceOfMove(soldier.GetActionInPlanAt(0), target.GetPosition()), 9.3f, 1e-4f);
  // Initialise was not called on this goal, yet the melee flag is up after the update.
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MELEE));
  soldier.ClearPlan(true);
  // Within 13 the wait stays.
  target.GetBody().SetPosition(mlVector3D(12, 0, 0));
  soldier.AddToPlan(gmAction_Wait::GetAction(&soldier, 5.0f, 2, nullptr, 0));
  goal.Update(0.1f);
  ASSERT_EQ(soldier.GetPlanSize(), 1);
  EXPECT_EQ(soldier.GetActionInPlanAt(0)->GetType(), AIACTION_WAIT);
  soldier.ClearPlan(true);
}

// Damage types 0x2 and 0x4 are answered and 0x8 is not. Weapon 2 forces the block when the soldier
// has the grenade trait; without the trait, or with another weapon, the block and combos 0 and 1
// can all come.
TEST_F(MeleeGoals, AMediumSoldierAnswersAMeleeHitWithABlockOrACounterCombo) {
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0), 0x800);
  tsGoal::Member& target = Member(mlVector3D(3, 0, 0));
  gmAIGoal_Melee goal(&soldier);
  gmCreatureDamageKnowledge& damage = soldier.GetKnowledgeModel()->m_damageKnowledge;
  struct Case {
    std::uint32_t type;
    int weapon;
    bool grenades;
    bool reacts;
    bool alwaysShield;
  };
  const Case cases[] = {
      {0x2, 0, false, true, false}, {0x4, 1, true, true, false},   {0x2, 2, true, true, true},
      {0x2, 2, false, true, false}, {0x8, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.weapon) + " " + std::to_string(c.grenades));
    // Set for each case, since the soldier is shared and would keep the trait of the case before.
    soldier.GetTraits().SetFlags(c.grenades ? 0x2 : 0);
    std::set<int> answers;
    for (int seed = 1; seed <= 40; ++seed) {
      gmSoundRandom::OwnSeed() = static_cast<std::uint32_t>(seed * 104729);
      goal.Reset();
      goal.SetTarget(&target);
      damage.damageType = c.type;
      damage.weaponType = c.weapon;
      // The answer to the last seed cleared the flag, so without raising it again only the first
      // seed would see a hit.
      damage.flags = gmCreatureDamageKnowledge::c_flagRecorded;
      goal.Update(0.1f);
      // One pass is enough here. The record must stay as it was, and whatever else the goal
      // planned is cleared before the next case.
      if (!c.reacts) {
        EXPECT_EQ(damage.flags, gmCreatureDamageKnowledge::c_flagRecorded) << "left for others";
        soldier.ClearPlan(true);
        break;
      }
      EXPECT_EQ(damage.flags, 0u);
      ASSERT_EQ(soldier.GetPlanSize(), 1);
      const gmAIAction* answer = soldier.GetActionInPlanAt(0);
      // A block is noted as -1 and a combo by its number. The sets are compared whole, so the 40
      // seeds must bring up each expected answer, and a chosen combo (2 to 6) would fail the test.
      answers.insert(
          answer->GetType() == AIACTION_SHIELD ? -1 : static_cast<const gmAction_MeleeCombo*>(answer)->GetComboID());
      if (answer->GetType() == AIACTION_SHIELD) {
        const auto* shield = static_cast<const gmAction_Shield*>(answer);
        EXPECT_EQ(shield->GetHoldTime(), 1.5f);
        EXPECT_EQ(shield->GetRaiseDelay(), 0.05f);
      }
      soldier.ClearPlan(true);
    }
    if (!c.reacts) continue;
    if (c.alwaysShield)
      EXPECT_EQ(answers, (std::set<int>{-1}));
    else
      EXPECT_EQ(answers, (std::set<int>{-1, 0, 1}));
  }
}

TEST_F(MeleeGoals, OtherCreaturesNeverBlockWhileNothingWritesTheLastAttack) {
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  tsGoal::Member& target = Member(mlVector3D(3, 0, 0));
  StartClock();
  gmAIGoal_Melee goal(&soldier);
  goal.SetTarget(&target);
  // Full suppression, so that the block chance below is the whole 0.6. The target is 3 away,
  // within 13, so the wait is not given up for a move.
  soldier.GetKnowledgeModel()->m_suppression = 1.0f;
  std::vector<std::string> log;
  soldier.AddToPlan(gmAction_Wait::GetAction(&soldier, 0.5f, 2, nullptr, 0));
  goal.Update(0.1f);
  ASSERT_EQ(soldier.GetPlanSize(), 1);
  EXPECT_EQ(soldier.GetActionInPlanAt(0)->GetType(), AIACTION_WAIT);
  // Once an attack lands this very frame, a melee attack is blocked at full suppression (0.6 x 1 > any draw
  // below 0.6).
  soldier.GetKnowledgeModel()->m_lastAttack = {0x2, m_gameTime->Get(0.0f)};
  int blocks = 0;
  // The clock is not ticked in this loop, so the attack stays one of this very frame for all 30
  // seeds.
  for (int seed = 1; seed <= 30; ++seed) {
    gmSoundRandom::OwnSeed() = static_cast<std::uint32_t>(seed * 15485863);
    goal.Update(0.1f);
    // After a block the plan is put back to a single wait, so that the next seed starts from the
    // same state; without a block the wait is still there.
    if (soldier.GetCurrentAction()->GetType() == AIACTION_SHIELD) {
      ++blocks;
      soldier.ClearPlan(true);
      soldier.AddToPlan(gmAction_Wait::GetAction(&soldier, 0.5f, 2, nullptr, 0));
    }
  }
  // With an even draw from 0 to 1 about 18 of 30 would block. The wide bounds only demand that
  // both outcomes happen and blocks are no rarity.
  EXPECT_GT(blocks, 5);
  EXPECT_LT(blocks, 30);
  soldier.ClearPlan(true);
}

TEST_F(MeleeGoals, ResetForgetsAndExitGivesTheTokenBack) {
  // The system must exist before a token is asked for, and it holds a single one, so the count
  // shows at once whether Exit gave it back.
  gmAIMeleeTokenSystem tokens(1);
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  gmAIGoal_Melee goal(&soldier);
  goal.Initialise(nullptr);
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MELEE));
  ASSERT_TRUE(soldier.RequestMeleeToken());
  goal.Exit();
  EXPECT_EQ(tokens.GetTokensOut(), 0);
  EXPECT_FALSE(soldier.HasMeleeToken());
  // Leaves a shield in the plan. Reset clears what the goal remembers but not the soldier's plan,
  // so the goal stays uninterruptable until ClearPlan removes the shield.
  goal.MakeAction(MeleeAction_Block, 3.0f, 0.0f);
  goal.Reset();
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MELEE));
  EXPECT_EQ(goal.GetTarget(), nullptr);
  EXPECT_EQ(goal.GetMostRecentAction(), 9);
  EXPECT_FALSE(goal.Interruptable()) << "a shield not yet raised";
  soldier.ClearPlan(true);
  EXPECT_TRUE(goal.Interruptable());
}

TEST_F(MeleeGoals, TheHeavyGruntPunchesAndRestsWithinReachAndStandsOtherwise) {
  tsGoal::Member& grunt = Member(mlVector3D(0, 0, 0), 0x1000);
  gmAIGoal_Melee_HeavyGrunt goal(&grunt);
  goal.Initialise(nullptr);
  struct Case {
    float distanceSq;
    int actions;
  };
  // The limit is on the squared distance and is exclusive: 499 (about 22.3 away) punches, while
  // 500 plans nothing.
  for (const Case c : {Case{499.0f, 2}, Case{500.0f, 0}}) {
    grunt.GetKnowledgeModel()->m_distanceToEnemySq = c.distanceSq;
    goal.Update(0.1f);
    ASSERT_EQ(grunt.GetPlanSize(), c.actions) << c.distanceSq;
    if (c.actions == 2) {
      EXPECT_EQ(grunt.GetActionInPlanAt(0)->GetType(), AIACTION_PUNCH);
      EXPECT_FALSE(goal.Interruptable());
      const auto* rest = static_cast<const gmAction_Wait*>(grunt.GetActionInPlanAt(1));
      EXPECT_EQ(rest->GetTimeLeft(), 20.0f);
      // Takes the punch off the front and leaves the rest of 20 s, during which the goal may be
      // interrupted.
      grunt.PlanPopFront();
      EXPECT_TRUE(goal.Interruptable()) << "resting";
    }
    grunt.ClearPlan(true);
  }
  // The odd start value shows that the goal writes the grunt's own place, x 0, and still reports
  // success.
  mlVector3D position(9, 9, 9);
  EXPECT_TRUE(goal.FindNextPosition(position));
  EXPECT_EQ(position.x, 0.0f);
  EXPECT_EQ(goal.MovementTarget()->GetPosition().x, grunt.GetKnowledgeModel()->m_lastKnownPosition.x);
}

}  // namespace meleeGoalsTest
