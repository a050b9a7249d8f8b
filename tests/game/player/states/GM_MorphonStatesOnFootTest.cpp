// The robot's states on foot over a host of the test's own: a ground plane (tilted, off the origin), a pad of
// commands, the character's tuning. Aiming, the idle's hand-overs, the speed pickers, walk and run by speed,
// the skid and the slope slide, the air states' steering, gravity, landing and fall damage.
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateAim.h"
#include "game/player/states/GM_MorphonStateFall.h"
#include "game/player/states/GM_MorphonStateFallBase.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateIdle.h"
#include "game/player/states/GM_MorphonStateMachine.h"
#include "game/player/states/GM_MorphonStateMoveOnGround.h"
#include "game/player/states/GM_MorphonStateRun.h"
#include "game/player/states/GM_MorphonStateSkid.h"
#include "game/player/states/GM_MorphonStateWalk.h"
#include "foundation/maths/ML_Scalar.h"
#include "tests/game/player/TS_AxisInput.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace statesOnFootTest {

using Ground = gmMorphonStateMoveOnGround;
// One frame at sixty a second, so the loops below that run 60 frames stand for one second of play.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;

using Pad = tsPlayer::CommandInput;

// The robot on a ground plane through `origin` with `normal`; the state machine the states change.
class Host : public gmMorphonStateHost {
 public:
  // The host hands state changes straight to the machine, so `machine` must be set before a state
  // asks for one.
  void SetState(int state) override { machine->SetState(state); }
  int GetCurrentState() const override { return machine->GetCurrentState(); }
  void FadeInAnimation(const char* name, float time) override {
    // std::to_string writes six decimals, so a one-second fade of IdleTwo is logged as "in IdleTwo
    // 1.000000"; the tests compare against that exact text.
    log.push_back(std::string("in ") + name + " " + std::to_string(time));
  }
  void FadeOutAnimation(const char* name) override { log.push_back(std::string("out ") + name); }
  void Hook(const char* name) override { log.push_back(std::string("hook ") + name); }
  void SetCameraScript(int type, float) override { camera = type; }
  // Measured straight down along z, not along the normal, and negative for a position below the
  // plane.
  float HeightAboveGround() const override { return GetPosition().z - GroundZ(GetPosition()); }
  // Both flags are ignored: x and y stay, and z snaps to the plane.
  void SetPlayerHeight(bool, bool) override {
    mlVector3D p = GetPosition();
    p.z = GroundZ(p);
    SetPlacement(p, GetOrientation());
  }
  bool AvailableTarget(float range, float angle, float elevation, bool camera) const override {
    // Each query overwrites the one before, so a test sees just the latest arguments, the camera
    // flag stored as 1 or 0.
    asked = {range, angle, elevation, camera ? 1.0f : 0.0f};
    return target;
  }
  void TakeDamage(const gmDamageDetails& damage) override { damages.push_back(damage); }
  bool CreatureUnderFeet() const override { return onCreature; }
  const gmMetaGameHeliantStaticData& Character(const gmMorphonData&) const override { return character; }

  // Solves the plane equation for z at p's x and y; p.z plays no part. With a 45° tilt towards +x,
  // one unit along +x lowers the ground by one unit. The normal must have a z part, or the
  // division fails.
  float GroundZ(const mlVector3D& p) const {
    return origin.z - (normal.x * (p.x - origin.x) + normal.y * (p.y - origin.y)) / normal.z;
  }
  // The ground test of the movement data's probe: where the segment crosses the plane.
  bool Test(const mlVector3D& start, const mlVector3D& end, gmMorphonDataGroundTestResult& contact) const {
    // The dot products give the signed distances of both ends from the plane, positive on the side
    // the normal points to.
    const float a = (start - origin) * normal;
    const float b = (end - origin) * normal;
    // Only a segment going from above to below counts as a hit. Equal distances can get this far
    // only when both are zero, a segment lying in the plane, and would divide by zero below. A
    // miss leaves `contact` untouched.
    if (a < 0.0f || b > 0.0f || a == b) return false;
    // The share of the way to the crossing: from 3 above to 1 below it is 3 / (3 + 1), three
    // quarters along the segment.
    contact.point = start + (end - start) * (a / (a - b));
    contact.normal = normal;
    contact.hit = true;
    return true;
  }

  // Not owned; the fixture holds the machine and sets this pointer in SetUp.
  gmMorphonStateMachine* machine = nullptr;
  gmMetaGameHeliantStaticData character;
  // Away from the world's zero, so a ground height or position is right only if it is worked out
  // relative to this point.
  mlVector3D origin = mlVector3D(13.7f, -4.2f, 2.5f);
  mlVector3D normal = mlVector3D(0.0f, 0.0f, 1.0f);
  std::vector<std::string> log;
  std::vector<gmDamageDetails> damages;
  int camera = -1;
  bool target = false;
  bool onCreature = false;
  mutable std::vector<float> asked;
};

