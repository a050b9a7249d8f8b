// The movement goal base: the default hooks plan nothing, a plan is topped up to three moves, Interruptable
// follows the front action, the choice of gunfire or a grenade with its one draw, and the random positions.
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/movement/TS_MoveActor.h"
#include "tests/support/TS_ProcessState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace movementGoalTest {

// A goal that goes to the points it is given, one per search.
class Goal : public gmAIMovementGoal {
 public:
  using gmAIMovementGoal::gmAIMovementGoal;
  // Counts each search before deciding whether to answer it, so `asked` also numbers the
  // destinations: the first search gives x = 10, the second 20, the third 30. The ends of a path
  // thus tell which search made it.
  bool FindNextPosition(mlVector3D& p) override {
    ++asked;
    if (!gives) return false;
    p = mlVector3D(static_cast<float>(10 * asked), 0.0f, 0.0f);
    return true;
  }
  bool gives = true;
  int asked = 0;
};

class NotInterruptable : public tsAI::Action {
 public:
  bool Interruptable() const override { return false; }
};

// The shared generator's draws as the goal makes them.
struct Draws {
  explicit Draws(std::uint32_t seed) : state(seed) {}
  // Steps the state, wrapping at 32 bits, and scales its top 16 bits from 0..65535 onto a..b, so
  // both ends can come up. With a equal to b the result is a, but the state still moves on one
  // step.
  float Next(float a, float b) {
    state = state * 1664525u + 1013904223u;
    return a + (b - a) * static_cast<float>(state >> 16) * (1.0f / 65535.0f);
  }
  std::uint32_t state;
};

class GoalFixture : public tsCommand::Fixture {
 protected:
  GoalFixture() {
    tsResetProcessState();
    gmEventSystem::Startup();
    gmSoundRandom::OwnSeed() = 4321;
  }
  ~GoalFixture() override {
    gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
    gmPathfindPositionManager::Shutdown();
    gmEventSystem::Shutdown();
    tsResetProcessState();
  }
  // The body comes first, since the soldier is built on it, and its place is set last. Both are
  // held by pointer, so the references returned stay good when a later call makes the vectors
  // grow.
  tsCommand::Soldier& Soldier(const mlVector3D& at, bool grenade) {
    m_bodies.push_back(std::make_unique<tsMove::Actor>(m_prototype.get()));
    tsMove::Actor& body = *m_bodies.back();
    body.Startup();
    m_grenade = std::make_unique<tsMove::RecordingMove>(&body);
    if (grenade) body.grenade = m_grenade.get();
    m_soldiers.push_back(std::make_unique<tsCommand::Soldier>(body));
    body.SetPosition(at);
    return *m_soldiers.back();
  }

  std::unique_ptr<tsMove::RecordingMove> m_grenade;
  std::vector<std::unique_ptr<tsMove::Actor>> m_bodies;
  // Declared after the bodies so that the soldiers are destroyed before them: members go in
  // reverse order.
  std::vector<std::unique_ptr<tsCommand::Soldier>> m_soldiers;
};

}  // namespace movementGoalTest

using namespace movementGoalTest;

// Initialise takes the next position from the creature, x = 3. The body is then moved without the
// goal being told, and the updates must pick up the new place while leaving the plan empty and the
// search idle.
TEST_F(GoalFixture, TheDefaultHooksNeverSearchAndOnlyKeepTheNextPositionOnTheCreature) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(3, 4, 0), false);
  gmAIMovementGoal goal(&soldier);
  goal.Initialise(nullptr);
  EXPECT_EQ(goal.GetNextPosition().x, 3.0f);
  soldier.GetActor()->SetPosition(mlVector3D(6, 7, 0));
  for (int i = 0; i < 3; ++i) goal.Update(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 0);
  EXPECT_FALSE(goal.GetPathfindHelper().IsActive());
  EXPECT_EQ(goal.GetNextPosition().x, 6.0f);
  EXPECT_EQ(goal.GetNextPosition().y, 7.0f);
  EXPECT_TRUE(goal.Interruptable()) << "an empty plan";
  EXPECT_EQ(goal.MovementTarget(), nullptr);
  EXPECT_FALSE(goal.DoAlternativeToMovement());
}

