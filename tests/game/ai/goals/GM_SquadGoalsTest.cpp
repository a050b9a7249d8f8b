// The squad goals: a pincer swings a member out beside its leader's line at the opponent's distance and then
// attacks; a scatter fans members across the approach; points over holes or cliffs are pulled back onto the
// map; hits end a pincer; an idle squad-patrol member tells its leader every frame.
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace squadGoalsTest {

using tsGoal::Place;

class SquadGoals : public tsGoal::Fixture {
 protected:
  // The destination of the plan's first move.
  static mlVector3D FirstMove(const gmCreatureAI& member) {
    const auto* move = dynamic_cast<const gmAction_MoveToLocationBase*>(member.GetActionInPlanAt(0));
    EXPECT_NE(move, nullptr);
    return move != nullptr ? move->GetDestination() : mlVector3D(-999, -999, -999);
  }
};

TEST_F(SquadGoals, APincerToTheLeftGoesBesideTheLeadersLineAtTheOpponentsDistanceThenAttacks) {
  auto map = tsPathfind::Grid(10);
  StartMap(map.get());
  tsGoal::Member& leader = Member(mlVector3D(5, 50, 2));
  tsGoal::Member& member = Member(mlVector3D(5, 45, 2));
  Squad({&leader, &member});
  Place opponent(mlVector3D(45, 50, 2));
  struct Case {
    bool left;
    float sideOfLine;  // the sign of the point's y relative to the line y = 50
  };
  for (const Case c : {Case{true, 1.0f}, Case{false, -1.0f}}) {
    SCOPED_TRACE(c.left ? "left" : "right");
    gmAIGoal_SquadPincerAttack goal(&member);
    gmAIGoalParameters parameters;
    parameters.subject = &opponent;
    parameters.value0 = 6.0f;
    parameters.value1 = 20.0f;
    parameters.flag = c.left;
    goal.Initialise(&parameters);
    ASSERT_EQ(member.GetPlanSize(), 2) << "a move, then the attack";
    EXPECT_EQ(member.GetActionInPlanAt(1)->GetType(), AIACTION_ATTACK);
    const mlVector3D point = FirstMove(member);
    mlVector3D offset;
    member.GetSquad()->FindFormationOffset(member.GetSquadIndex(), offset);
    // Towards u (46 along, 20 aside) plus the formation offset, scaled to the 40 between leader and opponent.
    const mlVector3D p = mlVector3D(46, 20 * c.sideOfLine, 0) + offset;
    const mlVector3D expected = leader.GetPosition() + p * (40.0f / p.Magnitude());
    EXPECT_NEAR(point.x, expected.x, 1e-3f);
    EXPECT_NEAR(point.y, expected.y, 1e-3f);
    EXPECT_NEAR((point - leader.GetPosition()).Magnitude(), 40.0f, 1e-3f) << "at the opponent's distance";
    EXPECT_GT((point.y - 50.0f) * c.sideOfLine, 0.0f);
    EXPECT_FALSE(goal.Interruptable());
    EXPECT_FALSE(goal.Finished());
    EXPECT_EQ(goal.GetPriority(), 1);
    member.ClearPlan(true);
    EXPECT_TRUE(goal.Finished()) << "finished with the plan";
  }
}

TEST_F(SquadGoals, AScatterToFourShiftsTheSubordinatesAcrossTheApproachAtThreeTenths) {
  auto map = tsPathfind::Grid(10);
  StartMap(map.get());
  Place opponent(mlVector3D(85, 50, 2));
  const float shares[] = {0.25f, 0.5f, 0.75f};
  const float shifts[] = {-0.14f, 0.0f, 0.14f};
  for (int i = 0; i < 3; ++i) {
    tsGoal::Member& member = Member(mlVector3D(5, 50, 2));
    gmAIGoal_SquadScatterAttack goal(&member);
    gmAIGoalParameters parameters;
    parameters.subject = &opponent;
    parameters.value0 = shares[i];
    parameters.value1 = 0.4f;
    goal.Initialise(&parameters);
    ASSERT_EQ(member.GetPlanSize(), 1) << "a move and no attack";
    const mlVector3D point = FirstMove(member);
    const float d = 80.0f;
    EXPECT_NEAR(point.x, 5.0f + 0.3f * d, 1e-3f);
    // Left of the approach (+x) is +y.
    EXPECT_NEAR(point.y, 50.0f + shifts[i] * d, 1e-3f) << shares[i];
    EXPECT_TRUE(goal.RequiresParameters());
  }
}

TEST_F(SquadGoals, APointOverAHoleShrinksByEightTenthsUntilItLiesOnTheMap) {
  // Cells (3..5, 5) are missing: the scatter point at 30 percent lands in the hole.
  auto map = tsPathfind::Grid(10, {{3, 5}, {4, 5}, {5, 5}});
  StartMap(map.get());
  tsGoal::Member& member = Member(mlVector3D(5, 55, 2));
  gmAIGoal_SquadScatterAttack scatter(&member);
  const mlVector3D from = member.GetPosition();
  struct Case {
    mlVector3D offset;
    mlVector3D expected;
  };
  const Case cases[] = {
      // On the map at once: snapped to the sector's ground (the box's middle height without collision).
      {mlVector3D(10, 0, 0), mlVector3D(15, 55, 2)},
      // 40 along lands at x 45 (hole); x 37 (hole); 0.64 x 40 = 25.6: x 30.6 (hole); 0.512 x 40 = 20.48: x 25.48.
      {mlVector3D(40, 0, 0), mlVector3D(5 + 40 * 0.512f, 55, 2)},
      // Off the map below y 0 until 200 x 0.8^6 = 52.43.
      {mlVector3D(0, -200, 0), mlVector3D(5, 55 - 200 * 0.262144f, 2)},
  };
  for (const Case& c : cases) {
    mlVector3D offset = c.offset;
    scatter.AdjustOffsetStayOnMap(from, offset, 50.0f);
    EXPECT_NEAR(offset.x, c.expected.x, 1e-3f) << c.offset.x << " " << c.offset.y;
    EXPECT_NEAR(offset.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(offset.z, c.expected.z, 1e-3f);
  }
}

TEST_F(SquadGoals, APointBelowACliffIsPulledBackWithinTheHeightTolerance) {
  // The member stands on a ledge (ground 15) above a tall low sector whose ground is at 2.
  gmPathfinderMap map;
  tsPathfind::AddBox(map, 0, mlVector3D(0, 0, 10), mlVector3D(10, 20, 20));
  tsPathfind::AddBox(map, 1, mlVector3D(10, 0, -11), mlVector3D(40, 20, 15));
  map.Finish();
  StartMap(&map);
  tsGoal::Member& member = Member(mlVector3D(5, 10, 15));
  gmAIGoal_SquadPincerAttack pincer(&member);
  const mlVector3D from = member.GetPosition();
  struct Case {
    float tolerance;
    mlVector3D expected;
  };
  // Within 5 (the pincer's) the first point back on the ledge: 20 x 0.8^7 = 4.19 along; within 50 (the
  // scatter's) the first point below.
  for (const Case& c : {Case{5.0f, mlVector3D(5 + 20 * 0.2097152f, 10, 15)}, Case{50.0f, mlVector3D(25, 10, 2)}}) {
    mlVector3D offset(20, 0, 0);
    pincer.AdjustOffsetStayOnMap(from, offset, c.tolerance);
    EXPECT_NEAR(offset.x, c.expected.x, 1e-3f) << c.tolerance;
    EXPECT_NEAR(offset.z, c.expected.z, 1e-3f) << c.tolerance;
  }
  // No try within a tolerance of 1 on the ledge's own height either (the ledge's ground is 15, the member 15.5):
  // the member stays where it is.
  tsGoal::Member& floating = Member(mlVector3D(5, 10, 16.5f));
  mlVector3D offset(20, 0, 0);
  pincer.AdjustOffsetStayOnMap(floating.GetPosition(), offset, 1.0f);
  EXPECT_EQ(offset.x, 5.0f);
  EXPECT_EQ(offset.z, 16.5f);
}

TEST_F(SquadGoals, UnitVectorsAndAZeroDistance) {
  tsGoal::Member& member = Member(mlVector3D(0, 0, 0));
  gmAIGoal_SquadScatterAttack goal(&member);
  mlVector3D point(3, 4, 0);
  EXPECT_FLOAT_EQ(goal.FindUnitVectorTowardsPoint(mlVector3DZero, point), 5.0f);
  EXPECT_FLOAT_EQ(point.x, 0.6f);
  EXPECT_FLOAT_EQ(point.y, 0.8f);
  point = mlVector3D(1e-10f, 0, 0);
  EXPECT_EQ(goal.FindUnitVectorTowardsPoint(mlVector3DZero, point), 0.0f);
  EXPECT_EQ(point.x, 0.0f);
}

TEST_F(SquadGoals, OneMeleeHitEndsAPincerTwoOtherHitsDoNotTheThirdDoes) {
  tsGoal::Member& leader = Member(mlVector3D(5, 50, 2));
  tsGoal::Member& member = Member(mlVector3D(5, 45, 2));
  Squad({&leader, &member});
  Place opponent(mlVector3D(45, 50, 2));
  gmAIGoalParameters parameters;
  parameters.subject = &opponent;
  struct Case {
    std::vector<std::uint32_t> hits;
    std::vector<bool> endsAfter;
  };
  const Case cases[] = {
      {{0x2}, {true}},
      {{0x4}, {true}},
      {{0x8, 0x10, 0x8}, {false, false, true}},
      {{0x8, 0x1, 0x10}, {false, false, false}},
  };
  for (const Case& c : cases) {
    gmAIGoal_SquadPincerAttack goal(&member);
    goal.Initialise(&parameters);
    gmCreatureDamageKnowledge& damage = member.GetKnowledgeModel()->m_damageKnowledge;
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      damage.damageType = c.hits[i];
      damage.flags |= gmCreatureDamageKnowledge::c_flagRecorded;
      const int before = member.GetPlanSize();
      goal.Update(0.1f);
      SCOPED_TRACE(std::to_string(c.hits[i]) + " hit " + std::to_string(i));
      if (c.endsAfter[i]) {
        // The reset keeps the attack and drops the move.
        ASSERT_EQ(member.GetPlanSize(), 1) << "the behaviour is reset";
        EXPECT_EQ(member.GetActionInPlanAt(0)->GetType(), AIACTION_ATTACK);
        EXPECT_EQ(goal.GetMeleeHits() + goal.GetOtherHits(), 0);
      } else {
        EXPECT_EQ(member.GetPlanSize(), before);
      }
      // A hit of neither kind is left recorded.
      EXPECT_EQ((damage.flags & gmCreatureDamageKnowledge::c_flagRecorded) != 0, (c.hits[i] & 0x1E) == 0);
      damage.flags = 0;
    }
    member.ClearPlan(true);
  }
}

TEST_F(SquadGoals, AManoeuvreOnACreatureWithoutASquadOrParametersPlansNoMove) {
  tsGoal::Member& loner = Member(mlVector3D(5, 50, 2));
  Place opponent(mlVector3D(45, 50, 2));
  gmAIGoalParameters parameters;
  parameters.subject = &opponent;
  gmAIGoal_SquadPincerAttack pincer(&loner);
  pincer.Initialise(&parameters);
  ASSERT_EQ(loner.GetPlanSize(), 1) << "only the attack";
  EXPECT_EQ(loner.GetActionInPlanAt(0)->GetType(), AIACTION_ATTACK);
  loner.ClearPlan(true);
  gmAIGoal_SquadScatterAttack scatter(&loner);
  scatter.Initialise(nullptr);
  EXPECT_EQ(loner.GetPlanSize(), 0);
  EXPECT_TRUE(scatter.Finished());
}

TEST_F(SquadGoals, AnIdleSquadPatrolMemberTellsItsLeaderEveryFrameUntilItHasActions) {
  gmCreatureMessageManager::Startup();
  tsGoal::Member& leader = Member(mlVector3D(5, 50, 2));
  tsGoal::Member& member = Member(mlVector3D(5, 45, 2));
  Squad({&leader, &member});
  gmAIGoal_SquadPatrol goal(&member);
  goal.Initialise(nullptr);
  gmKnowledgeModel* heard = leader.GetKnowledgeModel();
  for (int frame = 0; frame < 3; ++frame) {
    goal.Update(1.0f / 30.0f);
    gmCreatureMessage message;
    ASSERT_TRUE(heard->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE, message, true)) << frame;
    EXPECT_EQ(message.sender, &member);
  }
  std::vector<std::string> log;
  member.AddToPlan(tsAI::Action::GetAction(&member, AIACTION_WAIT, "w", &log));
  goal.Update(1.0f / 30.0f);
  EXPECT_FALSE(heard->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE, true));
  EXPECT_TRUE(goal.Interruptable());
  member.ClearPlan(true);
  // Out of the squad it tells no one.
  member.LeaveSquad();
  goal.Update(1.0f / 30.0f);
  EXPECT_FALSE(heard->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE, true));
  gmCreatureMessageManager::Shutdown();
}

TEST_F(SquadGoals, ProtectHoldsItsSubject) {
  tsGoal::Member& member = Member(mlVector3D(5, 45, 2));
  Place ward(mlVector3D(1, 2, 3));
  gmAIGoal_SquadProtect goal(&member);
  gmAIGoalParameters parameters;
  parameters.subject = &ward;
  goal.Initialise(&parameters);
  EXPECT_EQ(goal.GetSubject(), &ward);
  EXPECT_TRUE(goal.RequiresParameters());
  EXPECT_TRUE(goal.Interruptable());
}

}  // namespace squadGoalsTest
