// The sergeant's goals on a 100 x 100 navigation grid over a flat floor at height 2: his squad command
// (tables, alert, pincer or scatter, the forced approach, reactions to hits, following his squad), his sword
// fight's choices, his fight at range, his roll away from a projectile and his call for reinforcements.
#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureDamageKnowledge.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_SargeAttack.h"
#include "game/ai/goals/GM_AIGoal_SargeFleeExplosion.h"
#include "game/ai/goals/GM_AIGoal_SargeMelee.h"
#include "game/ai/goals/GM_AIGoal_SargeSquadCommand.h"
#include "game/ai/goals/GM_AIGoal_Sarge_CallInReinforcements.h"
#include "game/ai/squads/GM_Squad.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace sargeGoalsTest {

// A goal slot that keeps the parameters its order came with.
class OrderedGoal : public gmAIGoal {
 public:
  using gmAIGoal::gmAIGoal;
  void Update(float) override {}
  // Counts an order even when it comes without parameters; received then keeps what it held. The
  // parameters are copied, so they can be checked after the caller's are gone.
  void Initialise(const gmAIGoalParameters* params) override {
    ++orders;
    if (params != nullptr) received = *params;
  }
  void Reset() override {}
  int orders = 0;
  gmAIGoalParameters received;
};

class SargeGoals : public tsGoal::Fixture {
 protected:
  static constexpr std::uint64_t c_sargeType = 0x10000;

  // The base fixture comes first, then the map and the floor that the goals test their points
  // against. The message manager is started only if it is not running yet.
  void SetUp() override {
    tsGoal::Fixture::SetUp();
    m_map = tsPathfind::Grid(10);
    StartMap(m_map.get());
    m_floor = std::make_unique<tsLevelCollision::LevelCollision>(
        std::vector<ts::StripData>{ts::FlatStrip(-10, -10, 110, 110, 2, "Floor")}, std::vector<std::string>{"Floor"});
    if (!gmCreatureMessageManager::IsStarted()) gmCreatureMessageManager::Startup();
  }
  void TearDown() override {
    // Plans are dropped while the floor and the message manager still exist. The map is not reset
    // here: it goes with the fixture object, after the base has torn down.
    for (auto& member : m_members) member->ClearPlan(true);
    gmCreatureMessageManager::Shutdown();
    m_floor.reset();
    tsGoal::Fixture::TearDown();
  }
  // The sergeant at `at`, his enemy (a plain creature) at `enemy`, known and seen.
  tsGoal::Member& Sarge(const mlVector3D& at, const mlVector3D& enemy) {
    tsGoal::Member& sarge = Member(at, c_sargeType);
    // A later call replaces m_enemy, so in a test that loops it refers to the enemy of the current
    // pass. It has to be set before Know reads it.
    m_enemy = &Member(enemy);
    Know(sarge);
    return sarge;
  }
  // Writes a snapshot of where both stand: if either is moved later, the position and distance go
  // stale until this is called again. The range of 100 is what the tests' distance limits are
  // measured against.
  void Know(gmCreatureAI& sarge) {
    gmKnowledgeModel* knows = sarge.GetKnowledgeModel();
    knows->m_enemyInterest = m_enemy;
    knows->m_lastKnownPosition = m_enemy->GetPosition();
    // Kept squared: an enemy 95 away is stored as 9025.
    knows->m_distanceToEnemySq = (m_enemy->GetPosition() - sarge.GetPosition()).MagnitudeSquared();
    knows->m_combatRange = 100.0f;
  }
  // The squad he leads, his men after him, under the order, him searching or fighting.
  gmSquad& Lead(tsGoal::Member& sarge, const std::vector<tsGoal::Member*>& men, int order, std::uint64_t state) {
    // The sergeant goes in first, since the tests rely on him leading the squad. The order and the
    // state flag are set before the goal is made, so its first update already sees them.
    std::vector<tsGoal::Member*> all = {&sarge};
    all.insert(all.end(), men.begin(), men.end());
    gmSquad& squad = Squad(all);
    squad.SetManoeuvre(order);
    sarge.SetStateFlag(state);
    return squad;
  }
  // A fresh hit of the type.
  static void Hit(gmCreatureAI& creature, std::uint32_t type) {
    // There is one record, not a queue: a second hit before the goal updates would overwrite the
    // first. Tests that count hits therefore run one update after each.
    gmCreatureDamageKnowledge& damage = creature.GetKnowledgeModel()->m_damageKnowledge;
    damage.damageType = type;
    damage.flags |= gmCreatureDamageKnowledge::c_flagRecorded;
  }
  // Looks through the whole plan, so the result does not depend on where in the plan the action
  // stands.
  static int CountOfType(const gmCreatureAI& creature, gmAIActionType type) {
    int n = 0;
    for (int i = 0; i < creature.GetPlanSize(); ++i)
      if (creature.GetActionInPlanAt(static_cast<unsigned>(i))->GetType() == type) ++n;
    return n;
  }

