/*
 * Runs a creature's short plan actions on a test actor and counts how many updates each one takes
 * to leave the plan. A test makes an actor, hangs commands on its slots, builds a soldier round it
 * and adds a pooled action to the soldier's plan. Updating the plan's front action then drives the
 * commands. The order of calls is read from a record that the fixture registers, and the duration
 * from the update count. The closing tests look at the pools themselves and at state values the
 * actions do not accept.
 */
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_Search.h"
#include "game/ai/actions/GM_Action_SimpleAnim.h"
#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/actions/GM_Action_TransformFromVehicle.h"
#include "game/ai/actions/GM_Action_TransformToVehicle.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/actions/GM_CreatureComponentsPool.h"
#include "game/ai/actions/GM_CreatureComponentsPool_InternalData.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/support/TS_NotedTurn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Turns degrees into the radians that the standard trigonometric functions and the quaternion's
// angle take: 30 * c_degree is about 0.524.
constexpr float c_degree = 3.14159265f / 180.0f;

// A thinking creature with the test actor as its body.
using tsCommand::Soldier;

// A fixed spot for an action to turn to. A point has no facing of its own, so its orientation is
// the identity.
class Point : public gmPositionable {
 public:
  explicit Point(const mlVector3D& p) : m_p(p) {}
  mlVector3D GetPosition() const override { return m_p; }
  mlQuaternion GetOrientation() const override { return mlQuaternionIdentity; }

 private:
  mlVector3D m_p;
};

// Empties the plain actions' pools (every action back in them): no test leaves objects made for it behind.
void DestroyActionPools() {
  gmAction_SimpleAnim::s_pool.Destroy();
  gmAction_SimpleCommand::s_pool.Destroy();
  gmAction_Alert::s_pool.Destroy();
  gmAction_Search::s_pool.Destroy();
  gmAction_TransformToVehicle::s_pool.Destroy();
  gmAction_TransformFromVehicle::s_pool.Destroy();
  gmAction_Wait::s_pool.Destroy();
}

// An idle command that notes its starts (with the idle type) and stops beside the turn's, so that a test reads
// the order in which the action drives the two.
class NotedIdle : public gmIdleCommand {
 public:
  using gmIdleCommand::gmIdleCommand;
  // The note is written before the base class runs, so it shows the type the action had set by
  // then and comes ahead of anything noted deeper in the call.
  bool Start() override {
    gmCallRecord::Note("gmIdleCommand::Start(" + std::to_string(GetIdleType()) + ")");
    return gmIdleCommand::Start();
  }
  void Stop() override {
    gmCallRecord::Note("gmIdleCommand::Stop");
    gmIdleCommand::Stop();
  }
};

class PlainActions : public tsCommand::Fixture {
 protected:
  // The record is a registered pointer to this fixture's own vector, so the destructor has to take
  // it back before the vector goes. The pools are destroyed there as well, by which time the
  // soldiers local to the test body are gone.
  PlainActions() { gmCallRecord::SetRecord(&calls); }
  ~PlainActions() override {
    gmCallRecord::SetRecord(nullptr);
    DestroyActionPools();
  }

  // Runs the plan's front action until the plan is empty or `limit` updates have passed; the number run.
  static int RunPlan(gmCreatureAI& creature, float dt, int limit = 1000) {
    int updates = 0;
    // The action is fetched anew each round because an update can finish it and bring the next one
    // to the front. The limit ends the loop for a plan that does not empty, and the result then
    // equals the limit.
    while (creature.GetPlanSize() > 0 && updates < limit) {
      creature.GetCurrentAction()->Update(dt);
      ++updates;
    }
    return updates;
  }

  std::vector<std::string> calls;
};

