// The glide and jet-pack cameras (springs that settle behind without overshoot, the look behind, the glide's
// follow and the jet pack's speed factor) and the vehicle cameras (heading, look behind, blur by speed, the
// first player kept for good).
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/render/cameras/GM_FirstPersonCameraScript.h"
#include "game/render/cameras/GM_GlideCameraScript.h"
#include "game/render/cameras/GM_JetBikeCameraScript.h"
#include "game/render/cameras/GM_JetPackCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"
#include "game/render/cameras/GM_TransformToVehicleCameraScript.h"
#include "game/render/cameras/GM_VehicleCameraScript.h"
#include "platform/pad/PAD_State.h"
#include "tests/game/render/TS_CameraScriptFixture.h"

#include <cmath>

namespace {

using namespace camtest;

// The robot stands away from the origin, so a camera that left out the robot's position would miss
// the expected places. It faces +X, which is why the tests can add a character offset to its
// position unrotated.
class MovementForms : public RobotTest {
 protected:
  MovementForms() : robot(0, scene, 0, mlVector3D(2.0f, -1.0f, 0.0f), 0.0f, 1.0f) {}
  gmMorphonData& Data() { return robot.GetMorphonData(); }
  gmMorphonCreature robot;
};

// Both look springs settle back behind without overshooting once the stick is let go.
template <class Script>
void ExpectSpringsSettleWithoutOvershoot(Script& script, gmMorphonData& data) {
  // Opposite signs on the two axes make yaw settle from above zero and pitch from below, so the
  // release is checked from both sides.
  data.lookHorizontal = 1.0f;
  data.lookVertical = -1.0f;
  for (int i = 0; i < 90; ++i) Update(script);
  EXPECT_NEAR(script.GetYawSpring().m_value, 1.0f, 1e-3f);
  EXPECT_NEAR(script.GetPitchSpring().m_value, -1.0f, 1e-3f);
  data.lookHorizontal = 0.0f;
  data.lookVertical = 0.0f;
  // Starts from the value the spring really reached, which may be up to 0.001 off 1, so the first
  // comparison below is against the true previous value.
  float yaw = script.GetYawSpring().m_value;
  for (int i = 0; i < 120; ++i) {
    Update(script);
    const float next = script.GetYawSpring().m_value;
    // Yaw may only fall from one update to the next; the 1e-7 allows for rounding alone. The zero
    // bound after it has no tolerance, so even a tiny swing past straight behind fails.
    ASSERT_LE(next, yaw + 1e-7f) << i;
    ASSERT_GE(next, 0.0f) << "no overshoot past straight behind, update " << i;
    // Pitch comes back from -1, so overshoot would show as a positive value. Only its sign is
    // checked here, not that it rises steadily.
    ASSERT_LE(script.GetPitchSpring().m_value, 0.0f) << i;
    yaw = next;
  }
  EXPECT_NEAR(yaw, 0.0f, 1e-3f);
}

TEST_F(MovementForms, ReleasedSticksSettleTheGlideAndJetPackCamerasBehindWithoutOvershoot) {
  gmGlideCameraScript glide;
  glide.SetTarget(&robot, nullptr);
  Activate(glide);
  ExpectSpringsSettleWithoutOvershoot(glide, Data());
  // The first run leaves both look values at zero on the shared robot, so the jet pack starts with
  // the stick released as the glide did.
  gmJetPackCameraScript jet;
  jet.SetTarget(&robot, nullptr);
  Activate(jet);
  ExpectSpringsSettleWithoutOvershoot(jet, Data());
}

TEST_F(MovementForms, LookingBehindTurnsTheGlideCameraRoundAtOnceAndLeavesTheSprings) {
  gmGlideCameraScript script;
  script.SetTarget(&robot, nullptr);
  Activate(script);
  // Gives the camera time to settle before its place is taken as the reference for the turned
  // view.
  for (int i = 0; i < 90; ++i) Update(script);
  // The camera's offset is applied from a point 2.5 above the robot. Taking the lift off leaves
  // the bare offset, which a half turn about the vertical maps from (x, y, z) to (-x, -y, z).
  const mlVector3D lift(0.0f, 0.0f, 2.5f);
  const mlVector3D ahead = script.GetPosition() - robot.GetPosition() - lift;
  EXPECT_NEAR(ahead.x, character.m_glideCameraOffset.x, 1e-3f) << "behind, at the character's offset";
  Buttons(platform::pad::kR3);
  ASSERT_TRUE(robot.IsCommandDown(gmGlideCameraScript::c_commandLookBehind));
  Update(script);
  const mlVector3D behind = script.GetPosition() - robot.GetPosition() - lift;
  EXPECT_NEAR(behind.x, -ahead.x, 1e-3f);
  EXPECT_NEAR(behind.y, -ahead.y, 1e-3f);
  EXPECT_NEAR(behind.z, ahead.z, 1e-3f);
  // Exactly zero: the half turn is added outside the yaw spring. If it went through the spring,
  // the camera would swing round over many updates, and swing back again on release.
  EXPECT_EQ(script.GetYawSpring().m_value, 0.0f);
  Buttons(0);
  Update(script);
  EXPECT_NEAR(script.GetPosition().x - robot.GetPosition().x, ahead.x, 1e-3f);
}

TEST_F(MovementForms, AGlideActivatedTwiceKeepsItsFollowSoTheAnchorNoLongerLags) {
  gmGlideCameraScript script;
  script.SetTarget(&robot, nullptr);
  EXPECT_EQ(script.GetFollow(), 0.0f);
  Activate(script);
  Update(script);
  // Snapped to the robot on the first update.
  ExpectNear(script.GetAnchor(), robot.GetPosition(), 0.0f);
  // Two seconds to catch up fully.
  for (int i = 0; i < 70; ++i) Update(script);
  // Compared exactly, because the follow stops at 1 and does not run on past it.
  EXPECT_EQ(script.GetFollow(), 1.0f);
  // Activated again without a new target: the anchor keeps up at once.
  Activate(script);
  // This update must come before the teleport. The first update after an activation snaps the
  // anchor to the robot, so teleporting earlier would test the snap and not the follow.
  Update(script);
  robot.Teleport(mlVector3D(12.0f, -1.0f, 0.0f));
  Update(script);
  ExpectNear(script.GetAnchor(), robot.GetPosition(), 1e-5f);
  // A new target starts the follow again: the anchor lags.
  script.SetTarget(&robot, nullptr);
  Activate(script);
  Update(script);
  robot.Teleport(mlVector3D(22.0f, -1.0f, 0.0f));
  Update(script);
  // The follow grows by 0.5 a second and has had two updates since the new target: one that
  // snapped the anchor to x = 12, and this one. The anchor therefore covers only that fraction of
  // the 10 units from 12 to 22.
  const float follow = 2.0f * 0.5f * kStep;
  EXPECT_NEAR(script.GetAnchor().x, 12.0f + follow * 10.0f, 1e-4f);
}

TEST_F(MovementForms, TheJetPackFactorGrowsWithSpeedInPoweredGlideAndDecaysOutsideIt) {
  gmJetPackCameraScript script;
  script.SetTarget(&robot, nullptr);
  Activate(script);
  robot.SetState(gmMorphonActor::State_PoweredGlide);
  // The goal rises linearly from 0 at speed 1300 to 1 at 2500 and is clamped outside that range:
  // 1900 gives (1900 - 1300) / 1200 = 0.5.
  const struct {
    float speed;
    float goal;
  } cases[] = {{0.0f, 0.0f}, {1300.0f, 0.0f}, {1900.0f, 0.5f}, {2500.0f, 1.0f}, {9000.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    Data().speed = c.speed;
    // One script serves all the cases, so the factor left by the previous speed has to be cleared.
    script.SetSpeedFactor(0.0f);
    float factor = 0.0f;
    for (int i = 0; i < 10; ++i) {
      Update(script);
      // Each update closes 5% of the gap to the goal. For a goal of 0.5 the factor goes 0, 0.025,
      // 0.04875 and so on.
      factor += 0.05f * (c.goal - factor);
      ASSERT_NEAR(script.GetSpeedFactor(), factor, 1e-6f);
    }
  }
  // The speed is still 9000 from the last case, so the decay shows that the state decides, not the
  // speed.
  robot.SetState(0);
  script.SetSpeedFactor(1.0f);
  Update(script);
  EXPECT_FLOAT_EQ(script.GetSpeedFactor(), 0.95f) << "5% an update outside powered glide";
}

TEST_F(MovementForms, AtFullSpeedTheJetPackOffsetIsSevenTenthsAndTheViewNinetyTwo) {
  gmJetPackCameraScript script;
  script.SetTarget(&robot, nullptr);
  Activate(script);
  robot.SetState(gmMorphonActor::State_PoweredGlide);
  Data().speed = 5000.0f;
  // Speed 5000 is beyond the top of the range, so the goal is 1 as well and the update leaves the
  // preset factor where it is. The offset and view below are then those of exactly full speed.
  script.SetSpeedFactor(1.0f);
  Update(script);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 92.0f);
  EXPECT_FLOAT_EQ(script.GetMotionBlurWeight(), g_gmBulletTimeBlur);
  const mlVector3D expected =
      robot.GetPosition() + character.m_jetpackCameraOffset * 0.7f + mlVector3D(0.0f, 0.0f, 2.5f);
  ExpectNear(script.GetPosition(), expected, 1e-4f);
  // At rest it is 75 degrees, whatever the character.
  script.SetSpeedFactor(0.0f);
  Data().speed = 0.0f;
  Update(script);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 75.0f);
}