// Wires host, pad, data and machine together for each test. A test sets up the ground, the sticks
// and a state, then either runs whole frames through Frame or calls a single state method to look
// at one decision alone.
class OnFoot : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pitch limit the aiming tests run against; the rest of the tuning keeps its defaults
    // unless a test changes it.
    host.character.m_maxCameraPitch = 30.0f;
    data.host = &host;
    data.input = &pad;
    // The probe is answered by the host's plane; its bool argument makes no difference here.
    data.groundTest = [this](const mlVector3D& start, const mlVector3D& end, bool, gmMorphonDataGroundTestResult& c) {
      return host.Test(start, end, c);
    };
    const gmMetaGameHeliantStaticData& c = host.character;
    // Worked out once from the tuning, in the order slope, walkable, recovery, drivable. A test
    // that changes one of these angles later must refill them. A steeper angle has a smaller
    // cosine, so ground is too steep when its normal's z lies below the value.
    data.slideCosines = {std::cos(c.m_maxSlopeDegrees * kDegrees), std::cos(c.m_maxWalkableSlopeDegrees * kDegrees),
                         std::cos(c.m_maxSlopeRecoveryDegrees * kDegrees),
                         std::cos(c.m_maxDrivableSlopeDegrees * kDegrees)};
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
    // Comes last because the probe that Stand runs needs the ground test installed above.
    Stand(host.origin);
  }

  // Puts the robot on the ground at `at` (x and y), the probe run once there.
  void Stand(const mlVector3D& at) {
    // The z passed in is dropped for the plane's own height, so callers may hand over a point in
    // the air or one left from an earlier tilt.
    mlVector3D p = at;
    p.z = host.GroundZ(p);
    host.SetPlacement(p, mlQuaternionIdentity);
    data.BuildGroundHeightData(kDt, p, false);
  }
  // The normal leans towards the heading, so that is the downhill direction. The plane still
  // passes through `origin`, which shifts the ground under a robot standing elsewhere; hence it is
  // stood on the new plane at the same x and y. The angle must stay below 90°, where the normal
  // loses its z part.
  void Tilt(float degrees, float headingDegrees) {
    const float t = degrees * kDegrees;
    const float h = headingDegrees * kDegrees;
    host.normal = mlVector3D(std::sin(t) * std::cos(h), std::sin(t) * std::sin(h), std::cos(t));
    Stand(host.GetPosition());
  }
  // One frame: the sticks sampled as the actor samples them, then the states.
  void Frame(float dt = kDt, bool sample = true) {
    // Sampling fills the stick values from the pad; a test that wrote `moveStick` itself passes
    // false to keep its own value.
    if (sample) data.UpdateInput(host.character.m_controllerDeadZone);
    machine->Run(dt, [] {});
    // A press lasts a single frame, while the axes hold until a test changes or clears them.
    pad.pressed.clear();
  }
  // Pushing forward is negative y: with the aim along +X, y = -1 walks forward and y = 1 walks
  // backward.
  void Stick(float x, float y) {
    pad.axes[gmMorphonData::c_commandMoveX] = x;
    pad.axes[gmMorphonData::c_commandMoveY] = y;
  }
  int State() const { return machine->GetCurrentState(); }
  template <class T>
  T* StateAs(int index) {
    // Null when the state at the index is of another type; the machine keeps ownership.
    return dynamic_cast<T*>(machine->GetState(index));
  }
  const gmMetaGameHeliantStaticData& C() const { return host.character; }

  Host host;
  Pad pad;
  gmMorphonData data;
  // Declared last and so destroyed first, while the data, pad and host it works with still exist.
  std::unique_ptr<gmMorphonStateMachine> machine;
};

// Aiming.

TEST_F(OnFoot, FullLookStickForOneSecondTurnsTheMaxTurnRateSlowedInTheTargetCone) {
  for (const bool target : {false, true}) {
    machine->SetState(Ground::State_Idle);
    data.aimAngles.z = 0.3f;
    host.target = target;
    pad.axes[gmMorphonData::c_commandLookX] = 1.0f;
    for (int i = 0; i < 60; ++i) Frame();
    // Full deflection turns at the whole rate for one second; with a target in the cone the rate
    // is scaled by the slow factor. Pushing to positive x lowers the yaw, hence the subtraction.
    const float turn = C().m_maxCameraTurnRate * kDegrees * (target ? C().m_slowCameraSpeedRate : 1.0f);
    EXPECT_NEAR(data.aimAngles.z, 0.3f - turn, 2e-3f) << "target " << target;
    ASSERT_EQ(host.asked.size(), 4u);
    EXPECT_FLOAT_EQ(host.asked[0], 100.0f);
    // The cone's angle and elevation are in radians: 10° here and 15° on the next line.
    EXPECT_FLOAT_EQ(host.asked[1], 0.1745329f);
    EXPECT_FLOAT_EQ(host.asked[2], 0.2617994f);
    EXPECT_EQ(host.asked[3], 0.0f);
    pad.axes.clear();
  }
}

