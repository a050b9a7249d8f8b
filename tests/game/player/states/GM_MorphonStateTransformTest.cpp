// The changes of form on a robot of the test's own over flat ground: the hop and the paced animation, the
// vehicle camera's delay, the hand-overs by speed, the in-air changes and what may be used meanwhile.
#include "foundation/maths/ML_Scalar.h"
#include "game/player/states/GM_MorphonStateMoveOnGround.h"
#include "game/player/states/GM_MorphonStateTransformInAir.h"
#include "game/player/states/GM_MorphonStateTransformOnGround.h"
#include "game/player/states/GM_MorphonStateTransformToRobot.h"
#include "game/player/states/GM_MorphonStateTransformToVehicle.h"
#include "tests/game/player/TS_FormHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace transformTest {

using Ground = gmMorphonStateMoveOnGround;
constexpr float kDt = 1.0f / 60.0f;
// Radians in one degree; angles in the state's data are in radians, so the tables below give
// degrees and convert with this.
constexpr float kDegrees = 0.017453292f;
constexpr int kCar = 8;
constexpr int kToRobot = 12;
constexpr int kToVehicle = 13;
constexpr int kToRobotInAir = 14;
constexpr int kToVehicleInAir = 15;

// Joins a host, a pad and the robot's data to a real state machine. The tests place the robot with
// At, enter a state by its index and then step the machine a frame at a time, reading the results
// from data and from what the host recorded.
class Transform : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests call SetUp again for each row of their table, so the host's records have to be
    // emptied here; otherwise a count of 1 expected in the second row would include the first
    // row's hook. The character's tuning is not reset, so a test that changes it sets it again in
    // its loop.
    host.hooks.clear();
    host.cameras.clear();
    host.log.clear();
    host.percents.clear();
    host.finishing.clear();
    host.footSlipSuspended = 0;
    // The old machine goes before the data it was built on is wiped, and the new one is built only
    // once the host and the pad are linked again.
    machine.reset();
    data.Init();
    data.host = &host;
    data.input = &pad;
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
  }
  // The height is counted from the host's ground, and the robot stands unturned, so its local axes
  // match the world's. Both speeds are overwritten, so a test that wants another velocity has to
  // set it after this call. The vertical speed comes before the forward one.
  void At(float height, float verticalSpeed = 0.0f, float forwardSpeed = 0.0f) {
    host.SetPlacement(mlVector3D(4.0f, -3.0f, host.groundZ + height), mlQuaternionIdentity);
    data.SetLocalVelocity(mlVector3D(forwardSpeed, 0.0f, verticalSpeed));
  }
  // Clearing the presses after the run makes a press last exactly one frame.
  void Frame() {
    machine->Run(kDt, [] {});
    pad.pressed.clear();
  }
  // Frames until the state leaves `state` (at most `limit`); the number run.
  int RunWhile(int state, int limit = 2000) {
    // A state that is never left gives back the limit (2000 frames, about 33 s) without failing,
    // so callers check the state afterwards.
    int frames = 0;
    while (machine->GetCurrentState() == state && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
  // Null when the state at this index is of another type.
  gmMorphonStateTransformOnGround* OnGround(int index) {
    return dynamic_cast<gmMorphonStateTransformOnGround*>(machine->GetState(index));
  }

  tsForm::Host host;
  tsForm::Pad pad;
  gmMorphonData data;
  std::unique_ptr<gmMorphonStateMachine> machine;
};

// Rising h against a gravity of 40 takes v = sqrt(2 × 40 × h). For 7 that is sqrt(560), about
// 23.7, and the flight of 2v / 40 lasts about 1.18 s; for 3.5 it is about 16.7 and 0.84 s. Speed,
// gravity and camera hold are checked before a frame has run, because entering the state sets
// them.
TEST_F(Transform, StandingTheHopIsTheSquareRootOf80TimesTheHeightAndTheCarLandsAsTheAnimationEnds) {
  struct Case {
    int state;
    float height;
  };
  for (const Case c : {Case{kToVehicle, 7.0f}, Case{kToRobot, 3.5f}}) {
    SetUp();
    host.character.m_jumpHeightToVehicle = 7.0f;
    host.character.m_jumpHeightToRobot = 3.5f;
    At(0.0f);
    machine->SetState(c.state);
    EXPECT_FLOAT_EQ(data.localVelocity.z, std::sqrt(80.0f * c.height)) << c.state;
    EXPECT_FLOAT_EQ(data.appliedGravity, -40.0f);
    EXPECT_EQ(data.groundHold, 1.0f) << "a change that starts with a hop holds the camera at the ground";
    EXPECT_EQ(host.CountHooks("JumpLiftOffAt"), 1);
    gmMorphonStateTransformOnGround* state = OnGround(c.state);
    float percent = 0.0f;
    float peak = 0.0f;
    int frames = 0;
    while (machine->GetCurrentState() == c.state && frames < 600) {
      // Read before the frame, so that after the loop it still holds the last value from inside
      // the state; the frame that lands also leaves the state.
      percent = state->GetPercent();
      peak = std::max(peak, host.GetPosition().z);
      Frame();
      ++frames;
    }
    EXPECT_NE(machine->GetCurrentState(), c.state);
    // Under 40 the hop of sqrt(80 h) rises h (a half by the falling base's own integration).
    EXPECT_NEAR(peak, c.height, 0.6f) << c.state;
    EXPECT_GT(percent, 0.9f) << "the animation has nearly run out when the form lands: " << c.state;
    EXPECT_NEAR(frames * kDt, 2.0f * std::sqrt(80.0f * c.height) / 40.0f, 0.2f) << c.state;
    EXPECT_EQ(data.transformationProgress, 0.0f);
    EXPECT_EQ(data.groundHold, 0.0f);
  }
}

TEST_F(Transform, HighUpThereIsNoHopAndTheAnimationRunsAtLeastTenPercentASecond) {
  // From 400 up at a gravity of 40 a free fall takes about sqrt(20) = 4.5 s, well within the limit
  // of RunWhile.
  host.character.m_gravity = -40.0f;
  At(400.0f);
  machine->SetState(kToVehicle);
  EXPECT_EQ(data.localVelocity.z, 0.0f);
  EXPECT_EQ(host.CountHooks("JumpLiftOffAt"), 0);
  EXPECT_EQ(data.groundHold, 0.0f);
  gmMorphonStateTransformOnGround* state = OnGround(kToVehicle);
  float last = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frame();
    // The bound for one frame is 0.3 × 0.1 / 60 = 0.0005, less a little for rounding. The progress
    // over the whole second is checked apart below, between 0.05 and 0.5.
    EXPECT_GE(state->GetPercent() - last, 0.3f * 0.1f * kDt - 1e-6f) << i;
    last = state->GetPercent();
  }
  EXPECT_GT(last, 0.05f);
  EXPECT_LT(last, 0.5f) << "far from the ground it is paced by the time left";
  const int frames = RunWhile(kToVehicle);
  EXPECT_EQ(machine->GetCurrentState(), kCar) << frames;
  EXPECT_LT(host.GetPosition().z, 2.0f);
}

