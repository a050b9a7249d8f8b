// The other third-person camera scripts: the behind camera's smoothed heading, the orbit camera under the
// sticks, the fixed-orbit camera's zoom limits and spin, the multiplayer camera that holds two robots and
// moves nothing, the creature camera's tilted offset.
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/render/cameras/GM_ThirdPersonBehindCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonCreatureCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonFixedOrbitCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonMultiplayerCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonOrbitCameraScript.h"
#include "tests/game/render/TS_CameraScriptFixture.h"

#include <cmath>

namespace {

using namespace camtest;

class ThirdPersonScripts : public RobotTest {
 protected:
  ThirdPersonScripts() : robot(0, scene, 0, mlVector3D(2.0f, -1.0f, 0.0f), 0.0f, 1.0f) {}
  gmMorphonCreature robot;
};

TEST_F(ThirdPersonScripts, TheBehindHeadingClosesFifteenPercentOfTheGapTheShortWay) {
  gmThirdPersonBehindCameraScript script;
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 70.0f);
  const mlVector3D before = script.GetPosition();
  Update(script);
  EXPECT_EQ(script.GetPosition().x, before.x) << "without a target nothing moves";
  script.SetTarget(&robot, nullptr);
  ASSERT_EQ(script.GetTargetRobot(), &robot);
  robot.SetAim(0.0f, 170.0f * kDegrees);
  for (int i = 0; i < 300; ++i) Update(script);
  EXPECT_NEAR(script.GetHeading(), 170.0f * kDegrees, 1e-3f);
  // The facing jumps to -170: the gap is 20 degrees through 180, not 340 back through 0.
  robot.SetAim(0.0f, -170.0f * kDegrees);
  float heading = script.GetHeading();
  for (int i = 0; i < 3; ++i) {
    const float gap = mlAngleNormalise(-170.0f * kDegrees - heading);
    ASSERT_GT(gap, 0.0f) << "the short way is up through 180";
    Update(script);
    heading = mlAngleNormalise(heading + 0.15f * gap);
    EXPECT_NEAR(mlAngleNormalise(script.GetHeading() - heading), 0.0f, 1e-5f);
    EXPECT_GE(script.GetHeading(), -mlPi);
    EXPECT_LT(script.GetHeading(), mlPi);
  }
  // 173, 175.55, 177.7175 degrees.
  EXPECT_NEAR(mlAngleNormalise(script.GetHeading() - 177.7175f * kDegrees), 0.0f, 1e-3f);
  for (int i = 0; i < 300; ++i) Update(script);
  EXPECT_NEAR(mlAngleNormalise(script.GetHeading() + 170.0f * kDegrees), 0.0f, 1e-3f);
  // 6 back and 4.9 up in the heading's frame, looking 3.5 above the robot.
  const float h = script.GetHeading();
  ExpectNear(script.GetPosition(), mlVector3D(2.0f - 6.0f * std::cos(h), -1.0f - 6.0f * std::sin(h), 4.9f), 1e-3f);
  ExpectNear(script.GetFocusPoint(), mlVector3D(2.0f, -1.0f, 3.5f), 1e-5f);
}

TEST_F(ThirdPersonScripts, ACreatureThatIsNoRobotClearsTheBehindAndFixedOrbitTargets) {
  StandingCreature grunt(0x400, mlVector3D(5.0f, 5.0f, 0.0f));
  gmThirdPersonBehindCameraScript behind;
  gmThirdPersonFixedOrbitCameraScript orbit(nullptr, mlAxis::Z, 1.0f);
  behind.SetTarget(&robot, nullptr);
  orbit.SetTarget(&robot, nullptr);
  ASSERT_EQ(behind.GetTargetRobot(), &robot);
  ASSERT_EQ(orbit.GetTargetRobot(), &robot);
  behind.SetTarget(&grunt, nullptr);
  orbit.SetTarget(&grunt, nullptr);
  EXPECT_EQ(behind.GetTargetRobot(), nullptr);
  EXPECT_EQ(orbit.GetTargetRobot(), nullptr);
  // A creature of the robot's type bit that is no robot object is not followed either.
  StandingCreature impostor(0x2, mlVector3D(0.0f, 0.0f, 0.0f));
  behind.SetTarget(&impostor, nullptr);
  EXPECT_EQ(behind.GetTargetRobot(), nullptr);
}

TEST_F(ThirdPersonScripts, TheFixedOrbitRefusesAZoomTo3OrLessAnd20OrMore) {
  gmThirdPersonFixedOrbitCameraScript script(nullptr, mlAxis::Z, 1.0f);
  script.SetTarget(&robot, nullptr);
  const float start = script.GetOffset().Magnitude();
  EXPECT_NEAR(start, std::sqrt(64.0f + 6.5f * 6.5f), 1e-5f);
  ExpectNear(script.GetPosition(), mlVector3D(2.0f - 8.0f, -1.0f, 6.5f), 1e-5f);
  ExpectNear(script.GetFocusPoint(), mlVector3D(2.0f, -1.0f, 4.5f), 1e-5f);
  // The camera stick pushed down (vertical axis positive) grows the offset 4% an update, up shrinks it.
  for (const std::uint8_t stick : {std::uint8_t(255), std::uint8_t(0)}) {
    SCOPED_TRACE(int(stick));
    Sticks(128, stick, 128, 128);
    const float a = robot.GetCommandAxis(gmThirdPersonFixedOrbitCameraScript::c_commandZoom);
    ASSERT_GT(std::fabs(a), 0.5f);
    float expected = script.GetOffset().Magnitude();
    for (int i = 0; i < 200; ++i) {
      Update(script);
      const float candidate = expected * (1.0f + 0.04f * a);
      if (candidate > 3.0f && candidate < 20.0f) expected = candidate;
      ASSERT_NEAR(script.GetOffset().Magnitude(), expected, 1e-3f) << i;
    }
    // Held at the last length it accepted, one step short of the limit.
    if (a > 0.0f) {
      EXPECT_LT(expected, 20.0f);
      EXPECT_GE(expected * (1.0f + 0.04f * a), 20.0f);
    } else {
      EXPECT_GT(expected, 3.0f);
      EXPECT_LE(expected * (1.0f + 0.04f * a), 3.0f);
    }
    ExpectNear(script.GetPosition(), script.GetAnchor(), 0.0f);
  }
  // The horizontal axis spins it about the robot, 4.5 degrees an update at most.
  Sticks(255, 128, 128, 128);
  const float b = robot.GetCommandAxis(gmThirdPersonFixedOrbitCameraScript::c_commandSpin);
  const mlVector3D before = script.GetPosition() - robot.GetPosition();
  Update(script);
  const mlVector3D after = script.GetPosition() - robot.GetPosition();
  const float turned = mlAngleNormalise(std::atan2(after.y, after.x) - std::atan2(before.y, before.x));
  EXPECT_NEAR(turned, -b * 0.05f * mlHalfPi, 1e-4f);
  EXPECT_NEAR(after.z, before.z, 1e-4f);
}

