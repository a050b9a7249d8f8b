// The robot's flights (Glide, PoweredGlide), the stalled glider's fall and the flip off a surface that repels
// gliders, over a host of the test's own: the character's flight tuning, a pad of commands, the ground at a
// height the test sets and the level's swept probes answered as the test wants.
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateFlight.h"
#include "game/player/states/GM_MorphonStateFlightFlip.h"
#include "game/player/states/GM_MorphonStateGlideFall.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMachine.h"
#include "game/player/states/GM_MorphonStatePoweredGlide.h"
#include "tests/game/player/TS_AxisInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace flightTest {

// Runs the flight states inside a real state machine and checks what they leave in the shared
// character data, in the flight's physics body and in the host that records their requests. The
// fixture ties the three together before a test starts: the data points at the host and the pad,
// the machine is built on the data, and the host is given the machine. A test then launches a
// flight and either advances whole frames or calls a single movement step directly, so that the
// result can be worked out by hand. State changes asked for through the host come back to the same
// machine.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFall = 5, kRagdoll = 10, kGlide = 17, kGlideFall = 18, kPoweredGlide = 19, kFlightFlip = 20;
// Each id is a single bit, and the highest, bit 36, doesn't fit 32 bits, hence the 64-bit
// literals.
constexpr std::uint64_t kGlidePack = 1ull << 24, kJetPack = 1ull << 25, kDash = 1ull << 30,
                        kEnhancedDash = 1ull << 36, kShield = 1ull << 3;

using Pad = tsPlayer::CommandInput;

// Answers the states' questions from plain fields a test can set, and keeps what they ask for so
// that it can be checked afterwards. The machine pointer starts null and is dereferenced without a
// test, so it has to be set before a state is set or read.
class Host : public gmMorphonStateHost {
 public:
  Host() {
    // A glider that flies: lift and drag for a mass of 100, stable in pitch and yaw.
    character.m_flightInitialSpeed = 14.0f;
    character.m_flightMass = 100.0f;
    character.m_flightInertia = 100.0f;
    character.m_flightGravity = -18.0f;
    character.m_flightLiftFactor = 60.0f;
    character.m_flightDragFactor = 50.0f;
    character.m_flightExtraDrag = 0.02f;
    character.m_flightSinStallAngle = 0.25f;
    character.m_flightHorizontalStabiliser = 2.0f;
    character.m_flightTailArea = 2.0f;
    character.m_flightPitchFactor = 160.0f;
    character.m_flightMinPitchFactor = 10.0f;
    character.m_flightMaxPitchFactor = 800.0f;
    character.m_flightRollFactor = 300.0f;
    character.m_flightMaxRollFactor = 300.0f;
    character.m_flightAngularDamping = 3.0f;
    character.m_flightPoweredThrust = 14000.0f;
  }
  void SetState(int state) override { machine->SetState(state); }
  int GetCurrentState() const override { return machine->GetCurrentState(); }
  void SetCameraScript(int type, float blend) override {
    camera = type;
    cameraBlend = blend;
  }
  void SetCameraClipping(bool clip) override { clipping = clip; }
  void EnableCollision(bool, bool glide) override { gliding = glide; }
  // Measured from the placement, so a robot at z 43 over ground at 3 is 40 high. A test that moves
  // the ground thereby tells height and z apart.
  float HeightAboveGround() const override { return GetPosition().z - ground; }
  void HookAt(const char* name, const mlVector3D&) override { hooks.emplace_back(name); }
  // Every animation plays at the percent the test sets, in control until the test lets it go.
  float GetAnimationPercent(const char*) const override { return percent; }
  bool AnimationInControl(const char*) const override { return inControl; }
  void SetSpriteDrawingMethod(int method) override { spriteMethod = method; }
  const gmMetaGameHeliantStaticData& Character(const gmMorphonData&) const override { return character; }
  // Null for every other id, and for the enhanced dash too until a test supplies the ability.
  gmGizmiteAbility* FindGizmite(std::uint64_t id) const override { return id == kEnhancedDash ? dash : nullptr; }
  // The end points are ignored: the answer depends on `hit` and the mask alone. The mask names
  // surfaces to pass through, so a hit surface whose bit is in it returns false, though normal and
  // surface have been written by then. With `hit` off both outputs stay untouched. The mask and
  // radius are recorded in either case, in the order of the calls.
  bool SweepLevel(const mlVector3D&, const mlVector3D&, float radius, int mask, mlVector3D& normal,
                  unsigned int& surface) const override {
    sweeps.push_back(mask);
    radii.push_back(radius);
    if (!hit) return false;
    normal = hitNormal;
    surface = hitSurface;
    return (static_cast<unsigned int>(mask) & hitSurface) == 0;
  }