TEST_F(OnFoot, TheYawWrapsPastPiAndThePitchHoldsAtItsLimitEitherWay) {
  machine->SetState(Ground::State_Idle);
  // Just short of pi, so that ten frames of turning carry the yaw across the seam.
  data.aimAngles.z = 3.1f;
  pad.axes[gmMorphonData::c_commandLookX] = -1.0f;
  for (int i = 0; i < 10; ++i) Frame();
  const float turned = 3.1f + 10.0f * kDt * C().m_maxCameraTurnRate * 0.0174533f;
  EXPECT_NEAR(data.aimAngles.z, turned - 2.0f * 3.14159265f, 1e-3f) << "past pi it continues from -pi";
  const float limit = C().m_maxCameraPitch * 0.0174533f;
  for (const float push : {1.0f, -1.0f}) {
    pad.axes.clear();
    pad.axes[gmMorphonData::c_commandLookY] = push;
    // Over three seconds of full push, long enough to reach the 30° limit from the opposite limit
    // where the first push left the pitch.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FLOAT_EQ(std::fabs(data.aimAngles.y), limit) << push;
  }
}

TEST_F(OnFoot, InvertedYTurnsThePitchTheOtherWayAndACentredStickLeavesIt) {
  // The options must be started before one is set, and are shut down again before the checks, so
  // the inverted axis does not leak into other tests.
  gmOptions::Startup();
  float moved[2] = {};
  for (const bool invert : {false, true}) {
    gmOptions::SetOptionBool(gmOptions::NameBool_InvertYAxis, invert);
    machine->SetState(Ground::State_Idle);
    data.aimAngles.y = 0.0f;
    pad.axes[gmMorphonData::c_commandLookY] = 1.0f;
    for (int i = 0; i < 10; ++i) Frame();
    moved[invert] = data.aimAngles.y;
  }
  gmOptions::Shutdown();
  // Without this the mirror check below would also pass if the stick did nothing, as zero equals
  // its own negative.
  EXPECT_NE(moved[0], 0.0f);
  EXPECT_FLOAT_EQ(moved[1], -moved[0]);
  pad.axes.clear();
  data.lookSpringAmount = 20.0f;
  const float pitch = data.aimAngles.y;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(data.aimAngles.y, pitch) << "standing still, the spring does not pull";
}

TEST_F(OnFoot, MovingWithoutLookInputThePitchEasesBackAlongACriticallyDampedSpring) {
  data.lookSpringAmount = 20.0f;
  // High enough that the robot stays in the air throughout and no landing interrupts the spring.
  host.SetPlacement(host.origin + mlVector3D(0.0f, 0.0f, 400.0f), mlQuaternionIdentity);
  machine->SetState(Ground::State_Fall);
  // From 0.5 the spring should leave about 0.5 × 7.708 × 0.00122 = 0.0047 after the 90 frames.
  data.aimAngles.y = 0.5f;
  float previous = data.aimAngles.y;
  for (int i = 0; i < 90; ++i) {
    // Set anew each frame, since the fall and air steering would change it; the spring pulls only
    // at walking pace or faster.
    data.SetLocalVelocity(mlVector3D(C().m_maxWalkSpeed, 0.0f, 0.0f));
    Frame();
    ASSERT_LT(data.aimAngles.y, previous) << i;
    ASSERT_GE(data.aimAngles.y, 0.0f) << "no overshoot past level";
    previous = data.aimAngles.y;
  }
  // Critically damped at stiffness 20: 0.5 (1 + w t) exp(-w t) after 1.5 s, w = sqrt(20).
  EXPECT_NEAR(data.aimAngles.y, 0.5f * (1.0f + 6.708f) * std::exp(-6.708f), 0.003f);
  EXPECT_EQ(data.lookSpringActive, 1.0f);
  // Switched off: the pitch stays, and so does the flag.
  data.lookSpringAmount = 0.0f;
  data.aimAngles.y = 0.3f;
  Frame();
  EXPECT_EQ(data.aimAngles.y, 0.3f);
  EXPECT_EQ(data.lookSpringActive, 1.0f);
  // Slower than walking pace: the flag clears, the pitch stays.
  data.lookSpringAmount = 20.0f;
  data.SetLocalVelocity(mlVector3D(0.5f * C().m_maxWalkSpeed, 0.0f, 0.0f));
  machine->SetState(Ground::State_Idle);
  Frame();
  EXPECT_EQ(data.aimAngles.y, 0.3f);
  EXPECT_EQ(data.lookSpringActive, 0.0f);
}

// The idle.

TEST_F(OnFoot, TheStickLeavesIdleOnlyBeyondHalfWay) {
  struct Case {
    float stick;
    int state;
  };
  for (const Case& c : {Case{0.5f, Ground::State_Idle}, Case{0.5001f, Ground::State_Walk}, Case{0.0f, 0}}) {
    machine->SetState(-1);
    machine->SetState(Ground::State_Idle);
    // A 3-4-5 triangle: (0.3, 0.4) has length 0.5, so the scaled stick has exactly the length
    // `c.stick`. Neither axis alone passes a half, which shows that the length decides.
    data.moveStick = mlVector2D(0.3f * c.stick / 0.5f, 0.4f * c.stick / 0.5f);
    Frame(kDt, false);
    EXPECT_EQ(State(), c.state) << c.stick;
  }
}

