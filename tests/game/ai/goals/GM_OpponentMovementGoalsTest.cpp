// The goals that move round or at the opponent, and the search for a lost one: the round-up's shield
// reaction, its state choice and its sideways dive; the circle's far-side arc and its wait instead of a short
// move; the kamikaze's rush and punches; the find-player's destinations, tries and recovery.
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/actions/GM_Action_Dive.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_CircleOpponent.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_Kamikaze2.h"
#include "game/ai/goals/GM_AIGoal_RoundUpOpponent.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace opponentMovementGoalsTest {

// The tests put one creature under a round-up, circle, kamikaze or find-player goal, write what it
// knows of its opponent straight into its knowledge model, and then read the actions planned or
// the destination returned. Random choices are steered by searching for a seed that gives the
// wanted draws, or checked as ranges over many seeds. The creature clock, the pathfinder's map and
// the level collision are shared state outside the goals. Tests that start a local map in a loop
// or swap it midway shut the pathfinder down themselves; TearDown releases the level and sets the
// creature clock back to 0.
class OpponentGoals : public tsGoal::Fixture {
 protected:
  void TearDown() override {
    m_level.reset();
    gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
    tsGoal::Fixture::TearDown();
  }
  // Lists the plan front first, so that order is compared as well as content.
  static std::vector<gmAIActionType> Types(const gmCreatureAI& creature) {
    std::vector<gmAIActionType> types;
    for (int i = 0; i < creature.GetPlanSize(); ++i)
      types.push_back(creature.GetActionInPlanAt(static_cast<unsigned>(i))->GetType());
    return types;
  }
  // A seed whose draws, after `skip` others, give `states` as integers below 3.
  static std::uint32_t SeedFor(int skip, const std::vector<int>& states) {
    // The search has no upper bound, so the wanted states must be 0, 1 or 2 or no seed would
    // match. SeedFor(1, {2}) drops one draw, the timer's, and returns the first seed whose next
    // draw is a 2.
    for (std::uint32_t seed = 1;; ++seed) {
      tsGoal::Draws draws(seed);
      for (int i = 0; i < skip; ++i) draws.Next();
      bool match = true;
      // After a mismatch the && stops drawing. That does no harm, because each seed starts a new
      // Draws.
      for (int state : states) match = match && draws.Below(3) == state;
      if (match) return seed;
    }
  }
  // Kept in the fixture so that TearDown releases it even when an ASSERT leaves a test early.
  std::unique_ptr<tsLevelCollision::LevelCollision> m_level;
};

