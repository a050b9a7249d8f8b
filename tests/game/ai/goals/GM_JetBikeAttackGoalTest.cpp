// The jet bike's attack: the shared circuit of 16 points, built once; the next circuit point round the opponent,
// mirrored on the second lap, points off the navigation map skipped, a lap wholly off it ending on the closest
// reachable place; lining up on the opponent within 2 degrees, aiming beyond it on the map; the charge's guns
// every 0.125 s while the move runs, the opponent behind ending it; a bike on the opponent starting the next lap.
#include "game/ai/goals/GM_AIGoal_JetBikeAttack.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_AIActionType.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"
#include "tests/game/ai/movement/TS_MoveActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace jetBikeAttackGoalTest {

using Goal = gmAIGoal_JetBikeAttack;

// A bodiless bike at a place of the test's, facing +x.
class Bike : public gmCreatureJetBike {
 public:
  Bike() : gmCreatureJetBike(nullptr) { SetStatus(Status_Active); }
  mlVector3D GetPosition() const override { return at; }
  mlQuaternion GetOrientation() const override { return facing; }
  mlTransform GetLocalToParentTransform() const override { return mlTransform(facing, at, 1.0f); }
  mlVector3D at = mlVector3DZero;
  mlQuaternion facing = mlQuaternionIdentity;
};

// Where the opponent stands.
class Spot : public gmCreatureAI {
 public:
  Spot() : gmCreatureAI(nullptr, 0x2, "gmActorLightGrunt") { SetStatus(Status_Active); }
  mlVector3D GetPosition() const override { return position; }
  mlVector3D position = mlVector3DZero;
};

// A move along the plan that goes on (or is stopping) as the test says; it keeps its new destinations.
class RunningMove : public gmAction_MoveToLocationBase {
 public:
  void Update(float) override {}
  void Release() override {}
  gmAIActionType GetType() const override { return AIACTION_MOVE_TO_LOCATION; }
  void SetNewDestination(const mlVector3D& d) override {
    destination = d;
    ++retargets;
  }
  gmMoveCommand* GetMoveCommand() override { return &command; }
  gmAction_MoveToLocationBase* NewObject() override { return nullptr; }
  void ReturnToPool() override {}

  struct Command : tsMove::RecordingMove {
    bool Stopping() override { return stopping; }
    bool stopping = false;
  } command;
  mlVector3D destination = mlVector3DZero;
  int retargets = 0;
};

class JetBikeAttack : public tsGoal::Fixture {
 protected:
  void Opponent(const mlVector3D& at) {
    opponent.position = at;
    bike.GetKnowledgeModel()->m_enemyInterest = &opponent;
    bike.GetKnowledgeModel()->PlayerPositionCheat(true);
  }
  void TearDown() override {
    bike.ClearPlan(true);
    tsGoal::Fixture::TearDown();
  }
  // A running move the test keeps (the plan does not own its actions).
  RunningMove* NewMove() {
    m_moves.push_back(std::make_unique<RunningMove>());
    return m_moves.back().get();
  }
  std::vector<std::unique_ptr<RunningMove>> m_moves;
  Bike bike;
  Goal goal{&bike};
  Spot opponent;
};