TEST_F(PlainActions, AWaitOfNoTimeEndsOnceItsIdleAndTurnCommandsHaveStopped) {
  tsCommand::Actor& actor = Make();
  // The commands are declared before the soldier, so they are destroyed after it and are still
  // there when its plan lets go of them.
  NotedIdle idle(&actor);
  tsNotedTurn turn(&actor);
  actor.idle = &idle;
  actor.turn = &turn;
  Soldier soldier(actor);
  // Zero and a negative time both count as already run out: a single update starts the idle, finds
  // no time left and ends the action.
  for (float time : {0.0f, -1.0f}) {
    calls.clear();
    soldier.AddToPlan(gmAction_Wait::GetAction(&soldier, time, 2, nullptr, 0));
    EXPECT_EQ(RunPlan(soldier, 0.1f), 1) << time;
    EXPECT_EQ(calls, (std::vector<std::string>{"gmIdleCommand::Start(2)", "gmIdleCommand::Stop", "gmIdleCommand::Stop",
                                               "gmCommandTurn::Stop"}))
        << "started, stopped at the end, and both stopped again on release";
    // The type 2 that the action set does not outlast it.
    EXPECT_EQ(idle.GetIdleType(), 0);
  }
}

TEST_F(PlainActions, AWaitIdlesWithItsTypeAndClearsItsFlagsWhenItFinishes) {
  tsCommand::Actor& actor = Make();
  NotedIdle idle(&actor);
  actor.idle = &idle;
  Soldier soldier(actor);
  // Two state bits are set, but the wait is told to clear only the search one, so the end can show
  // that the other is left alone.
  soldier.SetStateFlag(gmCreatureAI::AISTATE_SEARCH | gmCreatureAI::AISTATE_MOVING);
  gmAction_Wait* wait = gmAction_Wait::GetAction(&soldier, 0.5f, 2, nullptr, gmCreatureAI::AISTATE_SEARCH);
  soldier.AddToPlan(wait);
  wait->Update(0.1f);
  EXPECT_TRUE(idle.IsActive()) << "without a turn command the idle starts at the last step";
  EXPECT_EQ(idle.GetIdleType(), 2);
  // A clone takes over the time left, 0.5 - 0.1 = 0.4, but not the flags to clear. Clearing them
  // stays with the original, which is still in the plan.
  gmAIAction* clone = wait->Clone(&soldier);
  EXPECT_NE(clone->GetFlags() & gmAIAction::c_flagClone, 0u);
  EXPECT_EQ(static_cast<gmAction_Wait*>(clone)->GetFlagsToClear(), 0u);
  EXPECT_FLOAT_EQ(static_cast<gmAction_Wait*>(clone)->GetTimeLeft(), 0.4f);
  clone->Release();
  // The 0.4 s left takes five more updates of 0.1 s, six in all with the one above.
  EXPECT_EQ(RunPlan(soldier, 0.1f), 5);
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_SEARCH));
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MOVING));
}

TEST_F(PlainActions, AWaitTurnsToATargetMoreThanAboutTwentySevenDegreesOffAndStopsWithinEleven) {
  struct Case {
    float offDegrees;
    bool turns;
  };
  // The rows put the starting angle between 26 and 30 degrees. The one at -30 shows that the side
  // does not matter, and the one at 180 covers a target straight behind.
  for (const Case& k : {Case{20.0f, false}, Case{26.0f, false}, Case{30.0f, true}, Case{-30.0f, true},
                        Case{180.0f, true}}) {
    tsCommand::Actor& actor = Make();
    NotedIdle idle(&actor);
    tsNotedTurn turn(&actor);
    actor.idle = &idle;
    actor.turn = &turn;
    Soldier soldier(actor);
    // The target lies on a circle of radius 10, so offDegrees is its bearing from the +x axis
    // along which an unturned body faces.
    Point target(mlVector3D(10.0f * std::cos(k.offDegrees * c_degree), 10.0f * std::sin(k.offDegrees * c_degree), 0));
    gmAction_Wait* wait = gmAction_Wait::GetAction(&soldier, 10.0f, 1, &target, 0);
    soldier.AddToPlan(wait);
    // Notes made while the action was added are dropped, so the list compared below holds one
    // update only.
    calls.clear();
    wait->Update(0.1f);
    EXPECT_EQ(turn.IsActive(), k.turns) << k.offDegrees;
    EXPECT_EQ(idle.IsActive(), !k.turns) << k.offDegrees;
    if (!k.turns) continue;
    // The idle is started first and stopped again within the same update, once the turn proves
    // necessary.
    EXPECT_EQ(calls, (std::vector<std::string>{"gmIdleCommand::Start(1)", "gmIdleCommand::Stop", "gmCommandTurn::Start"}));
    // The body comes round: still turning at 15 degrees (cos 0.966), stopped at 10 (cos 0.985).
    const float sign = k.offDegrees < 0.0f ? -1.0f : 1.0f;
    // The sign keeps the remainder on the target's side: for -30 the body is set to -15 and then
    // to -20, which leaves 15 and then 10 degrees to go.
    actor.GetAnimationActor()->SetOrientation(mlQuaternion(mlAxis::Z, (k.offDegrees - sign * 15.0f) * c_degree));
    wait->Update(0.1f);
    EXPECT_TRUE(turn.IsActive()) << k.offDegrees;
    actor.GetAnimationActor()->SetOrientation(mlQuaternion(mlAxis::Z, (k.offDegrees - sign * 10.0f) * c_degree));
    wait->Update(0.1f);
    EXPECT_FALSE(turn.IsActive()) << k.offDegrees;
    EXPECT_TRUE(idle.IsActive()) << "idles again once the turn stopped";
  }
}