  gmMorphonStateMachine* machine = nullptr;
  gmMetaGameHeliantStaticData character;
  float ground = 0.0f;
  float percent = 0.0f;
  bool inControl = true;
  int camera = -1;
  float cameraBlend = 0.0f;
  bool clipping = true;
  bool gliding = false;
  int spriteMethod = -1;
  std::vector<std::string> hooks;
  gmGizmiteAbility* dash = nullptr;
  bool hit = false;
  mlVector3D hitNormal = mlVector3D(-1.0f, 0.0f, 0.0f);
  unsigned int hitSurface = 0x8000;
  // Mutable because the const sweep appends to them.
  mutable std::vector<int> sweeps;
  mutable std::vector<float> radii;
};

class Flight : public ::testing::Test {
 protected:
  // The order matters: the machine is constructed from the data, so host and pad are in place
  // first, and the host gets its machine before any state is set.
  void SetUp() override {
    data.host = &host;
    data.input = &pad;
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
    host.SetPlacement(mlVector3D(0.0f, 0.0f, 100.0f), mlQuaternionIdentity);
  }
  // A pressed command lasts one frame, as the list is emptied after the run. Held commands stay
  // until the test clears them.
  void Frame(float dt = kDt) {
    machine->Run(dt, [] {});
    pad.pressed.clear();
  }
  // Null when the state at the index isn't a flight, which the callers that assert on it rely on.
  gmMorphonStateFlight* FlightState(int index) { return dynamic_cast<gmMorphonStateFlight*>(machine->GetState(index)); }
  // The robot in the air at `height` above the ground, then gliding (or flying with the jet pack).
  gmMorphonStateFlight* Launch(int state = kGlide, float height = 100.0f) {
    host.SetPlacement(mlVector3D(0.0f, 0.0f, host.ground + height), mlQuaternionIdentity);
    machine->SetState(kFall);
    data.flightFlip = false;
    machine->SetState(state);
    return FlightState(state);
  }

  Host host;
  Pad pad;
  gmMorphonData data;
  std::unique_ptr<gmMorphonStateMachine> machine;
};

