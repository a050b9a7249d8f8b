// The follow and lead goals on plain creatures with the shared generator seeded: the follower re-aims its
// running move on every third simulation frame (not with the flag off), an aircraft hovering steeply above
// the creature it follows and almost still picks a spot 70 to 90 above it, the leader aims 50 ahead and 15
// aside of the led creature's motion and swaps sides within sqrt(150) at most maximum + 1 times, a still led
// creature is headed for itself with no swaps, a shield-arm leader that has used up its swaps is ready to
// unwrap in that same update, and the lead goal is finished within 5 of where its plan ends.
#include "game/ai/goals/GM_AIGoal_FollowCreature.h"
#include "game/ai/goals/GM_AIGoal_LeadCreature.h"

#include "game/actors/animation/GM_CreatureMotion.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "graphics/device/GX_SimulationFrameCounter.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace followAndLeadGoalsTest {

// Drives the follow and lead goals by hand and checks where the creature's running move is aimed.
// A test passes the subject in goal parameters, calls Initialise so that the goal plans a move,
// then changes positions, velocity or the frame counter and calls Update or UpdateDestination.
// Pathfinding is switched off before Initialise, so the moves are straight and need no navigation
// map. Velocities are produced by moving a body over one second.
class FollowAndLead : public tsGoal::Fixture {
 protected:
  void TearDown() override {
    // The counter is global, so the value saved when the fixture was constructed is put back for
    // later tests.
    g_gmHackSimulationFrameCounter = m_savedFrame;
    tsGoal::Fixture::TearDown();
  }
  // Moves the creature to `at` over one second, so that its velocity is what it took.
  static void MoveOver(tsGoal::Member& member, const mlVector3D& to) {
    // The first update settles the motion at the present position, so the second measures only the
    // step to the new one. A step of 8 over one second then reads as a velocity of 8.
    member.GetMotion()->Update(&member, 1.0f);
    member.GetBody().SetPosition(to);
    member.GetMotion()->Update(&member, 1.0f);
  }
  static void Velocity(tsGoal::Member& member, const mlVector3D& v) {
    const mlVector3D at = member.GetPosition();
    // Steps back by v first, so the creature ends where it began: for v of (0, 8, 0) at the origin
    // it goes from (0, -8, 0) to the origin. Tests can thus set a speed without disturbing
    // distances.
    member.GetBody().SetPosition(at - v);
    MoveOver(member, at);
  }
  static gmAIGoalParameters Subject(gmPositionable* who) {
    gmAIGoalParameters params;
    params.subject = who;
    return params;
  }
  // Returns null unless the action in front is a move to a location; that type check is what makes
  // the cast valid.
  static gmAction_MoveToLocationBase* Running(tsGoal::Member& member) {
    gmAIAction* front = member.GetCurrentAction();
    return front != nullptr && front->GetType() == AIACTION_MOVE_TO_LOCATION ? static_cast<gmAction_MoveToLocationBase*>(front)
                                                                              : nullptr;
  }
  // A straight move planned to `to`.
  static void PlanMoveTo(tsGoal::Member& member, const mlVector3D& to) {
    utPathResult* path = utPathResult::GetPath(&member);
    path->SetFake(member.GetPosition(), to);
    member.AddToPlan(gmAction_MoveToLocation::GetAction(&member, path, nullptr, 1));
  }

  int m_savedFrame = g_gmHackSimulationFrameCounter;
};

TEST_F(FollowAndLead, AFollowerReAimsItsMoveOnEveryThirdFrameAndNotWithTheFlagOff) {
  for (bool continuous : {true, false}) {
    SCOPED_TRACE(continuous);
    tsGoal::Member& follower = Member(mlVector3D(0.0f, 0.0f, 0.0f));
    tsGoal::Member& followed = Member(mlVector3D(20.0f, 0.0f, 0.0f));
    gmAIGoal_FollowCreature goal(&follower, -1.0f);
    EXPECT_TRUE(goal.UsesPathfinding());
    EXPECT_TRUE(goal.UpdatesContinuously());
    goal.SetUsePathfinding(false);
    goal.SetContinuousPathUpdate(continuous);
    const gmAIGoalParameters params = Subject(&followed);
    goal.Initialise(&params);
    ASSERT_EQ(goal.GetFollowed(), &followed);
    gmAction_MoveToLocationBase* move = Running(follower);
    ASSERT_NE(move, nullptr);
    ASSERT_NE(move->GetPath(), nullptr);
    EXPECT_NEAR(move->GetPath()->m_endPosition.x, 20.0f, 1e-4f);
    mlVector3D aimed = move->GetPath()->m_endPosition;
    for (int frame = 0; frame < 10; ++frame) {
      // The followed creature moves one along y per frame, so the aims at frames 0, 3, 6 and 9 are
      // y = 1, 4, 7 and 10, and frame 2 still holds 1. With the flag off the aim stays at 0.
      // Position and counter must both be set before Update.
      followed.GetBody().SetPosition(mlVector3D(20.0f, static_cast<float>(frame + 1), 0.0f));
      g_gmHackSimulationFrameCounter = frame;
      goal.Update(0.1f);
      ASSERT_EQ(Running(follower), move) << "the same move runs on";
      const bool reAimed = continuous && frame % 3 == 0;
      if (reAimed) aimed = followed.GetPosition();
      EXPECT_NEAR(move->GetDestination().y, reAimed ? followed.GetPosition().y : aimed.y, 1e-4f) << frame;
      EXPECT_NEAR(follower.GetLastPlannedPosition().y, aimed.y, 1e-4f) << frame;
    }
    follower.ClearPlan(true);
  }
}

