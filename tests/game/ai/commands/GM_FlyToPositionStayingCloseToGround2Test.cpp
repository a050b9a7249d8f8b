// The drone's ground-hugging flight over a level's collision: the height closing a twelfth of the way to the
// band 0.85 to 1.15 times the ideal height above the ground ahead, no descent over ground that falls away a
// unit or more, the height kept where there is no ground, the heading limited by the record's turn rate or
// never changed with a fixed heading, and a stop that flies on until the path is done.
#include "game/ai/commands/GM_Command_FlyToPositionStayingCloseToGround2.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace flyCloseToGroundTest {

using tsLevelCollision::LevelCollision;

constexpr float c_dt = 1.0f / 30.0f;
constexpr float c_pi = 3.14159265f;

// The drone's steering: 25 a second at most, 15 a second squared, nobody pushing.
utSteeringPath_StaticData DroneSteering() {
  utSteeringPath_StaticData s;
  s.maxSpeed = 25.0f;
  s.maxAcceleration = 15.0f;
  s.maxTurnRate = 2.0f * c_pi;
  s.avoidTrees = false;
  s.avoidCreatureTypes = utSteeringPath_StaticData::c_avoidNobody;
  return s;
}

class FlyCloseToGround : public tsCommand::Fixture {
 protected:
  // A drone at `at` facing +x with a command on the record, flying to `to`.
  gmCommand_FlyToPositionStayingCloseToGround2& Fly(const mlVector3D& at, const mlVector3D& to, bool fixedHeading) {
    tsCommand::Actor& body = Make(false);
    m_soldiers.push_back(std::make_unique<tsCommand::Soldier>(body));
    body.SetPosition(at);
    body.SetOrientation(mlQuaternionIdentity);
    m_records.push_back(std::make_unique<gmCommand_FlyToPositionStayingCloseToGround2_StaticData>());
    m_records.back()->fixedHeading = fixedHeading;
    m_records.back()->turnRate = fixedHeading ? 3.4e37f : c_pi;
    m_commands.push_back(std::make_unique<gmCommand_FlyToPositionStayingCloseToGround2>(&body, &m_steering, m_records.back().get()));
    m_paths.push_back(std::make_unique<utPathResult>());
    utPathResult& path = *m_paths.back();
    path.m_creature = m_soldiers.back().get();
    path.SetFake(at, to);
    m_commands.back()->Start(&path);
    return *m_commands.back();
  }
  static gmActorSimple& Body(gmCommand_FlyToPositionStayingCloseToGround2& fly) { return *fly.GetActor(); }
  static float Heading(gmCommand_FlyToPositionStayingCloseToGround2& fly) {
    const mlVector3D x = Body(fly).GetOrientation().TransformVectorX();
    return std::atan2(x.y, x.x);
  }

  utSteeringPath_StaticData m_steering = DroneSteering();
  std::vector<std::unique_ptr<tsCommand::Soldier>> m_soldiers;
  std::vector<std::unique_ptr<gmCommand_FlyToPositionStayingCloseToGround2_StaticData>> m_records;
  std::vector<std::unique_ptr<utPathResult>> m_paths;
  std::vector<std::unique_ptr<gmCommand_FlyToPositionStayingCloseToGround2>> m_commands;
};

TEST_F(FlyCloseToGround, TheHeightClosesATwelfthOfTheWayToTheBandAboveTheGround) {
  LevelCollision level({ts::FlatStrip(-100, -100, 100, 100, 0, "Floor")}, {"Floor"});
  struct Case {
    float height;
    float target;
  };
  // Above the band the look-ahead point comes down to 4.6, below it up to 3.4, inside it stays.
  for (const Case& c : {Case{5.0f, 4.6f}, Case{4.0f, 4.0f}, Case{4.6f, 4.6f}, Case{3.0f, 3.4f}, Case{2.0f, 3.4f}}) {
    SCOPED_TRACE(c.height);
    gmCommand_FlyToPositionStayingCloseToGround2& fly = Fly({0, 0, c.height}, {40, 0, c.height}, false);
    fly.Update(c_dt);
    EXPECT_TRUE(fly.IsActive());
    EXPECT_NEAR(Body(fly).GetPosition().z, c.height + (c.target - c.height) / 12.0f, 1e-4f);
    EXPECT_GT(Body(fly).GetPosition().x, 0.0f) << "on along the path";
  }
}