TEST_F(OnFoot, IdleAnimationsTakeTurnsEveryFiveSecondsAndAShotRestartsTheCount) {
  machine->SetState(Ground::State_Idle);
  auto* idle = StateAs<gmMorphonStateIdle>(Ground::State_Idle);
  // Cleared after entering the idle, so that the fade-in of the first animation is not counted.
  host.log.clear();
  for (int i = 0; i < 3 * 60; ++i) Frame();
  idle->PrepareToFire(data);
  EXPECT_TRUE(data.fireRequest);
  // With the three seconds before the shot this makes almost eight in the idle, well past five,
  // yet the first animation must still play.
  for (int i = 0; i < 5 * 60 - 2; ++i) Frame();
  EXPECT_EQ(idle->GetCurrentIdle(), 0) << "5 s counted again from the shot";
  // Frames 299 to 302 after the shot straddle the five-second mark at frame 300, leaving room for
  // rounding in the summed time.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(idle->GetCurrentIdle(), 1);
  // The idle's own animations (the torso's aim states come and go beside them).
  std::vector<std::string> idles;
  for (const std::string& entry : host.log)
    if (entry.find("Idle") != std::string::npos) idles.push_back(entry);
  EXPECT_EQ(idles, (std::vector<std::string>{"out IdleOne", "in IdleTwo 1.000000"}));
  EXPECT_FALSE(data.readyStance);
  for (int i = 0; i < 5 * 60; ++i) Frame();
  EXPECT_EQ(idle->GetCurrentIdle(), 0) << "and back again";
}

TEST_F(OnFoot, JumpBeatsTransformWhichBeatsLook) {
  struct Case {
    std::set<int> pressed;
    int state;
  };
  // Several commands are pressed in the same frame. Taking 47 away from the first set turns the
  // jump into a transform, which shows the order in which they are tried.
  const Case cases[] = {{{47, 45, 55}, Ground::State_Jump},
                        {{45, 55}, Ground::State_TransformToVehicle},
                        {{56}, Ground::State_Look},
                        {{}, Ground::State_Idle}};
  for (const Case& c : cases) {
    machine->SetState(-1);
    Stand(host.origin);
    // The jump of an earlier case would otherwise leave its upward speed behind.
    data.SetLocalVelocity(mlVector3DZero);
    machine->SetState(Ground::State_Idle);
    pad.pressed = c.pressed;
    Frame();
    EXPECT_EQ(State(), c.state) << c.pressed.size();
  }
}

TEST_F(OnFoot, IdleOnGroundTooSteepToWalkSkidsAndWithoutGroundFalls) {
  // Tilted 55° (steeper than the walkable 45°, within the 70° the probe takes), facing several ways.
  for (const float heading : {0.0f, 100.0f, -135.0f}) {
    machine->SetState(-1);
    Tilt(55.0f, heading);
    machine->SetState(Ground::State_Idle);
    Frame();
    EXPECT_EQ(State(), Ground::State_Skid) << heading;
  }
  machine->SetState(-1);
  Tilt(0.0f, 0.0f);
  machine->SetState(Ground::State_Idle);
  // Three units above the plane, out of reach of the ground the idle needs.
  host.SetPlacement(host.GetPosition() + mlVector3D(0.0f, 0.0f, 3.0f), mlQuaternionIdentity);
  Frame();
  EXPECT_EQ(State(), Ground::State_Fall);
}

// The speed pickers.

TEST_F(OnFoot, TheFinalSpeedNeverCreepsBelowWalkingAndLeavesTheGap) {
  struct Case {
    float current;
    float desired;
    float dt;
    float expected;
  };
  const gmMetaGameHeliantStaticData& c = C();
  // The speeds actually used, walking span plus running span without the gap between them. Full
  // acceleration crosses this range in `m_zeroToFullAccelerationTime`.
  const float range = (c.m_maxRunSpeed - c.m_minRunSpeed) + (c.m_maxWalkSpeed - c.m_minWalkSpeed);
  const float gap = 0.5f * (c.m_maxWalkSpeed + c.m_minRunSpeed);
  // In the gap cases the whole-second step is long enough to reach the wished speed, which is then
  // pushed a fifth of the way to the far edge. If walking ended at 4 and running began at 6, a
  // wish for 5 would give 5.2 when rising and 4.8 when falling.
  const Case cases[] = {
      {0.0f, c.m_maxRunSpeed, kDt, c.m_minWalkSpeed},                       // from rest: at once to walking
      {c.m_minWalkSpeed + 0.1f, 0.0f, kDt, 0.0f},                           // slowing below it: stopped
      {c.m_maxWalkSpeed, gap, 1.0f, gap + 0.2f * (c.m_minRunSpeed - gap)},  // the gap, rising
      {c.m_minRunSpeed, gap, 1.0f, gap + 0.2f * (c.m_maxWalkSpeed - gap)},  // and falling
      {5.0f, c.m_maxRunSpeed, 0.1f, 5.0f + range / c.m_zeroToFullAccelerationTime * 0.1f},
      {c.m_minWalkSpeed, c.m_minWalkSpeed, kDt, c.m_minWalkSpeed},
  };
  for (const Case& k : cases) {
    // The picker takes the current speed from the data, not as an argument, so it is set here
    // through the velocity.
    data.SetLocalVelocity(mlVector3D(0.0f, k.current, 0.0f));
    EXPECT_NEAR(Ground::PickFinalSpeed(data, k.dt, k.desired), k.expected, 1e-4f) << k.current << " " << k.desired;
  }
}

