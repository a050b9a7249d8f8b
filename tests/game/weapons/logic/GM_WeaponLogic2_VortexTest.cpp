// The vortex ball's motion against a small strip world: its launch along the aim, the fall under five times
// gravity off a ledge, the landing and the roll along the ground, the climb onto a step, the walls that
// keep it out, and its place handed to the collision helper.
#include "game/weapons/logic/GM_WeaponLogic2_Vortex.h"

#include "collision/PL_CollisionHelper.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace weaponLogic2VortexTest {

using Logic = gmWeaponLogic2_Vortex;

constexpr float kFrame = 1.0f / 60.0f;

void ExpectAt(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A ball over its own helper, launched as the vortex projectile launches it: Init, then its data.
struct Ball {
  Ball() { logic.SetCollisionHelper(&helper); }
  void Launch(const mlVector3D& at, const mlVector3D& aim, float speed) {
    logic.Init();
    logic.SetData(at, mlQuaternionIdentity, aim, speed);
  }
  plCollisionHelper helper;
  Logic logic;
};

// A world of strips read as the game reads its collision scene.
class VortexWorld : public ::testing::Test {
 protected:
  void Load(const std::vector<ts::StripData>& strips) { ASSERT_NE(ts::LoadStripScene(strips, {"Ground"}), nullptr); }
  // A vertical face across y in [-20, 20] at x, from z0 to z1, facing -x (towards a ball coming along +x)
  // or +x.
  static ts::StripData Face(float x, float z0, float z1, bool facingMinusX) {
    const mlVector3D low0(x, -20.0f, z0), low1(x, 20.0f, z0), high0(x, -20.0f, z1), high1(x, 20.0f, z1);
    return facingMinusX ? ts::Quad(low0, low1, high0, high1, "Ground") : ts::Quad(low0, high0, low1, high1, "Ground");
  }

  ts::CollisionSceneRun scene;
};

TEST(VortexMotion, TheLaunchFollowsTheAimAndTheSpeedItIsGiven) {
  Ball ball;
  ball.logic.Init();
  EXPECT_TRUE(ball.logic.IsActive());
  EXPECT_EQ(ball.logic.GetSpeed(), 25.0f);
  EXPECT_EQ(ball.logic.GetStepHeight(), 5.0f);
  ExpectAt(ball.logic.GetRollVelocity(), mlVector3D(25.0f, 0.0f, 0.0f));

  const mlVector3D aim(0.0f, 0.6f, 0.8f);
  const mlQuaternion turned(0.0f, 0.0f, 0.0f, 1.0f);
  ball.logic.SetData(mlVector3D(1.0f, 2.0f, 3.0f), turned, aim, 80.0f);
  ExpectAt(ball.logic.GetRollVelocity(), aim * 80.0f);
  EXPECT_EQ(ball.logic.GetSpeed(), 80.0f);
  mlVector3D position, direction;
  mlQuaternion rotation;
  ball.logic.GetData(position, rotation, direction);
  ExpectAt(position, mlVector3D(1.0f, 2.0f, 3.0f));
  ExpectAt(direction, aim);
  EXPECT_EQ(rotation.z, 1.0f);

  // No world: one free step along the aim, less the fall.
  ball.logic.Update(0.1f);
  ExpectAt(ball.logic.GetBallPosition(), mlVector3D(1.0f, 2.0f + 4.8f, 3.0f + (64.0f - 4.9f) * 0.1f));
  ExpectAt(ball.logic.GetPosition(), ball.logic.GetBallPosition());
  EXPECT_EQ(ball.logic.GetOrientation().w, 1.0f) << "the ball does not turn its helper";

  // The next shot: reset, then fired along another aim at another speed.
  ball.logic.Reset();
  EXPECT_FALSE(ball.logic.IsActive());
  ball.Launch(mlVector3D(0.0f, 0.0f, 50.0f), mlVector3D(-1.0f, 0.0f, 0.0f), 40.0f);
  EXPECT_TRUE(ball.logic.IsActive());
  // Not the last shot's aim at 25.
  ExpectAt(ball.logic.GetRollVelocity(), mlVector3D(-40.0f, 0.0f, 0.0f));
}

TEST_F(VortexWorld, ABallRollingOffALedgeFallsUnderFiveTimesGravityAndRollsOnWhereItLands) {
  Load({ts::FlatStrip(-10.0f, -20.0f, 2.0f, 20.0f, 10.0f, "Ground"),
        ts::FlatStrip(-10.0f, -20.0f, 60.0f, 20.0f, 0.0f, "Ground")});
  Ball ball;
  ball.Launch(mlVector3D(0.0f, 0.0f, 10.0f), mlVector3D(1.0f, 0.0f, 0.0f), 25.0f);
  const float dt = 0.02f;
  std::vector<float> heights;
  std::vector<float> along;
  for (int frame = 0; frame < 60; ++frame) {
    ball.logic.Update(dt);
    heights.push_back(ball.logic.GetBallPosition().z);
    along.push_back(ball.logic.GetBallPosition().x);
    EXPECT_NEAR(along.back() - (frame > 0 ? along[frame - 1] : 0.0f), 0.5f, 1e-4f) << "25 a second along x, " << frame;
  }
  EXPECT_EQ(heights[0], 10.0f) << "on the ledge";
  EXPECT_EQ(heights[3], 10.0f);
  // Off the ledge, the fall's second difference is the pull.
  int falling = 0;
  for (size_t i = 6; i + 1 < heights.size() && heights[i + 1] > 0.5f; ++i) {
    const float pull = (heights[i + 1] - 2.0f * heights[i] + heights[i - 1]) / (dt * dt);
    EXPECT_NEAR(pull, -49.0f, 0.05f) << i;
    ++falling;
  }
  EXPECT_GE(falling, 20);
  EXPECT_GE(heights.back(), 0.0f) << "landed, not through the ground";
  EXPECT_LE(heights.back(), 49.0f * dt * dt);
  EXPECT_EQ(ball.logic.GetRollVelocity().z, 0.0f) << "the ground takes the fall";
  EXPECT_NEAR(ball.logic.GetRollVelocity().x, 25.0f, 1e-4f);
  ExpectAt(ball.logic.GetPosition(), ball.logic.GetBallPosition(), 1e-6f);
  EXPECT_TRUE(ball.logic.IsActive()) << "the family ends the flight";
}

TEST_F(VortexWorld, ABallClimbsAStepUpToFiveHighAndAHigherOneStopsItInFront) {
  const struct {
    float height;
    bool climbs;
  } cases[] = {{1.0f, true}, {4.5f, true}, {5.0f, true}, {5.5f, false}, {12.0f, false}};
  const float face = 10.3f;
  for (const auto& c : cases) {
    Load({ts::FlatStrip(-20.0f, -20.0f, face, 20.0f, 0.0f, "Ground"), Face(face, 0.0f, c.height, true),
          ts::FlatStrip(face, -20.0f, 60.0f, 20.0f, c.height, "Ground")});
    Ball ball;
    ball.Launch(mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f), 25.0f);
    for (int frame = 0; frame < 60; ++frame) ball.logic.Update(kFrame);
    const mlVector3D at = ball.logic.GetBallPosition();
    if (c.climbs) {
      EXPECT_NEAR(at.z, c.height, 0.02f) << c.height;
      EXPECT_NEAR(at.x, 25.0f, 0.1f) << "rolling on over the step, " << c.height;
    } else {
      EXPECT_NEAR(at.x, face - 1.0f, 1e-3f) << "one unit in front of the wall, " << c.height;
      EXPECT_NEAR(at.z, 0.0f, 0.02f) << c.height;
      EXPECT_NEAR(ball.logic.GetRollVelocity().x, 0.0f, 1e-4f) << "no longer rolling into it, " << c.height;
    }
  }
}

