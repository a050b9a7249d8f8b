// The player robot's over-the-shoulder camera: distance and pivot along the character's tuning curves by the
// aim's pitch, the boost of a dash, the ground hold's drop, the freeze while fading out, and the radial
// interpolations.
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "graphics/scene/GX_Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Holds the first character's tuning data and a robot at (3, -2, 0), whose uneven coordinates show
// up a mixed axis. There are no views here, so results come from the script, the robot and the
// tuning data.
class ThirdPerson : public ::testing::Test {
 protected:
  ThirdPerson()
      : character(*gmMetaGame::GetStaticData()->GetHeliantStaticData(0)),
        robot(0, scene, 0, mlVector3D(3.0f, -2.0f, 0.0f), 0.0f, 1.0f) {}

  // A cubic Bezier curve whose last two control points are both the looking-down value. It starts
  // at up for t = 0 and ends at down for t = 1; halfway the weights are 0.125, 0.375 and 0.375 +
  // 0.125 = 0.5.
  float Curve(float up, float forward, float down, float t) const {
    const float u = 1.0f - t;
    return u * u * u * up + 3.0f * u * u * t * forward + 3.0f * u * t * t * down + t * t * t * down;
  }
  void Update(gmThirdPersonCameraScriptThree& script, float dt) {
    // Camera place and field of view are passed as zero, so what the script reports must come from
    // the robot and its character.
    script.Update(dt, mlVector3DZero, mlQuaternionIdentity, mlVector3DZero, 0.0f);
  }

  const gmMetaGameHeliantStaticData& character;
  // Declared before the robot because members are built in order of declaration and the robot's
  // constructor takes the scene.
  gxScene scene;
  gmMorphonCreature robot;
};

TEST_F(ThirdPerson, DistanceAndPivotFollowTheAimsPitchAlongTheCurves) {
  const gmMetaGameHeliantStaticData& c = character;
  struct Case {
    float pitch;
    float t;
  };
  // t is 0.5 + pitch / pi, so a quarter turn up or down reaches an end of the curve. The last row
  // goes past it: pitch 2 gives t of about 1.137, and the curve is carried on beyond its end, not
  // held at 1.
  const Case cases[] = {{0.0f, 0.5f}, {-mlHalfPi, 0.0f}, {mlHalfPi, 1.0f}, {-0.3f, 0.5f - 0.3f / mlPi},
                        {2.0f, 0.5f + 2.0f / mlPi}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pitch);
    robot.SetAim(k.pitch, 0.0f);
    const float distance =
        Curve(c.m_cameraDistanceLookingUp, c.m_cameraDistanceLookingForward, c.m_cameraDistanceLookingDown, k.t);
    EXPECT_NEAR(GetThirdPersonCameraDistance(&robot), distance, 1e-4f);
    const mlVector3D pivot = GetThirdPersonCameraPivotPoint(&robot);
    // At yaw 0 the offset is not turned, so its x adds straight to the robot's 3.
    EXPECT_NEAR(pivot.x, 3.0f + Curve(c.m_cameraPivotLookingUp.x, c.m_cameraPivotLookingForward.x,
                                      c.m_cameraPivotLookingDown.x, k.t), 1e-4f);
    EXPECT_NEAR(pivot.z, Curve(c.m_cameraPivotLookingUp.z, c.m_cameraPivotLookingForward.z,
                               c.m_cameraPivotLookingDown.z, k.t), 1e-4f);
  }
  // Level: an eighth of the looking-up distance, three eighths of the forward one, half the looking-down one.
  robot.SetAim(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(GetThirdPersonCameraDistance(&robot), 0.125f * c.m_cameraDistanceLookingUp +
                                                            0.375f * c.m_cameraDistanceLookingForward +
                                                            0.5f * c.m_cameraDistanceLookingDown);
  // The pivot's offset turns with the yaw: a quarter turn takes its side offset behind.
  robot.SetAim(0.0f, mlHalfPi);
  const float side = Curve(c.m_cameraPivotLookingUp.y, c.m_cameraPivotLookingForward.y, c.m_cameraPivotLookingDown.y,
                           0.5f);
  const float ahead = Curve(c.m_cameraPivotLookingUp.x, c.m_cameraPivotLookingForward.x,
                            c.m_cameraPivotLookingDown.x, 0.5f);
  // A quarter turn takes (ahead, side) to (-side, ahead), which is then added to the robot's (3,
  // -2).
  EXPECT_NEAR(GetThirdPersonCameraPivotPoint(&robot).x, 3.0f - side, 1e-5f);
  EXPECT_NEAR(GetThirdPersonCameraPivotPoint(&robot).y, -2.0f + ahead, 1e-5f);
}