TEST_F(Transform, OnSteepGroundTheHopGoesAlongTheGroundNormal) {
  const float t = 60.0f * kDegrees;
  // Both normals are set alike, and before the state is entered, since the hop is taken on
  // entering. At 60° the normal is (0.87, 0, 0.5), so half of the hop's speed goes up and the
  // larger part goes sideways.
  data.localGroundNormal = data.groundResult.normal = mlVector3D(std::sin(t), 0.0f, std::cos(t));
  At(0.0f);
  machine->SetState(kToVehicle);
  const float s = std::sqrt(80.0f * host.character.m_jumpHeightToVehicle);
  EXPECT_NEAR(data.localVelocity.x, s * std::sin(t), 1e-4f);
  EXPECT_NEAR(data.localVelocity.z, s * std::cos(t), 1e-4f);
}

TEST_F(Transform, TheVehicleCameraComesHalfASecondAfterTheStart) {
  At(0.0f);
  machine->SetState(kToVehicle);
  ASSERT_EQ(host.cameras.size(), 1u);
  EXPECT_EQ(host.cameras[0].first, 5);
  EXPECT_EQ(host.cameras[0].second, -1.0f);
  int frames = 0;
  // Stops on the frame that asks for a second camera, so the count is the delay itself: 30 frames
  // of 1/60 s are 0.5 s.
  while (host.cameras.size() == 1 && frames < 100) {
    Frame();
    ++frames;
  }
  ASSERT_EQ(host.cameras.size(), 2u);
  EXPECT_EQ(host.cameras[1].first, 21);
  EXPECT_FLOAT_EQ(host.cameras[1].second, 0.7f);
  EXPECT_EQ(frames, 30);
}