TEST_F(OpponentGoals, TheRoundUpRaisesItsShieldOnlyForARecentMeleeHitWhileBusyWithSomethingElse) {
  tsGoal::Member& arm = Member(mlVector3D(0, 0, 0), 0x20000);
  gmAIGoal_RoundUpOpponent goal(&arm);
  gmCreatureDamageKnowledge& damage = arm.GetKnowledgeModel()->m_damageKnowledge;
  // The hits are dated back from 10, so that a hit 2.1 s old still has a positive time, 7.9.
  gmCreatureSystemTesting::SetCreatureGameTime(10.0f);
  struct Case {
    const char* name;
    gmAIActionType front;  // AIACTION_LAND: an empty plan
    bool shielding;
    std::uint32_t type;
    float age;
    bool shield;
  };
  const Case cases[] = {
      {"a recent melee hit", AIACTION_WAIT, false, 0x2, 1.9f, true},
      {"the other melee bit", AIACTION_ATTACK_LOOP, false, 0x4, 0.5f, true},
      {"older than 2 s", AIACTION_WAIT, false, 0x2, 2.1f, false},
      {"another hit type", AIACTION_WAIT, false, 0x8, 0.5f, false},
      {"punching", AIACTION_PUNCH, false, 0x2, 0.5f, false},
      {"in a combo", AIACTION_MELEE_COMBO, false, 0x2, 0.5f, false},
      {"shielding", AIACTION_WAIT, true, 0x2, 0.5f, false},
      {"with nothing planned", AIACTION_LAND, false, 0x2, 0.5f, false},
  };
  std::vector<std::string> log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arm.ClearPlan(true);
    // The null-like AIACTION_LAND case adds nothing, which leaves the goal with no current action
    // at all.
    if (c.front != AIACTION_LAND) arm.AddToPlan(tsAI::Action::GetAction(&arm, c.front, "front", &log));
    // Set or cleared for every case, as the arm is shared and would keep the flag from the case
    // before.
    if (c.shielding)
      arm.SetStateFlag(gmCreatureAI::AISTATE_SHIELDING);
    else
      arm.ClearStateFlag(gmCreatureAI::AISTATE_SHIELDING);
    damage.damageType = c.type;
    damage.time = 10.0f - c.age;
    damage.flags = gmCreatureDamageKnowledge::c_flagRecorded;
    // Five seconds on the state timer keep this 0.1 s update from choosing a new state, which
    // could plan a burst or dive of its own.
    goal.SetStateTimer(5.0f);
    goal.Update(0.1f);
    // The plan may be empty, so the current action is tested for null first.
    const bool shielded = arm.GetCurrentAction() != nullptr && arm.GetCurrentAction()->GetType() == AIACTION_SHIELD;
    EXPECT_EQ(shielded, c.shield);
    // A hit that raises no shield loses its record, even a recent melee hit refused because the
    // arm was punching, so it cannot raise the shield later. A hit that does raise it keeps its
    // record.
    if (c.shield) {
      const auto* shield = static_cast<const gmAction_Shield*>(arm.GetCurrentAction());
      EXPECT_EQ(shield->GetHoldTime(), 1.5f);
      EXPECT_EQ(shield->GetRaiseDelay(), 0.05f);
      EXPECT_EQ(damage.flags, gmCreatureDamageKnowledge::c_flagRecorded) << "left as it was";
    } else {
      EXPECT_EQ(damage.flags, 0u) << "the recorded flag is cleared";
    }
  }
  arm.ClearPlan(true);
}

TEST_F(OpponentGoals, TheFourthStateDrawIsTakenEvenWhenItRepeats) {
  tsGoal::Member& arm = Member(mlVector3D(0, 0, 0), 0x20000);
  gmAIGoal_RoundUpOpponent goal(&arm);
  // A draw equal to the present state is thrown away up to three times. From state 0 the draws 0,
  // 0, 0, 0 end in 0, since the fourth is taken as it is; 0, 0, 1 ends in 1 at the third; from
  // state 1 a 0 is taken at once.
  struct Case {
    int present;
    std::vector<int> draws;
    int chosen;
  };
  // The timer's draw comes first; a fire state adds nothing without an enemy.
  const Case cases[] = {
      {0, {0, 0, 0, 0}, 0},
      {1, {1, 1, 1, 1}, 1},
      {0, {0, 0, 1}, 1},
      {1, {0}, 0},
  };
  for (const Case& c : cases) {
    goal.SetState(c.present);
    // One draw is skipped for the timer. Without that the wanted states would be matched against
    // the wrong draws.
    gmSoundRandom::OwnSeed() = SeedFor(1, c.draws);
    goal.ChooseNewState(false);
    EXPECT_EQ(goal.GetState(), c.chosen) << c.present << " " << c.draws.size();
    // The timer is drawn afresh with each choice, whether or not the state changed.
    EXPECT_GE(goal.GetStateTimer(), 5.0f);
    EXPECT_LE(goal.GetStateTimer(), 10.0f);
    arm.ClearPlan(true);
  }
  // The first choice is 0 or 1.
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    gmSoundRandom::OwnSeed() = seed;
    goal.Initialise(nullptr);
    EXPECT_LT(goal.GetState(), 2);
    arm.ClearPlan(true);
  }
}