TEST_F(PlainActions, ASearchWithoutACommandEndsAfterTwoSecondsAndWithOneWhenItStops) {
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  // The actor has no search command yet, so the action measures the time itself.
  soldier.AddToPlan(gmAction_Search::GetAction(&soldier));
  EXPECT_EQ(RunPlan(soldier, 0.5f), 5) << "a start, then 0.5, 1.0, 1.5 and 2.0 s";

  gmSearchCommand_Animated search(&actor);
  actor.search = &search;
  soldier.AddToPlan(gmAction_Search::GetAction(&soldier));
  // Twenty updates of 0.5 s make 10 s, far beyond the two seconds used above, so that time does
  // not apply while a command runs.
  EXPECT_EQ(RunPlan(soldier, 0.5f, 20), 20);
  EXPECT_TRUE(search.IsActive());
  search.SnapStop();
  EXPECT_EQ(RunPlan(soldier, 0.5f), 1);
}

TEST_F(PlainActions, AnAlertWithoutACommandFinishesAtOnceAndNotAlert) {
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  // Cleared beforehand, so that an alert state the soldier might begin with cannot blur the last
  // check.
  soldier.ClearStateFlag(gmCreatureAI::AISTATE_ALERT);
  soldier.AddToPlan(gmAction_Alert::GetAction(&soldier));
  EXPECT_EQ(RunPlan(soldier, 0.1f), 1);
  EXPECT_FALSE(soldier.IsAlert());
}

TEST_F(PlainActions, AnAlertTurnsTowardsTheOpponentIsNotInterruptableAndEndsWithItsAnimation) {
  tsCommand::Actor& actor = Make();
  auto* alert = new gmAlertCommand(&actor);
  alert->GetStaticData()->anim = tsCommand::Alert;
  actor.AddCommand(alert);
  actor.alert = alert;
  Soldier soldier(actor);
  // An unturned body faces +x, so this position is a quarter turn to its right.
  soldier.GetKnowledgeModel()->SetOpponentPosition(mlVector3D(0, -4, 0));
  gmAction_Alert* action = gmAction_Alert::GetAction(&soldier);
  soldier.AddToPlan(action);
  EXPECT_TRUE(action->Interruptable());
  action->Update(0.1f);
  EXPECT_TRUE(soldier.IsAlert());
  // The action could be interrupted until its first update; from then on the running command
  // forbids it.
  EXPECT_FALSE(action->Interruptable());
  EXPECT_EQ(actor.GetActiveCommand(), alert);
  // Counting begins at 1 because the update that started the command has already been made.
  int updates = 1;
  while (soldier.GetPlanSize() > 0 && updates < 100) {
    // The mixer advances first, then the command, then the action, so the action can see in the
    // same round that the animation has ended.
    actor.GetMixer()->UpdateAnimation(0.1f);
    alert->Update(0.1f);
    if (soldier.GetPlanSize() > 0) soldier.GetCurrentAction()->Update(0.1f);
    ++updates;
  }
  EXPECT_EQ(updates, 10);
  // Row 0 is the direction in which the body's x axis points. A full quarter turn to the right
  // gives y = -1, and -0.9 is reached from about 64 degrees on.
  const mlMatrix3x4& m = actor.GetAnimationActor()->GetLocalToParentTransform()->GetMatrix();
  EXPECT_LT(m.row0.y, -0.9f) << "turned towards the opponent on its right";
}

