/*
 * Checks how an AI creature changes its state flags, works through its plan of actions and
 * switches between goals. The state tests set a starting flag word, make one change and compare
 * the result. The plan and goal tests use recording actions and goals that write their calls into
 * a shared list of strings, so the order of releases, exits, resets and initialisations can be
 * compared as text. That list is cleared after the set-up steps, leaving the lines of the step
 * under test. Actions come from a shared pool, so whatever a test leaves in a plan has to be
 * released before the test ends.
 */
#include "game/ai/creature/GM_CreatureAI.h"

#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/weapons/traits/GM_ShieldTraits.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "tests/game/ai/TS_AICreature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tsAI::Action;
using tsAI::Goal;
using tsAI::PlanNames;
using tsAI::Thinker;

constexpr std::uint64_t kCombat = gmCreatureAI::AISTATE_COMBAT;
constexpr std::uint64_t kSearch = gmCreatureAI::AISTATE_SEARCH;
constexpr std::uint64_t kPatrol = gmCreatureAI::AISTATE_PATROL;
// Not a state of its own in these tests: DoStateChange sets or clears it according to the state
// being entered.
constexpr std::uint64_t kAlert = gmCreatureAI::AISTATE_ALERT;
constexpr std::uint64_t kRobot = gmCreatureAI::AISTATE_ROBOT_FORM;
constexpr std::uint64_t kScripted = gmCreatureAI::AISTATE_SCRIPTED;
constexpr std::uint64_t kTransported = gmCreatureAI::AISTATE_TRANSPORTED;

// The expected words follow one rule: drop the exclusive bits and the alert flag, add the new
// state, then add the alert flag again if that state is in the alert mask. Other bits, such as the
// robot form or 0x10000, pass through.
TEST(CreatureAIState, StateChangesKeepOnlyTheNewExclusiveStateAndSetAlertByIt) {
  struct Case {
    const char* what;
    std::uint64_t before;
    std::uint64_t state;
    std::uint64_t after;
  };
  // In the last row 0x80000000 is bit 31 and 0x100000000 is bit 32, so a mask cut to 32 bits would
  // leave the second one set.
  const Case cases[] = {
      {"search from combat keeps the form and the script", kCombat | kRobot | kScripted, kSearch,
       kSearch | kRobot | kScripted | kAlert},
      {"patrol clears the alert", kCombat | kAlert, kPatrol, kPatrol},
      {"a type's exclusive alert state (0x4000000)", kPatrol | 0x10000, 0x4000000, 0x4000000 | 0x10000 | kAlert},
      {"a type's exclusive state that is not alert (0x100)", kSearch | kAlert, 0x100, 0x100},
      {"fleeing an explosion is exclusive and alert", kPatrol | kRobot, gmCreatureAI::AISTATE_FLEEING_EXPLOSION,
       gmCreatureAI::AISTATE_FLEEING_EXPLOSION | kRobot | kAlert},
      {"a non-exclusive state ends the exclusive one", kCombat | kAlert | kRobot, gmCreatureAI::AISTATE_MOVING,
       gmCreatureAI::AISTATE_MOVING | kRobot},
      {"both exclusive masks' bits at once", 0x80000000ull | 0x100000000ull, kCombat, kCombat | kAlert},
  };
  for (const Case& c : cases) {
    Thinker creature;
    // A new creature starts with AISTATE_INITIAL set, which would otherwise mix into the starting
    // word.
    creature.ClearStateFlag(~0ull);
    creature.SetStateFlag(c.before);
    creature.DoStateChange(c.state);
    // The whole word is compared, so a stray extra flag fails the case as surely as a missing one.
    EXPECT_EQ(creature.GetStateFlags(), c.after) << c.what;
    EXPECT_EQ(creature.IsAlert(), (c.after & kAlert) != 0) << c.what;
  }
}

// The values are written as literals so that a renumbered flag is noticed. Each alert bit is also
// an exclusive bit; 0x2, 0x100, 0x80000000 and 0x100000000 are exclusive without being alert.
TEST(CreatureAIState, TheMasksHoldTheirNamedFlags) {
  EXPECT_EQ(gmCreatureAI::AISTATE_EXCLUSIVE_MASK,
            0x2ull | 0x8 | 0x20 | 0x100 | 0x4000000 | 0x8000000 | 0x80000000 | 0x100000000 | 0x400000000);
  EXPECT_EQ(gmCreatureAI::AISTATE_ALERT_MASK, 0x8ull | 0x20 | 0x4000000 | 0x8000000 | 0x400000000);
  EXPECT_EQ(gmCreatureAI::AISTATE_PERSISTENT_MASK, kScripted | kTransported);
}