  std::unique_ptr<gmPathfinderMap> m_map;
  std::unique_ptr<tsLevelCollision::LevelCollision> m_floor;
  tsGoal::Member* m_enemy = nullptr;
};

// The order of entries matters as much as the weights, because draws run along the shares. The
// attack weights add up to 1 + 1.5 + 0.5 + 0.3 + 0.5 + 0.5 = 4.3.
TEST_F(SargeGoals, TheSquadGoalsTablesHoldTheirValuesInOrderAndNeverDrawAWeightOfZero) {
  tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(60, 50, 2));
  gmAIGoal_SargeSquadCommand goal(&sarge);
  struct Table {
    const utProbabilityDistribution<int>* table;
    std::vector<std::pair<int, float>> entries;
    float total;
    std::set<int> never;
  };
  const Table tables[] = {
      {&goal.GetReactionTable(), {{0, 1.0f}, {1, 1.0f}, {2, 0.0f}}, 2.0f, {2}},
      {&goal.GetAttackTable(),
       {{0, 1.0f}, {1, 1.5f}, {2, 0.5f}, {3, 0.0f}, {4, 0.3f}, {5, 0.0f}, {6, 0.5f}, {7, 0.5f}},
       4.3f,
       {3, 5}},
  };
  for (const Table& t : tables) {
    ASSERT_EQ(t.table->GetCount(), static_cast<int>(t.entries.size()));
    EXPECT_EQ(t.table->GetCapacity(), 8);
    EXPECT_FLOAT_EQ(t.table->GetTotalWeight(), t.total);
    for (std::size_t i = 0; i < t.entries.size(); ++i) {
      EXPECT_EQ(t.table->GetEntry(static_cast<int>(i)).value, t.entries[i].first);
      EXPECT_FLOAT_EQ(t.table->GetEntry(static_cast<int>(i)).weight, t.entries[i].second);
    }
    // Steps of 1/10000 are far finer than the smallest share with weight, 0.3 of 4.3 or about
    // 0.07, so no entry is stepped over.
    for (int i = 0; i <= 10000; ++i) {
      int value = -1;
      // The guard is needed because a draw of 1.0 may find no entry in the attack table.
      if (t.table->GetValue(static_cast<float>(i) / 10000.0f, value)) EXPECT_EQ(t.never.count(value), 0u) << i;
    }
  }
  // The attack table's running shares end a little below 1: a draw of 1.0 finds nothing and the default
  // (nothing) stands; the reaction table's end on 1 exactly.
  int choice = gmAIGoal_SargeSquadCommand::c_choiceNothing;
  EXPECT_FALSE(goal.GetAttackTable().GetValue(1.0f, choice));
  EXPECT_EQ(choice, gmAIGoal_SargeSquadCommand::c_choiceNothing);
  int reaction = gmAIGoal_SargeSquadCommand::c_reactionDefault;
  // The shares of 0 and 1 end at 0.5 and 1.0, so a draw of 1.0 is met by 1 before the weightless 2
  // is reached.
  EXPECT_TRUE(goal.GetReactionTable().GetValue(1.0f, reaction));
  EXPECT_EQ(reaction, 1);
}

// The loop fills the table with 0 to 7. The ninth call names 3, which is already there, and still
// ends the process, so a table must keep a free place for as long as values are added.
TEST(SargeTablesDeathTest, ANinthValueInATableOfEightIsFatal) {
  EXPECT_EXIT(
      {
        utProbabilityDistribution<int> table(8);
        for (int v = 0; v < 8; ++v) table.AddValue(v, 1.0f);
        table.AddValue(3, 1.0f);
      },
      ::testing::ExitedWithCode(1), "AddValue on a full table");
}