TEST_F(Transform, TheVehicleFormsFacingTheAim) {
  At(0.0f);
  // The feet start away from the aim and have the length of the change to come round to it.
  data.aimAngles.z = 1.2f;
  machine->SetState(kToVehicle);
  RunWhile(kToVehicle);
  EXPECT_NEAR(data.feetAngle, 1.2f, 0.05f);
}

TEST_F(Transform, BackToRobotTheSpeedPicksRunWalkOrIdleAndWithoutGroundRightUnderItFalls) {
  struct Case {
    float speed;
    float height;
    int state;
  };
  const float walk = tsForm::Host().character.m_maxWalkSpeed;
  // The rows sit on the limits: exactly the walking speed still walks and more than it runs, while
  // 0.6 walks and 0.5 idles. In the last row a speed of 3 does not count, because 1.5 above the
  // ground is too high to stand up.
  for (const Case c : {Case{walk + 1.0f, 0.005f, Ground::State_Run}, Case{walk, 0.005f, Ground::State_Walk},
                       Case{0.6f, 0.005f, Ground::State_Walk}, Case{0.5f, 0.005f, Ground::State_Idle},
                       Case{0.0f, 0.005f, Ground::State_Idle}, Case{3.0f, 1.5f, Ground::State_Fall}}) {
    SetUp();
    At(c.height, -0.5f);
    machine->SetState(kToRobot);
    // Only the landing test: the robot comes down at the speed of the case.
    data.SetLocalVelocity(mlVector3D(c.speed, 0.0f, 0.0f));
    // PostUpdate is called by itself instead of a whole frame, so nothing moves the robot or
    // changes its speed between the set-up and the landing test.
    machine->GetState(kToRobot)->PostUpdate(data, kDt);
    EXPECT_EQ(machine->GetCurrentState(), c.state) << c.speed << " " << c.height;
    if (c.state != Ground::State_Fall) {
      EXPECT_EQ(data.orientationBlend, 1.0f);
    }
    // Standing up lets the feet go; a fall straight after lets them go again.
    EXPECT_GE(host.footSlipSuspended, 1) << "the feet are not pulled back to their old plants";
  }
}

TEST_F(Transform, StandingUpFacesTheAimWhenTheCarDroveAwayFromIt) {
  struct Case {
    float headingDegrees;
    float speed;
    float feetDegrees;
  };
  // Aim yaw 0; the car drives along the heading.
  for (const Case c : {Case{30.0f, 10.0f, 30.0f}, Case{150.0f, 10.0f, -30.0f}, Case{-150.0f, 10.0f, 30.0f},
                       Case{150.0f, 1.0f, 0.0f}}) {
    SetUp();
    At(50.0f);
    const float h = c.headingDegrees * kDegrees;
    // After At, which would set the velocity back to zero.
    data.SetLocalVelocity(mlVector3D(c.speed * std::cos(h), c.speed * std::sin(h), 0.0f));
    data.moveAngle = data.feetAngle = h;
    data.aimAngles.z = 0.0f;
    machine->SetState(kToRobot);
    EXPECT_NEAR(mlAngleNormalise(data.feetAngle - c.feetDegrees * kDegrees), 0.0f, 1e-4f) << c.headingDegrees;
    EXPECT_EQ(data.baseAngle, data.feetAngle);
  }
}

