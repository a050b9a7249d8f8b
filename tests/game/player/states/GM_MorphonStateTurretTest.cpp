// The robot manning a turret, over a host of the test's own and a turret body that is never placed in a level:
// the paired and alternating fire, the rate springs of both sticks, the seat, the jump out, an empty link, the
// crosshair from between the guns, and the landing's mount of a turret creature.
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/actors/creatures/GM_CreatureTurretManned.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/effects/GM_MorphonMotionShaderAimTorso.h"
#include "game/player/states/GM_MorphonStateTurret.h"
#include "tests/game/player/TS_FormHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace stateTurretTest {

// A sixteenth of a second: the cool-downs of 0.25 and 0.5 s run out in exactly 4 and 8 frames.
constexpr float kDt = 0.0625f;
constexpr int kIdle = 0, kJump = 3, kTurret = 23;
constexpr std::uint64_t kBoostJump = 1ull << 46;

class Host : public tsForm::Host {
 public:
  gmActorTurretManned* TurretActor(const gmMorphonData& data) const override {
    return data.turret != nullptr ? body : nullptr;
  }
  void ReleaseTurret(const gmMorphonData&) override { ++released; }
  bool AvailableTarget(float, float, float, bool) const override { return target; }
  float GetZoomFactor() const override { return zoom; }
  void SetZoomFactor(float z) override { zoom = z; }
  void EnablePrimaryFade(bool enable) override { primaryFade = enable; }
  bool HasBoostJump() const override { return boostJump; }

  gmActorTurretManned* body = nullptr;
  int released = 0;
  bool target = false;
  float zoom = 2.0f;
  bool primaryFade = false;
  bool boostJump = false;
};

// A robot, its state machine and a turret body of the test's own, fresh for each case.
struct Rig {
  Rig() {
    gmCallRecord::SetRecord(&record);
    data.host = &host;
    data.input = &pad;
    host.body = &body;
    host.character.m_maxCameraTurnRate = 120.0f;
    host.character.m_maxCameraPitchRate = 60.0f;
    host.character.m_maxCameraPitch = 45.0f;
    host.character.m_slowCameraSpeedRate = 0.5f;
    host.SetPlacement(mlVector3D(3.0f, -2.0f, 0.0f), mlQuaternionIdentity);
    body.Startup();
    body.SetPosition(mlVector3D(10.0f, 20.0f, 1.0f));
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
  }
  ~Rig() { gmCallRecord::SetRecord(nullptr); }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Into the turret through its link (none: the turret creature was removed).
  void Mount(bool linked = true) {
    data.turret = linked ? &creature : nullptr;
    machine->SetState(kTurret);
  }
  void Frame() {
    machine->Run(kDt, [] {});
    pad.pressed.clear();
  }
  gmMorphonStateTurret& State() { return *dynamic_cast<gmMorphonStateTurret*>(machine->GetState(kTurret)); }
  int Fired(int gun) const { return body.GetShotCount(gun); }
  // The frames (from 0) on which gun `gun` fired over the next `frames` frames.
  std::vector<int> ShotFrames(int gun, int frames) {
    std::vector<int> at;
    for (int f = 0; f < frames; ++f) {
      const int before = body.GetShotCount(gun);
      Frame();
      if (body.GetShotCount(gun) != before) at.push_back(f);
    }
    return at;
  }

  std::vector<std::string> record;
  Host host;
  tsForm::Pad pad;
  gmMorphonData data;
  gmActorTurretManned body;
  gmCreatureTurretManned creature{nullptr};
  std::unique_ptr<gmMorphonStateMachine> machine;
};

TEST(Turret, PairedFireShootsBothGunsEveryHalfSecondAndAlternateFireOneEveryQuarter) {
  struct Case {
    int command;
    std::vector<int> gun0;
    std::vector<int> gun1;
  };
  // Alternating fire opens with gun 1: the selector starts clear.
  const Case cases[] = {
      {59, {0, 8, 16}, {0, 8, 16}},
      {58, {4, 12}, {0, 8, 16}},
  };
  for (const Case& c : cases) {
    Rig r;
    r.Mount();
    r.pad.held = {c.command};
    std::vector<int> gun0;
    std::vector<int> gun1;
    for (int f = 0; f < 20; ++f) {
      const int before0 = r.body.GetShotCount(0);
      const int before1 = r.body.GetShotCount(1);
      r.Frame();
      if (r.body.GetShotCount(0) != before0) gun0.push_back(f);
      if (r.body.GetShotCount(1) != before1) gun1.push_back(f);
    }
    EXPECT_EQ(gun0, c.gun0) << c.command;
    EXPECT_EQ(gun1, c.gun1) << c.command;
    EXPECT_EQ(r.Fired(0), static_cast<int>(c.gun0.size()));
  }
}