TEST(JetBikeCircuit, SixteenPointsFifteenRoundTheFirstCircleThenOneOnTheSecondBuiltOnce) {
  {
    Bike bike;
    Goal first(&bike);
    ASSERT_EQ(Goal::GetPointCount(), 16);
    const int live = Goal::GetReferenceCount();
    struct Case {
      int index;
      float x, y;
    };
    const Case cases[] = {{0, 83.3f, -74.5f}, {7, 250.0f, 0.0f}, {14, 83.3f, 74.5f}, {15, -83.3f, -74.5f}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.index);
      EXPECT_NEAR(Goal::GetPoint(c.index).x, c.x, 1.0f);
      EXPECT_NEAR(Goal::GetPoint(c.index).y, c.y, 1.0f);
      EXPECT_EQ(Goal::GetPoint(c.index).z, 0.0f);
    }
    for (int i = 0; i < 15; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR((Goal::GetPoint(i) - mlVector3D(150, 0, 0)).Magnitude(), 100.0f, 0.1f) << "round the first circle";
      if (i > 0) EXPECT_GT(std::atan2(Goal::GetPoint(i).y, Goal::GetPoint(i).x - 150.0f),
                           std::atan2(Goal::GetPoint(i - 1).y, Goal::GetPoint(i - 1).x - 150.0f))
          << "anticlockwise";
    }
    EXPECT_NEAR(Goal::GetPoint(15).Magnitude(), 111.8f, 1.0f) << "about: the circuit is built with fast sines";
    {
      Goal second(&bike);
      EXPECT_EQ(Goal::GetReferenceCount(), live + 1);
    }
    EXPECT_EQ(Goal::GetReferenceCount(), live);
  }
  EXPECT_EQ(Goal::GetPointCount(), 16) << "kept after the last goal goes";
}

TEST_F(JetBikeAttack, TheNextPointCirclesTheOpponentMirroredOnTheSecondLapSkippingPointsOffTheMap) {
  // The map holds only x from 0 to 300 round the opponent at (20, 10).
  gmPathfinderMap map;
  tsPathfind::AddBox(map, 0, mlVector3D(0, -200, -10), mlVector3D(300, 200, 10));
  map.Finish();
  StartMap(&map);
  Opponent(mlVector3D(20, 10, 0));
  goal.Initialise(nullptr);
  auto* move = NewMove();
  bike.AddToPlan(move);
  EXPECT_EQ(goal.GetStatus(), Goal::Status_Circuit);
  EXPECT_EQ(goal.GetLap(), 0);
  mlVector3D p;
  ASSERT_TRUE(goal.FindNextPosition(p));
  EXPECT_NEAR(p.x, 20.0f + Goal::GetPoint(0).x, 1e-3f);
  EXPECT_NEAR(p.y, 10.0f + Goal::GetPoint(0).y, 1e-3f);
  EXPECT_EQ(goal.GetPointIndex(), 1);
  // The circuit follows the opponent.
  Opponent(mlVector3D(30, 10, 0));
  ASSERT_TRUE(goal.FindNextPosition(p));
  EXPECT_NEAR(p.x, 30.0f + Goal::GetPoint(1).x, 1e-3f);
  while (goal.GetPointIndex() < Goal::GetPointCount()) goal.FindNextPosition(p);
  goal.Update(0.0f);
  ASSERT_EQ(goal.GetStatus(), Goal::Status_LiningUp) << "every point handed out";
  // A bike on the opponent has no line to it: the next lap.
  bike.at = mlVector3D(30, 10, 0);
  goal.Update(0.0f);
  ASSERT_EQ(goal.GetLap(), 1);
  ASSERT_EQ(goal.GetStatus(), Goal::Status_Circuit);
  EXPECT_EQ(goal.GetPointIndex(), 0);
  // Lap 1: a point (x, y) lands at the opponent + (-x, y); the arc's all lie off the map, the last point not.
  ASSERT_TRUE(goal.FindNextPosition(p));
  EXPECT_EQ(goal.GetPointIndex(), 16);
  EXPECT_NEAR(p.x, 30.0f - Goal::GetPoint(15).x, 1e-3f);
  EXPECT_NEAR(p.y, 10.0f + Goal::GetPoint(15).y, 1e-3f);
  // Nothing left: the position stays as it was, still a destination.
  mlVector3D q(1, 2, 3);
  ASSERT_TRUE(goal.FindNextPosition(q));
  EXPECT_EQ(q.x, 1.0f);
}