TEST_F(SargeGoals, SearchingUnderAnAlertAlreadyGivenHeSkipsTheGestureAndTheMessage) {
  // The first order takes the path with the alert, the second starts as if the alert had been
  // given. Both have to end in sub-state 3 under the find-enemy order.
  for (const int order : {gmSquad::c_manoeuvreInitial, gmSquad::c_manoeuvreFindEnemy}) {
    SCOPED_TRACE(order);
    tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(90, 50, 2));
    tsGoal::Member& a = Member(mlVector3D(45, 60, 2));
    tsGoal::Member& b = Member(mlVector3D(45, 40, 2));
    gmSquad& squad = Lead(sarge, {&a, &b}, order, gmCreatureAI::AISTATE_SEARCH);
    gmAIGoal_SargeSquadCommand goal(&sarge);
    goal.Initialise(nullptr);
    // Taken before the updates so that only messages sent by this goal are counted: two men give a
    // difference of 2.
    const int pending = gmCreatureMessageManager::GetPendingCount();
    for (int i = 0; i < 3; ++i) goal.Update(0.1f);
    EXPECT_EQ(goal.GetSubState(), 3);
    EXPECT_EQ(squad.GetManoeuvre(), gmSquad::c_manoeuvreFindEnemy);
    const bool alerted = order != gmSquad::c_manoeuvreFindEnemy;
    EXPECT_EQ(CountOfType(sarge, AIACTION_SIMPLE_COMMAND), alerted ? 1 : 0) << "the gesture";
    EXPECT_EQ(gmCreatureMessageManager::GetPendingCount() - pending, alerted ? 2 : 0) << "a message to each man";
    // The next pass builds a new sergeant in the same fixture, so this one's messages, plan and
    // squad are cleared away first.
    gmCreatureMessageManager::ClearPendingMessages(&sarge);
    sarge.ClearPlan(true);
    squad.Disband();
  }
}

TEST_F(SargeGoals, WithinTwoHundredHeOrdersAPincerFartherAScatterThenWaitsASecond) {
  struct Case {
    float enemyX;
    gmAiGoalType goal;
    int order;
  };
  // The sergeant stands at x 51.3, so the enemies are about 99 and 249 away, one on either side of
  // the limit of 200.
  for (const Case c : {Case{150.0f, AIGOAL_SQUAD_PINCER_ATTACK, gmSquad::c_manoeuvrePincer},
                       Case{300.0f, AIGOAL_SQUAD_SCATTER_ATTACK, gmSquad::c_manoeuvreScatter}}) {
    SCOPED_TRACE(c.enemyX);
    tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(c.enemyX, 50, 2));
    // The enemy lies along +x, so the man at y 60 is on the left of the line to him and the one at
    // y 40 on the right. The flag checks below rely on this.
    tsGoal::Member& left = Member(mlVector3D(45, 60, 2));
    tsGoal::Member& right = Member(mlVector3D(45, 40, 2));
    // Squad is used instead of Lead because no order may be set yet: the goal has to work through
    // the gesture and give the order itself.
    gmSquad& squad = Squad({&sarge, &left, &right});
    OrderedGoal* orders[2];
    tsGoal::Member* men[2] = {&left, &right};
    for (int i = 0; i < 2; ++i) {
      // The plain pointer is kept so the test can read what arrived after the slot is handed to
      // the man. Only the goal type expected in this case is filled.
      orders[i] = new OrderedGoal(men[i]);
      men[i]->SetGoal(c.goal, orders[i]);
    }
    sarge.SetStateFlag(gmCreatureAI::AISTATE_COMBAT);
    gmAIGoal_SargeSquadCommand goal(&sarge);
    goal.Initialise(nullptr);
    goal.Update(0.1f);  // to the gesture
    goal.Update(0.1f);  // the gesture
    EXPECT_EQ(goal.GetSubState(), 2);
    // Four updates bring the time since the gesture to 0.4 s, short of the half second. The two
    // after the check bring it to 0.6 s, clear of any rounding at 0.5.
    for (int i = 0; i < 4; ++i) goal.Update(0.1f);
    EXPECT_EQ(orders[0]->orders, 0) << "not before half a second";
    goal.Update(0.1f);
    goal.Update(0.1f);
    EXPECT_EQ(goal.GetSubState(), 3);
    EXPECT_EQ(squad.GetManoeuvre(), c.order);
    EXPECT_EQ(CountOfType(sarge, AIACTION_WAIT), 1);
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(orders[i]->orders, 1) << i;
      EXPECT_EQ(orders[i]->received.subject, m_enemy);
    }
    if (c.goal == AIGOAL_SQUAD_PINCER_ATTACK) {
      // The pincer's distance depends on the squad's smallest combat range, while the scatter
      // order carries a fixed 0.4.
      EXPECT_FLOAT_EQ(orders[0]->received.value1, 0.8f * squad.GetSmallestCombatRange());
      EXPECT_TRUE(orders[0]->received.flag) << "the left man";
      EXPECT_FALSE(orders[1]->received.flag) << "the right man";
    } else {
      EXPECT_FLOAT_EQ(orders[0]->received.value1, 0.4f);
    }
    sarge.ClearPlan(true);
    squad.Disband();
  }
}