TEST_F(PlainActions, ASimpleCommandRunsItsCommandAndAnswersItsInterruptability) {
  tsCommand::Actor& actor = Make();
  gmSearchCommand_Animated search(&actor);
  actor.byIndex[12] = &search;
  Soldier soldier(actor);
  // With useStart the action calls the command's own Start; without it the command only becomes
  // the actor's active one.
  for (bool useStart : {true, false}) {
    calls.clear();
    auto* action = gmAction_SimpleCommand::GetAction(&soldier, gmActorSimple::CommandIndex(12), useStart);
    soldier.AddToPlan(action);
    EXPECT_TRUE(action->Interruptable());
    action->Update(0.1f);
    EXPECT_EQ(actor.GetActiveCommand(), &search);
    EXPECT_EQ(search.IsActive(), useStart) << "only its own Start sets it looking about";
    // Started by hand here, so that in both rounds the second update meets a running command and
    // must keep the action in the plan.
    if (!useStart) search.Start();
    action->Update(0.1f);
    EXPECT_EQ(soldier.GetPlanSize(), 1);
    soldier.ClearPlan(true);
    EXPECT_FALSE(search.IsActive()) << "released, the command is snapped to a stop";
  }
  // Nothing was put at index 3. Such an action cannot be interrupted and leaves the plan after two
  // updates.
  auto* none = gmAction_SimpleCommand::GetAction(&soldier, gmActorSimple::CommandIndex(3), true);
  soldier.AddToPlan(none);
  EXPECT_FALSE(none->Interruptable());
  EXPECT_EQ(RunPlan(soldier, 0.1f), 2);
}

TEST_F(PlainActions, ASimpleAnimationsLimitStopsOnlyRepeatingPlaybackAndItsCloneHasNone) {
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  struct Case {
    int anim;
    float limit;
    int updates;
  };
  // LOOP repeats (type 2): the limit ends it; FIRE holds (type 1): the limit is ignored and it ends with the
  // animation, one frame ahead; no limit on a loop: it runs on.
  for (const Case& k : {Case{tsCommand::Loop, 0.45f, 6}, Case{tsCommand::Fire, 0.45f, 10}, Case{tsCommand::Loop, 0.0f, 50}}) {
    // For the first row, one update starts the loop and five more bring it to 0.5 s, the first
    // step past 0.45, which makes six.
    soldier.AddToPlan(gmAction_SimpleAnim::GetAction(&soldier, k.anim, k.limit));
    int updates = 0;
    while (soldier.GetPlanSize() > 0 && updates < 50) {
      // Before the first update the action has started no animation, so the mixer is advanced only
      // from the second round on.
      if (updates > 0) actor.GetMixer()->UpdateAnimation(0.1f);
      soldier.GetCurrentAction()->Update(0.1f);
      ++updates;
    }
    EXPECT_EQ(updates, k.updates) << k.anim << " limit " << k.limit;
    // The loop without a limit is still in the plan after 50 updates and has to be removed before
    // the next case.
    soldier.ClearPlan(true);
    EXPECT_FALSE(actor.GetMixer()->IsPlaying(k.anim) && actor.GetMixer()->GetWeight(k.anim) == 1.0f &&
                 soldier.GetPlanSize() > 0);
  }
  // This action never enters a plan, so the test releases both it and its clone itself.
  gmAction_SimpleAnim* action = gmAction_SimpleAnim::GetAction(&soldier, tsCommand::Loop, 3.0f);
  auto* clone = static_cast<gmAction_SimpleAnim*>(action->Clone(&soldier));
  EXPECT_FLOAT_EQ(clone->GetTimeLimit(), -1.0f);
  EXPECT_NE(clone->GetFlags() & gmAIAction::c_flagClone, 0u);
  clone->Release();
  action->Release();
}