// A map too small for the circuit: every point of a lap lies off it. The last one is brought onto the closest
// place the bike can reach towards it, so that the bike still has a leg to fly (a point off the map has no path,
// and the bike would stand, lining up without a move and starting lap after lap).
TEST_F(JetBikeAttack, WithEveryPointOffTheMapTheLastComesOntoTheClosestPlaceTheBikeCanReach) {
  gmPathfinderMap map;
  tsPathfind::AddBox(map, 0, mlVector3D(-50, -50, -10), mlVector3D(50, 50, 10));
  map.Finish();
  StartMap(&map);
  Opponent(mlVector3D(0, 0, 0));
  goal.Initialise(nullptr);
  mlVector3D p;
  ASSERT_TRUE(goal.FindNextPosition(p));
  EXPECT_EQ(goal.GetPointIndex(), Goal::GetPointCount()) << "every point tried";
  EXPECT_NE(gmPathfinderManager::OnMap(p, 0), nullptr) << p.x << " " << p.y;
  // The last point, (-83.3, -74.5), clamped into the map's corner.
  EXPECT_NEAR(p.x, -49.5f, 1e-2f);
  EXPECT_NEAR(p.y, -49.5f, 1e-2f);
}

TEST_F(JetBikeAttack, LinedUpWithinTwoDegreesItChargesFiringEveryEighthOfASecondUntilTheOpponentIsBehind) {
  StartMap(nullptr);
  Opponent(mlVector3D(60, 0, 0));
  goal.Initialise(nullptr);
  auto* move = NewMove();
  bike.AddToPlan(move);
  // A move going on takes no new point; once it is stopping every point is handed out (none lies on a map).
  goal.Update(0.0f);
  EXPECT_EQ(goal.GetPointIndex(), 0);
  EXPECT_EQ(move->retargets, 0);
  move->command.stopping = true;
  goal.Update(0.0f);
  EXPECT_EQ(move->retargets, 1);
  ASSERT_EQ(goal.GetStatus(), Goal::Status_LiningUp);
  move->command.stopping = false;
  // 3 degrees off: the move is aimed through the opponent, 111.8 beyond it.
  bike.facing = mlQuaternion(mlAxis::Z, 0.0523599f);
  const int before = move->retargets;
  goal.Update(0.1f);
  EXPECT_EQ(goal.GetStatus(), Goal::Status_LiningUp);
  EXPECT_EQ(move->retargets, before + 1);
  EXPECT_NEAR(move->destination.x, 60.0f + Goal::GetPoint(15).Magnitude(), 1e-2f);
  EXPECT_NEAR(move->destination.y, 0.0f, 1e-3f);
  // 1.9 degrees: charging, the fire timer at 0.
  bike.facing = mlQuaternion(mlAxis::Z, 0.0331613f);
  goal.Update(0.1f);
  ASSERT_EQ(goal.GetStatus(), Goal::Status_Charging);
  EXPECT_EQ(goal.GetFireTimer(), 0.0f);
  // The first charging update fires, then every 0.125 s.
  int volleys = 0;
  float last = 0.0f;
  for (int frame = 0; frame < 10; ++frame) {
    goal.Update(0.05f);
    if (goal.GetFireTimer() > last) ++volleys;
    last = goal.GetFireTimer();
    if (frame == 0) EXPECT_FLOAT_EQ(goal.GetFireTimer(), 0.125f) << "at once";
  }
  EXPECT_EQ(volleys, 4) << "at 0, 0.15, 0.3 and 0.45 s";
  EXPECT_EQ(goal.GetStatus(), Goal::Status_Charging);
  // Past the opponent: running out, no more fire, then the next lap once the move is stopping.
  bike.at = mlVector3D(70, 0, 0);
  const float timer = goal.GetFireTimer();
  goal.Update(0.05f);
  EXPECT_EQ(goal.GetStatus(), Goal::Status_RunningOut);
  EXPECT_EQ(goal.GetFireTimer(), timer);
  goal.Update(0.05f);
  EXPECT_EQ(goal.GetStatus(), Goal::Status_RunningOut);
  move->command.stopping = true;
  goal.Update(0.05f);
  EXPECT_EQ(goal.GetStatus(), Goal::Status_Circuit);
  EXPECT_EQ(goal.GetLap(), 1);
  EXPECT_FALSE(goal.Finished());
}