TEST_F(GoalFixture, APlanOfThreeStopsPlanningAndAPlanOfTwoTakesOneMore) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(1, 0, 0), false);
  Goal goal(&soldier);
  goal.Initialise(nullptr);
  std::vector<std::string> log;
  soldier.AddToPlan(tsAI::Action::GetAction(&soldier, AIACTION_WAIT, "a", &log));
  soldier.AddToPlan(tsAI::Action::GetAction(&soldier, AIACTION_WAIT, "b", &log));
  // Two waits leave room for one more action, so this single update both searches and plans. The
  // waits do not move the creature, and the path therefore starts where it stands, at x = 1.
  goal.Update(0.1f);
  ASSERT_EQ(soldier.GetPlanSize(), 3) << "no map: the straight path comes at once";
  const gmAIAction* move = soldier.GetActionInPlanAt(2);
  EXPECT_EQ(move->GetType(), AIACTION_MOVE_TO_LOCATION);
  EXPECT_EQ(goal.GetNextPosition().x, 10.0f) << "the end of the planned move";
  const auto* planned = static_cast<const gmAction_MoveToLocationBase*>(move);
  EXPECT_EQ(planned->GetPath()->m_startPosition.x, 1.0f) << "searched from where the plan leaves it";
  goal.Update(0.1f);
  goal.Update(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 3) << "full";
  EXPECT_EQ(goal.asked, 1);
  // Two moves ahead, then the next one starts where the last ends.
  soldier.ClearPlan(true);
  // `asked` is not set back here, so the searches go on from 1 and the destinations are now 20, 30
  // and 40. The move at index 1 therefore runs from 20, the end of the first, to 30.
  goal.Reset();
  goal.Update(0.1f);
  goal.Update(0.1f);
  goal.Update(0.1f);
  goal.Update(0.1f);
  ASSERT_EQ(soldier.GetPlanSize(), 3);
  const auto* second = static_cast<const gmAction_MoveToLocationBase*>(soldier.GetActionInPlanAt(1));
  EXPECT_EQ(second->GetPath()->m_startPosition.x, 20.0f);
  EXPECT_EQ(second->GetPath()->m_endPosition.x, 30.0f);
  soldier.ClearPlan(true);
}

TEST_F(GoalFixture, InterruptableFollowsTheFrontActionOnly) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(1, 0, 0), false);
  gmAIMovementGoal goal(&soldier);
  std::vector<std::string> log;
  // Lives on the test's stack while the soldier belongs to the fixture, so it must be out of the
  // plan before the test returns; the second PlanPopFront sees to that.
  NotInterruptable stubborn;
  soldier.AddToPlan(tsAI::Action::GetAction(&soldier, AIACTION_WAIT, "a", &log));
  soldier.AddToPlan(&stubborn);
  EXPECT_TRUE(goal.Interruptable()) << "the second action is not asked";
  soldier.PlanPopFront();
  EXPECT_FALSE(goal.Interruptable());
  soldier.PlanPopFront();
  EXPECT_TRUE(goal.Interruptable());
}

TEST_F(GoalFixture, GunfireAtTenOrSeventyAndOneDrawEvenWithoutSightButNoneWithoutAGrenade) {
  struct Case {
    const char* name;
    bool grenade;
    bool hasSeen;
    float distance;
    bool draws;
  };
  const Case cases[] = {
      {"no grenade command", false, true, 30.0f, false}, {"never seen", true, false, 30.0f, true},
      {"exactly 10", true, true, 10.0f, true},           {"exactly 70", true, true, 70.0f, true},
  };
  // Stillness and recharge are favourable in every case, so the gunfire comes from the one
  // condition the case spoils. Exactly 10 and exactly 70 both lie outside the throwing range. A
  // changed seed is the sign of a draw, which is made even where gunfire is the outcome anyway.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0), c.grenade);
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN, c.hasSeen);
    knows->m_lastKnownPosition = mlVector3D(c.distance, 0, 0);
    knows->m_opponentStillness = 1.0f;
    knows->m_resetTime = -100.0f;
    gmAIMovementGoal goal(&soldier);
    const std::uint32_t before = gmSoundRandom::OwnSeed();
    EXPECT_EQ(goal.CalculateAttackType(), AIACTION_ATTACK_LOOP);
    EXPECT_EQ(gmSoundRandom::OwnSeed() != before, c.draws);
  }
  // In range, the opponent still and the grenade recharged: a grenade, and the recharge starts again.
  tsCommand::Soldier& thrower = Soldier(mlVector3D(0, 0, 0), true);
  gmKnowledgeModel* knows = thrower.GetKnowledgeModel();
  knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN, true);
  knows->m_lastKnownPosition = mlVector3D(30, 0, 0);
  knows->m_opponentStillness = 1.0f;
  knows->m_resetTime = -100.0f;
  gmCreatureSystemTesting::SetCreatureGameTime(5.0f);
  gmAIMovementGoal goal(&thrower);
  // Copies the seed before the goal uses it, so r is the draw the goal is about to make. The cases
  // above have already moved the seed on: adding or removing one can bring r to 0.7 or more, and
  // the assertion then stops the test.
  Draws draws(gmSoundRandom::OwnSeed());
  const float r = draws.Next(0.0f, 1.0f);
  ASSERT_LT(r, 0.7f) << "a draw that throws with p = 0.7";
  EXPECT_EQ(goal.CalculateAttackType(), AIACTION_THROW_GRENADE);
  EXPECT_EQ(knows->m_resetTime, 5.0f);
}