TEST_F(FlyCloseToGround, OverGroundFallingAwayAUnitOrMoreItHoldsItsHeightInsteadOfSinking) {
  struct Case {
    float drop;
    bool sinks;
  };
  for (const Case& c : {Case{1.0f, false}, Case{2.0f, false}, Case{0.5f, true}}) {
    SCOPED_TRACE(c.drop);
    // The drone 5 above the upper floor just short of its edge at x 0; the look-ahead lies over the lower one.
    LevelCollision level({ts::FlatStrip(-100, -100, 0, 100, 0, "Upper"), ts::FlatStrip(0, -100, 100, 100, -c.drop, "Lower")},
                         {"Upper", "Lower"});
    gmCommand_FlyToPositionStayingCloseToGround2& fly = Fly({-0.05f, 0, 5}, {40, 0, 5}, false);
    fly.Update(c_dt);
    EXPECT_EQ(Body(fly).GetPosition().z < 5.0f, c.sinks) << Body(fly).GetPosition().z;
    EXPECT_LE(Body(fly).GetPosition().z, 5.0f);
    m_commands.clear();
    m_soldiers.clear();
  }
}

TEST_F(FlyCloseToGround, WithoutGroundAheadItKeepsItsHeight) {
  LevelCollision level({ts::FlatStrip(-100, -100, -50, 100, 0, "Floor")}, {"Floor"});
  gmCommand_FlyToPositionStayingCloseToGround2& fly = Fly({0, 0, 9}, {40, 0, 9}, false);
  for (int i = 0; i < 10; ++i) fly.Update(c_dt);
  EXPECT_FLOAT_EQ(Body(fly).GetPosition().z, 9.0f);
  EXPECT_GT(Body(fly).GetPosition().x, 0.0f);
}

TEST_F(FlyCloseToGround, TheFlyRecordTurnsAtMostPiASecondTowardsItsWaypointAndTheFixedHeadingNever) {
  LevelCollision level({ts::FlatStrip(-100, -100, 100, 100, 0, "Floor")}, {"Floor"});
  gmCommand_FlyToPositionStayingCloseToGround2& fly = Fly({0, 0, 4}, {0, -40, 4}, false);
  gmCommand_FlyToPositionStayingCloseToGround2& strafe = Fly({10, 0, 4}, {10, -40, 4}, true);
  for (int i = 1; i <= 5; ++i) {
    fly.Update(c_dt);
    strafe.Update(c_dt);
    EXPECT_NEAR(Heading(fly), -c_pi * c_dt * static_cast<float>(i), 1e-3f) << i;
    EXPECT_FLOAT_EQ(Heading(strafe), 0.0f) << i;
  }
  EXPECT_LT(Body(strafe).GetPosition().y, 0.0f) << "the strafing drone moves all the same";
}

TEST_F(FlyCloseToGround, AStopFliesOnUntilThePathEndsAndItStopsItselfWithinItsStoppingDistance) {
  LevelCollision level({ts::FlatStrip(-100, -100, 100, 100, 0, "Floor")}, {"Floor"});
  gmCommand_FlyToPositionStayingCloseToGround2& told = Fly({0, 0, 4}, {30, 0, 4}, false);
  for (int i = 0; i < 15; ++i) told.Update(c_dt);
  const float before = Body(told).GetPosition().x;
  told.Stop();
  EXPECT_TRUE(told.Stopping());
  told.Update(c_dt);
  EXPECT_TRUE(told.IsActive()) << "not halted at once";
  EXPECT_GT(Body(told).GetPosition().x, before);

  gmCommand_FlyToPositionStayingCloseToGround2& left = Fly({0, 10, 4}, {30, 10, 4}, false);
  int frames = 0;
  while (left.IsActive() && frames < 900) {
    left.Update(c_dt);
    ++frames;
  }
  EXPECT_FALSE(left.IsActive()) << "it comes to rest at the path's end";
  EXPECT_TRUE(left.Stopping()) << "it told itself to stop on the way";
  EXPECT_NEAR(Body(left).GetPosition().x, 30.0f, 1.0f);
  left.SnapStop();
  EXPECT_FALSE(left.IsActive());
}

}  // namespace flyCloseToGroundTest
