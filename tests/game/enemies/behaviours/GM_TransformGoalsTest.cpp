// The transform goals: to the robot at once on the navigation map, after straight drives towards the nearest
// sector's middle off it, where it stands without any sector; to the vehicle until its action has left the
// plan.
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/behaviours/GM_AIGoal_TransformToRobot.h"
#include "game/enemies/behaviours/GM_AIGoal_TransformToVehicle.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace transformGoalsTest {

using Types = std::vector<gmAIActionType>;

Types PlanTypes(const gmCreatureAI& creature) {
  Types types;
  for (int i = 0; i < creature.GetPlanSize(); ++i)
    types.push_back(creature.GetActionInPlanAt(static_cast<unsigned>(i))->GetType());
  return types;
}

class TransformGoals : public tsGoal::Fixture {
 protected:
  void TearDown() override {
    for (auto& member : m_members) member->ClearPlan(true);
    tsGoal::Fixture::TearDown();
  }
  // The end of the fake path of the plan's front move.
  static mlVector3D DriveEnd(const gmCreatureAI& creature) {
    const auto* move = static_cast<const gmAction_MoveToLocationBase*>(creature.GetActionInPlanAt(0));
    return move->GetPath()->m_endPosition;
  }
  static mlVector3D DriveStart(const gmCreatureAI& creature) {
    const auto* move = static_cast<const gmAction_MoveToLocationBase*>(creature.GetActionInPlanAt(0));
    return move->GetPath()->m_startPosition;
  }
};

TEST_F(TransformGoals, AVehicleOnTheMapChangesAtOnceWithoutMoving) {
  auto map = tsPathfind::Grid(2);
  StartMap(map.get());
  // On the map in the plane even above it: the height does not count.
  for (const mlVector3D at : {mlVector3D(5, 5, 2), mlVector3D(15, 12, 40)}) {
    SCOPED_TRACE(at.z);
    tsGoal::Member& boss = Member(at, 0x4000000);
    gmAIGoal_TransformToRobot goal(&boss);
    goal.Initialise(nullptr);
    EXPECT_EQ(PlanTypes(boss), (Types{AIACTION_TRANSFORM_FROM_VEHICLE}));
    EXPECT_FALSE(goal.IsMovingToValidLocation());
    EXPECT_FALSE(goal.Finished()) << "the change is still planned";
    EXPECT_FALSE(goal.Interruptable());
    goal.Update(0.1f);
    EXPECT_EQ(boss.GetPlanSize(), 1) << "nothing more planned";
    boss.ClearPlan(true);
    EXPECT_TRUE(goal.Finished());
  }
}

TEST_F(TransformGoals, AVehicleOffTheMapDrivesStraightToTheNearestSectorUntilItIsOnTheMap) {
  auto map = tsPathfind::Grid(2);  // 0 to 20 each way
  StartMap(map.get());
  const mlVector3D start(60, 4, 2);
  tsGoal::Member& boss = Member(start, 0x10000000);
  gmAIGoal_TransformToRobot goal(&boss);
  goal.Initialise(nullptr);
  ASSERT_EQ(PlanTypes(boss), (Types{AIACTION_MOVE_TO_LOCATION}));
  EXPECT_TRUE(goal.IsMovingToValidLocation());
  const mlVector3D centre = gmPathfinderManager::ClosestSectorTo(start)->ApproxPosition();
  EXPECT_EQ(DriveEnd(boss).x, centre.x);
  EXPECT_EQ(DriveEnd(boss).y, centre.y);
  EXPECT_EQ(DriveStart(boss).x, start.x) << "straight from where it stands";
  EXPECT_FALSE(goal.Finished());
  // While the drive is planned nothing changes.
  goal.Update(0.1f);
  EXPECT_EQ(boss.GetPlanSize(), 1);
  // The drive ended short of the map: another one, from the new position.
  boss.ClearPlan(true);
  EXPECT_FALSE(goal.Finished()) << "still to move";
  const mlVector3D shortOf(30, 15, 2);
  boss.GetBody().SetPosition(shortOf);
  goal.Update(0.1f);
  ASSERT_EQ(PlanTypes(boss), (Types{AIACTION_MOVE_TO_LOCATION}));
  EXPECT_EQ(DriveStart(boss).x, 30.0f);
  const mlVector3D next = gmPathfinderManager::ClosestSectorTo(shortOf)->ApproxPosition();
  EXPECT_EQ(DriveEnd(boss).y, next.y);
  // On the map now: the change is planned and the goal finishes once it has left the plan.
  boss.ClearPlan(true);
  boss.GetBody().SetPosition(mlVector3D(18, 15, 2));
  goal.Update(0.1f);
  EXPECT_EQ(PlanTypes(boss), (Types{AIACTION_TRANSFORM_FROM_VEHICLE}));
  EXPECT_FALSE(goal.IsMovingToValidLocation());
  EXPECT_FALSE(goal.Finished());
  boss.ClearPlan(true);
  EXPECT_TRUE(goal.Finished());
  goal.Update(0.1f);
  EXPECT_EQ(boss.GetPlanSize(), 0) << "done: nothing more";
}

TEST_F(TransformGoals, WithoutAnySectorTheVehicleChangesWhereItStands) {
  struct Case {
    const char* name;
    bool manager;
  };
  for (const Case& c : {Case{"no pathfinder", false}, Case{"a level without a map", true}}) {
    SCOPED_TRACE(c.name);
    if (c.manager) StartMap(nullptr);
    tsGoal::Member& boss = Member(mlVector3D(60, 4, 2), 0x8000000);
    gmAIGoal_TransformToRobot goal(&boss);
    goal.Initialise(nullptr);
    EXPECT_EQ(PlanTypes(boss), (Types{AIACTION_TRANSFORM_FROM_VEHICLE}));
    EXPECT_FALSE(goal.IsMovingToValidLocation());
    boss.ClearPlan(true);
    EXPECT_TRUE(goal.Finished());
    // Asked to move again, it still has nowhere to go.
    goal.MoveToValidLocation();
    EXPECT_EQ(PlanTypes(boss), (Types{AIACTION_TRANSFORM_FROM_VEHICLE}));
    boss.ClearPlan(true);
    gmPathfinderManager::Shutdown();
  }
}

TEST_F(TransformGoals, TheChangeToAVehicleFinishesOnceItsActionLeftThePlan) {
  tsGoal::Member& boss = Member(mlVector3D(0, 0, 0), 0x4000000);
  gmAIGoal_TransformToVehicle goal(&boss);
  EXPECT_FALSE(goal.Interruptable());
  goal.Initialise(nullptr);
  EXPECT_EQ(PlanTypes(boss), (Types{AIACTION_TRANSFORM_TO_VEHICLE}));
  EXPECT_FALSE(goal.Finished());
  goal.Update(0.5f);
  goal.Reset();
  EXPECT_EQ(boss.GetPlanSize(), 1) << "Update and Reset plan nothing";
  boss.FinishedAction(boss.GetCurrentAction());
  EXPECT_TRUE(goal.Finished());
}

}  // namespace transformGoalsTest