TEST_F(ThirdPersonScripts, TheOrbitDistanceHasNoLimitAndPassesThroughTheCentre) {
  gxSceneNode root;
  gxSceneNode node;
  node.SetParent(&root, gxSceneNode::kLastChild);
  node.SetPosition(mlVector3D(10.0f, 0.0f, 0.0f));
  gmThirdPersonOrbitCameraScript script(nullptr, mlAxis::Z, 1.0f);
  Update(script);
  ExpectNear(script.GetPosition(), mlVector3D(1.0f, 0.0f, 0.0f), 0.0f);
  script.SetTarget(nullptr, &node);
  // The left stick pushed up (axis negative) moves it out; pulled down, in, through the centre and beyond.
  Sticks(128, 128, 128, 255);
  const float c = -0.5f * pad.input.GetAxis(-1, gmThirdPersonOrbitCameraScript::c_commandDistance);
  ASSERT_LT(c, -0.2f);
  float distance = 3.0f;
  for (int i = 0; i < 40; ++i) {
    Update(script);
    distance += c * 0.3f;
    ASSERT_NEAR(script.GetDistance(), distance, 1e-4f);
  }
  EXPECT_LT(script.GetDistance(), 0.0f);
  // Heading and pitch 0: the camera stands along -X of the centre once the distance is negative.
  EXPECT_NEAR(script.GetPosition().x, 10.0f + script.GetDistance(), 1e-3f);
  EXPECT_NEAR(script.GetPosition().z, 3.5f, 1e-4f);
  ExpectNear(script.GetFocusPoint(), mlVector3D(10.0f, 0.0f, 3.5f), 1e-5f);
  // The camera stick's horizontal axis turns the heading by its half cubed, times 20 degrees.
  Sticks(255, 128, 128, 128);
  const float a = 0.5f * pad.input.GetAxis(-1, gmThirdPersonOrbitCameraScript::c_commandHeading);
  Update(script);
  EXPECT_NEAR(script.GetHeading(), a * a * a * 20.0f * kDegrees, 1e-5f);
}

TEST_F(ThirdPersonScripts, TheMultiplayerScriptKeepsTwoRobotsAndMovesNothing) {
  gmThirdPersonMultiplayerCameraScript script;
  gmMorphonCreature second(0, scene, 0, mlVector3D(-4.0f, 0.0f, 0.0f), 0.0f, 1.0f);
  gmMorphonCreature third(0, scene, 0, mlVector3D(9.0f, 0.0f, 0.0f), 0.0f, 1.0f);
  StandingCreature grunt(0x400, mlVector3D(0.0f, 0.0f, 0.0f));
  script.SetTarget(&grunt, nullptr);
  EXPECT_EQ(script.GetFirstRobot(), nullptr);
  script.SetTarget(&robot, nullptr);
  script.SetTarget(&second, nullptr);
  script.SetTarget(&third, nullptr);
  EXPECT_EQ(script.GetFirstRobot(), &robot);
  EXPECT_EQ(script.GetSecondRobot(), &second);
  const mlVector3D position = script.GetPosition();
  const mlVector3D focus = script.GetFocusPoint();
  Update(script);
  ExpectNear(script.GetPosition(), position, 0.0f);
  ExpectNear(script.GetFocusPoint(), focus, 0.0f);
  EXPECT_EQ(script.GetFieldOfView(), 90.0f);
}

TEST_F(ThirdPersonScripts, TheCreatureCameraTurnsItsOffsetWithTheHeadingAndTiltsIt25Degrees) {
  gmThirdPersonCreatureCameraScript script;
  StandingCreature grunt(0x400, mlVector3D(3.0f, 4.0f, 1.0f), mlHalfPi);
  script.SetTarget(&grunt, nullptr);
  script.SetOffsetFromTarget(mlVector3D(-10.0f, 0.0f, 0.0f));
  Update(script);
  // Tilted about Y by 25 degrees, -X lifts: (-10 cos 25, 0, 10 sin 25), then turned a quarter about Z.
  const float c = std::cos(gmThirdPersonCreatureCameraScript::c_tilt);
  const float s = std::sin(gmThirdPersonCreatureCameraScript::c_tilt);
  ExpectNear(script.GetPosition(), mlVector3D(3.0f, 4.0f - 10.0f * c, 1.0f + 10.0f * s), 1e-4f);
  ExpectNear(script.GetFocusPoint(), grunt.m_position, 0.0f);
}

}  // namespace