TEST_F(ThirdPerson, TargetedItStandsBehindTheRobotAtTheCharactersFieldOfView) {
  gmThirdPersonCameraScriptThree script;
  // The value before a target is set; SetTarget replaces it with the character's own.
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 70.0f);
  script.SetTarget(&robot, nullptr);
  // SetTarget already places the camera, before the first update: 5 behind along the robot's
  // facing, +X, and 3 up.
  EXPECT_FLOAT_EQ(script.GetPosition().x, 3.0f - 5.0f);
  EXPECT_FLOAT_EQ(script.GetPosition().z, 3.0f);
  EXPECT_FLOAT_EQ(script.GetClipOrigin().x, -2.0f);
  EXPECT_FLOAT_EQ(script.GetFocusPoint().x, robot.GetPlayersTargetPosition().x);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), character.m_cameraFieldOfView);
  // Another creature is no robot: the script follows nothing and stays put.
  gmCreatureLightGrunt grunt(nullptr);
  script.SetTarget(&grunt, nullptr);
  EXPECT_EQ(script.GetTargetRobot(), nullptr);
  // Full weight, so that standing still cannot be put down to a script that is faded out.
  script.SetWeight(1.0f);
  script.Update(0.1f, mlVector3DZero, mlQuaternionIdentity, mlVector3DZero, 0.0f);
  EXPECT_EQ(script.GetPosition().x, 0.0f);
  // Without a robot (and without views) only the camera's place, the origin, is taken.
  script.SetTarget(nullptr, nullptr);
  EXPECT_EQ(script.GetTargetRobot(), nullptr);
  // The place behind the robot, x -2, is given up and does not linger as a stale position.
  EXPECT_EQ(script.GetPosition().x, 0.0f);
  EXPECT_EQ(script.GetClipOrigin().z, 0.0f);
}

TEST_F(ThirdPerson, TheCameraStandsBeyondThePivotFromTheAimPoint) {
  gmThirdPersonCameraScriptThree script;
  script.SetTarget(&robot, nullptr);
  script.SetWeight(1.0f);
  Update(script, 1.0f / 30.0f);
  const mlVector3D pivot = GetThirdPersonCameraPivotPoint(&robot);
  // Aim point, pivot and camera lie on one line in that order, so the camera looks past the pivot
  // at the aim point from the curve's distance.
  mlVector3D direction = pivot - robot.GetPlayersLocalTargetPosition();
  direction.Normalise();
  const mlVector3D expected = pivot + direction * GetThirdPersonCameraDistance(&robot);
  EXPECT_FLOAT_EQ(script.GetPosition().x, expected.x);
  EXPECT_FLOAT_EQ(script.GetPosition().y, expected.y);
  EXPECT_FLOAT_EQ(script.GetPosition().z, expected.z);
  // The clip origin is the pivot here, no longer the camera's own place as it was right after
  // SetTarget.
  EXPECT_FLOAT_EQ(script.GetClipOrigin().z, pivot.z);
  EXPECT_FLOAT_EQ(script.GetFocusPoint().x, robot.GetPlayersTargetPosition().x);
  EXPECT_FLOAT_EQ(script.GetUpVector().z, 1.0f);
  EXPECT_FLOAT_EQ(script.GetMotionBlurWeight(), g_defaultMotionBlur);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), character.m_cameraFieldOfView);
}

