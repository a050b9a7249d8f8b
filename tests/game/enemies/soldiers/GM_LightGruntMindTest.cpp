// The light soldier's mind: the alarm (a sound alone, a hit while unaware or aware, sight), the calls for
// backup (who, how far, after how long), the road from patrol through search into combat and the goal that
// holds it, the give-up after its longest search, the goal choice for each mode, and the debug lines of its
// mode and goal changes. Its traits.
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/goals/TS_Battle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace lightMindTest {

using K = gmKnowledgeModel;
using Mode = gmCreatureLightGrunt::Mode;
constexpr std::uint64_t c_patrol = gmCreatureAI::AISTATE_PATROL;
constexpr std::uint64_t c_search = gmCreatureAI::AISTATE_SEARCH;
constexpr std::uint64_t c_combat = gmCreatureAI::AISTATE_COMBAT;
// A two-bit value used both as the state a soldier starts from and as the one expected once it has
// given up. Where both bits matter, the later tests mask the flags with it and compare the result
// with the whole value.
constexpr std::uint64_t c_giveUp = 0x1002ull;

// A goal whose interruptibility and end the test sets.
class HeldGoal : public tsAI::Goal {
 public:
  // The log is held by the Grunt and shared by its goals, so their entries land in one list in the
  // order they happen.
  HeldGoal(gmCreatureAI* owner, const std::string& name, std::vector<std::string>& log) : tsAI::Goal(owner, name, log) {}
  bool Interruptable() override { return interruptible; }
  // True by default, so a mode change can replace the goal at once. A test clears it to make the
  // soldier hold on to what it is doing.
  bool interruptible = true;
};

// A light soldier without a body or placement, its goals the test's: it keeps its alertness itself.
class Grunt : public gmCreatureLightGrunt {
 public:
  Grunt() : gmCreatureLightGrunt(nullptr) {
    for (gmAiGoalType slot : {AIGOAL_PATROL, AIGOAL_ATTACK_OPPONENT, AIGOAL_FIND_PLAYER, AIGOAL_SQUAD_PATROL}) {
      // The slot number becomes part of the name, so the patrol goal logs its update as "goal
      // 0.Update". The tests compare these strings exactly.
      auto* goal = new HeldGoal(this, "goal " + std::to_string(slot), log);
      // SetGoal receives the goal through its base type. This second pointer lets a test still
      // reach `interruptible` and `finished` on it.
      goals[slot] = goal;
      SetGoal(slot, goal);
    }
  }
  // The plan is cleared in this destructor's body, while the log and the rest of the derived
  // object still exist.
  ~Grunt() override { ClearPlan(true); }
  // Kept out of the constructor because the mere presence of a guard goal changes the choice: an
  // alert soldier takes it over the goal of its mode.
  void AddGuard() {
    auto* guard = new HeldGoal(this, "goal 22", log);
    goals[AIGOAL_GUARD_POSITION] = guard;
    SetGoal(AIGOAL_GUARD_POSITION, guard);
  }
  // Nothing known, nothing heard, nothing seen.
  void KnowNothing() {
    // Only the knowledge model is written here. Alertness, mode flags and search time stay as they
    // are, so a test that needs them sets them itself, and sets any sound flag or awareness level
    // after this call.
    K* k = GetKnowledgeModel();
    k->SetFlag(K::KNOW_CAN_SEE | K::KNOW_HAS_SEEN | K::KNOW_HEARD_SOUND, false);
    k->m_lastSeenTime = K::c_neverTime;
    k->SetAttentionLevel(K::Awareness_Unaware);
  }
  // The player in sight within combat range.
  void SeePlayer() {
    K* k = GetKnowledgeModel();
    k->SetFlag(K::KNOW_CAN_SEE | K::KNOW_HAS_SEEN | K::KNOW_ENEMY_IN_ACTIVE_RANGE, true);
    // The field holds a squared distance, so 100 places the player 10 units away.
    k->m_distanceToEnemySq = 100.0f;
    k->SetAttentionLevel(K::Awareness_Aware);
  }
  // Without a current action this is false, so a soldier that has planned nothing counts as not
  // reacting.
  bool PlannedAlert() const { return GetCurrentAction() != nullptr && GetCurrentAction()->GetType() == AIACTION_ALERT; }
  using gmCreatureAI::SetGoal;

  std::vector<std::string> log;
  // Slots filled by neither the constructor nor AddGuard stay null, so a test may only reach
  // through those that were set.
  HeldGoal* goals[AIGOAL_NONE] = {};
};

class LightMind : public ::testing::Test {
 protected:
  // The fixture is destroyed after the test body has returned. By then each local Grunt has
  // cleared its plan, so no alert action is still in use when the pool goes.
  ~LightMind() override { gmAction_Alert::s_pool.Destroy(); }
};

// ----- the alarm -----

TEST_F(LightMind, ASoundAloneTurnsItAndTellsItWhereThePlayerIsButLeavesItNotAlert) {
  Grunt grunt;
  grunt.SetStateFlagExclusive(c_giveUp);
  grunt.KnowNothing();
  K* knows = grunt.GetKnowledgeModel();
  knows->SetFlag(K::KNOW_HEARD_SOUND, true);
  // The three arguments are an impact, a projectile and an alarm from a friend. With all of them
  // false, the sound is the only thing left to react to.
  grunt.UpdatePatrolSearchLogic(false, false, false);
  EXPECT_TRUE(grunt.PlannedAlert());
  EXPECT_TRUE(knows->IsFlagSet(gmCreatureLightGrunt::c_knowsWhere)) << "it learns the player's position";
  EXPECT_FALSE(grunt.IsAlert());
  EXPECT_TRUE(knows->NeedToReactToSound(false)) << "the sound is not cleared";
  EXPECT_TRUE(grunt.IsStateFlagSet(c_patrol)) << "not alert, it stays on patrol";
  EXPECT_FALSE(grunt.IsStateFlagSet(c_search | c_combat));
  // The next run finds it knowing where the player is: now the full alarm, and it searches.
  grunt.UpdatePatrolSearchLogic(false, false, false);
  EXPECT_TRUE(grunt.IsAlert());
  EXPECT_TRUE(grunt.IsStateFlagSet(c_search));
  EXPECT_FALSE(grunt.IsStateFlagSet(c_patrol));
}

TEST_F(LightMind, AHitAlarmsItUnlessItIsAlreadyAlertAndAware) {
  struct Case {
    const char* name;
    bool alert;
    int awareness;
    bool impact;
    bool projectile;
    bool alarmed;
    bool reacts;
  };
  // Awareness_Lost counts as already aware: an alert soldier that lost the player ignores an
  // impact, while an alert but unaware one still reacts to a projectile. A friend's death works
  // only on a soldier that is not alert.
  const Case cases[] = {
      {"at peace, a projectile", false, K::Awareness_Unaware, false, true, false, true},
      {"at peace, an impact", false, K::Awareness_Unaware, true, false, false, true},
      {"at peace, a friend's death", false, K::Awareness_Unaware, false, false, true, true},
      {"at peace, nothing", false, K::Awareness_Unaware, false, false, false, false},
      {"alert and aware, a projectile", true, K::Awareness_Aware, false, true, false, false},
      {"alert and lost, an impact", true, K::Awareness_Lost, true, false, false, false},
      {"alert but unaware, a projectile", true, K::Awareness_Unaware, false, true, false, true},
      {"alert but unaware, alarmed only", true, K::Awareness_Unaware, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grunt grunt;
    grunt.SetStateFlagExclusive(c.alert ? c_search : c_giveUp);
    grunt.KnowNothing();
    grunt.SetAlert(c.alert);
    // Must follow KnowNothing, which resets the awareness to Unaware and would otherwise turn the
    // two rows that expect no reaction to a hit into reacting ones.
    grunt.GetKnowledgeModel()->SetAttentionLevel(c.awareness);
    grunt.UpdatePatrolSearchLogic(c.impact, c.projectile, c.alarmed);
    EXPECT_EQ(grunt.PlannedAlert(), c.reacts);
    // An alert soldier stays alert even when it does not react, as in the last row: no alert
    // action is planned, yet IsAlert remains true.
    EXPECT_EQ(grunt.IsAlert(), c.alert || c.reacts);
    // A hit tells it where the player is; a friend's death alone does not.
    if (c.reacts)
      EXPECT_EQ(grunt.GetKnowledgeModel()->IsFlagSet(gmCreatureLightGrunt::c_knowsWhere), c.impact || c.projectile);
  }
}

// ----- patrol, search, combat -----

TEST_F(LightMind, ItPassesThroughSearchAndFightsOnlyOnceItsGoalLetsIt) {
  struct Case {
    const char* name;
    bool interruptible;
    bool finished;
    bool fights;
  };
  const Case cases[] = {
      {"a goal that holds it", false, false, false},
      {"an interruptible goal", true, false, true},
      {"a finished goal", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grunt grunt;
    grunt.SetStateFlagExclusive(c_giveUp);
    // Whether the soldier may fight is asked of its current goal, so patrol has to be made current
    // before its two switches mean anything.
    grunt.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
    grunt.goals[AIGOAL_PATROL]->interruptible = c.interruptible;
    grunt.goals[AIGOAL_PATROL]->finished = c.finished;
    grunt.SeePlayer();
    // A single call carries it from peace through the alarm and search to combat. With the goal
    // neither interruptible nor finished, the same call stops at search.
    grunt.UpdatePatrolSearchLogic(false, false, false);
    EXPECT_TRUE(grunt.IsAlert()) << "seen: alarmed";
    EXPECT_FALSE(grunt.IsStateFlagSet(c_patrol));
    EXPECT_EQ(grunt.IsStateFlagSet(c_combat), c.fights);
    EXPECT_EQ(grunt.IsStateFlagSet(c_search), !c.fights) << "held, it still searches";
    EXPECT_EQ(grunt.CurrentMode(), c.fights ? Mode::Mode_Combat : Mode::Mode_Search);
  }
}

TEST_F(LightMind, OutOfSightOrRangeItNeverFightsButSearchesOnceAware) {
  Grunt grunt;
  grunt.SetStateFlagExclusive(c_giveUp);
  grunt.SetAlert(true);
  grunt.KnowNothing();
  K* knows = grunt.GetKnowledgeModel();
  knows->SetAttentionLevel(K::Awareness_Unaware);
  grunt.UpdatePatrolSearchLogic(false, false, false);
  EXPECT_TRUE(grunt.IsStateFlagSet(c_patrol)) << "alert but unaware: still on patrol";
  // Lost is enough to leave patrol although the player is neither seen nor heard; only Unaware
  // keeps an alert soldier there.
  knows->SetAttentionLevel(K::Awareness_Lost);
  grunt.UpdatePatrolSearchLogic(false, false, false);
  EXPECT_EQ(grunt.CurrentMode(), Mode::Mode_Search);
  // In sight but beyond combat range: search, not combat.
  grunt.SeePlayer();
  // Squared to match the field, and written after SeePlayer, which sets it to 100. The
  // active-range flag stays set, so the distance alone keeps the soldier out of combat.
  knows->m_distanceToEnemySq = (knows->m_combatRange + 1.0f) * (knows->m_combatRange + 1.0f);
  grunt.UpdatePatrolSearchLogic(false, false, false);
  EXPECT_EQ(grunt.CurrentMode(), Mode::Mode_Search);
}

TEST_F(LightMind, ItGivesUpASearchWithoutKnowledgeOnlyAfterItsLongestSearch) {
  struct Case {
    const char* name;
    float searched;
    bool knowsWhere;
    bool patrolling;
    bool givesUp;
  };
  // The limit itself still belongs to the search: 90.0 goes on and 90.5 gives up. At 95 either
  // knowing the player's position or having the patrol flag set is enough to prevent it.
  const Case cases[] = {
      {"past the longest search", 90.5f, false, false, true},
      {"at the longest search", 90.0f, false, false, false},
      {"past it but knowing where", 95.0f, true, false, false},
      {"past it but patrolling", 95.0f, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grunt grunt;
    grunt.SetStateFlagExclusive(c_search | (c.patrolling ? c_patrol : 0));
    grunt.SetAlert(true);
    grunt.KnowNothing();
    K* knows = grunt.GetKnowledgeModel();
    knows->SetAttentionLevel(K::Awareness_Lost);
    knows->SetFlag(gmCreatureLightGrunt::c_knowsWhere, c.knowsWhere);
    // The rows are built around this default. If it changed, 90.0 and 90.5 would no longer lie on
    // either side of the limit.
    EXPECT_FLOAT_EQ(knows->m_maxSearchTime, 90.0f) << "the default longest search";
    knows->m_searchTime = c.searched;
    grunt.UpdatePatrolSearchLogic(false, false, false);
    EXPECT_EQ(grunt.IsStateFlagSet(c_giveUp) && !grunt.IsStateFlagSet(c_search), c.givesUp);
    EXPECT_EQ(grunt.IsAlert(), !c.givesUp);
  }
}

// ----- the goal choice -----

TEST_F(LightMind, EachModeGivesItsGoalAndNoModeGivesTheAttackWithTheCombatFlag) {
  struct Case {
    const char* name;
    std::uint64_t flags;
    bool guard;
    bool alert;
    gmAiGoalType goal;
    bool combatAfter;
  };
  // The order of precedence shows in the mixed rows. A guard goal wins over any listed mode, but
  // only when alert; search wins over combat when both flags are set; and with no flag the attack
  // is chosen and the combat flag is added.
  const Case cases[] = {
      {"patrol", c_patrol, false, false, AIGOAL_PATROL, false},
      {"search", c_search, false, true, AIGOAL_FIND_PLAYER, false},
      {"combat", c_combat, false, true, AIGOAL_ATTACK_OPPONENT, true},
      {"combat and search", c_combat | c_search, false, true, AIGOAL_FIND_PLAYER, true},
      {"no mode", 0, false, false, AIGOAL_ATTACK_OPPONENT, true},
      {"no mode, a guard but not alert", 0, true, false, AIGOAL_ATTACK_OPPONENT, true},
      {"combat, a guard and alert", c_combat, true, true, AIGOAL_GUARD_POSITION, true},
      {"patrol, a guard and alert", c_patrol, true, true, AIGOAL_GUARD_POSITION, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grunt grunt;
    if (c.guard) grunt.AddGuard();
    grunt.SetStateFlagExclusive(c.flags);
    grunt.SetAlert(c.alert);
    grunt.UpdateGoals(0.1f);
    EXPECT_EQ(grunt.GetCurrentGoalType(), c.goal);
    EXPECT_EQ(grunt.IsStateFlagSet(c_combat), c.combatAfter);
    ASSERT_FALSE(grunt.log.empty());
    // The last entry must be the update, so the chosen goal already runs in the same call that
    // selected it, for example "goal 3.Update" for a search.
    EXPECT_EQ(grunt.log.back(), "goal " + std::to_string(c.goal) + ".Update") << "the chosen goal is updated";
  }
}

TEST_F(LightMind, AGoalThatCanNeitherBeInterruptedNorHasFinishedIsUpdatedAndKept) {
  Grunt grunt;
  // The search flag would normally select the find-player goal, so keeping patrol below can only
  // come from the goal refusing to be replaced.
  grunt.SetStateFlagExclusive(c_search);
  grunt.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
  grunt.goals[AIGOAL_PATROL]->interruptible = false;
  // Drops whatever was logged while patrol was made current. The comparison below covers the whole
  // log, so it also proves that the held goal was not ended or started again.
  grunt.log.clear();
  grunt.UpdateGoals(0.1f);
  EXPECT_EQ(grunt.GetCurrentGoalType(), AIGOAL_PATROL);
  EXPECT_EQ(grunt.log, std::vector<std::string>{"goal 0.Update"});
  grunt.SetStateFlag(gmCreatureAI::AISTATE_DYING);
  grunt.log.clear();
  grunt.UpdateGoals(0.1f);
  EXPECT_TRUE(grunt.log.empty()) << "dying: nothing";
}

// ----- the decision as a whole, and its lines -----

TEST_F(LightMind, EachDecisionReportsItsModeAlertAndGoalChangesOnce) {
  Grunt grunt;
  testing::internal::CaptureStderr();
  grunt.SetupInitialState();
  std::string out = testing::internal::GetCapturedStderr();
  // The soldier has no placement, so its id prints as -1. The goals print as slot numbers, 23
  // standing for no goal yet and 0 for patrol.
  EXPECT_NE(out.find("gmCreatureLightGrunt: -1 mode none -> patrol\n"), std::string::npos) << out;
  EXPECT_NE(out.find("gmCreatureLightGrunt: -1 goal 23 -> 0\n"), std::string::npos) << out;
  // It sees the player within range: alarmed, through search into combat, attacking.
  grunt.SeePlayer();
  testing::internal::CaptureStderr();
  grunt.UpdateDecisionLogic(0.1f);
  out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("gmCreatureLightGrunt: -1 alert reaction (sees the player)\n"), std::string::npos) << out;
  // Search is passed through inside the one decision, but the report compares only the mode before
  // and after, so a single line goes from patrol straight to combat.
  EXPECT_NE(out.find("gmCreatureLightGrunt: -1 mode patrol -> combat\n"), std::string::npos) << out;
  EXPECT_NE(out.find("gmCreatureLightGrunt: -1 goal 0 -> 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("gmCreatureLightGrunt: -1 alert\n"), std::string::npos) << out;
  EXPECT_EQ(grunt.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  // Nothing changes: nothing is said.
  testing::internal::CaptureStderr();
  grunt.UpdateDecisionLogic(0.1f);
  out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.find("gmCreatureLightGrunt:"), std::string::npos) << out;
  // Lost from sight: search, then, forgotten, back to patrol and no longer alert.
  grunt.GetKnowledgeModel()->SetFlag(K::KNOW_CAN_SEE, false);
  // Clearing the sight flag is paired with resetting the last-seen time, so a recent sighting
  // cannot stand in for seeing the player now.
  grunt.GetKnowledgeModel()->m_lastSeenTime = K::c_neverTime;
  testing::internal::CaptureStderr();
  grunt.UpdateDecisionLogic(0.1f);
  out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("mode combat -> search\n"), std::string::npos) << out;
  EXPECT_NE(out.find("goal 1 -> 3\n"), std::string::npos) << out;
  grunt.KnowNothing();
  // KnowNothing leaves the search time alone. 100 is past the default limit of 90, so this
  // decision ends the search at once.
  grunt.GetKnowledgeModel()->m_searchTime = 100.0f;
  testing::internal::CaptureStderr();
  grunt.UpdateDecisionLogic(0.1f);
  out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("mode search -> patrol\n"), std::string::npos) << out;
  EXPECT_NE(out.find("goal 3 -> 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("gmCreatureLightGrunt: -1 not alert\n"), std::string::npos) << out;
  EXPECT_EQ(grunt.GetStateFlags() & c_giveUp, c_giveUp);
}

TEST_F(LightMind, InCombatItGivesUpAtOnceWhenItNoLongerKnowsWhereThePlayerIs) {
  Grunt grunt;
  // Starts in combat with no search time set, so the give-up cannot come from the search limit and
  // has to happen straight from combat.
  grunt.SetStateFlagExclusive(c_combat | 0x1000);
  grunt.SetAlert(true);
  grunt.KnowNothing();
  grunt.UpdateDecisionLogic(0.1f);
  // The mask also includes the combat and search bits, so equality proves both that the give-up
  // bits are set and that neither of the others remains.
  EXPECT_EQ(grunt.GetStateFlags() & (c_giveUp | c_combat | c_search), c_giveUp);
  EXPECT_FALSE(grunt.IsAlert());
  EXPECT_EQ(grunt.GetCurrentGoalType(), AIGOAL_PATROL);
}

TEST_F(LightMind, ItsTraitsAreTheLaserBoltAloneAndASquadSpeedOfTwo) {
  Grunt grunt;
  grunt.SetupCreatureTraits();
  const gmCreatureTraits& traits = grunt.GetTraits();
  ASSERT_EQ(traits.GetWeaponCount(), 1);
  // Compares addresses: the trait must be the shared laser bolt object itself, not a copy with
  // equal values.
  EXPECT_EQ(traits.GetWeapon(0), &c_weaponTraitsLaserBolt);
  EXPECT_EQ(traits.GetShield(), nullptr);
  EXPECT_FLOAT_EQ(traits.GetValue1(), 2.0f);
}

// ----- backup, among the soldiers of a running level -----

class LightBackup : public tsBattle::Battle {
 protected:
  void SetUp() override {
    Battle::SetUp();
    // A clock is made only if none exists, and m_time stays empty otherwise, so TearDown removes
    // just the clock this fixture created.
    if (gmGameTime::s_instance == nullptr) m_time = std::make_unique<gmGameTime>();
    gmGameTime::s_instance->SetTickDuration(0.01f);
  }
  void TearDown() override {
    m_time.reset();
    Battle::TearDown();
  }
  // The cast is unchecked, so the id must belong to a light soldier that Begin has already
  // created.
  gmCreatureLightGrunt* Grunt(int id) { return static_cast<gmCreatureLightGrunt*>(AI(id)); }
  // Game time on by `seconds`, then the due messages delivered.
  void Pass(float seconds) {
    // Rounded rather than truncated, because a float quotient can fall just below a whole number
    // and lose a tick. With the 0.01 s tick set in SetUp, 0.49 s gives 49 ticks.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01f)); ++i) gmGameTime::s_instance->Tick();
    gmCreatureMessageManager::Update();
  }
  std::unique_ptr<gmGameTime> m_time;
};

TEST_F(LightBackup, AnAlertSoldierCallsOnlyFriendsCloserThanItsCommunicationRangeAfterHalfASecondToASecond) {
  Begin(4, 0);
  ASSERT_TRUE(gmCreatureMessageManager::IsStarted());
  const mlVector3D me(100, 100, 1);
  struct Case {
    const char* name;
    float distances[3];
    bool called[3];
  };
  // The range is exclusive: with 50 units, the friend at 49.9 is called and the one at exactly
  // 50.0 is not.
  const Case cases[] = {
      {"near and far", {10.0f, 49.9f, 50.0f}, {true, true, false}},
      {"beyond", {50.5f, 60.0f, 120.0f}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only this soldier's calls: whatever the others sent as they came to life is taken back.
    for (int id = 1; id <= 4; ++id) {
      // Both places are emptied: calls still on their way to the soldier, and those already
      // delivered to its own queue. Leftovers from the previous row would otherwise count as calls
      // here.
      gmCreatureMessageManager::ClearPendingMessages(AI(id));
      Knows(id)->ClearMessageQueue();
    }
    Place(1, me);
    // Index i stands for soldier 2 + i, as soldier 1 is the caller. All lie along one axis, so the
    // offset is the distance: 10 puts soldier 2 at x = 110.
    for (int i = 0; i < 3; ++i) Place(2 + i, me + mlVector3D(c.distances[i], 0.0f, 0.0f));
    gmKnowledgeModel* knows = Knows(1);
    knows->m_backupOpportunity.Update(AI(1));
    ASSERT_FLOAT_EQ(knows->m_communicationRange, 50.0f);
    AI(1)->SetStateFlagExclusive(c_search);
    // These soldiers have bodies, so alertness is set on the actor, unlike the bodiless Grunt
    // above, which takes SetAlert directly.
    static_cast<gmActorSimple*>(AI(1)->GetActor())->SetAlert(true);
    knows->SetAttentionLevel(K::Awareness_Aware);
    testing::internal::CaptureStderr();
    Grunt(1)->UpdatePatrolSearchLogic(false, false, false);
    const std::string out = testing::internal::GetCapturedStderr();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(c.distances[i]);
      // Used here as a test for a call still waiting: it is true while the same message from this
      // sender to this receiver has yet to be delivered.
      EXPECT_EQ(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(2 + i), gmCreatureMessage::MSG_SQUAD_ALERT, AI(1)),
                c.called[i]);
      EXPECT_EQ(out.find("gmCreatureLightGrunt: 1 calls " + std::to_string(2 + i) + " for backup in ") != std::string::npos,
                c.called[i])
          << out;
    }
    // Nothing arrives before half a second; every call by one second.
    Pass(0.49f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(2 + i), gmCreatureMessage::MSG_SQUAD_ALERT, AI(1)),
                c.called[i])
          << "still waiting at 0.49 s: " << c.distances[i];
      EXPECT_FALSE(Knows(2 + i)->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ALERT, false)) << c.distances[i];
    }
    // Brings the total to 1.01 s, just past the longest delay, so each call is due whatever delay
    // it was given.
    Pass(0.52f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(2 + i), gmCreatureMessage::MSG_SQUAD_ALERT, AI(1)));
      EXPECT_EQ(Knows(2 + i)->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ALERT, true), c.called[i]) << c.distances[i];
    }
  }
}