class Vehicle : public MovementForms {
 protected:
  // Activated behind the robot (the bearing is its heading), then driven along +X at `speed`.
  void Drive(gmVehicleCameraScript& script, float speed, int updates) {
    // The script is never told the speed; it follows from how far the robot moved during the step,
    // so the teleport has to precede each update. The position handed to the update keeps 5 units
    // behind the robot as it moves.
    for (int i = 0; i < updates; ++i) {
      robot.Teleport(robot.GetPosition() + mlVector3D(speed * kStep, 0.0f, 0.0f));
      Update(script, kStep, robot.GetPosition() - mlVector3D(5.0f, 0.0f, 0.0f));
    }
  }
};

TEST_F(Vehicle, TheBlurRisesWithSpeedBetween30And60) {
  // The weight runs linearly from 0.6 at speed 30 to 1.0 at 60 and is clamped on both sides: 45
  // gives 0.6 + 0.4 * 15 / 30 = 0.8.
  const struct {
    float speed, blur;
  } cases[] = {{0.0f, 0.6f}, {30.0f, 0.6f}, {45.0f, 0.8f}, {60.0f, 1.0f}, {200.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    // A new script for each speed, so no earlier position or blur carries over. The robot itself
    // just drives on from where the last case left it.
    gmVehicleCameraScript script;
    script.SetTarget(&robot, nullptr);
    Activate(script);
    Drive(script, c.speed, 20);
    EXPECT_NEAR(script.GetMotionBlurWeight(), c.blur, 1e-3f);
  }
  // A step of no time has no speed, and no blur from it.
  gmVehicleCameraScript script;
  script.SetTarget(&robot, nullptr);
  Activate(script);
  Drive(script, 45.0f, 5);
  // Three units in a step of zero length would mean a division by zero. The blur must fall back to
  // the stationary weight, and no infinity or NaN may reach the position.
  robot.Teleport(robot.GetPosition() + mlVector3D(3.0f, 0.0f, 0.0f));
  Update(script, 0.0f);
  EXPECT_FLOAT_EQ(script.GetMotionBlurWeight(), g_gmStationaryBlur);
  EXPECT_TRUE(std::isfinite(script.GetPosition().x));
}

TEST_F(Vehicle, ItSitsAtTheCharactersOffsetAndLookingBehindTurnsItByPi) {
  gmVehicleCameraScript script;
  script.SetTarget(&robot, nullptr);
  // Read before any activation or update: setting the target alone takes over the character's
  // field of view.
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), character.m_vehicleCameraFieldOfView);
  Activate(script);
  Drive(script, 0.0f, 3);
  // Driving at speed 0 leaves the robot where it is, so this position stays valid for every check
  // below.
  const mlVector3D at = robot.GetPosition();
  ExpectNear(script.GetPosition(), at + character.m_vehicleCameraOffset, 1e-4f);
  ExpectNear(script.GetClipOrigin(), at + character.m_vehicleCameraFocusOffset, 1e-5f);
  Buttons(platform::pad::kR3);
  // A single update completes the half turn, and a single one undoes it after the button is
  // released.
  Drive(script, 0.0f, 1);
  EXPECT_TRUE(script.IsLookingBack());
  const mlVector3D back = script.GetPosition() - at;
  EXPECT_NEAR(back.x, -character.m_vehicleCameraOffset.x, 1e-4f);
  EXPECT_NEAR(back.y, -character.m_vehicleCameraOffset.y, 1e-4f);
  EXPECT_NEAR(back.z, character.m_vehicleCameraOffset.z, 1e-4f);
  Buttons(0);
  Drive(script, 0.0f, 1);
  EXPECT_FALSE(script.IsLookingBack());
  ExpectNear(script.GetPosition(), at + character.m_vehicleCameraOffset, 1e-4f);
}