TEST_F(FollowAndLead, AnAlmostStillAircraftSteeplyAboveTheCreatureItFollowsPicksASpotHighAboveIt) {
  struct Case {
    const char* name;
    mlVector3D at;
    float speed;
    bool vehicleForm;
    bool rises;
  };
  // Each case that does not rise differs from one that does in a single respect: speed 12 instead
  // of 5, a slope of 20 up over 60 across (about 18 degrees) instead of 20 over 30 (about 34), or
  // no vehicle form. The limits themselves lie somewhere between these values.
  const Case cases[] = {
      {"StraightAboveAtFive", mlVector3D(0.0f, 0.0f, 40.0f), 5.0f, true, true},
      {"SteepAtFive", mlVector3D(30.0f, 0.0f, 20.0f), 5.0f, true, true},
      {"StraightAboveAtTwelve", mlVector3D(0.0f, 0.0f, 40.0f), 12.0f, true, false},
      {"ShallowAtFive", mlVector3D(60.0f, 0.0f, 20.0f), 5.0f, true, false},
      {"RobotFormAtFive", mlVector3D(0.0f, 0.0f, 40.0f), 5.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tsGoal::Member& flier = Member(c.at, 0x40000);
    tsGoal::Member& player = Member(mlVector3D(0.0f, 0.0f, 0.0f), 0x2);
    if (c.vehicleForm) flier.SetStateFlag(gmCreatureAI::AISTATE_VEHICLE_FORM);
    gmAIGoal_FollowCreature goal(&flier, -1.0f);
    goal.SetUsePathfinding(false);
    goal.SetContinuousPathUpdate(false);
    const gmAIGoalParameters params = Subject(&player);
    goal.Initialise(&params);
    float lowest = 1e9f, highest = -1e9f, widest = 0.0f;
    for (int i = 0; i < 40; ++i) {
      // Continuous updates are off, so the plan is emptied before each pass to make Update choose
      // a new spot.
      flier.ClearPlan(true);
      Velocity(flier, mlVector3D(c.speed, 0.0f, 0.0f));
      ASSERT_NEAR(flier.GetVelocity().Magnitude(), c.speed, 1e-3f);
      goal.Update(0.1f);
      gmAction_MoveToLocationBase* move = Running(flier);
      ASSERT_NE(move, nullptr);
      const mlVector3D end = move->GetPath()->m_endPosition;
      if (!c.rises) {
        EXPECT_NEAR((end - player.GetPosition()).Magnitude(), 0.0f, 1e-4f) << "heads for the player itself";
        continue;
      }
      lowest = std::min(lowest, end.z);
      highest = std::max(highest, end.z);
      widest = std::max({widest, std::fabs(end.x), std::fabs(end.y)});
      // The player stands at the origin, so these coordinates are also offsets from it: 70 to 90
      // up, and at most 40 either way along x and y.
      EXPECT_GE(end.z, 70.0f);
      EXPECT_LE(end.z, 90.0f);
      EXPECT_LE(std::fabs(end.x), 40.0f);
      EXPECT_LE(std::fabs(end.y), 40.0f);
    }
    if (c.rises) {
      EXPECT_GT(highest - lowest, 5.0f) << "drawn, not fixed";
      EXPECT_GT(widest, 10.0f);
    }
    flier.ClearPlan(true);
  }
}

TEST_F(FollowAndLead, ALeaderAimsFiftyAheadAndFifteenAsideAndSwapsSidesAtMostMaximumPlusOneTimes) {
  // The maximum is drawn anew in each round, from 0 to 2, so several rounds give different limits
  // a chance to occur.
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    tsGoal::Member& leader = Member(mlVector3D(0.0f, 0.0f, 0.0f));
    tsGoal::Member& led = Member(mlVector3D(0.0f, 0.0f, 0.0f));
    gmAIGoal_LeadCreature goal(&leader, -1.0f);
    goal.SetUsePathfinding(false);
    goal.SetContinuousPathUpdate(false);
    goal.Reset();
    const gmAIGoalParameters params = Subject(&led);
    goal.Initialise(&params);
    EXPECT_EQ(goal.GetUnwrapState(), gmAIGoal_LeadCreature::Unwrap_Leading);
    ASSERT_GE(goal.GetMaximumSwaps(), 0);
    ASSERT_LE(goal.GetMaximumSwaps(), 2);
    EXPECT_EQ(goal.GetSwaps(), 0);
    // Running north at 8.
    Velocity(led, mlVector3D(0.0f, 8.0f, 0.0f));
    gmAction_MoveToLocationBase* move = Running(leader);
    ASSERT_NE(move, nullptr);
    const int maximum = goal.GetMaximumSwaps();
    int swaps = 0;
    // Eight passes exceed the largest possible number of swaps, 3 for a maximum of 2, so the later
    // passes check that the side then stays fixed.
    for (int i = 0; i < 8; ++i) {
      const int side = goal.GetSide();
      // Far from the point: it aims there and keeps its side.
      leader.GetBody().SetPosition(mlVector3D(-100.0f, 0.0f, 0.0f));
      goal.UpdateDestination(0.1f, move);
      // With the led creature at the origin running along +y, left is -x, which puts the point at
      // (-15, 50) or (15, 50).
      const mlVector3D aimed(side == gmAIGoal_LeadCreature::Side_Left ? -15.0f : 15.0f, 50.0f, 0.0f);
      EXPECT_NEAR(move->GetDestination().x, aimed.x, 1e-3f) << i;
      EXPECT_NEAR(move->GetDestination().y, aimed.y, 1e-3f) << i;
      EXPECT_EQ(goal.GetSide(), side);
      // Within sqrt(150) of it (12.2 horizontally; height does not count): it swaps while swaps <= maximum.
      leader.GetBody().SetPosition(aimed + mlVector3D(8.6f, 8.6f, 30.0f));
      goal.UpdateDestination(0.1f, move);
      // The count is compared before it is raised, so a maximum of 0 still allows one swap.
      if (swaps <= maximum) {
        ++swaps;
        EXPECT_NE(goal.GetSide(), side) << i;
      } else {
        EXPECT_EQ(goal.GetSide(), side) << i;
      }
      EXPECT_EQ(goal.GetSwaps(), swaps);
    }
    EXPECT_EQ(swaps, maximum + 1);
    EXPECT_EQ(goal.GetUnwrapState(), gmAIGoal_LeadCreature::Unwrap_Leading) << "not a shield-arm soldier";
    // Just beyond sqrt(150) no swap.
    goal.Reset();
    leader.ClearPlan(true);
    PlanMoveTo(leader, mlVector3D(0.0f, 50.0f, 0.0f));
    move = Running(leader);
    const int side = goal.GetSide();
    const mlVector3D aimed(side == gmAIGoal_LeadCreature::Side_Left ? -15.0f : 15.0f, 50.0f, 0.0f);
    leader.GetBody().SetPosition(aimed + mlVector3D(8.7f, 8.7f, 0.0f));
    goal.UpdateDestination(0.1f, move);
    EXPECT_EQ(goal.GetSide(), side);
    EXPECT_EQ(goal.GetSwaps(), 0);
    leader.ClearPlan(true);
  }
}