TEST_F(GoalFixture, RandomPositionsDrawInTheirOrderAndTakeTheirHeightFromTheCentreOrTheCreature) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(1, 1, 7), false);
  gmAIMovementGoal goal(&soldier);
  const mlVector3D centre(10, 20, 3);
  for (const bool keep : {true, false}) {
    // Taken afresh on each pass, because the goal moved the seed in the one before. The order
    // counts: distance, height, y, then x. Swapping the last two would swap the offsets expected
    // below.
    Draws draws(gmSoundRandom::OwnSeed());
    const float r = draws.Next(5.0f, 5.0f);
    EXPECT_EQ(r, 5.0f) << "spread 0: R is the distance";
    draws.Next(-r, r);  // height, unused
    const float dy = draws.Next(-r, r);
    const float dx = draws.Next(-r, r);
    const mlVector3D p = goal.NextRandomPosition(centre, 5.0f, 0.0f, keep);
    EXPECT_FLOAT_EQ(p.x, 10.0f + dx);
    EXPECT_FLOAT_EQ(p.y, 20.0f + dy);
    EXPECT_EQ(p.z, keep ? 3.0f : 7.0f);
    EXPECT_EQ(gmSoundRandom::OwnSeed(), draws.state) << "four draws";
  }
  // With the numeric arguments at zero nothing random is left, and the place is the centre plus
  // the offset: 10 + 4 = 14 and 20 - 2 = 18. The offset's z of 9 does not count towards the
  // height.
  const mlVector3D arc = goal.NextRandomPositionFromArc2(centre, mlVector3D(4, -2, 9), 0.0f, 0.0f, true, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(arc.x, 14.0f);
  EXPECT_FLOAT_EQ(arc.y, 18.0f);
  EXPECT_EQ(arc.z, 3.0f) << "the centre's height";
  const mlVector3D own = goal.NextRandomPositionFromArc2(centre, mlVector3D(4, -2, 9), 0.0f, 0.0f, false, 0.0f, 0.0f);
  EXPECT_EQ(own.z, 7.0f) << "the creature's height";
  const mlVector3D first = goal.NextRandomPositionFromArc(centre, mlVector3D(4, -2, 0), 0.0f, 0.0f, 0.0f);
  EXPECT_NEAR(first.x, 14.0f, 1e-5f);
  EXPECT_NEAR(first.y, 18.0f, 1e-5f);
}

TEST_F(GoalFixture, ClearingThePlanStopsTheActiveMoveCommand) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(2, 0, 0), false);
  tsMove::RecordingMove move(&static_cast<tsMove::Actor&>(*m_bodies.back()));
  m_bodies.back()->move = &move;
  move.active = true;
  std::vector<std::string> log;
  soldier.AddToPlan(tsAI::Action::GetAction(&soldier, AIACTION_WAIT, "a", &log));
  gmAIMovementGoal goal(&soldier);
  goal.ClearPlanAndStopMoving(true);
  EXPECT_EQ(soldier.GetPlanSize(), 0);
  EXPECT_EQ(move.calls, std::vector<std::string>{"Stop"});
  EXPECT_EQ(goal.GetNextPosition().x, 2.0f);
  // The command is a local but the body lives as long as the fixture, so the pointer is taken back
  // before the command is destroyed.
  m_bodies.back()->move = nullptr;
}