// Harsher than DoStateChange: everything outside the persistent mask goes, including 0x10000,
// which a state change keeps. The argument may hold several bits, and 0x1002 arrives whole.
TEST(CreatureAIState, AnExclusiveSetKeepsOnlyThePersistentFlags) {
  struct Case {
    std::uint64_t before;
    std::uint64_t after;
  };
  const Case cases[] = {
      {kTransported | kCombat | kAlert, 0x1002 | kTransported},
      {kScripted | kTransported | 0x10000, 0x1002 | kScripted | kTransported},
      {kCombat, 0x1002},
  };
  for (const Case& c : cases) {
    Thinker creature;
    creature.ClearStateFlag(~0ull);
    creature.SetStateFlag(c.before);
    creature.SetStateFlagExclusive(0x1002);
    EXPECT_EQ(creature.GetStateFlags(), c.after) << std::hex << c.before;
  }
}

TEST(CreatureAIState, ANewCreatureIsInitialWithoutGoalOrPlan) {
  Thinker creature;
  EXPECT_EQ(creature.GetStateFlags(), gmCreatureAI::AISTATE_INITIAL);
  // The previous flags start equal to the current ones, so a new creature shows no state change.
  EXPECT_EQ(creature.GetPreviousStateFlags(), gmCreatureAI::AISTATE_INITIAL);
  EXPECT_EQ(creature.GetCurrentGoalType(), AIGOAL_NONE);
  EXPECT_EQ(creature.GetCurrentAction(), nullptr);
  EXPECT_FALSE(creature.CurrentlyPerformingAction(AIACTION_WAIT));
  EXPECT_EQ(creature.GetSquadIndex(), -1);
  EXPECT_EQ(creature.GetStealthSuit(), nullptr);
  EXPECT_EQ(creature.GetGoal(AIGOAL_GUARD_POSITION), nullptr) << "no marker, no guard goal";
  ASSERT_NE(creature.GetKnowledgeModel(), nullptr);
  EXPECT_EQ(creature.GetKnowledgeModel()->m_awareness, gmKnowledgeModel::Awareness_Unaware);
}

TEST(CreatureAIState, TheDefaultTraitsAreTheMediumGruntShieldThenLaserBoltAndMelee) {
  Thinker creature;
  creature.SetupCreatureTraits();
  // The second call is deliberate: if the traits were not cleared first, the weapon count would be
  // 4 instead of 2.
  creature.SetupCreatureTraits();
  const gmCreatureTraits& traits = creature.GetTraits();
  ASSERT_EQ(traits.GetWeaponCount(), 2) << "set up twice: cleared in between";
  EXPECT_EQ(traits.GetWeapon(0), &c_weaponTraitsLaserBolt);
  EXPECT_EQ(traits.GetWeapon(1), &c_weaponTraitsMelee);
  // An index equal to the weapon count gives null rather than reading past the end.
  EXPECT_EQ(traits.GetWeapon(2), nullptr);
  EXPECT_EQ(traits.GetShield(), &c_shieldTraitsMediumGrunt);
  EXPECT_FLOAT_EQ(traits.GetBigHitFraction(), 0.095f);
}

// The creature takes over each suit it is given: the test creates them with new and deletes none.
// Once the second suit is equipped, the pointer to the first must no longer be used.
TEST(CreatureAIState, AStealthSuitIsOwnedAndReplaced) {
  Thinker creature;
  creature.EquipStealthSuit(nullptr);
  EXPECT_EQ(creature.GetStealthSuit(), nullptr);
  auto* first = new gmStealthSuit(&creature);
  EXPECT_EQ(first->GetOwner(), &creature);
  EXPECT_FALSE(first->IsActive()) << "a new suit is off";
  EXPECT_EQ(first->GetWord(), 0u);
  creature.EquipStealthSuit(first);
  // Freeing the old suit without first comparing the pointers would leave the creature holding a
  // deleted one here.
  creature.EquipStealthSuit(first);
  EXPECT_EQ(creature.GetStealthSuit(), first) << "the same suit again is kept, not freed";
  auto* second = new gmStealthSuit(&creature);
  creature.EquipStealthSuit(second);
  EXPECT_EQ(creature.GetStealthSuit(), second);
}