TEST_F(Vehicle, ASecondPlayerNeverRetargetsAndNoPlayerLeavesTheOutputs) {
  gmVehicleCameraScript none;
  StandingCreature grunt(0x400, mlVector3D(9.0f, 9.0f, 0.0f));
  none.SetTarget(&grunt, nullptr);
  // A creature that is not a robot is refused, and the target stays null. Updating without a
  // target must then leave the position as it was and the field of view at its initial 90.
  EXPECT_EQ(none.GetTarget(), nullptr);
  none.SetTarget(nullptr, nullptr);
  const mlVector3D position = none.GetPosition();
  Activate(none);
  Update(none);
  ExpectNear(none.GetPosition(), position, 0.0f);
  EXPECT_EQ(none.GetFieldOfView(), 90.0f);

  gmJetBikeCameraScript script;
  script.SetTarget(&robot, nullptr);
  EXPECT_EQ(script.GetTarget(), &robot);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), character.m_jetBikeCameraFieldOfView);
  // The jet bike has its own offset and field of view in the character, but the focus checked
  // below uses the same focus offset as the other vehicle camera.
  ExpectNear(script.GetCameraOffset(), character.m_jetBikeCameraOffset, 0.0f);
  gmMorphonCreature second(0, scene, 0, mlVector3D(-30.0f, 0.0f, 0.0f), 0.0f, 1.0f);
  script.SetTarget(&second, nullptr);
  EXPECT_EQ(script.GetTarget(), &robot);
  // No activation or update has run, so this focus was placed by the target calls. It still
  // belongs to the first robot, 30 units and more from the second.
  ExpectNear(script.GetFocusPoint(), robot.GetPosition() + character.m_vehicleCameraFocusOffset, 1e-5f);
}

TEST_F(MovementForms, TheTransformCameraStandsBehindTheAimAndDropsWithHeight) {
  gmTransformToVehicleCameraScript script;
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 55.0f);
  script.SetTarget(&robot, nullptr);
  Activate(script);
  Update(script);
  const float distance = GetThirdPersonCameraDistance(&robot);
  ExpectNear(script.GetPosition(), robot.GetPosition() + mlVector3D(-distance, 0.0f, 1.0f), 1e-3f);
  ExpectNear(script.GetFocusPoint(), robot.GetPlayersTargetPosition(), 1e-4f);
  // The robot stands at height 0, so the clip origin's world height is also its height above the
  // robot: three quarters of the character's.
  EXPECT_NEAR(script.GetClipOrigin().z, 0.75f * character.m_height, 1e-5f);
}

}  // namespace