TEST_F(PlainActions, ATransformHoldsTheTransformingStateUntilTheChangeOfFormEnds) {
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  constexpr auto kTransforming = gmCreatureAI::AISTATE_TRANSFORMING;
  // A further state bit is set beforehand and tested together with the transforming one once the
  // action has ended.
  soldier.SetStateFlag(0x20000000ull);
  soldier.AddToPlan(gmAction_TransformToVehicle::GetAction(&soldier));
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_TRUE(soldier.IsStateFlagSet(kTransforming));
  EXPECT_EQ(actor.transformCalls, std::vector<std::string>{"to vehicle"});
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 1) << "the change of form still runs";
  // The test actor reports its change of form through this field, so clearing it plays the moment
  // the change is over.
  actor.transformActive = false;
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 0);
  EXPECT_FALSE(soldier.IsStateFlagSet(kTransforming | 0x20000000ull));

  // Taken out of the plan while the change of form runs, the creature is not left transforming.
  soldier.AddToPlan(gmAction_TransformFromVehicle::GetAction(&soldier));
  soldier.GetCurrentAction()->Update(0.1f);
  EXPECT_EQ(actor.transformCalls.back(), "to robot");
  ASSERT_TRUE(soldier.IsStateFlagSet(kTransforming));
  soldier.ClearPlan(true);
  EXPECT_FALSE(soldier.IsStateFlagSet(kTransforming));
}

TEST(PlainActionPools, TheLevelSizesTheirPoolsInTheTablesOrder) {
  // Objects left in the pools would distort the counts below, so they are emptied before the
  // startup sizes them.
  DestroyActionPools();
  gmCreatureComponentsPool::Startup();
  const std::vector<utObjectPool*> expected = {&gmAction_SimpleAnim::s_pool,          &gmAction_SimpleCommand::s_pool,
                                               &gmAction_Alert::s_pool,               &gmAction_Search::s_pool,
                                               &gmAction_TransformToVehicle::s_pool,  &gmAction_TransformFromVehicle::s_pool,
                                               &gmAction_Wait::s_pool};
  const std::vector<utObjectPool*>& pools = gmCreatureComponentsPool::GetData()->GetPools();
  std::vector<utObjectPool*> ours;
  // Filtering keeps the order of the startup's list, so the comparison notices a missing pool, a
  // repeated one and a changed order alike.
  for (utObjectPool* pool : pools)
    if (std::find(expected.begin(), expected.end(), pool) != expected.end()) ours.push_back(pool);
  EXPECT_EQ(ours, expected);
  // No actor pools: only the transforms' fixed one each.
  EXPECT_EQ(gmAction_TransformToVehicle::s_pool.GetObjectCount(), 1);
  EXPECT_EQ(gmAction_TransformFromVehicle::s_pool.GetObjectCount(), 1);
  EXPECT_EQ(gmAction_Wait::s_pool.GetObjectCount(), 0);
  gmCreatureComponentsPool::Shutdown();
  EXPECT_EQ(gmAction_TransformToVehicle::s_pool.GetObjectCount(), 0);
}

TEST_F(PlainActions, AnUnusedStateValueIsFatal) {
  tsCommand::Actor& actor = Make();
  Soldier soldier(actor);
  auto* search = gmAction_Search::GetAction(&soldier);
  auto* command = gmAction_SimpleCommand::GetAction(&soldier, gmActorSimple::CommandIndex(1), false);
  auto* anim = gmAction_SimpleAnim::GetAction(&soldier, 0, 0.0f);
  // Each action gets a number its update does not handle: one too high, one far off and one
  // negative.
  search->SetState(2);
  command->SetState(7);
  anim->SetState(-1);
  // The death test runs the update in a child process. The actions in this process are untouched
  // by the exit and are released normally below.
  EXPECT_EXIT(search->Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(command->Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(anim->Update(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
  search->Release();
  command->Release();
  anim->Release();
}

}  // namespace