// With a combat range of 100 the forced band starts at 90. At 95 the draw is bypassed and the
// approach is the one choice seen; at 40 the attack table decides.
TEST_F(SargeGoals, BeyondNineTenthsOfHisCombatRangeButInsideItHeAlwaysApproaches) {
  struct Case {
    float distance;
    bool approach;
  };
  for (const Case c : {Case{95.0f, true}, Case{40.0f, false}}) {
    SCOPED_TRACE(c.distance);
    // He stands near the edge of the grid so that the enemy, at x 97.3 in the far case, is still
    // on it.
    tsGoal::Member& sarge = Sarge(mlVector3D(2.3f, 51.7f, 2), mlVector3D(2.3f + c.distance, 51.7f, 2));
    tsGoal::Member& man = Member(mlVector3D(4, 52, 2));
    gmSquad& squad = Lead(sarge, {&man}, gmSquad::c_manoeuvrePincer, gmCreatureAI::AISTATE_COMBAT);
    gmAIGoal_SargeSquadCommand goal(&sarge);
    goal.Initialise(nullptr);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      goal.Update(0.1f);
      // Negative values are not table entries, which run from 0 to 7, so an update without a
      // choice adds nothing to the set.
      if (goal.GetLastChoice() >= 0) seen.insert(goal.GetLastChoice());
      // An action left in the plan would hold back the next choice, so the plan is emptied after
      // each update.
      sarge.ClearPlan(true);
    }
    if (c.approach) {
      EXPECT_EQ(seen, std::set<int>{gmAIGoal_SargeSquadCommand::c_choiceApproach});
    } else {
      EXPECT_EQ(seen.count(gmAIGoal_SargeSquadCommand::c_choiceApproach), 0u);
      // 3 and 5 have a weight of 0 in the attack table, so no draw may give them.
      EXPECT_EQ(seen.count(3), 0u);
      EXPECT_EQ(seen.count(5), 0u);
      // Six entries have weight. Asking for three of them shows that the choice varies without
      // requiring that the random draws hit each one.
      EXPECT_GE(seen.size(), 3u) << "several drawn choices";
    }
    squad.Disband();
  }
}

TEST_F(SargeGoals, SixFreshHitsOfAKindGetOneReactionAndBothCountsRestart) {
  struct Case {
    std::uint32_t type;
    bool low;
  };
  // The first two types go to the low count and the last two to the high count. Both counts share
  // the same limit of six.
  for (const Case c : {Case{0x2, true}, Case{0x4, true}, Case{0x8, false}, Case{0x10, false}}) {
    SCOPED_TRACE(c.type);
    tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(70, 50, 2));
    tsGoal::Member& man = Member(mlVector3D(45, 45, 2));
    gmSquad& squad = Lead(sarge, {&man}, gmSquad::c_manoeuvrePincer, gmCreatureAI::AISTATE_COMBAT);
    gmAIGoal_SargeSquadCommand goal(&sarge);
    goal.Initialise(nullptr);
    // A long wait keeps him from choosing anything else.
    sarge.AddToPlan(gmAction_Wait::GetAction(&sarge, 100.0f, 2, nullptr, 0));
    // One update follows each hit so that it is counted before the next one overwrites the record.
    for (int i = 0; i < 6; ++i) {
      Hit(sarge, c.type);
      goal.Update(0.1f);
    }
    EXPECT_EQ(c.low ? goal.GetLowHits() : goal.GetHighHits(), 6);
    // The one action is still the long wait. The sixth hit is counted in this update, but the
    // count is acted on in the next.
    EXPECT_EQ(sarge.GetPlanSize(), 1) << "no reaction before the sixth hit is counted";
    goal.Update(0.1f);
    EXPECT_EQ(goal.GetLowHits(), 0);
    EXPECT_EQ(goal.GetHighHits(), 0);
    const int shields = CountOfType(sarge, AIACTION_SHIELD);
    const int rolls = CountOfType(sarge, AIACTION_SARGE_TUMBLE_ROLL);
    // Which reaction comes is drawn, so a shield and a roll are both accepted, but not both at
    // once.
    EXPECT_EQ(shields + rolls, 1) << "one reaction";
    if (rolls == 1) {
      // Finding the roll at index 0 also shows that the long wait was thrown out and not queued in
      // front of it.
      const auto* roll = static_cast<const gmAction_SargeTumbleRoll*>(sarge.GetActionInPlanAt(0));
      const float d = (roll->GetFinalPosition() - sarge.GetPosition()).Magnitude();
      EXPECT_GE(d, 20.0f);
      EXPECT_LE(d, 30.0f);
    }
    // No new hit was recorded since the last one was counted, so both counts have to stay at 0.
    goal.Update(0.1f);
    EXPECT_EQ(goal.GetLowHits() + goal.GetHighHits(), 0) << "a stale hit is not counted again";
    sarge.ClearPlan(true);
    squad.Disband();
  }
}