TEST(Turret, PairedFireWaitsForBothGunsAfterAlternateFireAndIsNotPassedOverWhileHeld) {
  Rig r;
  r.Mount();
  r.pad.held = {58};
  r.Frame();
  ASSERT_EQ(r.body.GetShotCount(1), 1);
  // Gun 0 would be free at frame 4; the paired shot waits for gun 1 too (frame 8), and 58 held beside it is
  // not looked at meanwhile.
  r.pad.held = {58, 59};
  EXPECT_TRUE(r.ShotFrames(0, 10) == std::vector<int>({7})) << "both cool-downs run out 8 frames after the shot";
  EXPECT_EQ(r.body.GetShotCount(1), 2);
  EXPECT_FLOAT_EQ(r.State().GetCoolDown(0), 0.5f - 2.0f * kDt);
  EXPECT_FLOAT_EQ(r.State().GetCoolDown(1), 0.5f - 2.0f * kDt);
}

TEST(Turret, BothSticksTurnTheAimThroughTheRateSpringsAndNeverBeyondFullRate) {
  struct Case {
    float moveX, lookX;
    float moveY, lookY;
    float rateSign;  // of the yaw spring's target, as a fraction of full rate
    float pitchSign;
  };
  const Case cases[] = {
      {1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f},  // opposite sticks cancel
      {1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f},
      {1.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f},  // together: full rate, no more
      {0.0f, 0.6f, 0.0f, 0.0f, -0.6f, 0.0f},
      {0.0f, 0.0f, 0.5f, 1.0f, 0.0f, -1.0f},  // pitch: invert off, stick up turns the aim up
  };
  for (const Case& c : cases) {
    Rig r;
    r.Mount(false);
    r.data.moveStick = mlVector2D(c.moveX, c.moveY);
    r.data.lookStick = mlVector2D(c.lookX, c.lookY);
    r.Frame();
    EXPECT_FLOAT_EQ(r.State().GetYawSpring().m_target, c.rateSign * 120.0f) << c.moveX << " " << c.lookX;
    EXPECT_FLOAT_EQ(r.State().GetPitchSpring().m_target, c.pitchSign * 60.0f) << c.moveY << " " << c.lookY;
    // The rate follows the stick through the spring: after one frame it is still far below its target.
    EXPECT_LE(std::fabs(r.State().GetYawSpring().m_value), std::fabs(c.rateSign * 120.0f) * 0.5f);
    for (int f = 0; f < 40; ++f) r.Frame();
    EXPECT_NEAR(r.State().GetYawSpring().m_value, c.rateSign * 120.0f, 0.5f);
    const float yawSpeed = -c.rateSign * 120.0f * 0.0174533f;
    if (c.rateSign == 0.0f) {
      EXPECT_EQ(r.data.aimAngles.z, 0.0f) << "a turn rate of zero leaves the aim alone";
    } else {
      const float before = r.data.aimAngles.z;
      r.Frame();
      EXPECT_NEAR(mlAngleNormalise(r.data.aimAngles.z - before), yawSpeed * kDt, 2e-3f);
    }
  }
}

TEST(Turret, APitchIsHeldWithinTheLimitAndATargetInTheConeSlowsTheTurn) {
  Rig r;
  r.Mount(false);
  r.data.lookStick = mlVector2D(0.0f, 1.0f);
  for (int f = 0; f < 60; ++f) r.Frame();
  EXPECT_FLOAT_EQ(r.data.aimAngles.y, 45.0f * 0.0174533f);
  r.data.lookStick = mlVector2D(1.0f, 0.0f);
  for (int f = 0; f < 40; ++f) r.Frame();
  float before = r.data.aimAngles.z;
  r.Frame();
  const float full = mlAngleNormalise(r.data.aimAngles.z - before);
  r.host.target = true;
  before = r.data.aimAngles.z;
  r.Frame();
  EXPECT_NEAR(mlAngleNormalise(r.data.aimAngles.z - before), full * 0.5f, 1e-4f);
}