TEST_F(OnFoot, WalkAndRunHandOverBySpeedWithAGap) {
  const gmMetaGameHeliantStaticData& c = C();
  const float midpoint = 0.5f * (c.m_maxWalkSpeed + c.m_minRunSpeed);
  struct Case {
    int from;
    float speed;
    bool stick;
    int to;
  };
  // Run gives way to walk at the top walking speed, but walk gives way to run only above the
  // midpoint. Between the two each state keeps itself, so a speed hovering there does not flip
  // them every frame. Below the slowest walk, a held stick keeps the robot walking.
  const Case cases[] = {
      {Ground::State_Run, c.m_maxWalkSpeed, true, Ground::State_Walk},
      {Ground::State_Run, c.m_maxWalkSpeed + 0.01f, true, Ground::State_Run},
      {Ground::State_Walk, midpoint, true, Ground::State_Walk},
      {Ground::State_Walk, midpoint + 0.01f, true, Ground::State_Run},
      {Ground::State_Walk, c.m_minWalkSpeed - 0.01f, false, Ground::State_Idle},
      {Ground::State_Walk, c.m_minWalkSpeed - 0.01f, true, Ground::State_Walk},
      {Ground::State_Run, 2.0f * c.m_maxRunSpeed + 0.01f, true, Ground::State_Skid},
  };
  for (const Case& k : cases) {
    machine->SetState(-1);
    Stand(host.origin);
    machine->SetState(k.from);
    data.moveStick = k.stick ? mlVector2D(0.0f, 1.0f) : mlVector2D(0.0f, 0.0f);
    // (0.6, 0.8) has length one, so the horizontal speed is exactly `k.speed`.
    data.SetLocalVelocity(mlVector3D(0.6f * k.speed, 0.8f * k.speed, 0.0f));
    // Called directly rather than through a frame, so no acceleration alters the speed before the
    // decision.
    machine->GetState(k.from)->PostUpdate(data, kDt);
    EXPECT_EQ(State(), k.to) << k.from << " at " << k.speed;
  }
}

TEST_F(OnFoot, PushingFromStandingWalksFromTheFeetsHeadingAndBackwardFacesTheAim) {
  struct Case {
    float x, y;  // the stick; the aim looks along +X
    bool backward;
  };
  for (const Case& k : {Case{0.0f, -1.0f, false}, Case{0.0f, 1.0f, true}}) {
    machine->SetState(-1);
    Stand(host.origin);
    data.SetLocalVelocity(mlVector3DZero);
    data.aimAngles.z = 0.0f;
    machine->SetState(Ground::State_Idle);
    // Differs from the aim's 0, so the check on the move angle can tell which of the two it
    // started from.
    data.feetAngle = 0.7f;
    Stick(k.x, k.y);
    Frame();
    ASSERT_EQ(State(), Ground::State_Walk);
    auto* walk = dynamic_cast<gmMorphonStateWalk*>(machine->GetState(Ground::State_Walk));
    EXPECT_EQ(walk->IsBackward(), k.backward);
    // Walking backward moves opposite to the feet: 0.7 + pi is 3.84, which normalises to -2.44.
    const float start = k.backward ? mlAngleNormalise(data.feetAngle + 3.14159265f) : data.feetAngle;
    EXPECT_FLOAT_EQ(data.moveAngle, start) << "from standing, the move angle starts at the feet";
    for (int i = 0; i < 60; ++i) Frame();
    // The difference is normalised before its size is taken, so that angles on either side of pi
    // count as close: 3.13 and -3.13 are 0.02 apart, not 6.26.
    EXPECT_NEAR(std::fabs(mlAngleNormalise(data.moveAngle - data.moveHeading)), 0.0f, 0.05f);
    const float facing = k.backward ? mlAngleNormalise(data.moveHeading + 3.14159265f) : data.moveHeading;
    EXPECT_NEAR(std::fabs(mlAngleNormalise(data.feetAngle - facing)), 0.0f, 0.05f) << "the feet face the aim";
    EXPECT_GT(data.speed, C().m_minWalkSpeed);
  }
}