TEST_F(LightBackup, ASoldierThatOnlyHeardASoundCallsNoOneYet) {
  Begin(2, 0);
  Place(1, mlVector3D(100, 100, 1));
  // Only 10 units away, well inside the range of 50, so distance cannot be the reason that no call
  // goes out at first.
  Place(2, mlVector3D(110, 100, 1));
  gmKnowledgeModel* knows = Knows(1);
  knows->m_backupOpportunity.Update(AI(1));
  AI(1)->SetStateFlagExclusive(c_giveUp);
  static_cast<gmActorSimple*>(AI(1)->GetActor())->SetAlert(false);
  knows->SetFlag(K::KNOW_CAN_SEE | K::KNOW_HAS_SEEN, false);
  knows->m_lastSeenTime = K::c_neverTime;
  knows->SetFlag(K::KNOW_HEARD_SOUND, true);
  Grunt(1)->UpdatePatrolSearchLogic(false, false, false);
  ASSERT_NE(AI(1)->GetCurrentAction(), nullptr);
  EXPECT_EQ(AI(1)->GetCurrentAction()->GetType(), AIACTION_ALERT);
  EXPECT_FALSE(AI(1)->IsAlert());
  // The alert action is planned but the soldier is not yet alert, and it is alertness that the
  // call for backup depends on.
  EXPECT_FALSE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(2), gmCreatureMessage::MSG_SQUAD_ALERT, AI(1)));
  // Alert at its next run, it calls.
  Grunt(1)->UpdatePatrolSearchLogic(false, false, false);
  EXPECT_TRUE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(2), gmCreatureMessage::MSG_SQUAD_ALERT, AI(1)));
}

}  // namespace lightMindTest