TEST(Turret, TheStartTakesTheAimFromGunZeroAndTheCameraAndForbidsEveryCompanion) {
  Rig r;
  r.body.SnapTurretFacing(mlEulerAngles(0.0f, 0.2f, 1.0f));
  r.data.aimAngles = mlEulerAngles(0.0f, 0.0f, -2.0f);
  r.Mount();
  // Within the maths library's quick trigonometry.
  EXPECT_NEAR(r.data.aimAngles.z, 1.0f, 5e-3f);
  EXPECT_NEAR(r.data.aimAngles.y, 0.2f, 5e-3f);
  ASSERT_FALSE(r.host.cameras.empty());
  EXPECT_EQ(r.host.cameras.back(), std::make_pair(5, 0.3f));
  EXPECT_EQ(r.host.log.back(), "in DriverPose 0.300000");
  EXPECT_FALSE(r.State().GetAlternateSelector());
  EXPECT_EQ(r.data.orientationBlend, 0.0f);
  EXPECT_FALSE(r.data.applyVelocity);
  EXPECT_EQ(r.State().GetAllowedGizmites(), 0u);
  EXPECT_FALSE(r.State().PulseGizmite(r.data, 1ull << 24, 0x1));
}

TEST(Turret, TheRobotSitsInTheSeatAndTheTurretFollowsTheAim) {
  Rig r;
  r.Mount();
  r.data.aimAngles = mlEulerAngles(0.0f, 0.1f, mlHalfPi);
  r.Frame();
  EXPECT_NEAR(r.body.GetTurretFacing().z, mlHalfPi, 1e-5f);
  EXPECT_NEAR(r.body.GetTurretFacing().y, 0.1f, 1e-5f);
  // The seat lies 1.5 behind the r.body along its heading (+Y here), 2 up.
  const mlVector3D at = r.host.GetPosition();
  EXPECT_NEAR(at.x, 10.0f, 1e-3f);
  EXPECT_NEAR(at.y, 18.5f, 1e-3f);
  EXPECT_NEAR(at.z, 3.0f, 1e-3f);
  const mlVector3D forward = r.host.GetOrientation().TransformVectorX();
  EXPECT_NEAR(forward.y, 1.0f, 1e-3f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-3f) << "the seat keeps the robot upright";
}

TEST(Turret, JumpingOutLaunchesAlongUpGivesTheTurretBackAndNeitherSitsNorFiresThatFrame) {
  struct Case {
    bool boost;
    float scale;
    float height;
  };
  for (const Case c : {Case{false, 1.0f, 6.0f}, Case{true, 1.0f, 11.0f}, Case{false, 2.0f, 12.0f}}) {
    Rig r;
    r.host.boostJump = c.boost;
    r.host.character.m_jumpHeight = 6.0f;
    r.host.character.m_doubleJumpHeight = 5.0f;
    r.host.character.m_gravity = -40.0f;
    r.Mount();
    r.data.modelScale = c.scale;
    r.data.externalVelocity = mlVector3D(1.0f, 0.0f, 0.0f);
    r.pad.held = {59};
    r.pad.pressed = {47};
    r.Frame();
    EXPECT_EQ(r.machine->GetCurrentState(), kJump);
    EXPECT_EQ(r.host.released, 1);
    EXPECT_EQ(r.data.turret, nullptr);
    EXPECT_EQ(r.body.GetShotCount(0), 0) << "the stop ends the turret's frame";
    EXPECT_NEAR(r.host.GetPosition().x, 3.0f, 1e-5f) << "not pinned to the seat";
    EXPECT_NEAR(r.data.worldVelocity.z, std::sqrt(80.0f * c.height), 1e-3f) << c.height;
  }
}