TEST_F(OnFoot, ARunTurnedSharplyEndsInASkidThatStopsOnFlatGround) {
  Tilt(0.0f, 0.0f);
  machine->SetState(Ground::State_Idle);
  Stick(0.0f, -1.0f);
  for (int i = 0; i < 120 && State() != Ground::State_Run; ++i) Frame();
  ASSERT_EQ(State(), Ground::State_Run);
  // Another half second of running, to gain speed before the stick is reversed.
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_EQ(State(), Ground::State_Run);
  Stick(0.0f, 1.0f);
  Frame();
  EXPECT_EQ(State(), Ground::State_Skid);
  // Released so that the skid ends standing; a held stick could lead into another walk.
  Stick(0.0f, 0.0f);
  int frames = 0;
  while (State() == Ground::State_Skid && frames < 600) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(State(), Ground::State_Idle);
  // Three frames of slack over the tuned time for a skid from full speed.
  EXPECT_LE(frames * kDt, C().m_fillToZeroSkidTime + 0.05f);
}

// The skid.

TEST_F(OnFoot, EnteringASkidKeepsTheShareOfTheSpeedTheGroundNormalGives) {
  for (const float heading : {0.0f, 73.0f, 200.0f}) {
    machine->SetState(-1);
    // Gives a normal whose z is 0.8, about 36.9°, flatter than the 40° recovery angle; so the skid
    // does not count as a slope slide.
    Tilt(std::acos(0.8f) / kDegrees, heading);
    // A speed of 10, of which 0.8 is kept: 8. The same result on every heading shows that the
    // share comes from the normal's z and not from the direction of travel.
    data.SetLocalVelocity(mlVector3D(6.0f, 8.0f, 0.0f));
    machine->SetState(Ground::State_Skid);
    EXPECT_NEAR(data.speed, 8.0f, 1e-3f) << heading;
    EXPECT_FALSE(StateAs<gmMorphonStateSkid>(Ground::State_Skid)->IsOnSlope());
  }
}

TEST_F(OnFoot, ASlopeSlideStaysBelowTwentyFiveUntilFlatterThanTheRecoveryAngle) {
  Tilt(60.0f, 30.0f);
  machine->SetState(Ground::State_Skid);
  auto* skid = StateAs<gmMorphonStateSkid>(Ground::State_Skid);
  ASSERT_TRUE(skid->IsOnSlope());
  float fastest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    Frame();
    fastest = std::max(fastest, data.speed);
    ASSERT_LE(data.speed, 25.0f + 1e-3f) << i;
  }
  // The slide must come close to its cap; otherwise the check in the loop would also pass for one
  // that hardly moved.
  EXPECT_GT(fastest, 24.0f);
  // Walkable (42°) but steeper than the recovery angle (40°): still sliding.
  Tilt(42.0f, 30.0f);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(State(), Ground::State_Skid);
  EXPECT_TRUE(skid->IsOnSlope());
  // Flatter than recovery, one frame ends the slide, but the state stays a plain skid until its
  // speed is spent.
  Tilt(38.0f, 30.0f);
  Frame();
  EXPECT_FALSE(skid->IsOnSlope());
  for (int i = 0; i < 120 && State() == Ground::State_Skid; ++i) Frame();
  EXPECT_EQ(State(), Ground::State_Idle);
}

// In the air.

TEST_F(OnFoot, FallDamageGrowsWithTheHeightFromItsThresholdOn) {
  struct Case {
    float height;       // "FallDamageHeight"
    float fallen;       // the fall distance
    float expected;     // damage, -1 none
  };
  // Damage is the value times fallen over height: 20 / 10 × 5 = 10 and 35 / 10 × 5 = 17.5. A fall
  // of exactly the threshold does no harm, and a height of zero or less switches fall damage off.
  const Case cases[] = {{10.0f, 10.0f, -1.0f}, {10.0f, 20.0f, 10.0f}, {10.0f, 35.0f, 17.5f}, {0.0f, 50.0f, -1.0f},
                        {-5.0f, 50.0f, -1.0f}};
  for (const Case& k : cases) {
    host.character.m_fallDamageHeight = k.height;
    host.character.m_fallDamageValue = 5.0f;
    host.character.m_fallDamageRagdolls = false;
    host.damages.clear();
    machine->SetState(-1);
    Stand(host.origin);
    machine->SetState(Ground::State_Fall);
    // Written after the state is entered, and the exit is called with no frame between, so this is
    // the distance the landing sees.
    data.fallDistance = k.fallen;
    StateAs<gmMorphonStateFall>(Ground::State_Fall)->ExitState(data, kDt);
    if (k.expected < 0.0f) {
      EXPECT_TRUE(host.damages.empty()) << k.height << " " << k.fallen;
      continue;
    }
    ASSERT_EQ(host.damages.size(), 1u);
    EXPECT_FLOAT_EQ(host.damages[0].amount, k.expected);
    EXPECT_EQ(host.damages[0].hitType, 0x4000);
    EXPECT_EQ(host.damages[0].weaponType, 67);
    EXPECT_EQ(host.damages[0].direction.z, 1.0f);
  }
}