TEST_F(ThirdPerson, ADashBoostsTheCameraInFifteenUpdatesAndItFallsHalfASecond) {
  gmThirdPersonCameraScriptThree script;
  script.SetTarget(&robot, nullptr);
  // A timer above 0 drives the boost. The script does not count it down, so it stays at 0.3 until
  // the test clears it.
  robot.GetMorphonData().dashTimer = 0.3f;
  float expected = 0.0f;
  for (int update = 1; update <= 15; ++update) {
    // However long the updates are.
    Update(script, update % 2 == 0 ? 0.5f : 0.001f);
    // Each update closes 0.3 of the gap to 0.7: 0.21, then 0.357, and after fifteen about 0.697.
    // The dt has no part in it, which the alternating long and short updates bring out.
    expected += 0.3f * (0.7f - expected);
    ASSERT_FLOAT_EQ(script.GetBoost(), expected) << update;
  }
  EXPECT_GT(script.GetBoost(), 0.69f);
  robot.GetMorphonData().dashTimer = 0.0f;
  const float before = script.GetBoost();
  Update(script, 0.25f);
  // The fall, unlike the rise, does follow dt: 0.5 per second for 0.25 seconds is 0.125.
  EXPECT_FLOAT_EQ(script.GetBoost(), before - 0.125f);
  Update(script, 10.0f);
  // The long update would take the boost far below zero; it stops at exactly 0.
  EXPECT_EQ(script.GetBoost(), 0.0f);
}

TEST_F(ThirdPerson, NearTheCeilingTheCameraPullsInAndWidens) {
  gmThirdPersonCameraScriptThree script;
  script.SetTarget(&robot, nullptr);
  script.SetBoost(0.7f);
  Update(script, 1.0f / 30.0f);
  // SmoothStep of 0.7, the full boost set above. Taking a fall of 0.5 / 30 off first would give
  // about 0.763, which the tolerances below would not accept.
  const float s = 3.0f * 0.49f - 2.0f * 0.343f;
  EXPECT_NEAR(s, 0.784f, 1e-6f);
  const mlVector3D pivot = GetThirdPersonCameraPivotPoint(&robot);
  const float distance = (script.GetPosition() - pivot).Magnitude();
  // 1 - 0.45 x 0.784 = 0.6472, so at this boost the camera keeps about two thirds of its usual
  // distance.
  EXPECT_NEAR(distance / GetThirdPersonCameraDistance(&robot), 0.6472f, 1e-4f);
  // 0.3 + 0.784.
  EXPECT_NEAR(script.GetMotionBlurWeight(), 1.084f, 1e-5f);
  EXPECT_NEAR(script.GetFieldOfView(),
              character.m_cameraFieldOfView + s * (g_gmBulletTimeFOV - character.m_cameraFieldOfView), 1e-4f);
  // The literal 82.44 = 55 + 0.784 x 35 suits a character at 55; the general formula above covers
  // other tuning data.
  if (character.m_cameraFieldOfView == 55.0f) {
    EXPECT_NEAR(script.GetFieldOfView(), 82.44f, 1e-4f);
  }
}