// A ball falling fast onto a slope that rises towards +x slides down it along (-1, 0, -1); a wall facing
// +x stands in the way of the slide.
TEST_F(VortexWorld, AWallMetOnTheWayIsLeftOneUnitOutAlongItsNormal) {
  const struct {
    float wall;
    mlVector3D expected;
    float velocityX;
  } cases[] = {
      // Met 4.25 above the slid place: one unit out, the slide goes on.
      {-6.0f, mlVector3D(-5.0f, 0.0f, 14.004f), -102.45f},
      // Met 0.65 above it: one unit out as well, no longer moving into the wall.
      {-9.6f, mlVector3D(-8.6f, 0.0f, 10.401f), 0.0f},
  };
  for (const auto& c : cases) {
    Load({ts::Quad(mlVector3D(-3.0f, -5.0f, 12.0f), mlVector3D(-3.0f, 5.0f, 12.0f), mlVector3D(3.0f, -5.0f, 18.0f),
                   mlVector3D(3.0f, 5.0f, 18.0f), "Ground"),
          Face(c.wall, 0.0f, 30.0f, false)});
    Ball ball;
    ball.Launch(mlVector3D(0.0f, 0.0f, 20.0f), mlVector3D(0.0f, 0.0f, -1.0f), 200.0f);
    ball.logic.Update(0.1f);
    ExpectAt(ball.logic.GetBallPosition(), c.expected, 0.01f);
    EXPECT_NEAR(ball.logic.GetRollVelocity().x, c.velocityX, 0.01f) << c.wall;
    EXPECT_NEAR(ball.logic.GetRollVelocity().z, -102.45f, 0.01f) << c.wall;
  }

  // Without the wall the slide runs its full step.
  Load({ts::Quad(mlVector3D(-3.0f, -5.0f, 12.0f), mlVector3D(-3.0f, 5.0f, 12.0f), mlVector3D(3.0f, -5.0f, 18.0f),
                 mlVector3D(3.0f, 5.0f, 18.0f), "Ground")});
  Ball ball;
  ball.Launch(mlVector3D(0.0f, 0.0f, 20.0f), mlVector3D(0.0f, 0.0f, -1.0f), 200.0f);
  ball.logic.Update(0.1f);
  ExpectAt(ball.logic.GetBallPosition(), mlVector3D(-10.245f, 0.0f, 9.755f), 0.01f);
}

}  // namespace weaponLogic2VortexTest