// --- the plan ---

class CreatureAIPlan : public ::testing::Test {
 protected:
  // The creature and the log are bound to the action here. The name is what later shows up in
  // PlanNames and in the "release" lines.
  gmAIAction* Make(gmAIActionType type, const char* name) { return Action::GetAction(&m_creature, type, name, &m_log); }
  Thinker m_creature;
  // Destroyed before m_creature, as members go in reverse order, so an action still planned by
  // then would point to a dead log. Tests that fill the plan therefore empty it themselves.
  std::vector<std::string> m_log;
};

// ClearPlan(false) spares attacks, alerts and drops from the sky, and what it spares ends up
// reversed: A, M, B leaves B, A, so the former last action is now at the front. Releases run from
// front to back. ClearPlan(true) spares nothing.
TEST_F(CreatureAIPlan, ClearingThePlanKeepsAlertsAttacksAndDropsInReverseOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<gmAIActionType, const char*>> plan;
    bool releaseAll;
    std::vector<std::string> left;
    std::vector<std::string> released;
  };
  const Case cases[] = {
      {"attack, move, alert",
       {{AIACTION_ATTACK, "A"}, {AIACTION_MOVE_TO_LOCATION, "M"}, {AIACTION_ALERT, "B"}},
       false,
       {"B", "A"},
       {"release M"}},
      {"all released",
       {{AIACTION_ATTACK, "A"}, {AIACTION_MOVE_TO_LOCATION, "M"}, {AIACTION_ALERT, "B"}},
       true,
       {},
       {"release A", "release M", "release B"}},
      {"a drop from the sky behind the others",
       {{AIACTION_WAIT, "W"}, {AIACTION_DIE, "D"}, {AIACTION_DROP_FROM_SKY, "S"}},
       false,
       {"S"},
       {"release W", "release D"}},
      {"three kept",
       {{AIACTION_ALERT, "1"}, {AIACTION_ATTACK, "2"}, {AIACTION_DROP_FROM_SKY, "3"}},
       false,
       {"3", "2", "1"},
       {}},
      {"an empty plan", {}, false, {}, {}},
  };
  for (const Case& c : cases) {
    // Also removes the release lines written by the final ClearPlan(true) of the previous case.
    m_log.clear();
    for (const auto& [type, name] : c.plan) m_creature.AddToPlan(Make(type, name));
    m_creature.ClearPlan(c.releaseAll);
    EXPECT_EQ(PlanNames(m_creature), c.left) << c.what;
    EXPECT_EQ(m_log, c.released) << c.what;
    // Gives back the actions the case kept, so that the next case starts from an empty plan.
    m_creature.ClearPlan(true);
  }
}

// The choice differs from ClearPlan(false): attacks and alerts are released here, while a death,
// released there, stays. The kept actions are reversed in the same way, H, K, D becoming D, K, H.
TEST_F(CreatureAIPlan, ClearingAllButReactionsKeepsHitsKnockDownsDropsAndDeaths) {
  m_creature.AddToPlan(Make(AIACTION_MELEE_HIT_REACTION, "H"));
  m_creature.AddToPlan(Make(AIACTION_ATTACK, "A"));
  m_creature.AddToPlan(Make(AIACTION_KNOCK_DOWN, "K"));
  m_creature.AddToPlan(Make(AIACTION_ALERT, "B"));
  m_creature.AddToPlan(Make(AIACTION_DIE, "D"));
  m_creature.ClearPlanExceptReactions();
  EXPECT_EQ(PlanNames(m_creature), (std::vector<std::string>{"D", "K", "H"}));
  EXPECT_EQ(m_log, (std::vector<std::string>{"release A", "release B"}));
  m_creature.ClearPlan(true);
}