TEST_F(FollowAndLead, AStillLedCreatureIsHeadedForItselfWithNoSwaps) {
  tsGoal::Member& leader = Member(mlVector3D(30.0f, 0.0f, 0.0f), 0x20000);
  tsGoal::Member& led = Member(mlVector3D(10.0f, 5.0f, 0.0f));
  gmAIGoal_LeadCreature goal(&leader, -1.0f);
  goal.SetUsePathfinding(false);
  goal.SetContinuousPathUpdate(false);
  const gmAIGoalParameters params = Subject(&led);
  goal.Initialise(&params);
  gmAction_MoveToLocationBase* move = Running(leader);
  ASSERT_NE(move, nullptr);
  // A speed of 0.009 is treated as still, just as zero is, so there is no direction to lead in.
  for (const mlVector3D& v : {mlVector3DZero, mlVector3D(0.009f, 0.0f, 0.0f)}) {
    Velocity(led, v);
    for (int i = 0; i < 5; ++i) {
      // Standing on the target itself is within swapping distance, so a count of 0 shows that
      // stillness, not distance, prevents the swap.
      leader.GetBody().SetPosition(led.GetPosition());
      goal.UpdateDestination(0.1f, move);
      EXPECT_NEAR((move->GetDestination() - led.GetPosition()).Magnitude(), 0.0f, 1e-4f);
      EXPECT_EQ(goal.GetSwaps(), 0);
      EXPECT_EQ(goal.GetUnwrapState(), gmAIGoal_LeadCreature::Unwrap_Leading);
    }
  }
  leader.ClearPlan(true);
}