TEST(Turret, WithAnEmptyLinkTheRobotAimsAndJumpsButNothingFiresOrMoves) {
  Rig r;
  r.Mount(false);
  r.pad.held = {59, 58};
  r.data.lookStick = mlVector2D(1.0f, 0.0f);
  for (int f = 0; f < 10; ++f) r.Frame();
  EXPECT_GT(r.data.aimAngles.z, 0.1f);
  EXPECT_EQ(r.body.GetShotCount(0) + r.body.GetShotCount(1), 0);
  EXPECT_EQ(r.Fired(0) + r.Fired(1), 0);
  EXPECT_NEAR(r.host.GetPosition().x, 3.0f, 1e-5f);
  r.pad.pressed = {47};
  r.Frame();
  EXPECT_EQ(r.machine->GetCurrentState(), kJump);
  EXPECT_EQ(r.host.released, 0) << "no turret to give back";
}

TEST(Turret, LeavingResetsTheZoomThePrimaryFadeAndTheFacing) {
  Rig r;
  r.Mount();
  r.data.baseAngle = 0.7f;
  r.data.moveAngle = -1.0f;
  r.machine->SetState(kIdle);
  EXPECT_EQ(r.host.zoom, 1.0f);
  EXPECT_TRUE(r.host.primaryFade);
  EXPECT_FLOAT_EQ(r.data.feetAngle, 0.7f);
  EXPECT_EQ(r.host.released, 1);
  EXPECT_EQ(r.data.turret, nullptr);
  EXPECT_NE(std::find(r.host.log.begin(), r.host.log.end(), "out DriverPose"), r.host.log.end());
}

TEST(Turret, InTheTurretTheCrosshairRunsFromBetweenTheGunsAlongTheAim) {
  Rig r;
  r.host.machine = nullptr;
  r.host.ranges[0] = r.host.ranges[1] = 100.0f;
  r.host.pivot = mlVector3D(0.0f, 0.0f, 50.0f);
  gmMorphonMotionShaderAimTorso torso(&r.data);
  r.body.SnapTurretFacing(mlEulerAngles(0.0f, 0.0f, mlHalfPi));
  struct Case {
    bool linked;
    int state;
    mlVector3D from;
  };
  // The guns sit 2 ahead (+Y) and 1 to each side of the r.body, 3 up: between them (10, 22, 4).
  const Case cases[] = {
      {true, kTurret, mlVector3D(10.0f, 22.0f, 4.0f)},
      {false, kTurret, mlVector3D(0.0f, 0.0f, 50.0f)},
      {true, kIdle, mlVector3D(0.0f, 0.0f, 50.0f)},
  };
  for (const Case& c : cases) {
    r.data.turret = c.linked ? &r.creature : nullptr;
    r.host.gmMorphonStateHost::SetState(c.state);
    r.data.aimAngles = mlEulerAngles(0.0f, 0.0f, mlHalfPi);
    torso.CalculateCrosshair(r.data);
    EXPECT_NEAR(r.data.crosshairPoint.x, c.from.x, 0.05f) << c.linked << " " << c.state;
    EXPECT_NEAR(r.data.crosshairPoint.y, c.from.y + 100.0f, 0.05f);
    EXPECT_NEAR(r.data.crosshairPoint.z, c.from.z, 0.05f);
    EXPECT_NEAR(r.data.aimDistance, 100.0f, 0.05f);
  }
}

TEST(Turret, LandingOnAReadyTurretEntersItAndTheNextFramePutsTheRobotInItsSeat) {
  // A turret creature that is ready: one whose mount the test grants (a creature without a body never is).
  class ReadyHost : public Host {
   public:
    int MountCreatureUnderFeet() override {
      if (!offer) return -1;
      mountData->turret = turret;
      return c_stateTurret;
    }
    bool offer = false;
    gmCreatureTurretManned* turret = nullptr;
    gmMorphonData* mountData = nullptr;
  };
  for (const bool offer : {false, true}) {
    Rig r;
    ReadyHost host;
    host.body = &r.body;
    host.character = r.host.character;
    host.machine = r.machine.get();
    host.mountData = &r.data;
    host.turret = &r.creature;
    host.offer = offer;
    r.data.host = &host;
    host.SetPlacement(mlVector3D(3.0f, -2.0f, 0.05f), mlQuaternionIdentity);
    r.machine->SetState(5);
    r.data.SetLocalVelocity(mlVector3D(0.0f, 0.0f, -5.0f));
    r.Frame();
    EXPECT_EQ(r.machine->GetCurrentState(), offer ? kTurret : kIdle) << offer;
    if (!offer) continue;
    EXPECT_EQ(host.CountHooks("JumpLandAt"), 0) << "the mount comes before the landing";
    r.Frame();
    // Gun 0 points along +X: the seat lies 1.5 behind the body along it, 2 up.
    EXPECT_NEAR(host.GetPosition().x, 10.0f - 1.5f, 1e-3f);
    EXPECT_NEAR(host.GetPosition().z, 3.0f, 1e-3f);
    r.data.host = nullptr;
  }
}