TEST_F(SargeGoals, HeEvadesOnlyToPointsTwentyToThirtyAwayAndStaysWithinTenOfHisSquadsCentre) {
  // Searching, with six hits: the evade. Across many seeds every roll planned ends 20 to 30 away.
  int rolled = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    // Setting the seed makes each pass draw differently and yet repeat exactly from run to run.
    gmSoundRandom::OwnSeed() = seed;
    tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(70, 51.7f, 2));
    // The squad's centre is the mean of the two, about (51.65, 51.85), less than half a unit from
    // the sergeant, so following the squad gives him nothing to do.
    tsGoal::Member& man = Member(mlVector3D(52, 52, 2));
    gmSquad& squad = Lead(sarge, {&man}, gmSquad::c_manoeuvreFindEnemy, gmCreatureAI::AISTATE_SEARCH);
    gmAIGoal_SargeSquadCommand goal(&sarge);
    goal.Initialise(nullptr);
    goal.Update(0.1f);
    // The find-enemy order is already in force, so one update is enough to reach sub-state 3.
    EXPECT_EQ(goal.GetSubState(), 3);
    goal.Update(0.1f);
    EXPECT_EQ(sarge.GetPlanSize(), 0) << "within 10 of the centre he stays";
    for (int i = 0; i < 6; ++i) {
      Hit(sarge, 0x2);
      goal.Update(0.1f);
    }
    goal.Update(0.1f);
    // A seed may end with no roll planned. Such a pass is skipped here, and the count after the
    // loop makes sure that more than half of them did roll.
    if (sarge.GetPlanSize() == 1) {
      ASSERT_EQ(sarge.GetActionInPlanAt(0)->GetType(), AIACTION_SARGE_TUMBLE_ROLL);
      const auto* roll = static_cast<const gmAction_SargeTumbleRoll*>(sarge.GetActionInPlanAt(0));
      const mlVector3D end = roll->GetFinalPosition();
      const float d = (end - sarge.GetPosition()).Magnitude();
      EXPECT_GE(d, 20.0f) << seed;
      EXPECT_LE(d, 30.0f) << seed;
      EXPECT_NEAR(end.z, 2.0f, 1e-3f) << "on the floor";
      // The enemy stands along +x at the same y, so sideways is the y axis. The end must lie about
      // 22 to 28 to either side.
      EXPECT_NEAR(std::fabs(end.y - 51.7f), 25.0f, 3.01f) << "sideways from the enemy";
      ++rolled;
    }
    sarge.ClearPlan(true);
    squad.Disband();
  }
  EXPECT_GT(rolled, 10);
  // Far from his men he walks back to their centre.
  tsGoal::Member& sarge = Sarge(mlVector3D(21.3f, 51.7f, 2), mlVector3D(90, 51.7f, 2));
  // The centre is at (21.3 + 61.3) / 2 = 41.3, which is 20 from the sergeant and so beyond the 10
  // he tolerates.
  tsGoal::Member& man = Member(mlVector3D(61.3f, 51.7f, 2));
  gmSquad& squad = Lead(sarge, {&man}, gmSquad::c_manoeuvreFindEnemy, gmCreatureAI::AISTATE_SEARCH);
  gmAIGoal_SargeSquadCommand goal(&sarge);
  goal.Initialise(nullptr);
  goal.Update(0.1f);
  goal.Update(0.1f);
  ASSERT_EQ(sarge.GetPlanSize(), 1);
  EXPECT_EQ(sarge.GetActionInPlanAt(0)->GetType(), AIACTION_MOVE_TO_LOCATION);
  EXPECT_NEAR(goal.GetNextPosition().x, 41.3f, 1e-2f) << "the mean of the two";
  sarge.ClearPlan(true);
  squad.Disband();
}

}  // namespace sargeGoalsTest

