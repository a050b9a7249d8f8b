// The sentry drone's goals: the retreat's free cover point before any random point (a held one skipped),
// its seven tries away from the enemy (three on the drone's side, two beyond the enemy, two across), a point
// whose ground lies too far from the drone's height refused, the 2 s wait when nothing is found, the cover
// point given up on leaving; and the patrol's raised start and its plan of up to two moves.
#include "game/ai/goals/GM_AIGoal_SentryDronePatrol.h"
#include "game/ai/goals/GM_AIGoal_SentryDroneRetreat.h"

#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sentryDroneGoalsTest {

constexpr float c_pi = 3.14159265f;
constexpr std::uint64_t c_droneType = 0x1000000ull;

class DroneGoals : public tsGoal::Fixture {
 protected:
  // A drone at `at`, its enemy last known at the origin at the drone's height, `distance` away (as its
  // knowledge model keeps it).
  tsGoal::Member& Drone(const mlVector3D& at, float distance) {
    tsGoal::Member& drone = Member(at, c_droneType);
    gmKnowledgeModel* knows = drone.GetKnowledgeModel();
    knows->SetOpponentPosition({0, 0, at.z});
    knows->m_distanceToEnemySq = distance * distance;
    return drone;
  }
  // One sector 66 square about the enemy, from height 0 to 30: without a collision scene its ground is its
  // middle, 15. The first four tries (75 to 46.875 out) always fall off it, the fifth (37.5 at 5pi/4 +- pi/12
  // from the line through the drone) always on it.
  void StartSquare() {
    std::unique_ptr<gmPathfinderMap> map = std::make_unique<gmPathfinderMap>();
    tsPathfind::AddBox(*map, 0, {-33, -33, 0}, {33, 33, 30});
    StartMap(map.get());
  }
  static bool WaitsTwoSeconds(const gmCreatureAI& drone) {
    if (drone.GetPlanSize() != 1 || drone.GetCurrentAction()->GetType() != AIACTION_WAIT) return false;
    return static_cast<const gmAction_Wait*>(drone.GetCurrentAction())->GetTimeLeft() == 2.0f;
  }
};

TEST_F(DroneGoals, AFreeCoverPointWinsEvenWithTheEnemyFarAndAHeldOneIsSkipped) {
  StartMap(tsPathfind::Grid(10).get());
  tsGoal::Member& drone = Drone({30, 0, 4}, 200.0f);
  tsGoal::Member& other = Member({60, 60, 0});
  gmCoverPoint first(gmCoverPoint::c_typeRow, {20, 20, 0}, 0, 0);
  gmCoverPoint second(gmCoverPoint::c_typeRow, {25, 20, 0}, 0, 1);
  gmAIGoal_SentryDroneRetreat retreat(&drone);
  retreat.Initialise(nullptr);
  gmAIOpportunity_Cover& cover = drone.GetKnowledgeModel()->m_coverOpportunity;
  cover.SetBest(&first, 50.0f);
  mlVector3D to;
  ASSERT_TRUE(retreat.FindNextPosition(to));
  EXPECT_TRUE(ts::VectorNear(to, cover.GetBestPosition() + mlVector3D(0, 0, 4), 1e-5f));
  EXPECT_EQ(first.CurrentlyAllocatedTo(), &drone);
  // A new free point: the old one goes back.
  cover.SetBest(&second, 50.0f);
  ASSERT_TRUE(retreat.FindNextPosition(to));
  EXPECT_EQ(retreat.GetCoverPoint(), &second);
  EXPECT_EQ(first.CurrentlyAllocatedTo(), nullptr);
  EXPECT_EQ(second.CurrentlyAllocatedTo(), &drone);
  // Held by another, with the enemy beyond 49.95: nothing, and a wait.
  first.Allocate(&other);
  cover.SetBest(&first, 50.0f);
  EXPECT_FALSE(retreat.FindNextPosition(to));
  EXPECT_TRUE(WaitsTwoSeconds(drone));
  EXPECT_EQ(retreat.GetCoverPoint(), &second) << "its own point kept until it takes another";
  retreat.Exit();
  EXPECT_EQ(second.CurrentlyAllocatedTo(), nullptr) << "given up on leaving";
  EXPECT_EQ(retreat.GetCoverPoint(), nullptr);
  EXPECT_FALSE(retreat.Finished());
  EXPECT_TRUE(retreat.Interruptable());
}