TEST_F(CreatureAIPlan, TheFrontOfThePlanIsPerformedAndFinishedActionsGoBackToTheirPool) {
  gmAIAction* first = Make(AIACTION_WAIT, "first");
  gmAIAction* second = Make(AIACTION_ATTACK, "second");
  m_creature.AddToPlan(second);
  // Added after the attack but placed ahead of it, so the wait is the action performed.
  m_creature.AddToFrontOfPlan(first);
  EXPECT_TRUE(m_creature.CurrentlyPerformingAction(AIACTION_WAIT));
  EXPECT_FALSE(m_creature.CurrentlyPerformingAction(AIACTION_ATTACK));
  m_creature.UpdateBehaviour(0.1f);
  EXPECT_EQ(static_cast<Action*>(first)->updates, 1);
  EXPECT_EQ(static_cast<Action*>(second)->updates, 0) << "only the front is updated";
  // Read right before Finish, so the difference of one comes from that action alone.
  const int freeBefore = Action::s_pool.GetFreeCount();
  // Finishing the front action both releases it and moves the plan on to the next one. The pointer
  // must not be used afterwards, as the pool may hand the object out again.
  first->Finish();
  EXPECT_EQ(Action::s_pool.GetFreeCount(), freeBefore + 1);
  EXPECT_EQ(m_creature.GetCurrentAction(), second);
  m_creature.SetStateFlag(gmCreatureAI::AISTATE_DYING);
  m_creature.UpdateBehaviour(0.1f);
  EXPECT_EQ(static_cast<Action*>(second)->updates, 0) << "a dying creature's plan stands still";
  // Popping only takes the action out of the plan. Whoever pops it must still release it, as the
  // last line of this test does.
  m_creature.PlanPopFront();
  EXPECT_EQ(m_creature.GetCurrentAction(), nullptr);
  EXPECT_EQ(m_log, (std::vector<std::string>{"release first"})) << "popping does not release";
  // The plan is already empty here, and popping it again has to be harmless.
  m_creature.PlanPopFront();
  second->Release();
}

TEST_F(CreatureAIPlan, FinishingAnActionThatIsNotTheFrontIsFatal) {
  gmAIAction* front = Make(AIACTION_WAIT, "front");
  gmAIAction* behind = Make(AIACTION_WAIT, "behind");
  m_creature.AddToPlan(front);
  m_creature.AddToPlan(behind);
  // EXPECT_EXIT runs the call in a child process, so the exit does not touch this process and the
  // plan still holds both actions for the ClearPlan below.
  EXPECT_EXIT(behind->Finish(), ::testing::ExitedWithCode(1), "Generic fatal error");
  m_creature.ClearPlan(true);
  EXPECT_EXIT(front->Finish(), ::testing::ExitedWithCode(1), "Generic fatal error") << "already out of the plan";
}

TEST_F(CreatureAIPlan, AMeleeHitReactionNeedsTheActorsCommandAndNoShield) {
  EXPECT_TRUE(m_creature.CanPerformAction(AIACTION_WAIT));
  EXPECT_TRUE(m_creature.CanPerformAction(AIACTION_SHIELD));
  // This creature has no actor to supply the command, while waiting and shielding are allowed
  // without one.
  EXPECT_FALSE(m_creature.CanPerformAction(AIACTION_MELEE_HIT_REACTION)) << "no actor, no hit reaction command";
}

// With no move in the plan there is no destination to report, so the current position stands in
// for it.
TEST_F(CreatureAIPlan, TheLastPlannedPositionIsTheCreaturesOwnWithoutMoves) {
  m_creature.AddToPlan(Make(AIACTION_WAIT, "W"));
  m_creature.AddToPlan(Make(AIACTION_ATTACK, "A"));
  const mlVector3D p = m_creature.GetLastPlannedPosition();
  const mlVector3D q = m_creature.GetPosition();
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
  EXPECT_EQ(p.z, q.z);
  m_creature.ClearPlan(true);
}