TEST_F(OnFoot, ADamagingLandingRagdollsUnlessOnACreature) {
  host.character.m_fallDamageRagdolls = true;
  for (const bool onCreature : {false, true}) {
    host.onCreature = onCreature;
    machine->SetState(-1);
    Stand(host.origin);
    machine->SetState(Ground::State_Fall);
    // Three times the threshold, so the landing is sure to do damage; only the creature underfoot
    // then changes the outcome.
    data.fallDistance = 3.0f * C().m_fallDamageHeight;
    StateAs<gmMorphonStateFall>(Ground::State_Fall)->ExitState(data, kDt);
    EXPECT_EQ(State(), onCreature ? Ground::State_Idle : Ground::State_Ragdoll) << onCreature;
  }
}

TEST_F(OnFoot, LandingAtWalkingSpeedRunsAndBelowStandsWithTheLandingPose) {
  struct Case {
    float speed;
    float tilt;
    int state;
  };
  const float min = C().m_minWalkSpeed;
  // The slowest walking speed itself already runs on, a hundredth less stands. On 50°, steeper
  // than the walkable 45°, the same speed skids instead.
  for (const Case& k : {Case{min, 0.0f, Ground::State_Run}, Case{min - 0.01f, 0.0f, Ground::State_Idle},
                        Case{min, 50.0f, Ground::State_Skid}}) {
    machine->SetState(-1);
    Tilt(k.tilt, 20.0f);
    machine->SetState(Ground::State_Fall);
    // No fall distance, so damage and ragdoll cannot decide the next state.
    data.fallDistance = 0.0f;
    data.SetLocalVelocity(mlVector3D(0.0f, -k.speed, 0.0f));
    host.log.clear();
    StateAs<gmMorphonStateFall>(Ground::State_Fall)->ExitState(data, kDt);
    EXPECT_EQ(State(), k.state) << k.speed << " on " << k.tilt;
    const bool pose = std::find(host.log.begin(), host.log.end(), "in JumpLand 0.100000") != host.log.end();
    EXPECT_EQ(pose, k.state == Ground::State_Idle);
  }
}

TEST_F(OnFoot, GlideAndJetPackWaitAFifthOfASecondInTheAir) {
  machine->SetState(Ground::State_Fall);
  gmMorphonState* fall = machine->GetState(Ground::State_Fall);
  struct Case {
    std::uint64_t id;
    float airTime;
    bool allowed;
    int state;
  };
  // The wait must be exceeded: exactly 0.2 s is still refused, 0.21 s is accepted.
  const Case cases[] = {{Ground::c_gizmiteGlide, 0.2f, false, Ground::State_Fall},
                        {Ground::c_gizmiteJetPack, 0.1f, false, Ground::State_Fall},
                        {Ground::c_gizmiteGlide, 0.21f, true, Ground::State_Glide},
                        {Ground::c_gizmiteJetPack, 0.21f, true, Ground::State_PoweredGlide}};
  for (const Case& k : cases) {
    // An accepted pulse has already left the fall, so each case enters it again before setting the
    // air time.
    machine->SetState(Ground::State_Fall);
    data.airTime = k.airTime;
    EXPECT_EQ(fall->PulseGizmite(data, k.id, 0x21), k.allowed) << k.id << " " << k.airTime;
    EXPECT_EQ(State(), k.state);
  }
  machine->SetState(Ground::State_Idle);
  EXPECT_FALSE(machine->GetState(Ground::State_Idle)->PulseGizmite(data, Ground::c_gizmiteGlide, 0x21))
      << "never on the ground";
}

TEST_F(OnFoot, FromJumpIntoFallTheGravityRampsAFifthOfTheWayAFrame) {
  const float g = C().m_gravity;
  machine->SetState(Ground::State_Idle);
  pad.pressed = {Ground::c_commandJump};
  Frame();
  ASSERT_EQ(State(), Ground::State_Jump);
  // The speed that just reaches the jump height under gravity, which is negative here, hence the
  // minus. The first frame still shows it whole, before gravity has taken anything off.
  EXPECT_NEAR(data.localVelocity.z, std::sqrt(-2.0f * g * C().m_jumpHeight), 1e-3f);
  while (State() == Ground::State_Jump) {
    Frame();
    ASSERT_FLOAT_EQ(data.appliedGravity, g) << "the jump pulls at the character's gravity";
  }
  ASSERT_EQ(State(), Ground::State_Fall);
  float expected = g;
  for (int i = 0; i < 5; ++i) {
    Frame();
    // The goal in a fall is twice the character's gravity, and each frame closes a fifth of what
    // is left: 1.2 g, 1.36 g, 1.488 g and so on. The step is per frame, not scaled by its length.
    expected += 0.2f * (2.0f * g - expected);
    EXPECT_NEAR(data.appliedGravity, expected, 1e-3f) << i;
  }
}