namespace sargeGoalsTest {

// The commands his melee goal plans over many fresh choices on an empty plan, and whether it ever moved him.
struct Strikes {
  std::set<int> commands;
  // Counts tries, not distance: it grows by one whenever the plan starts with a move to a
  // location.
  int moves = 0;
};

class SargeMeleeGoal : public SargeGoals {
 protected:
  // Expects an empty plan on entry. One update makes one choice, the first action in the plan
  // tells what it was, and the plan is cleared so that the next try chooses afresh.
  Strikes Choose(gmCreatureAI& sarge, gmAIGoal_SargeMelee& goal, int tries) {
    Strikes out;
    for (int i = 0; i < tries; ++i) {
      const int before = goal.GetLastStrike();
      goal.Update(0.1f);
      if (sarge.GetPlanSize() > 0 && sarge.GetActionInPlanAt(0)->GetType() == AIACTION_MOVE_TO_LOCATION) ++out.moves;
      if (sarge.GetPlanSize() > 0 && sarge.GetActionInPlanAt(0)->GetType() == AIACTION_SIMPLE_COMMAND) {
        // A planned command must have been recorded as the last strike; -1 stands for none and
        // would otherwise end up in the set.
        EXPECT_NE(goal.GetLastStrike(), -1);
        out.commands.insert(goal.GetLastStrike());
      }
      (void)before;
      sarge.ClearPlan(true);
    }
    return out;
  }
};

TEST_F(SargeMeleeGoal, ItsTablesHoldTheirValuesInOrder) {
  tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(55, 50, 2));
  gmAIGoal_SargeMelee goal(&sarge);
  struct Table {
    const utProbabilityDistribution<int>* table;
    std::vector<std::pair<int, float>> entries;
  };
  const Table tables[] = {
      {&goal.GetCloseTable(), {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {7, 0.0f}, {8, 0.0f}}},
      {&goal.GetMidRangeTable(), {{4, 1.0f}, {3, 1.0f}, {9, 1.0f}}},
      {&goal.GetLongRangeTable(), {{6, 1.0f}, {5, 1.0f}, {9, 1.0f}}},
  };
  for (const Table& t : tables) {
    ASSERT_EQ(t.table->GetCount(), static_cast<int>(t.entries.size()));
    EXPECT_EQ(t.table->GetCapacity(), 8);
    for (std::size_t i = 0; i < t.entries.size(); ++i) {
      EXPECT_EQ(t.table->GetEntry(static_cast<int>(i)).value, t.entries[i].first);
      EXPECT_FLOAT_EQ(t.table->GetEntry(static_cast<int>(i)).weight, t.entries[i].second);
    }
  }
  goal.Initialise(nullptr);
  // The melee state flag is raised by Initialise and taken down by Reset, so the two calls have to
  // be paired or the creature stays marked as in melee.
  EXPECT_TRUE(sarge.IsStateFlagSet(gmCreatureAI::AISTATE_MELEE));
  EXPECT_FALSE(goal.Finished());
  goal.Reset();
  EXPECT_FALSE(sarge.IsStateFlagSet(gmCreatureAI::AISTATE_MELEE));
}