TEST_F(ThirdPerson, TheGroundHoldLowersTheCameraByAtMostNine) {
  struct Case {
    float height, hold, drop;
  };
  // At full hold the drop equals the robot's height until it reaches 9, so 4 gives 4 and 20 gives
  // 9. Half a hold at height 4 gives 2, and no hold gives none however high the robot is.
  const Case cases[] = {{20.0f, 1.0f, 9.0f}, {4.0f, 1.0f, 4.0f}, {4.0f, 0.5f, 2.0f}, {20.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    // The sum labels each row differently (21, 5, 4.5, 20), where the height alone would repeat.
    SCOPED_TRACE(c.height + c.hold);
    robot.Teleport(mlVector3D(3.0f, -2.0f, c.height));
    // Two new scripts see the same robot, once without and once with the hold, so the difference
    // between them is the drop and nothing carries over between rows.
    robot.GetMorphonData().groundHold = 0.0f;
    gmThirdPersonCameraScriptThree free;
    free.SetTarget(&robot, nullptr);
    Update(free, 0.0f);
    robot.GetMorphonData().groundHold = c.hold;
    gmThirdPersonCameraScriptThree held;
    held.SetTarget(&robot, nullptr);
    Update(held, 0.0f);
    EXPECT_NEAR(free.GetPosition().z - held.GetPosition().z, c.drop, 1e-4f);
    // The focus drops as far as the camera, so the view sinks without tilting.
    EXPECT_NEAR(free.GetFocusPoint().z - held.GetFocusPoint().z, c.drop, 1e-4f);
  }
}

TEST_F(ThirdPerson, FadingOutFreezesTheFocusAndTheAimPoint) {
  gmThirdPersonCameraScriptThree script;
  script.SetTarget(&robot, nullptr);
  script.SetWeight(1.0f);
  Update(script, 0.0f);
  const mlVector3D focus = script.GetFocusPoint();
  const mlVector3D aim = script.GetAimPoint();
  const mlVector3D position = script.GetPosition();
  // The updates around this have dt 0, so the freeze must begin with the fade itself and not after
  // some weight has been lost.
  script.Tween(0.0f, 100.0f);
  robot.Teleport(mlVector3D(8.0f, 1.0f, 0.0f));
  robot.SetAim(0.2f, 0.5f);
  Update(script, 0.0f);
  EXPECT_EQ(script.GetFocusPoint().x, focus.x);
  EXPECT_EQ(script.GetFocusPoint().y, focus.y);
  EXPECT_EQ(script.GetAimPoint().x, aim.x);
  // The robot moved 5 along x. The margin of 1 leaves room for the new pitch and yaw, which shift
  // the camera as well.
  EXPECT_GT(script.GetPosition().x, position.x + 4.0f) << "the position still follows the robot";
}

TEST(RadialInterpolation, ShortMovesGoStraightLongOnesSwingRound) {
  const mlVector3D centre(0.0f, 0.0f, 0.0f);
  struct Case {
    mlVector3D from, to;
    bool radial;
  };
  // The limit is a distance of 0.5 in space, and reaching it exactly still counts as short. In the
  // third row 0.3 across and 0.4 up make 0.5, so the rise counts too.
  const Case cases[] = {
      {{2.0f, 0.0f, 1.0f}, {2.0f, 0.5f, 1.0f}, false},  // exactly 0.5 apart
      {{2.0f, 0.0f, 1.0f}, {2.0f, 0.51f, 1.0f}, true},  // 0.51 apart
      {{2.0f, 0.0f, 1.0f}, {2.0f, 0.3f, 1.4f}, false},  // 0.5 apart with the rise
      {{4.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 2.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.y);
    const mlVector3D got = gmLargeDeltaRadialInterpolate(0.5f, centre, c.from, c.to);
    const mlVector3D straight = mlInterpolate(0.5f, c.from, c.to);
    const mlVector3D radial = gmRadialInterpolate(0.5f, centre, c.from, c.to);
    // Compared without tolerance, because the result should be one of the two interpolations
    // unchanged and not a blend of them.
    EXPECT_EQ(got.x, c.radial ? radial.x : straight.x);
    EXPECT_EQ(got.y, c.radial ? radial.y : straight.y);
    EXPECT_FLOAT_EQ(got.z, 0.5f * (c.from.z + c.to.z)) << "the height interpolates either way";
    // Radially the horizontal radius interpolates on its own.
    const float ra = std::hypot(c.from.x, c.from.y);
    const float rb = std::hypot(c.to.x, c.to.y);
    // From radius 4 to radius 2 the halfway point lies at 3, whereas the straight line would cut
    // inside to (2, 1), about 2.24 from the centre.
    EXPECT_NEAR(std::hypot(radial.x, radial.y), 0.5f * (ra + rb), 1e-5f);
  }
  // A quarter turn halfway: 45 degrees, the shorter way.
  const mlVector3D half = gmRadialInterpolate(0.5f, mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(3.0f, 1.0f, 0.0f),
                                              mlVector3D(1.0f, 3.0f, 0.0f));
  // Both ends are 2 from the centre (1, 1), so at 45 degrees each coordinate is 1 + 2 x cos 45 = 1
  // + sqrt(2), about 2.41. The straight midpoint would be (2, 2).
  EXPECT_NEAR(half.x, 1.0f + std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(half.y, 1.0f + std::sqrt(2.0f), 1e-5f);
}

}  // namespace