TEST_F(DroneGoals, TheTriesGoOutFromSeventyFiveOnTheDronesSideThenBeyondTheEnemyThenAcross) {
  StartSquare();
  struct Case {
    const char* what;
    mlVector3D drone;
  };
  for (const Case& c : {Case{"east of the enemy", {30, 0, 9}}, Case{"north of it", {0, 30, 9}}}) {
    SCOPED_TRACE(c.what);
    tsGoal::Member& drone = Drone(c.drone, 20.0f);
    gmAIGoal_SentryDroneRetreat retreat(&drone);
    retreat.Initialise(nullptr);
    mlVector3D to;
    ASSERT_TRUE(retreat.FindNextPosition(to));
    EXPECT_NEAR(std::sqrt(to.x * to.x + to.y * to.y), 37.5f, 1e-3f);
    EXPECT_FLOAT_EQ(to.z, 19.0f) << "on the ground, raised by the ideal height";
    const float line = std::atan2(c.drone.y, c.drone.x);
    float off = std::remainder(std::atan2(to.y, to.x) - line, 2.0f * c_pi);
    if (off < 0.0f) off += 2.0f * c_pi;
    EXPECT_GE(off, 7.0f * c_pi / 6.0f - 1e-4f);
    EXPECT_LE(off, 4.0f * c_pi / 3.0f + 1e-4f);
    EXPECT_EQ(drone.GetPlanSize(), 0);
  }
  for (int i = 0; i < 7; ++i) {
    float least = 0.0f, most = 0.0f;
    gmAIGoal_SentryDroneRetreat::TryAngles(i, least, most);
    const float distances[] = {75.0f, 65.625f, 56.25f, 46.875f, 37.5f, 28.125f, 18.75f};
    EXPECT_FLOAT_EQ(gmAIGoal_SentryDroneRetreat::TryDistance(i), distances[i]) << i;
    const float centre = i < 3 ? 0.0f : (i < 5 ? 5.0f * c_pi / 4.0f : 3.0f * c_pi / 4.0f);
    EXPECT_NEAR((least + most) / 2.0f, centre, 1e-5f) << i;
    EXPECT_NEAR(most - least, i < 3 ? c_pi / 2.0f : c_pi / 6.0f, 1e-5f) << i;
  }
}

TEST_F(DroneGoals, NothingFoundMeansATwoSecondWait) {
  StartSquare();
  struct Case {
    const char* what;
    mlVector3D drone;
    float distance;
    bool found;
  };
  // The ground raised by 4 lies at 19: 10 above a drone at 9 is near enough, 11 above one at 8 not.
  for (const Case& c : {Case{"the enemy at 49.95", {30, 0, 9}, 49.95f, false}, Case{"the enemy at 49.9", {30, 0, 9}, 49.9f, true},
                        Case{"the ground too far above", {30, 0, 8}, 20.0f, false},
                        Case{"the drone on the enemy's spot", {0, 0, 9}, 0.0f, false}}) {
    SCOPED_TRACE(c.what);
    tsGoal::Member& drone = Drone(c.drone, c.distance);
    gmAIGoal_SentryDroneRetreat retreat(&drone);
    retreat.Initialise(nullptr);
    mlVector3D to(1, 2, 3);
    EXPECT_EQ(retreat.FindNextPosition(to), c.found);
    if (c.found) continue;
    EXPECT_TRUE(ts::VectorNear(to, mlVector3D(1, 2, 3), 1e-5f));
    EXPECT_TRUE(WaitsTwoSeconds(drone));
  }
}

TEST_F(DroneGoals, ThePatrolPlansWhileFewerThanTwoActionsWaitAndTheRetreatOnlyWithNone) {
  StartMap(nullptr);
  tsGoal::Member& drone = Drone({5, 5, 4}, 100.0f);
  gmAIGoal_SentryDronePatrol patrol(&drone);
  gmAIGoal_SentryDroneRetreat retreat(&drone);
  EXPECT_TRUE(ts::VectorNear(patrol.StartingPosition(), gmAIGoal_Patrol(&drone).StartingPosition() + mlVector3D(0, 0, 4), 1e-5f));
  mlVector3D next;
  patrol.InitialiseNextPosition(next);
  EXPECT_TRUE(ts::VectorNear(next, patrol.StartingPosition(), 1e-5f)) << "without a patrol node";
  for (int planned = 0; planned < 3; ++planned) {
    SCOPED_TRACE(planned);
    EXPECT_EQ(patrol.CanExtendCurrentPlan(), planned < 2);
    EXPECT_EQ(retreat.CanExtendCurrentPlan(), planned == 0);
    drone.AddToPlan(gmAction_Wait::GetAction(&drone, 1.0f, 1, nullptr, 0));
  }
}

}  // namespace sentryDroneGoalsTest