TEST_F(OnFoot, TheSecondJumpFallsHalfASecondAfterItsTop) {
  host.SetPlacement(host.origin + mlVector3D(0.0f, 0.0f, 400.0f), mlQuaternionIdentity);
  data.SetLocalVelocity(mlVector3D(0.0f, 0.0f, 10.0f));
  machine->SetState(Ground::State_DoubleJump);
  int frames = 0;
  int top = -1;
  while (State() == Ground::State_DoubleJump && frames < 200) {
    const float before = data.localVelocity.z;
    Frame();
    // The frame in which the vertical speed turns from rising to falling marks the top.
    if (before >= 0.0f && data.localVelocity.z < 0.0f) top = frames;
    ++frames;
  }
  ASSERT_EQ(State(), Ground::State_Fall);
  ASSERT_GE(top, 0);
  // `frames - 1` is the index of the last frame in the double jump, so the difference counts the
  // frames since the top; the tolerance is one and a half frames.
  EXPECT_NEAR((frames - 1 - top) * kDt, 0.5f, 1.5f * kDt) << "counted from the top, not the start";
}

TEST_F(OnFoot, TwoRobotsKeepTheirOwnGravity) {
  gmMorphonData other;
  other.host = &host;
  // Shares the host but has data of its own and is not run, so its gravity must still be the
  // starting value.
  gmMorphonStateMachine second(other);
  machine->SetState(Ground::State_Fall);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_NE(data.appliedGravity, C().m_gravity);
  EXPECT_EQ(other.appliedGravity, C().m_gravity) << "one robot's fall does not pull the other";
}

TEST_F(OnFoot, AirSteeringNeverAddsToTheFasterOfRunningAndTakeOff) {
  for (const float takeOff : {8.0f, 30.0f}) {
    machine->SetState(-1);
    host.SetPlacement(host.origin + mlVector3D(0.0f, 0.0f, 500.0f), mlQuaternionIdentity);
    data.SetLocalVelocity(mlVector3D(takeOff, 0.0f, 0.0f));
    machine->SetState(Ground::State_Fall);
    Stick(1.0f, -1.0f);
    // 8 and 30 try both sides of the rule: a take-off faster than running keeps its own speed as
    // the limit, a slower one may be steered up to running speed.
    const float limit = std::max(C().m_maxRunSpeed, takeOff);
    for (int i = 0; i < 90; ++i) {
      Frame();
      ASSERT_EQ(State(), Ground::State_Fall);
      ASSERT_LE(data.horizontalSpeed, limit + 1e-3f) << takeOff << " frame " << i;
    }
  }
}

TEST_F(OnFoot, JumpJustAboveWalkableGroundHopsAgain) {
  host.SetPlacement(host.origin + mlVector3D(0.0f, 0.0f, 50.0f), mlQuaternionIdentity);
  machine->SetState(Ground::State_Fall);
  // Lets the time in the state grow above zero, so that the zero checked below can only come from
  // a restart.
  for (int i = 0; i < 5; ++i) Frame();
  host.SetPlacement(mlVector3D(host.origin.x, host.origin.y, host.origin.z + 0.15f), mlQuaternionIdentity);
  data.SetLocalVelocity(mlVector3D(0.0f, 0.0f, -0.5f));
  pad.pressed = {Ground::c_commandJump};
  Frame();
  auto* fall = StateAs<gmMorphonStateFallBase>(Ground::State_Fall);
  EXPECT_EQ(State(), Ground::State_Fall);
  EXPECT_EQ(fall->GetTimeInState(), 0.0f) << "the state starts again";
  // The slack of a tenth leaves room for gravity within the same frame.
  EXPECT_GT(data.localVelocity.z, 0.9f * std::sqrt(-2.0f * C().m_gravity * C().m_jumpHeight));
}

TEST_F(OnFoot, AJumpFromTheGroundLandsRunningOrStandingOnTiltedGround) {
  for (const float tilt : {0.0f, 30.0f}) {
    machine->SetState(-1);
    Tilt(tilt, 250.0f);
    machine->SetState(Ground::State_Idle);
    pad.pressed = {Ground::c_commandJump};
    Frame();
    ASSERT_EQ(State(), Ground::State_Jump);
    float top = 0.0f;
    // Taken after the frame that started the jump, so the rise is measured from there.
    const float start = host.GetPosition().z;
    for (int i = 0; i < 300 && (State() == Ground::State_Jump || State() == Ground::State_Fall); ++i) {
      Frame();
      top = std::max(top, host.GetPosition().z - start);
    }
    // The stick is untouched, so the robot comes down without horizontal speed and stands, on the
    // level as on 30°.
    EXPECT_EQ(State(), Ground::State_Idle) << tilt;
    EXPECT_NEAR(top, C().m_jumpHeight, 0.5f);
    EXPECT_NEAR(host.HeightAboveGround(), 0.0f, 1e-3f);
  }
}

}  // namespace statesOnFootTest