TEST_F(SargeMeleeGoal, ByDistanceHeStrikesUpCloseLungesOrJumpsFacingHimAndBeyondThirtyApproaches) {
  struct Case {
    float distance;
    std::set<int> allowed;
    // Rows with true skip the last check of the loop. Elsewhere it says that he may not count as
    // engaged if no strike was seen, which only bears on the row at 40, the one with no commands.
    bool engaged;
    bool moves;
  };
  const Case cases[] = {
      // Within 8: barrage, punch or a flank attack.
      {5.0f, {38, 34, 36, 37}, true, false},
      // 8 to 16: a drawn lunge becomes a jump; the third share approaches.
      {12.0f, {35}, false, true},
      // 16 to 30: the lunge or the jump.
      {20.0f, {32, 35}, false, true},
      // Beyond 30 on an empty plan: always the approach.
      {40.0f, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    tsGoal::Member& sarge = Sarge(mlVector3D(31.3f, 51.7f, 2), mlVector3D(31.3f + c.distance, 51.7f, 2));
    gmAIGoal_SargeMelee goal(&sarge);
    goal.Initialise(nullptr);
    // The sergeant and the enemy do not move between tries, so all 60 choices are made at the same
    // distance.
    const Strikes seen = Choose(sarge, goal, 60);
    for (int command : seen.commands) EXPECT_EQ(c.allowed.count(command), 1u) << command;
    // Together with the check above, equal sizes mean the two sets are the same: nothing outside
    // the list was struck, and nothing in it was missed.
    EXPECT_EQ(seen.commands.size(), c.allowed.size()) << "each of them drawn";
    EXPECT_EQ(seen.moves > 0, c.moves);
    if (!c.engaged) EXPECT_FALSE(goal.IsEngaged() && seen.commands.empty());
  }
}

TEST_F(SargeMeleeGoal, TheBarrageStepsEightPointEightAlongTheLineHoweverFarTheEnemyStands) {
  struct Case {
    mlVector3D enemy;
  };
  const mlVector3D from(51.3f, 51.7f, 2);
  // The enemies stand about 4.1, 68.7, 4.9 and 8.5 away, in different directions. The step
  // therefore passes the near ones and falls far short of the second.
  for (const Case c : {Case{mlVector3D(55, 50, 2)}, Case{mlVector3D(120, 50, 2)}, Case{mlVector3D(50, 47, 2)},
                       Case{mlVector3D(44, 56, 2)}}) {
    const mlVector3D point = gmAIGoal_SargeMelee::BarragePoint(from, c.enemy);
    EXPECT_NEAR((point - from).Magnitude(), 8.8f, 1e-4f);
    mlVector3D u = c.enemy - from;
    u.NormaliseSafe();
    // The product is the dot product with the unit line. Being equal to the full length of 8.8
    // rules out a step sideways or away from the enemy.
    EXPECT_NEAR((point - from) * u, 8.8f, 1e-4f) << "along the line to him";
  }
  // Planned up close, the barrage's point becomes his next position.
  tsGoal::Member& sarge = Sarge(from, mlVector3D(from.x + 5.0f, from.y, 2));
  gmAIGoal_SargeMelee goal(&sarge);
  goal.Initialise(nullptr);
  // The barrage is one of several close strikes, so updates are repeated until it is drawn. The
  // plan is cleared before the update, not after, so the barrage's own plan and position are still
  // there for the checks.
  for (int i = 0; i < 40 && goal.GetLastStrike() != gmAIGoal_SargeMelee::c_barrageCommand; ++i) {
    sarge.ClearPlan(true);
    goal.Update(0.1f);
  }
  ASSERT_EQ(goal.GetLastStrike(), gmAIGoal_SargeMelee::c_barrageCommand);
  // The enemy is 5 away, so the point lies 3.8 beyond him: the step is not shortened to stop at
  // the enemy.
  EXPECT_NEAR(goal.GetNextPosition().x, from.x + 8.8f, 1e-3f);
  EXPECT_NEAR(goal.GetNextPosition().y, from.y, 1e-3f);
}

TEST_F(SargeGoals, TheAttackOpensWithABurstAndARollOnlyWhenTheEnemyIsFiftyOrMoreAway) {
  // 49 lies just under the limit of 50, 30 and 60 well to either side of it.
  for (const float distance : {30.0f, 49.0f, 60.0f}) {
    SCOPED_TRACE(distance);
    tsGoal::Member& sarge = Sarge(mlVector3D(21.3f, 51.7f, 2), mlVector3D(21.3f + distance, 51.7f, 2));
    gmAIGoal_SargeAttack goal(&sarge);
    goal.Initialise(nullptr);
    goal.Update(0.1f);
    const bool opens = distance >= 50.0f;
    EXPECT_EQ(goal.GetState(), opens ? gmAIGoal_SargeAttack::State_Waiting : gmAIGoal_SargeAttack::State_Repositioning);
    EXPECT_EQ(CountOfType(sarge, AIACTION_ATTACK_LOOP), opens ? 1 : 0);
    if (opens) {
      ASSERT_EQ(CountOfType(sarge, AIACTION_SARGE_TUMBLE_ROLL), 1) << "the floor takes the roll";
      // The burst is planned first and the roll behind it, hence index 1.
      const auto* roll = static_cast<const gmAction_SargeTumbleRoll*>(sarge.GetActionInPlanAt(1));
      const mlVector3D end = roll->GetFinalPosition();
      // The enemy is at the same y, so a roll at right angles to the line keeps x and changes only
      // y, by 15 to 25 to either side.
      EXPECT_NEAR(end.x, 21.3f, 1e-3f) << "straight sideways";
      EXPECT_GE(std::fabs(end.y - 51.7f), 15.0f);
      EXPECT_LE(std::fabs(end.y - 51.7f), 25.0f);
    } else {
      EXPECT_EQ(CountOfType(sarge, AIACTION_SARGE_TUMBLE_ROLL), 0);
    }
    sarge.ClearPlan(true);
  }
}

// Two low hits only make the shield possible, by a draw, so it is counted over twelve seeds: one
// hit must give none, two must give at least one.
TEST_F(SargeGoals, RepositioningALowCountOfTwoCanRaiseTheShieldAndOneNever) {
  for (const int lows : {1, 2}) {
    SCOPED_TRACE(lows);
    int shields = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      gmSoundRandom::OwnSeed() = seed;
      // About 28.7 from the enemy, under the 50 at which the attack opens with a burst, so the
      // first update goes straight to repositioning.
      tsGoal::Member& sarge = Sarge(mlVector3D(21.3f, 51.7f, 2), mlVector3D(50, 50, 2));
      gmAIGoal_SargeAttack goal(&sarge);
      goal.Initialise(nullptr);
      goal.Update(0.1f);
      ASSERT_EQ(goal.GetState(), gmAIGoal_SargeAttack::State_Repositioning);
      sarge.ClearPlan(true);
      for (int i = 0; i < lows; ++i) {
        Hit(sarge, 0x2);
        goal.Update(0.1f);
        // Stops at the shield, so that the count checked below is the one the reaction left, with
        // no later hit added to it.
        if (CountOfType(sarge, AIACTION_SHIELD) > 0) break;
      }
      if (CountOfType(sarge, AIACTION_SHIELD) > 0) {
        ++shields;
        EXPECT_EQ(goal.GetLowHits(), 0) << "the counts restart";
      }
      sarge.ClearPlan(true);
    }
    if (lows == 1)
      EXPECT_EQ(shields, 0);
    else
      EXPECT_GT(shields, 0);
  }
}