// Dying stops the plan but not the goal, hence 0 action updates and 1 goal update in the third
// row. Type 0x400 gets neither, even with a goal set.
TEST(CreatureAISuspended, OnlyAJetSniperGoesOnWhileSuspendedAndNeedsNoGoalToDoSo) {
  struct Case {
    std::uint64_t type;
    bool goal;
    bool dying;
    int actionUpdates;
    int goalUpdates;
  };
  const Case cases[] = {
      {0x40000, true, false, 1, 1},
      {0x40000, false, false, 1, 0},
      {0x40000, true, true, 0, 1},
      {0x400, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Declared before the creature so that it outlives it: the goal placed in the creature writes
    // to this log.
    std::vector<std::string> log;
    Thinker creature(c.type);
    if (c.goal) {
      // The slot has to be filled first, because switching to an empty one is fatal.
      creature.SetGoal(AIGOAL_SUSPENDED_PATROL, new Goal(&creature, "waiting", log));
      creature.SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
    }
    // The action gets no log, so each line counted below comes from the goal.
    auto* action = static_cast<Action*>(Action::GetAction(&creature, AIACTION_WAIT, "W", nullptr));
    creature.AddToPlan(action);
    if (c.dying) creature.SetStateFlag(gmCreatureAI::AISTATE_DYING);
    // Setting the current goal may already have written lines, which would be counted as updates.
    log.clear();
    creature.UpdateSuspended(0.1f);
    EXPECT_EQ(action->updates, c.actionUpdates) << std::hex << c.type;
    EXPECT_EQ(static_cast<int>(log.size()), c.goalUpdates) << std::hex << c.type;
    creature.ClearPlan(true);
  }
}

// The general Update ends the program for this type; the other tests drive it through
// UpdateBehaviour and UpdateSuspended instead.
TEST_F(CreatureAIPlan, AnAICreatureTypeIsNeverUpdatedInOneCall) {
  EXPECT_EXIT(m_creature.Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
}

// --- the goal switch ---

class CreatureAIGoals : public ::testing::Test {
 protected:
  // Fills three slots and leaves the others empty, which the test of the empty slot relies on.
  void SetUp() override {
    for (gmAiGoalType type : {AIGOAL_PATROL, AIGOAL_ATTACK_OPPONENT, AIGOAL_SUSPENDED_PATROL}) {
      auto* goal = new Goal(&m_creature, Name(type), m_log);
      m_goals[type] = goal;
      m_creature.SetGoal(type, goal);
    }
  }
  // Runs while m_log still exists, so the releases of the remaining actions have somewhere to
  // write.
  void TearDown() override { m_creature.ClearPlan(true); }
  static std::string Name(gmAiGoalType type) {
    // Any type other than the first two is called "suspended", so a further goal added to SetUp
    // needs its own name here to be told apart in the log.
    return type == AIGOAL_PATROL ? "patrol" : type == AIGOAL_ATTACK_OPPONENT ? "attack" : "suspended";
  }
  Goal* GoalOf(gmAiGoalType type) { return m_goals[type]; }

  Thinker m_creature;
  std::vector<std::string> m_log;
  // Starts out null and has no entry for AIGOAL_NONE itself, so GoalOf must not be called with
  // that value.
  Goal* m_goals[AIGOAL_NONE] = {};
};

// Initialise has to come last: the new goal is reset along with the others, and a later reset
// would undo what it had just set up. The plan is cleared between Exit and the resets, sparing the
// attack as ClearPlan(false) does.
TEST_F(CreatureAIGoals, ASwitchExitsTheOldResetsEveryGoalInSlotOrderAndInitialisesTheNew) {
  m_creature.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
  m_log.clear();
  m_creature.AddToPlan(Action::GetAction(&m_creature, AIACTION_MOVE_TO_LOCATION, "M", &m_log));
  m_creature.AddToPlan(Action::GetAction(&m_creature, AIACTION_ATTACK, "A", &m_log));
  m_creature.SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  EXPECT_EQ(m_log, (std::vector<std::string>{"patrol.Exit", "release M", "patrol.Reset", "attack.Reset",
                                             "suspended.Reset", "attack.Initialise"}));
  EXPECT_EQ(m_creature.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_EQ(PlanNames(m_creature), (std::vector<std::string>{"A"})) << "the attack stays";
}

TEST_F(CreatureAIGoals, TheCurrentGoalAgainChangesNothing) {
  m_creature.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
  m_creature.AddToPlan(Action::GetAction(&m_creature, AIACTION_MOVE_TO_LOCATION, "M", &m_log));
  m_log.clear();
  m_creature.SetCurrentGoal(AIGOAL_PATROL, nullptr, true);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(m_log.empty()) << m_log.front();
  EXPECT_EQ(PlanNames(m_creature), (std::vector<std::string>{"M"}));
}

// A switch goes through if the new priority is at least the current one or the current goal has
// finished. So 5 to 1 is refused while unfinished and allowed once finished, and 5 to 5 is allowed
// at once.
TEST_F(CreatureAIGoals, ALowerPriorityWaitsUntilTheCurrentGoalHasFinished) {
  struct Case {
    int current;
    int next;
    bool finished;
    bool switches;
  };
  const Case cases[] = {
      {5, 1, false, false}, {5, 1, true, true}, {5, 5, false, true}, {1, 5, false, true}, {0, 0, false, true},
  };
  for (const Case& c : cases) {
    // Leaves the patrol first, so that making it current below is a real switch in each case.
    m_creature.SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
    GoalOf(AIGOAL_PATROL)->priority = c.current;
    GoalOf(AIGOAL_PATROL)->finished = c.finished;
    GoalOf(AIGOAL_ATTACK_OPPONENT)->priority = c.next;
    m_creature.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
    m_log.clear();
    m_creature.SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
    EXPECT_EQ(m_creature.GetCurrentGoalType(), c.switches ? AIGOAL_ATTACK_OPPONENT : AIGOAL_PATROL)
        << c.current << " -> " << c.next << (c.finished ? " finished" : "");
    if (!c.switches) {
      EXPECT_TRUE(m_log.empty()) << "a refused switch exits nothing";
    }
    // A patrol left unfinished at priority 5 could refuse the move to the suspended patrol that
    // opens the next case.
    GoalOf(AIGOAL_PATROL)->priority = 0;
    GoalOf(AIGOAL_ATTACK_OPPONENT)->priority = 0;
  }
}

// The old goal is asked only when the new one needs parameters and the caller gave none. The value
// 7 comes from the patrol goal, 3 from the caller, and -1 means initialised without any. An old
// goal with nothing to pass does not stop the switch.
TEST_F(CreatureAIGoals, AGoalNeedingParametersGetsWhatTheOldGoalPasses) {
  struct Case {
    bool needs;
    bool passes;
    bool given;
    float initialisedWith;
    bool asked;
  };
  const Case cases[] = {
      {true, true, false, 7.0f, true},
      {true, false, false, -1.0f, true},
      {false, true, false, -1.0f, false},
      {true, true, true, 3.0f, false},
  };
  for (const Case& c : cases) {
    // The previous case ended on the attack goal, so the patrol must be current again before it
    // can be asked.
    m_creature.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
    GoalOf(AIGOAL_ATTACK_OPPONENT)->requiresParameters = c.needs;
    GoalOf(AIGOAL_PATROL)->passes = c.passes;
    gmAIGoalParameters given;
    given.value0 = 3.0f;
    m_log.clear();
    m_creature.SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, c.given ? &given : nullptr, false);
    EXPECT_EQ(GoalOf(AIGOAL_ATTACK_OPPONENT)->initialisedWith, c.initialisedWith);
    const bool asked = !m_log.empty() && m_log.front() == "patrol.PassParameters";
    EXPECT_EQ(asked, c.asked);
    if (asked) {
      EXPECT_EQ(m_log[1], "patrol.Exit") << "asked before it exits";
    }
  }
}

// The 5 in the message is the numeric value of AIGOAL_MELEE, so renumbering the goal types changes
// the expected text. The parentheses are escaped because the text is matched as a regular
// expression.
TEST_F(CreatureAIGoals, AnEmptySlotIsFatalAndNamesTheGoalType) {
  EXPECT_EXIT(m_creature.SetCurrentGoal(AIGOAL_MELEE, nullptr, false), ::testing::ExitedWithCode(1),
              "Goal is not recognised by creature \\(id -1\\)\n Goal type: 5\n ");
}

// With true, even the alert is released, which ClearPlan(false) would keep. Each goal is reset,
// but the log shows no Exit and no Initialise, because the current goal does not change.
TEST_F(CreatureAIGoals, ResettingTheBehaviourKeepsTheCurrentGoal) {
  m_creature.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
  m_creature.AddToPlan(Action::GetAction(&m_creature, AIACTION_ALERT, "B", &m_log));
  m_log.clear();
  m_creature.ResetBehaviour(true);
  EXPECT_EQ(m_log, (std::vector<std::string>{"release B", "patrol.Reset", "attack.Reset", "suspended.Reset"}));
  EXPECT_EQ(m_creature.GetCurrentGoalType(), AIGOAL_PATROL);
  EXPECT_FALSE(m_creature.HasMeleeToken());
}

}  // namespace