// The aim point beyond the opponent lies off the map: the bike aims at the farthest place on the line through
// the opponent that the map still holds (not at a nearer piece of map off that line, nor at the closest
// reachable place, which may lie to one side), so that the charge still runs through the opponent; an aim point
// on the map is kept; an opponent off the map itself is charged at the closest place the bike can reach.
TEST_F(JetBikeAttack, AnAimPointBeyondTheMapsEdgeIsPulledBackAlongTheChargeOntoTheMap) {
  gmPathfinderMap map;
  tsPathfind::AddBox(map, 0, mlVector3D(-200, -50, -10), mlVector3D(100, 50, 10));
  tsPathfind::AddBox(map, 1, mlVector3D(180, -50, -10), mlVector3D(250, 30, 10));
  map.Finish();
  StartMap(&map);
  struct Case {
    const char* what;
    mlVector3D bike, opponent;
    float x, y, tolerance;
  };
  const float beyond = Goal::GetPoint(15).Magnitude();
  // A slanting charge: from (0, 0) through (60, 20) the line leaves the map at x 100, y 33.3, where a point
  // moved to the closest reachable place would lie at about y 50.
  const Case cases[] = {
      {"beyond the edge, off the ground the bike stands on", mlVector3DZero, mlVector3D(60, 0, 0), 100.0f, 0.0f, 0.5f},
      {"slanting beyond the edge", mlVector3DZero, mlVector3D(60, 20, 0), 100.0f, 33.33f, 0.5f},
      {"on the map", mlVector3DZero, mlVector3D(-50, 0, 0), -50.0f - beyond, 0.0f, 1e-2f},
      {"the opponent off the map", mlVector3D(90, 40, 0), mlVector3D(120, 40, 0), 99.5f, 40.0f, 1e-2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opponent(c.opponent);
    bike.at = c.bike;
    // Facing the opponent, 3 degrees off.
    const mlVector3D to = c.opponent - c.bike;
    const float ahead = std::atan2(to.y, to.x);
    bike.facing = mlQuaternionIdentity;
    goal.Initialise(nullptr);
    auto* move = NewMove();
    bike.AddToPlan(move);
    while (goal.GetPointIndex() < Goal::GetPointCount()) goal.FindNextPosition(move->destination);
    goal.Update(0.0f);
    ASSERT_EQ(goal.GetStatus(), Goal::Status_LiningUp);
    bike.facing = mlQuaternion(mlAxis::Z, ahead + 0.0523599f);
    goal.Update(0.1f);
    ASSERT_EQ(goal.GetStatus(), Goal::Status_LiningUp);
    EXPECT_NEAR(move->destination.x, c.x, c.tolerance);
    EXPECT_NEAR(move->destination.y, c.y, c.tolerance);
    EXPECT_LE(move->destination.x, c.x) << "never past the edge";
    EXPECT_NE(gmPathfinderManager::OnMap(move->destination, 0), nullptr);
    bike.ClearPlan(true);
  }
}

TEST_F(JetBikeAttack, ABikeOnTheOpponentCannotLineUpAndStartsTheNextLap) {
  StartMap(nullptr);
  Opponent(mlVector3D(0, 5, 0));
  goal.Initialise(nullptr);
  auto* move = NewMove();
  bike.AddToPlan(move);
  move->command.stopping = true;
  goal.Update(0.0f);
  move->command.stopping = false;
  ASSERT_EQ(goal.GetStatus(), Goal::Status_LiningUp);
  bike.at = mlVector3D(0, 5, 0);
  bike.facing = mlQuaternion(mlAxis::Z, 1.0f);
  goal.Update(0.1f);
  EXPECT_EQ(goal.GetStatus(), Goal::Status_Circuit);
  EXPECT_EQ(goal.GetLap(), 1);
  EXPECT_EQ(goal.GetPointIndex(), 0);
  const mlVector3D turned = goal.GetCircuitFrame().GetRotation().TransformVectorX();
  EXPECT_NEAR(turned.x, -1.0f, 1e-5f) << "lap 1 turns the circuit half round";
}

}  // namespace jetBikeAttackGoalTest