TEST_F(SargeGoals, AProjectileWithoutASideToRollToLeavesThePlanAndTheFleeFlagGoesWithIt) {
  // Straight down and not moving at all: neither has a part in the plane of the floor, so there is
  // no direction to roll across.
  for (const mlVector3D travel : {mlVector3D(0, 0, -20), mlVector3D(0, 0, 0)}) {
    tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(80, 50, 2));
    gmKnowledgeModel::ProximalProjectile* projectile = sarge.GetKnowledgeModel()->GetProximalProjectile();
    projectile->direction = travel;
    projectile->predicted = mlVector3D(52, 50, 2);
    sarge.SetStateFlag(gmCreatureAI::AISTATE_FLEEING_EXPLOSION);
    // The wait marks the plan. If Initialise cleared it or added a roll, the size or type checked
    // below would differ.
    sarge.AddToPlan(gmAction_Wait::GetAction(&sarge, 0.1f, 2, nullptr, 0));
    gmAIGoal_SargeFleeExplosion goal(&sarge);
    goal.Initialise(nullptr);
    ASSERT_EQ(sarge.GetPlanSize(), 1) << "the plan as it was";
    EXPECT_EQ(sarge.GetActionInPlanAt(0)->GetType(), AIACTION_WAIT);
    EXPECT_FALSE(goal.Interruptable());
    goal.Update(0.1f);
    // The flag lasts as long as something is left in the plan, even though the goal planned
    // nothing itself.
    EXPECT_TRUE(sarge.IsStateFlagSet(gmCreatureAI::AISTATE_FLEEING_EXPLOSION));
    sarge.ClearPlan(true);
    // With the plan empty this update ends the flight: the flag goes and the goal may be
    // interrupted again.
    goal.Update(0.1f);
    EXPECT_FALSE(sarge.IsStateFlagSet(gmCreatureAI::AISTATE_FLEEING_EXPLOSION));
    EXPECT_TRUE(goal.Interruptable());
  }
}

TEST_F(SargeGoals, TheFleeRollEndsEightToTwentyAwayFromTheStrikeAgainstTheProjectilesTravel) {
  int rolled = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    gmSoundRandom::OwnSeed() = seed;
    tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(80, 50, 2));
    gmKnowledgeModel::ProximalProjectile* projectile = sarge.GetKnowledgeModel()->GetProximalProjectile();
    // Flying along +x, striking just beside him on -y.
    projectile->direction = mlVector3D(30, 0, 0);
    // The strike is 2 from him towards -y, so away from it is +y, and against the travel is -x. A
    // valid end therefore has a larger y and a smaller x than his own.
    projectile->predicted = mlVector3D(51.3f, 49.7f, 2);
    gmAIGoal_SargeFleeExplosion goal(&sarge);
    goal.Initialise(nullptr);
    // A seed without a roll leaves the plan empty and is passed over; more than ten of the twenty
    // must produce one.
    if (sarge.GetPlanSize() == 0) continue;
    ASSERT_EQ(sarge.GetActionInPlanAt(0)->GetType(), AIACTION_SARGE_TUMBLE_ROLL);
    const mlVector3D end = static_cast<const gmAction_SargeTumbleRoll*>(sarge.GetActionInPlanAt(0))->GetFinalPosition();
    const float d = (end - sarge.GetPosition()).Magnitude();
    EXPECT_GE(d, 8.0f) << seed;
    EXPECT_LE(d, 20.0f) << seed;
    EXPECT_GT(end.y, 51.7f) << "away from the strike";
    EXPECT_LT(end.x, 51.3f) << "against the travel";
    ++rolled;
    sarge.ClearPlan(true);
  }
  EXPECT_GT(rolled, 10);
}

TEST_F(SargeGoals, TheCallPlansTheFlareThenTheTriggerAndEndsOnceBothHaveLeftThePlan) {
  tsGoal::Member& sarge = Sarge(mlVector3D(51.3f, 51.7f, 2), mlVector3D(80, 50, 2));
  gmAIGoal_Sarge_CallInReinforcements goal(&sarge);
  goal.Initialise(nullptr);
  ASSERT_EQ(sarge.GetPlanSize(), 2);
  // Both steps are simple commands, so their number is checked here, not which of them comes
  // first.
  EXPECT_EQ(CountOfType(sarge, AIACTION_SIMPLE_COMMAND), 2);
  EXPECT_FALSE(goal.Interruptable());
  EXPECT_FALSE(goal.Finished());
  // Emptying the plan takes the place of both commands running out, which the goal notices on its
  // next update.
  sarge.ClearPlan(true);
  goal.Update(0.1f);
  EXPECT_TRUE(goal.Finished());
  EXPECT_FALSE(goal.Interruptable()) << "never";
}

}  // namespace sargeGoalsTest