TEST(TurretMount, OnlyAReadyMannedTurretIsMountedAndHandedToThePlayerOnce) {
  gmMorphonData data;
  gmCreatureTurretManned turret(nullptr);
  // Not placed in a level: no body, so not ready; it lands like any creature.
  EXPECT_FALSE(turret.IsReadyForPlayerControl());
  EXPECT_EQ(gmMorphonStateHost::MountTurret(data, &turret), -1);
  EXPECT_EQ(gmMorphonStateHost::MountTurret(data, nullptr), -1);
  EXPECT_EQ(data.turret, nullptr);
  EXPECT_FALSE(turret.IsPlayerControlled());
  // The player's turret stays in play however far he takes it; given back, range suspends it again.
  turret.SetCreatureState(gmCreatureBase::State_SuspendableByRange);
  turret.SetPlayerControlled(true);
  EXPECT_TRUE(turret.IsPlayerControlled());
  EXPECT_FALSE(turret.IsCreatureState(gmCreatureBase::State_SuspendableByRange));
  turret.SetPlayerControlled(true);
  EXPECT_TRUE(turret.IsPlayerControlled());
  EXPECT_FALSE(turret.IsCreatureState(gmCreatureBase::State_SuspendableByRange));
  turret.SetPlayerControlled(false);
  EXPECT_FALSE(turret.IsPlayerControlled());
  EXPECT_TRUE(turret.IsCreatureState(gmCreatureBase::State_SuspendableByRange));
}

TEST(TurretBody, TheGunsPointAlongTheFacingOnEitherSideAndOtherIndicesDoNothing) {
  gmActorTurretManned body;
  body.Startup();
  body.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
  body.SnapTurretFacing(mlEulerAngles(0.4f, 0.0f, mlPi));
  EXPECT_EQ(body.GetTurretFacing().x, 0.0f) << "no roll";
  const mlVector3D m0 = body.GetMuzzlePosition(0);
  const mlVector3D m1 = body.GetMuzzlePosition(1);
  EXPECT_NEAR(m0.x, -1.0f, 1e-4f);
  EXPECT_NEAR(m1.x, -1.0f, 1e-4f);
  EXPECT_NEAR(m0.y, 1.0f, 1e-4f) << "gun 0 on the body's left";
  EXPECT_NEAR(m1.y, 3.0f, 1e-4f);
  EXPECT_NEAR(m0.z, 6.0f, 1e-4f);
  EXPECT_EQ(body.GetWeapon(2), nullptr);
  EXPECT_EQ(body.GetWeapon(-1), nullptr);
  body.FireWeapon(2);
  body.FireWeapon(-1);
  EXPECT_EQ(body.GetShotCount(0) + body.GetShotCount(1), 0);
  // Each gun aims far out along the facing from its own muzzle.
  body.GetWeapon(1)->CalculateTarget();
  const mlVector3D aimed = body.GetWeapon(1)->GetTarget();
  EXPECT_NEAR(aimed.x, -1.0f - 100.0f, 0.05f);
  EXPECT_NEAR(aimed.y, 3.0f, 0.05f);
  EXPECT_NEAR(aimed.z, 6.0f, 0.05f);
  mlVector3D seat(7.0f, 7.0f, 7.0f);
  EXPECT_FALSE(body.GetSeatPosition(1, seat));
  EXPECT_EQ(seat.x, 7.0f);
}

}  // namespace stateTurretTest