TEST_F(OpponentGoals, AShieldArmStillArrivingPlansNoBurstAndNoDiveAheadOfItsDrop) {
  // A soldier riding a drop ship takes this goal first and then plans its drop behind whatever the goal
  // planned: a burst in front of the drop would fire from inside the ship.
  gmPathfinderMap map;
  tsPathfind::AddBox(map, 0, mlVector3D(-50, -50, -2), mlVector3D(50, 50, 4));
  map.Finish();
  StartMap(&map);
  m_level = std::make_unique<tsLevelCollision::LevelCollision>(tsLevelCollision::Floor(),
                                                               std::vector<std::string>{"Floor"});
  tsGoal::Member& arm = Member(mlVector3D(0, 0, 0), 0x20000);
  tsGoal::Member& enemy = Member(mlVector3D(20, 0, 0));
  // An enemy is needed for the burst: without one the fire state plans nothing, and the cases
  // aboard the ship would pass for the wrong reason.
  arm.GetKnowledgeModel()->m_enemyInterest = &enemy;
  arm.GetKnowledgeModel()->m_currentSector = gmPathfinderManager::ClosestSectorTo(arm.GetPosition());
  gmAIGoal_RoundUpOpponent goal(&arm);
  // A seed whose first choice is the burst.
  std::uint32_t burstSeed = 1;
  // Each try clears what it planned before leaving the loop, so the cases start from an empty
  // plan. The limit of 200 turns a goal that never fires first into a failure instead of an
  // endless loop.
  for (;; ++burstSeed) {
    gmSoundRandom::OwnSeed() = burstSeed;
    goal.Initialise(nullptr);
    const bool burst = goal.GetState() == gmAIGoal_RoundUpOpponent::State_Fire;
    arm.ClearPlan(true);
    if (burst) break;
    ASSERT_LT(burstSeed, 200u);
  }
  // The flags are the arm's state while the goal chooses. An initial case goes through Initialise
  // with the seed found above, the others through ChooseNewState with draws of their own. The
  // present state of 3 is one the draws cannot give, so the 1 afterwards must come from
  // Initialise.
  struct Case {
    const char* name;
    std::uint64_t flags;
    bool initial;
    int present;
    std::vector<int> draws;  // after the timer's draw, for a later choice
    int chosen;
    std::vector<gmAIActionType> planned;
  };
  // It is the dropping flag that holds the burst and the dive back. Airborne alone does not: the
  // last case has that flag and still fires.
  const Case cases[] = {
      {"on the ground, the first choice", 0, true, 3, {}, 1, {AIACTION_ATTACK_LOOP}},
      {"aboard its carrier, the first choice", gmCreatureAI::AISTATE_DROPPING, true, 3, {}, 1, {}},
      {"dropping in, a later burst", gmCreatureAI::AISTATE_DROPPING | gmCreatureAI::AISTATE_AIRBORNE, false, 0, {1},
       1, {}},
      {"dropping in, a later dive", gmCreatureAI::AISTATE_DROPPING, false, 0, {2}, 2, {}},
      {"on the ground, a later dive", 0, false, 0, {2}, 2, {AIACTION_DIVE}},
      {"landed from the drop, a later burst", gmCreatureAI::AISTATE_AIRBORNE, false, 0, {1}, 1, {AIACTION_ATTACK_LOOP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetStateFlag adds to the flags already there, so those of the case before must be cleared
    // first; the ground cases pass 0 and would otherwise inherit them.
    arm.ClearStateFlag(gmCreatureAI::AISTATE_DROPPING | gmCreatureAI::AISTATE_AIRBORNE);
    arm.SetStateFlag(c.flags);
    goal.SetState(c.present);
    if (c.initial) {
      gmSoundRandom::OwnSeed() = burstSeed;
      goal.Initialise(nullptr);
    } else {
      gmSoundRandom::OwnSeed() = SeedFor(1, c.draws);
      goal.ChooseNewState(false);
    }
    // Dropping suppresses the planned action but not the choice: the state is the same as on the
    // ground.
    EXPECT_EQ(goal.GetState(), c.chosen) << "the same draws, the same state";
    EXPECT_EQ(Types(arm), c.planned);
    arm.ClearPlan(true);
  }
  arm.ClearStateFlag(gmCreatureAI::AISTATE_DROPPING | gmCreatureAI::AISTATE_AIRBORNE);
  arm.GetKnowledgeModel()->m_enemyInterest = nullptr;
  m_level.reset();
  // The map is a local of this test, so the pathfinder must let go of it before the test returns.
  gmPathfinderManager::Shutdown();
}

TEST_F(OpponentGoals, TheSidewaysDiveNeedsAStraightLineAndTenUnitsOrAMoveIsPlannedInstead) {
  // The arm faces +x, so it dives along y: 15 to one side or the other.
  struct Case {
    const char* name;
    std::vector<std::pair<mlVector3D, mlVector3D>> sectors;
    bool dives;
  };
  // On open ground the landing point at y 15 or -15 is kept. In the strip it is pulled in to 8,
  // less than the 10 a dive needs. In the last case it falls in a sector beginning at 6 or ending
  // at -6, but the arm's own sector ends at 5, and the gap of 1 breaks the straight line.
  const Case cases[] = {
      {"open ground", {{mlVector3D(-50, -50, -2), mlVector3D(50, 50, 4)}}, true},
      {"a strip 16 wide: pulled in to 8", {{mlVector3D(-50, -8, -2), mlVector3D(50, 8, 4)}}, false},
      {"another sector with no way across",
       {{mlVector3D(-50, -5, -2), mlVector3D(50, 5, 4)},
        {mlVector3D(-50, 6, -2), mlVector3D(50, 50, 4)},
        {mlVector3D(-50, -50, -2), mlVector3D(50, -6, 4)}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmPathfinderMap map;
    std::uint32_t id = 0;
    for (const auto& [min, max] : c.sectors) tsPathfind::AddBox(map, id++, min, max);
    map.Finish();
    StartMap(&map);
    m_level = std::make_unique<tsLevelCollision::LevelCollision>(tsLevelCollision::Floor(),
                                                                 std::vector<std::string>{"Floor"});
    tsGoal::Member& arm = Member(mlVector3D(0, 0, 0), 0x20000);
    arm.GetKnowledgeModel()->m_currentSector = gmPathfinderManager::ClosestSectorTo(arm.GetPosition());
    gmAIGoal_RoundUpOpponent goal(&arm);
    // From state 0 a drawn 2 is no repeat, so it is taken at once and a single wanted draw is
    // enough.
    goal.SetState(0);
    // The timer, then a 2 at once.
    gmSoundRandom::OwnSeed() = SeedFor(1, {2});
    goal.ChooseNewState(false);
    ASSERT_EQ(goal.GetState(), 2);
    if (c.dives) {
      // Fatal on a mismatch, because the cast below reads the first action as a dive.
      ASSERT_EQ(Types(arm), (std::vector<gmAIActionType>{AIACTION_DIVE}));
      const mlVector3D landing = static_cast<const gmAction_Dive*>(arm.GetActionInPlanAt(0))->GetLanding();
      EXPECT_NEAR(std::abs(landing.y), 15.0f, 1e-3f);
      EXPECT_NEAR(landing.x, 0.0f, 1e-3f);
    } else {
      EXPECT_EQ(arm.GetPlanSize(), 0);
      // The same update's movement cycle then plans a move on the arc (no search runs without a path).
      goal.SetStateTimer(5.0f);
      // An arc step that stays in the arm's own sector, so that its path comes at once.
      arm.GetKnowledgeModel()->m_lastKnownPosition = mlVector3D(6, 0, 0);
      // The arm stands 6 from the opponent and the arc has radius 6 too. A turn of 20 to 40
      // degrees then moves it about 2.1 to 3.9 along y, inside even the narrowest sector, which
      // ends at 5.
      arm.GetKnowledgeModel()->m_idealDistance = 6.0f;
      // The qualified call runs the base class's update alone, so the round-up's own shield
      // reaction and state timer take no part.
      goal.gmAIMovementGoal::Update(0.1f);
      EXPECT_EQ(Types(arm), (std::vector<gmAIActionType>{AIACTION_SHUFFLE_TO_LOCATION}));
    }
    arm.ClearPlan(true);
    // Level and pathfinder go before the end of the pass, where the map they were set up with is
    // destroyed.
    m_level.reset();
    gmPathfinderManager::Shutdown();
  }
}

TEST_F(OpponentGoals, TheRoundUpStepsTwentyToFortyDegreesFromItsOwnBearing) {
  tsGoal::Member& arm = Member(mlVector3D(-20, 0, 0), 0x20000);
  gmAIGoal_RoundUpOpponent goal(&arm);
  gmKnowledgeModel* knows = arm.GetKnowledgeModel();
  knows->m_lastKnownPosition = mlVector3D(0, 0, 0);
  knows->m_idealDistance = 10.0f;
  // The step is drawn anew on each call, so 30 calls test the range and not one value.
  for (int i = 0; i < 30; ++i) {
    mlVector3D p;
    ASSERT_TRUE(goal.FindNextPosition(p));
    EXPECT_NEAR(std::hypot(p.x, p.y), 10.0f, 1e-3f);
    // From the bearing of pi (the arm's side), turned by 20 to 40 degrees either way.
    const float turned = std::abs(std::atan2(p.y, -p.x));
    // Negating x in the line above makes the arm's side bearing 0. A turn of 20 degrees gives a
    // point such as (-9.40, 3.42), which reads as 0.349.
    EXPECT_GE(turned, 0.3490658f - 1e-4f);
    EXPECT_LE(turned, 0.6981317f + 1e-4f);
  }
  // The opponent on the creature: a zero offset, the opponent's own position.
  knows->m_lastKnownPosition = arm.GetPosition();
  mlVector3D p;
  // With no direction from opponent to arm there is no bearing to turn from, so the ideal distance
  // of 10 is not applied.
  goal.FindNextPosition(p);
  EXPECT_NEAR(p.x, -20.0f, 1e-5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  EXPECT_EQ(goal.MovementTarget()->GetPosition().x, -20.0f);
}

TEST_F(OpponentGoals, TheCircleTakesTheFarSideAndWaitsTwoSecondsRatherThanMoveSixOrLess) {
  tsGoal::Member& grunt = Member(mlVector3D(-20, 0, 0), 0x1000);
  gmAIGoal_CircleOpponent goal(&grunt);
  goal.Initialise(nullptr);
  gmKnowledgeModel* knows = grunt.GetKnowledgeModel();
  knows->m_lastKnownPosition = mlVector3D(0, 0, 0);
  knows->m_idealDistance = 10.0f;
  mlVector3D p;
  ASSERT_TRUE(goal.FindNextPosition(p));
  // The grunt is at x -20 and the opponent at 0, so a positive x means the point lies on the side
  // away from the grunt, unlike the round-up's step, which stays on the near side.
  EXPECT_GT(p.x, 0.0f) << "beyond the opponent";
  EXPECT_NEAR(std::hypot(p.x, p.y), 10.0f, 1e-3f);
  struct Case {
    float opponentX;
    int planned;
    bool moves;
    int waits;
  };
  // With an ideal distance of 0 the point is the opponent itself.
  knows->m_idealDistance = 0.0f;
  // The grunt stands at x -20. An opponent at -14.1 is 5.9 away, so there is no move; at -13.9 it
  // is 6.1 away and there is. At -17, 3 away, the wait is added behind one planned action but not
  // behind two, so repeated refusals do not pile up waits.
  const Case cases[] = {{-14.1f, 0, false, 1}, {-13.9f, 0, true, 0}, {-17.0f, 1, false, 1}, {-17.0f, 2, false, 0}};
  std::vector<std::string> log;
  for (const Case& c : cases) {
    grunt.ClearPlan(true);
    for (int i = 0; i < c.planned; ++i) grunt.AddToPlan(tsAI::Action::GetAction(&grunt, AIACTION_ATTACK, "a", &log));
    knows->m_lastKnownPosition = mlVector3D(c.opponentX, 0, 0);
    EXPECT_EQ(goal.FindNextPosition(p), c.moves) << c.opponentX;
    int waits = 0;
    // Starts behind the placeholder attacks, so that anything counted was added by the goal.
    for (int i = c.planned; i < grunt.GetPlanSize(); ++i) {
      const auto* wait = static_cast<const gmAction_Wait*>(grunt.GetActionInPlanAt(static_cast<unsigned>(i)));
      EXPECT_EQ(wait->GetTimeLeft(), 2.0f);
      ++waits;
    }
    EXPECT_EQ(waits, c.waits) << c.opponentX << " " << c.planned;
  }
  grunt.ClearPlan(true);
}

TEST_F(OpponentGoals, TheKamikazeRushesPunchesThreeSecondsApartAndSparesARecoveringRobot) {
  StartClock();
  // Ticks of half a second make the seven below 3.5 s, clearly past the 3 s between punches.
  m_gameTime->SetTickDuration(0.5f);
  tsGoal::Member& grunt = Member(mlVector3D(0, 0, 0), 0x1000);
  tsGoal::Member& enemy = Member(mlVector3D(10, 0, 0));
  gmKnowledgeModel* knows = grunt.GetKnowledgeModel();
  knows->m_enemyInterest = &enemy;
  // The goal reads this stored squared distance, 10 x 10, so the test has to keep it in step by
  // hand.
  knows->m_distanceToEnemySq = 100.0f;
  gmAIGoal_Kamikaze2 goal(&grunt);
  EXPECT_EQ(goal.GetPunchTimer().GetTime(0.0f), 0.0f) << "stopped at zero until reset";
  goal.Reset();
  goal.Initialise(nullptr);
  EXPECT_NEAR(goal.GetPunchTimer().GetTime(0.0f), 0.0f, 1e-6f) << "reads 0 after a reset";
  // No move to within 1 of where the creature will be.
  knows->m_lastKnownPosition = mlVector3D(0.9f, 0, 0);
  mlVector3D p;
  EXPECT_FALSE(goal.FindNextPosition(p));
  knows->m_lastKnownPosition = mlVector3D(1.1f, 0, 0);
  EXPECT_TRUE(goal.FindNextPosition(p));
  std::vector<std::string> log;
  // Hands the goal a plain move, as its movement cycle would, and returns what ended up in the
  // plan. A call that yields a punch also restarts the punch timer, so the number and order of
  // these calls matter.
  auto plan = [&]() {
    grunt.ClearPlan(true);
    goal.ExtendPlan(tsAI::Action::GetAction(&grunt, AIACTION_MOVE_TO_LOCATION, "move", &log));
    return Types(grunt);
  };
  const std::vector<gmAIActionType> move{AIACTION_MOVE_TO_LOCATION};
  const std::vector<gmAIActionType> punchAndMove{AIACTION_PUNCH, AIACTION_MOVE_TO_LOCATION};
  EXPECT_EQ(plan(), move) << "3 s after the reset at the soonest";
  for (int tick = 0; tick < 7; ++tick) m_gameTime->Tick();
  EXPECT_EQ(plan(), punchAndMove);
  EXPECT_EQ(plan(), move) << "the timer starts again";
  // The enemy itself has not moved; the stored value alone puts it out of reach. The seven ticks
  // below let the timer run out first, so that distance is the one thing holding the punch back.
  knows->m_distanceToEnemySq = 500.0f;
  for (int tick = 0; tick < 7; ++tick) m_gameTime->Tick();
  EXPECT_EQ(plan(), move) << "too far";
  // Against the player robot: never while it recovers from an attack.
  knows->m_distanceToEnemySq = 100.0f;
  auto player = std::make_unique<gmMorphonCreature>(nullptr);
  // A plain pointer is kept because the player manager takes the ownership on the next line; it
  // may be used until the manager is cleared.
  gmMorphonCreature* robot = player.get();
  gmPlayerManager::SetPlayer(std::move(player));
  knows->m_enemyInterest = robot;
  robot->SetState(gmMorphonCreature::c_ragdollState);
  EXPECT_EQ(plan(), move);
  robot->SetState(0);
  // No ticks were needed since the refusals: a punch held back by distance or by the robot's
  // recovery does not restart the timer, and it comes as soon as the bar is lifted.
  EXPECT_EQ(plan(), punchAndMove);
  grunt.ClearPlan(true);
  // Cleared before the player manager gives up the robot, so that the knowledge model is not left
  // pointing at it.
  knows->m_enemyInterest = nullptr;
  gmPlayerManager::Clear();
}

// Adds nothing to the fixture; it gives the find-player tests a suite name of their own.
class FindPlayer : public OpponentGoals {};

TEST_F(FindPlayer, TheFirstDestinationIsTheLastKnownPositionOrWithinTwentyWhereItStands) {
  auto map = tsPathfind::Grid(10);
  StartMap(map.get());
  struct Case {
    mlVector3D lastKnown;
    mlVector3D expected;
  };
  // The soldier stands at (50, 50). Last known positions 30 and 21 away are taken as they are;
  // those 19 and about 17.2 away (14 across, 10 up) give the soldier's own place instead.
  for (const Case& c :
       {Case{mlVector3D(80, 50, 2), mlVector3D(80, 50, 2)}, Case{mlVector3D(71, 50, 2), mlVector3D(71, 50, 2)},
        Case{mlVector3D(69, 50, 2), mlVector3D(50, 50, 2)}, Case{mlVector3D(64, 60, 2), mlVector3D(50, 50, 2)}}) {
    // A new soldier and goal for each case, because this rule holds for a goal's first destination
    // and not for the later ones.
    tsGoal::Member& soldier = Member(mlVector3D(50, 50, 2));
    soldier.GetKnowledgeModel()->m_lastKnownPosition = c.lastKnown;
    gmAIGoal_FindPlayer goal(&soldier, -1.0f);
    goal.Initialise(nullptr);
    mlVector3D p;
    ASSERT_TRUE(goal.FindNextPosition(p));
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.lastKnown.x;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    EXPECT_EQ(goal.GetPositionsChosen(), 1);
    EXPECT_EQ(goal.GetValue(), -1.0f);
  }
}

TEST_F(FindPlayer, LaterTriesLookRoundTheSpotAndSixRejectedOnesRecoverInTheSameCall) {
  // A box 6 across: every spot captured into it lies within 4 of the creature at its middle.
  gmPathfinderMap small;
  // Points are captured just inside an edge, by 0.5, so the farthest are the corners at 2.5, 2.5,
  // about 3.5 from the middle and short of the 4 a try needs.
  tsPathfind::AddBox(small, 0, mlVector3D(-3, -3, 0), mlVector3D(3, 3, 4));
  small.Finish();
  StartMap(&small);
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2));
  soldier.GetKnowledgeModel()->m_lastKnownPosition = mlVector3D(1, 1, 2);
  gmAIGoal_FindPlayer goal(&soldier, -1.0f);
  goal.Initialise(nullptr);
  mlVector3D p;
  ASSERT_TRUE(goal.FindNextPosition(p));
  // The first call gives the place where the soldier stands. The second tries six spots, rejects
  // them, and recovers before it returns, so it still reports success.
  ASSERT_TRUE(goal.FindNextPosition(p));
  // Recovered: the last known spot is where it stands, so it waits and heads home (its placed position).
  ASSERT_EQ(Types(soldier), (std::vector<gmAIActionType>{AIACTION_WAIT}));
  EXPECT_EQ(static_cast<const gmAction_Wait*>(soldier.GetActionInPlanAt(0))->GetIdleType(), 2);
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  // The rejected tries are not counted: two calls, two positions chosen.
  EXPECT_EQ(goal.GetPositionsChosen(), 2);
  EXPECT_FALSE(goal.PathFailed());
  soldier.ClearPlan(true);
}

TEST_F(FindPlayer, AcceptedTriesLieFourOrMoreAwayOnTheMap) {
  auto map = tsPathfind::Grid(10);
  StartMap(map.get());
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    gmSoundRandom::OwnSeed() = seed;
    tsGoal::Member& soldier = Member(mlVector3D(50, 50, 2));
    // Only 2 from the soldier, so the first destination is its own place and the second call is
    // the first to look round.
    soldier.GetKnowledgeModel()->m_lastKnownPosition = mlVector3D(52, 50, 2);
    gmAIGoal_FindPlayer goal(&soldier, -1.0f);
    goal.Initialise(nullptr);
    mlVector3D p;
    ASSERT_TRUE(goal.FindNextPosition(p));
    ASSERT_TRUE(goal.FindNextPosition(p));
    // Compared squared: 16 is the least distance of 4.
    EXPECT_GE((p - soldier.GetPosition()).MagnitudeSquared(), 16.0f) << seed;
    // With a zero velocity the tries fall round the spot with the jitter alone (2 to 10 each way).
    EXPECT_LE(std::abs(p.x - 50.0f), 10.0f + 1e-3f);
    EXPECT_LE(std::abs(p.y - 50.0f), 10.0f + 1e-3f);
    // Recovery would have left a wait in the plan, so an empty plan shows that a try was accepted.
    EXPECT_EQ(soldier.GetPlanSize(), 0) << "no wait";
  }
}

TEST_F(FindPlayer, AFailedPathWaitsAndRecoversAndNoSectorNearGivesNothing) {
  auto map = tsPathfind::Grid(10);
  StartMap(map.get());
  tsGoal::Member& soldier = Member(mlVector3D(55, 55, 2));
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  knows->m_lastKnownPosition = mlVector3D(95, 55, 2);
  gmAIGoal_FindPlayer goal(&soldier, -1.0f);
  goal.Initialise(nullptr);
  struct Case {
    int awareness;
    int idleType;
    bool facing;
  };
  // Awareness decides how the soldier waits: at 1 it idles without a target, at 2 it takes the
  // other idle and is given something to face. The same goal runs both cases, so the second also
  // shows that a recovered goal can fail again.
  for (const Case c : {Case{1, 1, false}, Case{2, 2, true}}) {
    knows->m_awareness = c.awareness;
    goal.OnPathfindFailed();
    EXPECT_TRUE(goal.PathFailed());
    ASSERT_EQ(soldier.GetPlanSize(), 1);
    const auto* wait = static_cast<const gmAction_Wait*>(soldier.GetActionInPlanAt(0));
    EXPECT_EQ(wait->GetTimeLeft(), 2.0f);
    EXPECT_EQ(wait->GetIdleType(), c.idleType);
    EXPECT_EQ(wait->GetTarget() != nullptr, c.facing);
    // Removes the wait that the failure planned before the goal is asked for its recovery
    // destination, which also lowers the failed mark.
    soldier.ClearPlan(true);
    mlVector3D p;
    ASSERT_TRUE(goal.FindNextPosition(p));
    // Towards the last known position, pulled into the sector nearest the creature.
    EXPECT_NEAR(p.x, 59.5f, 1e-3f) << "just inside";
    EXPECT_NEAR(p.y, 55.0f, 1e-3f);
    EXPECT_FALSE(goal.PathFailed());
  }
  // Without a navigation map there is no sector near the creature.
  gmPathfinderManager::Shutdown();
  StartMap(nullptr);
  goal.OnPathfindFailed();
  // The wait planned by the failure goes first, so that the empty plan checked below speaks for
  // FindNextPosition alone.
  soldier.ClearPlan(true);
  mlVector3D p(7, 7, 7);
  // The position is written even though the call fails, so a caller has to go by the returned
  // value and not by whether the point changed.
  EXPECT_FALSE(goal.FindNextPosition(p));
  EXPECT_EQ(soldier.GetPlanSize(), 0) << "no wait";
  EXPECT_STREQ(goal.GetLastDiagnostic(), "Failed to find position after 6 attempts");
  EXPECT_EQ(p.x, 95.0f) << "the destination is only the last known position";
}

TEST_F(FindPlayer, EveryMoveIsFollowedByASearchAndASargeLeaderCallsItsSquadFirst) {
  tsGoal::Member& sarge = Member(mlVector3D(0, 0, 0), 0x10000);
  tsGoal::Member& member = Member(mlVector3D(0, -4, 0));
  // The sarge is named first and is the one the goal treats as leader.
  Squad({&sarge, &member});
  gmAIGoal_FindPlayer goal(&sarge, -1.0f);
  goal.Initialise(nullptr);
  EXPECT_EQ(Types(sarge), (std::vector<gmAIActionType>{AIACTION_SIMPLE_COMMAND, AIACTION_WAIT}));
  std::vector<std::string> log;
  // What Initialise planned stays in front, so the call to the squad and the wait come before the
  // move, and the search is put directly behind it.
  goal.ExtendPlan(tsAI::Action::GetAction(&sarge, AIACTION_MOVE_TO_LOCATION, "move", &log));
  EXPECT_EQ(Types(sarge), (std::vector<gmAIActionType>{AIACTION_SIMPLE_COMMAND, AIACTION_WAIT,
                                                       AIACTION_MOVE_TO_LOCATION, AIACTION_SEARCH}));
  // The update adds its time step to the search time, and the goal neither finishes nor blocks an
  // interruption meanwhile.
  goal.Update(0.25f);
  EXPECT_EQ(goal.GetSearchTime(), 0.25f);
  EXPECT_FALSE(goal.Finished());
  EXPECT_TRUE(goal.Interruptable());
  sarge.ClearPlan(true);
  // The same squad, but a member that is neither a sarge nor the leader: nothing is planned at the
  // start.
  gmAIGoal_FindPlayer plain(&member, -1.0f);
  plain.Initialise(nullptr);
  EXPECT_EQ(member.GetPlanSize(), 0) << "only a sarge leading a squad";
}

}  // namespace opponentMovementGoalsTest