TEST_F(Transform, TransformToRobotInAirHandsOverOnItsFirstUpdate) {
  At(0.0f, 0.0f, 3.0f);
  machine->SetState(kToRobotInAir);
  // The change back uses the animation of the change to the vehicle, placed at its end.
  EXPECT_EQ(host.percents["TransformToVehicleInAir"], 1.0f);
  EXPECT_EQ(host.log.back(), "in TransformToVehicleInAir 0.000100");
  EXPECT_EQ(host.cameras.back().first, 5);
  Frame();
  EXPECT_EQ(machine->GetCurrentState(), Ground::State_Walk);
}

TEST_F(Transform, TransformToVehicleInAirFallsUntilItsAnimationEndsThenTheCarTakesOver) {
  host.character.m_gravity = -30.0f;
  At(100.0f);
  machine->SetState(kToVehicleInAir);
  EXPECT_EQ(host.cameras.back().first, 21);
  EXPECT_FLOAT_EQ(host.cameras.back().second, 2.0f);
  // Half a second at 30 gives a speed of 15 and a drop of about 4 from 100, so the ground cannot
  // be what ends the state below.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(data.localVelocity.z, -30.0f * 30 * kDt, 1e-3f);
  EXPECT_EQ(machine->GetCurrentState(), kToVehicleInAir);
  // Marks the animation as run out; the next frame hands over to the car.
  host.finishing.insert("TransformToVehicleInAir");
  Frame();
  EXPECT_EQ(machine->GetCurrentState(), kCar);
}

TEST_F(Transform, NoWeaponWhileTransformingAndOnlyStealthInTheAir) {
  struct Case {
    int state;
    int bit;
    bool allowed;
  };
  for (const Case c : {Case{kToVehicle, 0, false}, Case{kToVehicle, 23, false}, Case{kToVehicle, 24, true},
                       Case{kToRobot, 30, true}, Case{kToRobot, 46, true}, Case{kToRobot, 47, false},
                       Case{kToRobotInAir, 41, true}, Case{kToVehicleInAir, 30, false},
                       Case{kToVehicleInAir, 0, false}}) {
    // The states are asked without being entered. The bits reach beyond 31, so the shift has to
    // start from a 64-bit one.
    gmMorphonState* state = machine->GetState(c.state);
    data.airTime = 1.0f;
    EXPECT_EQ(state->AllowGizmite(data, 1ull << c.bit), c.allowed) << c.state << " bit " << c.bit;
  }
}

TEST_F(Transform, TheTransformCommandOnTheGroundStartsTheChange) {
  At(0.0f);
  machine->SetState(Ground::State_Idle);
  // One frame of plain idling first, so that the press is answered by the idle state's own update.
  Frame();
  pad.pressed.insert(Ground::c_commandTransform);
  Frame();
  EXPECT_EQ(machine->GetCurrentState(), kToVehicle);
  EXPECT_EQ(host.CountHooks("TransformToVehicleAt"), 1);
}

TEST_F(Transform, AChangeCutShortClearsItsProgressAndTheNextChangeKeepsTheHopsGravity) {
  host.character.m_gravity = -25.0f;
  At(0.0f);
  machine->SetState(kToVehicle);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_GT(data.transformationProgress, 0.0f);
  // Knocked out of it (damage, a cut scene) into the fall.
  machine->SetState(Ground::State_Fall);
  EXPECT_EQ(data.transformationProgress, 0.0f);
  EXPECT_EQ(data.groundHold, 0.0f);
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "out TransformToVehicle"), host.log.end());
  // High up the next change does not hop, and it falls at the hop's 40, not the character's 25.
  At(300.0f);
  // Set by hand to what a hop leaves behind, with the character's own gravity at 25. Half a second
  // later the speed is 20 if the 40 is kept but 12.5 if the character's gravity is taken, so the
  // tolerance of 0.5 tells them apart.
  data.appliedGravity = -40.0f;
  machine->SetState(kToVehicle);
  EXPECT_EQ(data.localVelocity.z, 0.0f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(data.localVelocity.z, -40.0f * 30 * kDt, 0.5f);
}

}  // namespace transformTest