TEST_F(Flight, StartLaunchesAlongTheRobotAtTheInitialSpeedOrFasterAndSetsTheFlightUp) {
  struct Case {
    int state;
    float forwardSpeed;
    float expectedSpeed;
    int camera;
    float blend;
  };
  const Case cases[] = {
      {kGlide, 0.0f, 14.0f, 15, 1.0f},          // from a standstill: the initial speed
      {kGlide, 30.0f, 30.0f, 15, 1.0f},         // faster along the robot: kept
      {kPoweredGlide, 5.0f, 14.0f, 16, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    machine->SetState(kFall);
    // The sideways 7 and the downward -3 must not survive the start: the robot faces along x, so
    // just that component is compared with the initial speed. 5 forward becomes 14, 30 stays 30.
    data.SetVelocity(mlVector3D(c.forwardSpeed, 7.0f, -3.0f));
    machine->SetState(c.state);
    const gmMorphonStateFlight* flight = FlightState(c.state);
    ASSERT_NE(flight, nullptr);
    EXPECT_NEAR(flight->GetBody().GetVelocity().x, c.expectedSpeed, 1e-4f);
    EXPECT_NEAR(flight->GetBody().GetVelocity().y, 0.0f, 1e-6f);
    EXPECT_NEAR(data.worldVelocity.x, c.expectedSpeed, 1e-4f);
    EXPECT_EQ(data.glideDeployTarget, 1.0f);
    EXPECT_EQ(data.aimMode, 2);
    EXPECT_FALSE(data.applyVelocity);
    EXPECT_EQ(data.orientationBlend, 0.0f);
    EXPECT_TRUE(data.moveInputLocked);
    EXPECT_EQ(host.camera, c.camera);
    EXPECT_FLOAT_EQ(host.cameraBlend, c.blend);
    EXPECT_FALSE(host.clipping);
    EXPECT_TRUE(host.gliding);
  }
}

// The values are read before the test enters either state, so the tuning has to be in place once
// the machine is built. Gravity differs from the character's -18 in powered flight, while the
// thrust of 14000 is still the character's own.
TEST_F(Flight, PoweredGlideReplacesTheCharactersTuning) {
  const gmMorphonStateFlight* glide = FlightState(kGlide);
  const gmMorphonStateFlight* powered = FlightState(kPoweredGlide);
  ASSERT_NE(glide, nullptr);
  ASSERT_NE(powered, nullptr);
  EXPECT_EQ(glide->GetSubStepCount(), 6);
  EXPECT_EQ(glide->GetVelocityScale(), 1.0f);
  EXPECT_EQ(glide->GetSpeedLimit(), 95.0f);
  EXPECT_EQ(glide->GetGravity(), -18.0f);
  EXPECT_EQ(powered->GetSubStepCount(), 300);
  EXPECT_EQ(powered->GetVelocityScale(), 3.0f);
  EXPECT_EQ(powered->GetSpeedLimit(), 950.0f);
  EXPECT_EQ(powered->GetGravity(), -60.0f);
  EXPECT_EQ(powered->GetPoweredThrust(), 14000.0f);
  EXPECT_EQ(powered->GetThrustLevel(), 1.0f);
}

// The path lies 30° below the nose, so the sine of the angle of attack is 0.5, twice the stall
// sine of 0.25 the host sets. What happens next depends on the height: 40 still falls, 40.5 flies
// on without lift.
TEST_F(Flight, AStallNearTheGroundFallsAndHigherUpLosesItsLift) {
  struct Case {
    float height;
    bool falls;
  };
  const Case cases[] = {{10.0f, true}, {40.0f, true}, {40.5f, false}, {200.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    host.ground = 3.0f;
    gmMorphonStateFlight* flight = Launch(kGlide, c.height);
    // Slow and steeply nose-up: 20 along a path 30° below the nose.
    plPhysicsDynamicBody& body = flight->GetBody();
    body.SetVelocity(mlVector3D(20.0f * std::cos(0.5236f), 0.0f, -20.0f * std::sin(0.5236f)));
    // Fully deployed wings, so that any lift left on in the stall would show at full strength.
    data.glideDeploy = 1.0f;
    const mlVector3D before = body.GetVelocity();
    flight->HandleMoveInAir(data, 0.001f);
    EXPECT_NEAR(data.angleOfAttackSine, 0.5f, 1e-4f);
    EXPECT_EQ(flight->IsStallLatched(), c.falls);
    EXPECT_EQ(machine->GetCurrentState(), c.falls ? kGlideFall : kGlide);
    if (!c.falls) {
      // No lift: besides gravity (half of it, averaged with the start's zero force) only drag, along the path.
      const mlVector3D drag = body.GetVelocity() - before - mlVector3D(0.0f, 0.0f, 0.5f * 0.001f * -18.0f);
      // The cross product vanishes when the change in velocity is parallel to the path, and the
      // negative dot product below shows that it points against the motion. At a speed of 20 the
      // tolerance allows a sideways change of about 0.000005, so even a little lift would fail.
      const mlVector3D across = mlVectorCross(drag, before);
      EXPECT_NEAR(across.Magnitude(), 0.0f, 1e-4f);
      EXPECT_LT(drag * before, 0.0f);
    }
  }
}

TEST_F(Flight, GlideFallFloatsUpBrieflyAndAllowsNoCompanion) {
  Launch(kGlide, 1000.0f);
  data.aimAngles.y = 0.5f;
  machine->SetState(kGlideFall);
  EXPECT_EQ(data.appliedGravity, 20.0f);
  EXPECT_EQ(data.orientationBlend, 0.1f);
  EXPECT_EQ(data.localVelocity.MagnitudeSquared(), 0.0f);
  EXPECT_FALSE(machine->GetState(kGlideFall)->AllowGizmite(data, kShield));
  Frame();
  EXPECT_GT(data.localVelocity.z, 0.0f);  // floating up for a moment
  EXPECT_NEAR(data.aimAngles.y, 0.45f, 1e-5f);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_LT(data.localVelocity.z, 0.0f);  // then falling
}

// Command 60 is the air brake and 57 full thrust; -1 holds nothing, and the thrust then settles at
// a quarter. 200 frames, a little over three seconds, give it time to arrive.
TEST_F(Flight, TheAirBrakeAddsDragAndRunsTheThrustDownFullThrustRunsItUp) {
  struct Case {
    int command;
    float thrust;
  };
  const Case cases[] = {{60, 0.0f}, {57, 1.0f}, {-1, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    pad.held.clear();
    if (c.command >= 0) pad.held.insert(c.command);
    // High enough to stay clear of the ground, and well outside the radius of 12400 around the
    // origin from which powered flight is pushed out.
    gmMorphonStateFlight* flight = Launch(kPoweredGlide, 50000.0f);
    for (int i = 0; i < 200 && machine->GetCurrentState() == kPoweredGlide; ++i) Frame();
    EXPECT_NEAR(flight->GetThrustLevel(), c.thrust, 1e-3f);
    EXPECT_NEAR(data.jetpackThrust, c.thrust, 1e-3f);
  }
  pad.held.clear();
  // The brake's drag: the same sub-step slows the glider more with it held.
  float slowed[2] = {0.0f, 0.0f};
  for (int brake = 0; brake < 2; ++brake) {
    pad.held.clear();
    if (brake == 1) pad.held.insert(60);
    gmMorphonStateFlight* flight = Launch(kGlide, 200.0f);
    flight->GetBody().SetVelocity(mlVector3D(30.0f, 0.0f, 0.0f));
    flight->HandleMoveInAir(data, 0.01f);
    // Subtracting the two runs cancels the drag they share and leaves the brake's part, 0.225 with
    // the numbers below.
    slowed[brake] = 30.0f - flight->GetBody().GetVelocity().x;
  }
  // Half the force of one step (averaged with the start's zero): 0.5 × 50 × 0.1 × 30² / 100 × 0.01.
  EXPECT_NEAR(slowed[1] - slowed[0], 0.5f * 50.0f * 0.1f * 900.0f / 100.0f * 0.01f, 1e-3f);
  pad.held.clear();
}

// Gravity, drag and the stabilising surfaces are set to zero, so the vertical gain comes from lift
// and the roll from the stick. Each is measured once folded and once deployed, and the ratio has
// to be a tenth.
TEST_F(Flight, FoldedWingsKeepATenthOfTheLiftAndControl) {
  host.character.m_flightGravity = 0.0f;
  host.character.m_flightDragFactor = 0.0f;
  host.character.m_flightHorizontalStabiliser = 0.0f;
  host.character.m_flightTailArea = 0.0f;
  // Rebuilt so that the flight states take up the changed character. The assignment destroys the
  // old machine, so the host's pointer has to be renewed before the next state change.
  machine = std::make_unique<gmMorphonStateMachine>(data);
  host.machine = machine.get();
  float lift[2] = {0.0f, 0.0f};
  float roll[2] = {0.0f, 0.0f};
  const float deploy[2] = {0.0f, 1.0f};
  for (int i = 0; i < 2; ++i) {
    gmMorphonStateFlight* flight = Launch(kGlide, 200.0f);
    data.glideDeploy = deploy[i];
    data.moveStick = mlVector2D(1.0f, 0.4f);  // full roll, no pitch with the trim
    // The sine of the angle of attack is about 2 / 20.1, or 0.1, well below the stall at 0.25, so
    // the wings do lift.
    flight->GetBody().SetVelocity(mlVector3D(20.0f, 0.0f, -2.0f));
    flight->HandleMoveInAir(data, 0.01f);
    // Adding 2 takes out the downward speed the step began with and leaves what the lift gained.
    lift[i] = flight->GetBody().GetVelocity().z + 2.0f;
    roll[i] = flight->GetBody().GetAngularVelocity().x;
  }
  EXPECT_GT(lift[1], 0.0f);
  EXPECT_NEAR(lift[0] / lift[1], 0.1f, 1e-3f);
  EXPECT_LT(roll[1], 0.0f);
  EXPECT_NEAR(roll[0] / roll[1], 0.1f, 1e-3f);
}

// A velocity of zero has no direction, and dividing by its length would spread NaN through forces,
// angles and position. With the forward axis in its place the angle of attack is exactly zero.
TEST_F(Flight, AtSpeedZeroTheForwardAxisIsTheAirDirection) {
  gmMorphonStateFlight* flight = Launch(kGlide, 200.0f);
  flight->GetBody().SetVelocity(mlVector3DZero);
  flight->HandleMoveInAir(data, 0.01f);
  const mlVector3D v = flight->GetBody().GetVelocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_EQ(data.angleOfAttackSine, 0.0f);
  // The second half runs a whole frame from rest, which also derives the aim angles and moves the
  // robot.
  data.SetVelocity(mlVector3DZero);
  Frame();
  EXPECT_TRUE(std::isfinite(data.aimAngles.y) && std::isfinite(data.aimAngles.z));
  EXPECT_TRUE(std::isfinite(host.GetPosition().z));
}

// The limit is exclusive: 49.9 may still dash, 50 is refused. A dash raises the speed to 50 along
// the present path, so (12, 0, -16) becomes (30, 0, -40). It also spends the charge, counts one
// dash, starts the countdown and places one effect. A pulse without the activation bit is accepted
// but changes none of these.
TEST_F(Flight, PulsesInFlightTheEnhancedDashOnlyBelowFifty) {
  gmGizmiteAbility dash(kEnhancedDash);
  host.dash = &dash;
  struct Case {
    std::uint64_t id;
    std::uint32_t flags;
    float speed;
    bool accepted;
    bool dashed;
  };
  const Case cases[] = {
      {kGlidePack, 0x21, 20.0f, false, false},     {kJetPack, 0x21, 20.0f, false, false},
      {kDash, 0x21, 20.0f, false, false},          {kShield, 0x21, 20.0f, true, false},
      {kEnhancedDash, 0x20, 20.0f, true, false},   // not activated: nothing happens
      {kEnhancedDash, 0x21, 20.0f, true, true},    {kEnhancedDash, 0x21, 49.9f, true, true},
      {kEnhancedDash, 0x21, 50.0f, false, false},  {kEnhancedDash, 0x21, 70.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.speed));
    gmMorphonStateFlight* flight = Launch(kGlide, 200.0f);
    const mlVector3D direction(0.6f, 0.0f, -0.8f);
    flight->GetBody().SetVelocity(direction * c.speed);
    // Charge, count, countdown and hooks are set again for each case, since an accepted dash
    // changes them all.
    dash.SetCurrentChargeSegment(3);
    dash.SetChargePercentage(0.5f);
    data.dashCount = 0;
    data.countdown = 0.0f;
    host.hooks.clear();
    // Called directly, with no frame run, so the countdown can be compared with its full 0.4.
    EXPECT_EQ(machine->GetState(kGlide)->PulseGizmite(data, c.id, c.flags), c.accepted);
    const float expected = c.dashed ? 50.0f : c.speed;
    EXPECT_NEAR(flight->GetBody().GetVelocity().Magnitude(), expected, 1e-3f);
    EXPECT_NEAR(flight->GetBody().GetVelocity().z / expected, -0.8f, 1e-5f);
    EXPECT_EQ(dash.GetCurrentChargeSegment(), c.dashed ? 0 : 3);
    EXPECT_EQ(data.dashCount, c.dashed ? 1 : 0);
    EXPECT_FLOAT_EQ(data.countdown, c.dashed ? 0.4f : 0.0f);
    EXPECT_EQ(host.hooks.size(), c.dashed ? 1u : 0u);
    if (c.dashed) {
      EXPECT_NEAR(data.localVelocity.Magnitude(), 50.0f, 1e-3f);
    }
  }
  EXPECT_FALSE(machine->GetState(kGlide)->RechargeGizmite(data, kJetPack));
  EXPECT_FALSE(machine->GetState(kGlide)->RechargeGizmite(data, kEnhancedDash));
  EXPECT_TRUE(machine->GetState(kGlide)->RechargeGizmite(data, kShield));
}

// Follows a flip from the probe's hit to the glide after it. The flip lasts until its animation
// reports 1, and the percent stays 0 until the test raises it.
TEST_F(Flight, AFlipSurfaceHitHeadOnTumblesTheRobotAndItGlidesOnWithTheRampDone) {
  Launch(kGlide, 200.0f);
  for (int i = 0; i < 70; ++i) Frame();  // the tip into the flying pose is done
  host.hit = true;
  host.hitSurface = 0x00200000;
  host.hitNormal = mlVector3D(-1.0f, 0.0f, 0.0f);
  Frame();
  ASSERT_EQ(machine->GetCurrentState(), kFlightFlip);
  // The orientation at the start of the flip is the reference, since the hit frame has already
  // turned the flight orientation over.
  const mlQuaternion before = dynamic_cast<gmMorphonStateFlightFlip*>(machine->GetState(kFlightFlip))->GetStartOrientation();
  // Half a turn about the robot's backward axis: its forward axis stays, its up turns over.
  const mlVector3D forward = data.flightOrientation.TransformVectorX();
  const mlVector3D up = data.flightOrientation.TransformVectorZ();
  EXPECT_NEAR(forward * before.TransformVectorX(), 1.0f, 2e-3f);
  EXPECT_NEAR(up * before.TransformVectorZ(), -1.0f, 2e-3f);
  EXPECT_TRUE(data.flightFlip);
  // Cleared before the glide resumes, or the next probe would hit the same surface again.
  host.hit = false;
  Frame();
  EXPECT_EQ(machine->GetCurrentState(), kFlightFlip);
  host.percent = 1.0f;
  Frame();
  ASSERT_EQ(machine->GetCurrentState(), kGlide);
  const gmMorphonStateFlight* glide = FlightState(kGlide);
  // A fresh start has its ramp at 0; after a flip it is already 1, so the robot isn't tipped into
  // the flying pose a second time.
  EXPECT_EQ(glide->GetStartRamp(), 1.0f);
  // The glide goes on from the flipped orientation: the robot as the flip left it, the body a quarter turn back.
  const mlQuaternion actor = host.GetOrientation();
  EXPECT_NEAR(actor.TransformVectorZ() * up, 1.0f, 5e-3f);
  // The body's orientation is a quarter turn about Y away from the robot's, so it is turned back
  // before the up axes are compared.
  const mlQuaternion bodyPose = glide->GetBody().GetOrientation() * mlQuaternion(mlAxis::Y, 1.5707963f);
  EXPECT_NEAR(bodyPose.TransformVectorZ() * up, 1.0f, 5e-3f);
}

// The robot flies along +x, so a normal of -x faces it, +x is the far side and y lies across the
// path. The same repelling surface flips the robot or crashes it, depending on whether gliders
// slide on invisible walls.
TEST_F(Flight, TheProbesFlipOnlyOnRepellingSurfacesMetHeadOnAndCrashOnOthers) {
  struct Case {
    unsigned int surface;
    mlVector3D normal;
    bool slides;
    int expected;
  };
  const Case cases[] = {
      {0x00200000, mlVector3D(-1.0f, 0.0f, 0.0f), false, kFlightFlip},
      {0x00200000, mlVector3D(-1.0f, 0.0f, 0.0f), true, kRagdoll},  // sliding on invisible walls: no flip probe
      {0x00200000, mlVector3D(1.0f, 0.0f, 0.0f), false, kGlide},    // met from behind
      {0x00008000, mlVector3D(-1.0f, 0.0f, 0.0f), false, kRagdoll},  // rock
      {0x00008000, mlVector3D(0.0f, 1.0f, 0.0f), false, kGlide},     // grazed along the path
      {0x00040000, mlVector3D(-1.0f, 0.0f, 0.0f), false, kGlide},    // water is no obstacle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.surface) + (c.slides ? " sliding" : ""));
    host.hit = false;
    Launch(kGlide, 200.0f);
    // Set after the launch and before the single frame whose probes are examined.
    data.glideSlidesOnInvisibleWalls = c.slides;
    host.hit = true;
    host.hitSurface = c.surface;
    host.hitNormal = c.normal;
    host.sweeps.clear();
    host.hooks.clear();
    Frame();
    EXPECT_EQ(machine->GetCurrentState(), c.expected);
    ASSERT_FALSE(host.sweeps.empty());
    // The first recorded mask shows which probe ran first: the flip probe as a rule, the crash
    // probe when the flip probe is left out.
    EXPECT_EQ(host.sweeps.front(), c.slides ? gmMorphonStateFlight::c_crashIgnoreMask : gmMorphonStateFlight::c_flipIgnoreMask);
    EXPECT_EQ(host.radii.back(), 1.5f);
    // Compares two truths: a crash must place the landing effect and nothing else, and any other
    // outcome must not end with it as the sole effect.
    EXPECT_EQ(host.hooks.size() == 1 && host.hooks[0] == "JumpLandAt", c.expected == kRagdoll);
  }
  data.glideSlidesOnInvisibleWalls = false;
  host.hit = false;
}

// A flight inside the radius is moved out along the line from the origin. (0, -3000, 4000) is 5000
// long, so it is scaled by 2.48 to (0, -7440, 9920).
TEST_F(Flight, PoweredFlightStaysOutsideTheRadiusAroundTheOrigin) {
  struct Case {
    mlVector3D at;
    mlVector3D expected;
  };
  const Case cases[] = {
      {mlVector3D(100.0f, 0.0f, 0.0f), mlVector3D(12400.0f, 0.0f, 0.0f)},
      {mlVector3D(0.0f, -3000.0f, 4000.0f), mlVector3D(0.0f, -7440.0f, 9920.0f)},
  };
  // Lowered so that the first case, at z 0, is 1000 above the ground instead of on it.
  host.ground = -1000.0f;
  for (const Case& c : cases) {
    gmMorphonStateFlight* flight = Launch(kPoweredGlide);
    host.SetPlacement(c.at, mlQuaternionIdentity);
    flight->Teleport(data, c.at, mlQuaternionIdentity);
    // Both velocities are zeroed, so that the push outwards accounts for nearly all the movement
    // in the frame.
    flight->GetBody().SetVelocity(mlVector3DZero);
    data.SetVelocity(mlVector3DZero);
    Frame();
    const mlVector3D body = flight->GetBody().GetPosition();
    EXPECT_NEAR(body.Magnitude(), 12400.0f, 0.5f);
    // Both vectors are scaled to about unit length, so a dot product of 1 means the same
    // direction; the distance is checked separately.
    EXPECT_NEAR((body * (1.0f / 12400.0f)) * (c.expected * (1.0f / 12400.0f)), 1.0f, 1e-3f);
    EXPECT_NEAR(host.GetPosition().Magnitude(), 12400.0f, 0.5f);
  }
  // Outside it the flight is left alone.
  gmMorphonStateFlight* flight = Launch(kPoweredGlide);
  const mlVector3D far(20000.0f, 0.0f, 0.0f);
  flight->Teleport(data, far, mlQuaternionIdentity);
  Frame();
  EXPECT_EQ(machine->GetCurrentState(), kPoweredGlide);
  // One unit of slack leaves room for what the flight itself travels in the frame.
  EXPECT_GT(flight->GetBody().GetPosition().Magnitude(), 19999.0f);
  EXPECT_GT(host.GetPosition().Magnitude(), 19999.0f);
  EXPECT_EQ(host.spriteMethod, 1);
}

// Facing, feet, movement and aim yaw all take the heading of the last flight frame, so the robot
// leaves the glide looking where it flew. The rest undoes the start: input, camera clipping and
// collision go back, and the ramp returns to 0 for the next flight.
TEST_F(Flight, LeavingSetsTheFacingAndAimYawToTheLastHeading) {
  gmMorphonStateFlight* flight = Launch(kGlide, 200.0f);
  flight->GetBody().SetVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
  data.SetVelocity(mlVector3D(-10.0f, 10.0f, -3.0f));
  Frame();
  EXPECT_EQ(host.spriteMethod, 0);
  // Kept before the state changes, and checked against the velocity after the frame because the
  // step may have turned it from the one set above.
  const float heading = data.localVelocityHeading;
  EXPECT_NEAR(heading, std::atan2(data.localVelocity.y, data.localVelocity.x), 1e-5f);
  machine->SetState(kFall);
  EXPECT_FLOAT_EQ(data.baseAngle, heading);
  EXPECT_FLOAT_EQ(data.feetAngle, heading);
  EXPECT_FLOAT_EQ(data.moveAngle, heading);
  EXPECT_FLOAT_EQ(data.aimAngles.z, heading);
  EXPECT_EQ(data.aimAngles.x, 0.0f);
  EXPECT_EQ(data.glideDeployTarget, 0.01f);
  EXPECT_FALSE(data.moveInputLocked);
  EXPECT_TRUE(host.clipping);
  EXPECT_FALSE(host.gliding);
  EXPECT_EQ(FlightState(kGlide)->GetStartRamp(), 0.0f);
}

// Ten seconds of flight with all forces at work, checked by ranges since the exact path depends on
// every tuning value. The loop stops early if the glide ends, and the assertion after it then
// reports that.
TEST_F(Flight, AGliderWithTheSampleTuningSettlesIntoAShallowGlide) {
  Launch(kGlide, 400.0f);
  data.glideDeploy = 1.0f;
  for (int i = 0; i < 600 && machine->GetCurrentState() == kGlide; ++i) Frame();
  ASSERT_EQ(machine->GetCurrentState(), kGlide);
  const float speed = data.worldVelocity.Magnitude();
  EXPECT_GT(speed, 10.0f);
  EXPECT_LT(speed, 25.0f);
  // Some four to eight units forward for each one down.
  const float horizontal = std::hypot(data.worldVelocity.x, data.worldVelocity.y);
  // The quotient is positive only while the glider sinks, so a climb fails here as well. 15
  // forward with 3 down gives 5 and passes.
  EXPECT_GT(horizontal / -data.worldVelocity.z, 3.0f);
  EXPECT_LT(host.GetPosition().z, 400.0f);
  // 100 units in ten seconds, an average of at least 10 a second along the launch direction, which
  // rules out circling on the spot.
  EXPECT_GT(host.GetPosition().x, 100.0f);
}

}  // namespace flightTest