TEST_F(FollowAndLead, AShieldArmLeaderWithMaximumZeroSwapsOnceAndIsReadyToUnwrapInThatUpdate) {
  tsGoal::Member& leader = Member(mlVector3D(0.0f, 0.0f, 0.0f), 0x20000);
  tsGoal::Member& led = Member(mlVector3D(0.0f, 0.0f, 0.0f));
  gmAIGoal_LeadCreature goal(&leader, -1.0f);
  goal.SetUsePathfinding(false);
  goal.SetContinuousPathUpdate(false);
  const gmAIGoalParameters params = Subject(&led);
  goal.Initialise(&params);
  // Reset draws the maximum again, and repeating it is how the test obtains a 0; the assertion
  // below stops the test if fifty tries do not produce one.
  for (int i = 0; i < 50 && goal.GetMaximumSwaps() != 0; ++i) goal.Reset();
  ASSERT_EQ(goal.GetMaximumSwaps(), 0);
  leader.ClearPlan(true);
  PlanMoveTo(leader, mlVector3D(0.0f, 50.0f, 0.0f));
  gmAction_MoveToLocationBase* move = Running(leader);
  Velocity(led, mlVector3D(8.0f, 0.0f, 0.0f));
  const int side = goal.GetSide();
  // Running along +x puts left at +y, so the leader stands exactly on its aimed point, (50, 15) or
  // (50, -15). The swap takes the count to 1, above the maximum of 0, and the same call marks the
  // swaps used up.
  leader.GetBody().SetPosition(mlVector3D(50.0f, side == gmAIGoal_LeadCreature::Side_Left ? 15.0f : -15.0f, 0.0f));
  goal.UpdateDestination(0.1f, move);
  EXPECT_EQ(goal.GetSwaps(), 1);
  EXPECT_NE(goal.GetSide(), side);
  EXPECT_EQ(goal.GetUnwrapState(), gmAIGoal_LeadCreature::Unwrap_SwapsUsedUp);
  goal.UpdateDestination(0.1f, move);
  EXPECT_EQ(goal.GetSwaps(), 1) << "no second swap";
  // Without a body to turn, the unwrap cannot go ahead: it is marked done once the plan is empty.
  leader.ClearPlan(true);
  goal.Update(0.1f);
  EXPECT_EQ(goal.GetUnwrapState(), gmAIGoal_LeadCreature::Unwrap_Done);
  // Initialising again takes a finished unwrap back to leading, so one goal object can be used
  // more than once.
  goal.Initialise(&params);
  EXPECT_EQ(goal.GetUnwrapState(), gmAIGoal_LeadCreature::Unwrap_Leading);
  leader.ClearPlan(true);
}

TEST_F(FollowAndLead, TheLeadGoalIsFinishedWithinFiveOfWhereItsPlanEnds) {
  struct Case {
    float from;  // the leader's distance from the plan's end
    bool finished;
  };
  for (const Case& c : {Case{20.0f, false}, Case{5.1f, false}, Case{4.9f, true}, Case{0.0f, true}}) {
    SCOPED_TRACE(c.from);
    tsGoal::Member& leader = Member(mlVector3D(0.0f, 0.0f, 0.0f));
    tsGoal::Member& led = Member(mlVector3D(100.0f, 0.0f, 0.0f));
    gmAIGoal_LeadCreature goal(&leader, -1.0f);
    const gmAIGoalParameters params = Subject(&led);
    goal.SetUsePathfinding(false);
    goal.Initialise(&params);
    leader.ClearPlan(true);
    // With no plan the last planned position is the creature's own, which makes the distance 0.
    EXPECT_TRUE(goal.Finished()) << "an empty plan ends where it stands";
    PlanMoveTo(leader, mlVector3D(40.0f, 0.0f, 0.0f));
    // Moved only after planning, so the plan still ends at x = 40: a from of 5.1 puts the leader
    // at 34.9, just outside the limit of 5.
    leader.GetBody().SetPosition(mlVector3D(40.0f - c.from, 0.0f, 0.0f));
    EXPECT_EQ(goal.Finished(), c.finished);
    EXPECT_FALSE(gmAIGoal_FollowCreature(&leader, -1.0f).Finished()) << "the follow goal never finishes";
    leader.ClearPlan(true);
  }
}

}  // namespace followAndLeadGoalsTest
