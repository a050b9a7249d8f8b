// The take-cover goal: to the cover point the creature's cover opportunity offers, then the attack from it;
// a point taken meanwhile drops the move; finished once nothing free is offered with the plan empty.
#include "game/ai/actions/GM_Action_AttackFromCover.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/goals/GM_AIGoal_TakeCover.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "game/ai/goals/GM_CoverPointGroup.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "tests/game/ai/goals/TS_Battle.h"

#include <gtest/gtest.h>

namespace takeCoverTest {

class TakeCover : public tsBattle::Battle {
 protected:
  // The cover opportunity's test row: its third point (106, 108) is the soldier's best point.
  void Row() {
    Begin(2, 0, "group 1 0\npoint 100 103 1\npoint 100 108 1\npoint 106 108 1\n");
    Place(1, mlVector3D(110.0f, 95.0f, 1.0f));
    Place(2, mlVector3D(20.0f, 180.0f, 1.0f));
    Knows(1)->m_awareness = gmKnowledgeModel::Awareness_Aware;
    Knows(1)->m_lastKnownPosition = mlVector3D(100.0f, 100.0f, 1.0f);
    Knows(1)->m_coverOpportunity.Update(AI(1), 0.1f);
  }
  gmCoverPoint* Third() { return &gmCoverPointManager::GetGroup(0)->GetPoints()[2]; }
};

TEST_F(TakeCover, TheMoveToTheOfferedPointIsFollowedByTheAttackFromIt) {
  Row();
  ASSERT_EQ(Knows(1)->m_coverOpportunity.GetBestPoint(), Third());
  gmCreatureAI* soldier = AI(1);
  soldier->ClearPlan(true);
  gmAIGoal_TakeCover goal(soldier);
  goal.Initialise(nullptr);
  mlVector3D position;
  ASSERT_TRUE(goal.FindNextPosition(position));
  EXPECT_EQ(position.x, 106.0f);
  EXPECT_EQ(goal.GetCoverPoint(), Third());
  goal.ExtendPlan(gmAction_MoveToLocation::GetAction(soldier, position, nullptr, 1));
  ASSERT_EQ(soldier->GetPlanSize(), 2);
  EXPECT_EQ(soldier->GetActionInPlanAt(0)->GetType(), AIACTION_MOVE_TO_LOCATION);
  EXPECT_EQ(soldier->GetActionInPlanAt(1)->GetType(), AIACTION_ATTACK_FROM_COVER);
  EXPECT_FALSE(goal.CanExtendCurrentPlan()) << "two planned";
  EXPECT_FALSE(goal.Finished());
  soldier->ClearPlan(true);
}

TEST_F(TakeCover, APointTakenMeanwhileDropsTheMoveAndNothingFreeWithAnEmptyPlanFinishes) {
  Row();
  gmCreatureAI* soldier = AI(1);
  soldier->ClearPlan(true);
  gmAIGoal_TakeCover goal(soldier);
  goal.Initialise(nullptr);
  mlVector3D position;
  ASSERT_TRUE(goal.FindNextPosition(position));
  Third()->Allocate(AI(2));
  const int freeMoves = gmAction_MoveToLocation::GetPool()->GetFreeCount();
  goal.ExtendPlan(gmAction_MoveToLocation::GetAction(soldier, position, nullptr, 1));
  EXPECT_EQ(soldier->GetPlanSize(), 0);
  EXPECT_EQ(gmAction_MoveToLocation::GetPool()->GetFreeCount(), freeMoves) << "the move is given back";
  // The offer is still the taken point: no destination; with the plan empty the goal is done.
  std::vector<std::string> log;
  EXPECT_FALSE(goal.FindNextPosition(position));
  EXPECT_TRUE(goal.Finished());
  goal.Initialise(nullptr);
  EXPECT_FALSE(goal.Finished());
  soldier->AddToPlan(gmAction_MoveToLocation::GetAction(soldier, position, nullptr, 1));
  EXPECT_FALSE(goal.FindNextPosition(position));
  EXPECT_FALSE(goal.Finished()) << "not while something is planned";
  soldier->ClearPlan(true);
  Third()->Release(AI(2));
}

}  // namespace takeCoverTest
