// The torso's aiming on a robot of the test's own: the blends by aim mode, the shot's hold and return, the
// aim states chosen, the fire feedback, the hand's aim at a near point, and the crosshair with and without
// companion weapons; on the sample robot's model, an arm weight of exactly 1 and a missing node.
#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Scalar.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationController.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_State.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/states/GM_MorphonActorStateHost.h"
#include "game/player/effects/GM_MorphonMotionShaderAimTorso.h"
#include "tests/game/player/TS_FormHost.h"
#include "tests/support/TS_RobotFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace aimTorsoTest {

using Torso = gmMorphonMotionShaderAimTorso;
// One frame at 60 a second. The frame counts in the tests follow from it: a blend that moves at 2
// a second moves 1/30 a frame, so 15 frames carry it 0.5.
constexpr float kDt = 1.0f / 60.0f;

class AimTorso : public ::testing::Test {
 protected:
  // Called again inside the looped tests to give each case a newly started shader. It writes just
  // the fields below, so whatever else a case changes in the data or the host has to be set or
  // cleared by the test itself.
  void SetUp() override {
    data.host = &host;
    data.input = &pad;
    torso = std::make_unique<Torso>(&data);
    torso->Start(data);
    // Positive ranges count as companion weapons being there; the test without them sets both to
    // -1.
    host.ranges[0] = host.ranges[1] = 100.0f;
    host.pivot = mlVector3D(0.0f, 0.0f, 2.0f);
  }
  // Runs the three passes in the order a frame needs. Tests that look at the blends or the
  // feedback alone call Update by itself.
  void Frame(float dt = kDt) {
    torso->Update(data, dt);
    torso->PostUpdate(data, dt);
    torso->PostPostUpdate(data, dt);
  }
  tsForm::Host host;
  tsForm::Pad pad;
  gmMorphonData data;
  std::unique_ptr<Torso> torso;
};

// Mode 0 raises the aim and lowers the follow, 1 raises both, 2 lowers both and 3 holds both. Each
// case starts in the middle so that a move either way shows: 15 frames of 1/30 reach 0.5, then 6
// more frames move 0.2, to 0.7 or 0.3.
TEST_F(AimTorso, TheAimModesRaiseAndLowerTheBlendsAtTwoASecond) {
  struct Case {
    int mode;
    float aim;
    float follow;
  };
  // From aim 0.5 and follow 0.5, a tenth of a second later.
  for (const Case c : {Case{0, 0.7f, 0.3f}, Case{1, 0.7f, 0.7f}, Case{2, 0.3f, 0.3f}, Case{3, 0.5f, 0.5f}}) {
    SetUp();
    data.aimMode = 1;
    for (int i = 0; i < 15; ++i) torso->Update(data, kDt);
    ASSERT_NEAR(torso->GetAimBlend(), 0.5f, 1e-5f);
    data.aimMode = c.mode;
    for (int i = 0; i < 6; ++i) torso->Update(data, kDt);
    EXPECT_NEAR(torso->GetAimBlend(), c.aim, 1e-5f) << c.mode;
    EXPECT_NEAR(torso->GetBodyFollowBlend(), c.follow, 1e-5f) << c.mode;
  }
}

// Follows one shot through its stages by counting frames: rise to full, hold, return. The loops
// carry an upper bound so that a blend which never gets there fails the test instead of hanging
// it.
TEST_F(AimTorso, AfterAShotInTheReadyStanceTheArmAimsAtOnceHoldsThreeSecondsAndReturnsInHalfASecond) {
  data.readyStance = true;
  // The hold the shader starts with (5 s) runs out first.
  for (int i = 0; i < 6 * 60; ++i) Frame();
  ASSERT_TRUE(torso->CanAim());
  EXPECT_EQ(torso->GetFireBlend(), 0.0f);
  EXPECT_FLOAT_EQ(torso->GetReadyBlend(), 1.0f);
  EXPECT_TRUE(host.AnimationInControl("ReadyArm"));
  data.fireRequest = true;
  int frames = 0;
  while (torso->GetFireBlend() < 1.0f && frames < 60) {
    Frame();
    ++frames;
  }
  // At most six frames may pass before the arm is fully on the aim.
  EXPECT_LE(frames * kDt, 0.1f);
  EXPECT_TRUE(data.readyToFire);
  EXPECT_FALSE(data.fireRequest) << "the request is taken";
  EXPECT_TRUE(host.AnimationInControl("AimArm"));
  EXPECT_FALSE(host.AnimationInControl("ReadyArm"));
  int held = 0;
  while (torso->GetFireBlend() >= 1.0f && held < 600) {
    Frame();
    ++held;
  }
  // Three seconds are 180 frames; the margin of two and a half frames covers where in the frame
  // the timer starts and ends.
  EXPECT_NEAR(held * kDt, 3.0f, 2.5f * kDt);
  int back = 0;
  while (torso->GetFireBlend() > 0.0f && back < 600) {
    Frame();
    ++back;
  }
  // The return from 1 to 0 takes about 30 frames, which is the ready blend's rate of 2 a second
  // again.
  EXPECT_NEAR(back * kDt, 0.5f, 1.5f * kDt);
  EXPECT_TRUE(host.AnimationInControl("ReadyArm"));
}

// Two shots on the same shader: the first has no ready stance, the second has the stance but comes
// in the melee state. Neither may start the hold timer.
TEST_F(AimTorso, WithoutTheReadyStanceOrInMeleeAShotHoldsNothing) {
  data.fireRequest = true;
  Frame();
  EXPECT_EQ(torso->GetHoldTimer(), 0.0f);
  host.SetState(Torso::c_stateMelee);
  data.readyStance = true;
  data.fireRequest = true;
  Frame();
  EXPECT_EQ(torso->GetFireBlend(), 0.0f);
  EXPECT_EQ(torso->GetHoldTimer(), 0.0f);
  // One frame at 2 a second gives 0.0333, so the blend must have started this frame from zero.
  EXPECT_FLOAT_EQ(torso->GetReadyBlend(), 2.0f * kDt) << "cleared, then raised by the stance";
}

// Kind 1 gives vibration 6 alone, kind 2 gives vibration 7 and a shake, and kind 3 gives neither.
// The melee state and states 17, 19, 20 and 26 suppress kinds that would otherwise play, yet still
// take the request, so it cannot go off later when the state is left.
TEST_F(AimTorso, FireFeedbackPlaysOutsideMeleeAndGlideAndIsDroppedInThem) {
  struct Case {
    int state;
    int kind;
    std::vector<int> vibrations;
    int shakes;
  };
  const Case cases[] = {{0, 1, {6}, 0}, {0, 2, {7}, 1}, {5, 3, {}, 0},      {Torso::c_stateMelee, 1, {}, 0},
                        {17, 2, {}, 0}, {19, 1, {}, 0}, {20, 2, {}, 0}, {26, 1, {}, 0}};
  for (const Case& c : cases) {
    SetUp();
    // The host outlives the repeated SetUp, so its records from the case before are cleared by
    // hand.
    host.vibrations.clear();
    host.shakes.clear();
    host.SetState(c.state);
    data.fireFeedback = true;
    data.fireFeedbackKind = c.kind;
    torso->Update(data, kDt);
    EXPECT_EQ(host.vibrations, c.vibrations) << c.state << " " << c.kind;
    EXPECT_EQ(static_cast<int>(host.shakes.size()), c.shakes);
    EXPECT_FALSE(data.fireFeedback) << "cleared in every case";
  }
}

// State 17 uses GlideShoot in place of the arm states. The frame that takes the shot must already
// show the animation at its end, percent 1, and the way back is a reverse play starting from 1.
TEST_F(AimTorso, InTheGlidesAShotPlaysGlideShootForwardsFromItsEndAndBackAfterwards) {
  host.SetState(17);
  data.readyStance = true;
  for (int i = 0; i < 10; ++i) Frame();
  data.fireRequest = true;
  Frame();
  EXPECT_TRUE(host.AnimationInControl("GlideShoot"));
  EXPECT_EQ(host.percents["GlideShoot"], 1.0f);
  // 200 frames are 3.33 s; within them the shot must end and GlideShoot give up control.
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_FALSE(host.AnimationInControl("GlideShoot"));
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "play GlideShoot 1.000000 reverse"), host.log.end());
}

// A point nearer than 10 is moved along the aim by the distance it lacks. At (0, 3, 0) the
// distance is 3, so it moves 7 to (7, 3, 0); at 30 it is left alone. Without the push, a point
// beside or behind the hand would turn the arm sideways or backwards.
TEST_F(AimTorso, ANearAimPointIsPushedOutToTenAlongTheAim) {
  struct Case {
    mlVector3D aimPoint;
    mlVector3D expected;
  };
  const mlVector3D hand(0.0f, 0.0f, 0.0f);
  const mlVector3D along(1.0f, 0.0f, 0.0f);
  // Behind the hand at 2: pushed 8 along the aim, to 6 ahead.
  for (const Case c : {Case{mlVector3D(-2.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f)},
                       Case{mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(7.0f, 3.0f, 0.0f)},
                       Case{mlVector3D(0.0f, 30.0f, 0.0f), mlVector3D(0.0f, 30.0f, 0.0f)},
                       Case{mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f)}}) {
    const mlVector3D d = Torso::HandAimDirection(hand, c.aimPoint, along);
    // The table holds points while the function returns a unit direction, so the expected point is
    // divided by its length: (7, 3, 0) becomes about (0.919, 0.394, 0).
    const float m = c.expected.Magnitude();
    EXPECT_NEAR(d.x, c.expected.x / m, 1e-5f);
    EXPECT_NEAR(d.y, c.expected.y / m, 1e-5f);
  }
  EXPECT_FLOAT_EQ(Torso::HandAimDirection(hand, hand, mlVector3DZero).x, 1.0f) << "no direction: the X axis";
}

// The creature at 5 would be found if the aim were traced, so the clear flags and the zero
// distance show that a range of -1 on both sides stops the search.
TEST_F(AimTorso, WithoutACompanionWeaponTheCrosshairSitsAtThePivotAndNothingCanBeAimedAt) {
  host.ranges[0] = host.ranges[1] = -1.0f;
  host.creatureDistance = 5.0f;
  data.readyStance = true;
  Frame();
  EXPECT_FLOAT_EQ(data.crosshairPoint.z, 2.0f);
  EXPECT_FLOAT_EQ(data.aimPoint.x, 0.0f);
  EXPECT_EQ(data.aimDistance, 0.0f);
  EXPECT_FALSE(data.targetFlags[0]);
  EXPECT_FALSE(data.targetFlags[1]);
  EXPECT_FALSE(torso->CanAim());
}

// The result is the nearest of the range's end, the wall and the creature; 0 for wall or creature
// means there is none. Being on a creature and being in range are separate: at 80 it is still
// aimed at, but lies past the weapon reaching 60. With that weapon gone (-1), the one reaching 100
// is enough.
TEST_F(AimTorso, TheCrosshairStopsAtTheLevelOrAtACreatureWithTheAimPointAFifthTowardItsTarget) {
  struct Case {
    float range0, range1;
    float wall;
    float creature;
    float distance;
    bool hitLevel;
    bool onCreature;
    bool inRange;
  };
  const Case cases[] = {
      {100.0f, 60.0f, 0.0f, 0.0f, 100.0f, false, false, false},
      {100.0f, 60.0f, 40.0f, 0.0f, 40.0f, true, false, false},
      {100.0f, 60.0f, 0.0f, 50.0f, 50.0f, false, true, true},
      {100.0f, 60.0f, 0.0f, 80.0f, 80.0f, false, true, false},
      {100.0f, -1.0f, 0.0f, 80.0f, 80.0f, false, true, true},
      // A wall behind the creature leaves it aimed at; one before it hides it.
      {100.0f, 60.0f, 70.0f, 50.0f, 50.0f, false, true, true},
      {100.0f, 60.0f, 40.0f, 50.0f, 40.0f, true, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    host.pivot = mlVector3DZero;
    host.ranges[0] = c.range0;
    host.ranges[1] = c.range1;
    host.wallX = c.wall;
    host.creatureDistance = c.creature;
    // The target point is 10 to the side of the hit, so y alone shows the blend: a fifth of 10 is
    // 2.
    host.creatureTarget = mlVector3D(c.creature, 10.0f, 0.0f);
    mlVector3D point;
    mlVector3D aim;
    float distance = 0.0f;
    const bool level =
        torso->CalculateCollisionPoint(data, mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f), point, aim, distance);
    EXPECT_EQ(level, c.hitLevel) << c.wall << " " << c.creature;
    EXPECT_NEAR(distance, c.distance, 1e-3f);
    EXPECT_EQ(data.targetFlags[1], c.onCreature);
    EXPECT_EQ(data.targetFlags[0], c.inRange) << c.range1 << " " << c.creature;
    EXPECT_NEAR(aim.y, c.onCreature ? 2.0f : 0.0f, 1e-4f) << "a fifth of the way to the target's point";
    EXPECT_EQ(host.targets.back(), c.onCreature);
  }
}

// The body yaw mixes the feet's angle and the aim by the follow blend. One second of frames takes
// either blend over its whole range at 2 a second, so each mode is checked once settled.
TEST_F(AimTorso, TheTwistFollowsTheAimByTheBlends) {
  data.feetAngle = 0.0f;
  data.aimAngles.z = 1.0f;
  data.aimAngles.y = 0.4f;
  data.aimMode = 0;
  data.aimEnabled = true;
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(data.bodyYaw, 0.0f, 1e-5f) << "mode 0: the body stays, the torso turns";
  EXPECT_NEAR(data.torsoYaw, 1.0f, 1e-4f);
  EXPECT_NEAR(data.torsoPitch, 0.4f, 1e-4f);
  data.aimMode = 1;
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(data.bodyYaw, 1.0f, 1e-4f) << "mode 1: the body follows";
}

// The plain difference between feet at 3 and aim at -3 is -6, but the short way round is 2 pi - 6
// = 0.283. Blending the raw angles would swing the torso nearly a full circle the other way.
TEST_F(AimTorso, AcrossTheHalfTurnTheTorsoTurnsTheShortWay) {
  data.aimEnabled = true;
  data.aimMode = 0;
  // The blends are brought to full first, so one frame per case is enough below.
  for (int i = 0; i < 60; ++i) Frame();
  struct Case {
    float feet, aim;
  };
  for (const Case c : {Case{3.0f, -3.0f}, Case{-3.1f, 3.1f}, Case{3.14159f, -3.14159f}}) {
    data.feetAngle = c.feet;
    data.aimAngles.z = c.aim;
    Frame();
    EXPECT_NEAR(mlAngleNormalise(data.torsoYaw - c.aim), 0.0f, 1e-3f) << c.feet;
    // The limit sits just above the largest short twist in the table, 0.283.
    EXPECT_LT(std::fabs(mlAngleNormalise(data.torsoYaw - data.bodyYaw)), 0.3f) << "twist the short way: " << c.feet;
  }
}

// On the sample robot's model.

class AimTorsoOnModel : public ::testing::Test {
 protected:
  // The animation manager has to be running before the figures load. If they cannot be loaded, the
  // tests skip rather than fail.
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    loaded = figures.Load();
  }
  // The reverse of SetUp: the figures go while the manager still exists.
  void TearDown() override {
    figures.Release();
    anAnimationManager::Shutdown();
  }
  ts::RobotFigures figures;
  bool loaded = false;
};

// The actor's host with the companion weapons' range of 100.
class ArmedHost : public gmMorphonActorStateHost {
 public:
  using gmMorphonActorStateHost::gmMorphonActorStateHost;
  // The same range for either weapon. It has to be positive, or CanAim stays false and the shot is
  // never aimed.
  float WeaponRange(int) const override { return 100.0f; }
};

// At full weight the arm must equal the aim pose itself, with nothing left over from the animation
// beneath. Characters 0 and 2 cover both gun arms, the right and the left.
TEST_F(AimTorsoOnModel, AnArmWeightOfExactlyOneSetsTheAimPoseOutright) {
  if (!loaded) GTEST_SKIP() << "no source folder";
  for (const unsigned short character : {0, 2}) {
    gmMorphonActor robot(character);
    ArmedHost host(robot);
    gmMorphonData& data = robot.GetMorphonData();
    data.host = &host;
    auto* torso = dynamic_cast<Torso*>(robot.GetStateMachine().GetMotionShader(1));
    ASSERT_NE(torso, nullptr);
    EXPECT_STREQ(torso->GetNode(Torso::Node_GunUpperArm)->GetName().GetString().c_str(),
                 character == 2 ? "LUpperArm" : "RUpperArm");
    // Forty frames at 1/30 a frame are more than the 30 the ready blend needs to reach 1.
    for (int i = 0; i < 40; ++i) {
      data.readyStance = true;
      robot.MorphonUpdate(1.0f / 60.0f);
    }
    ASSERT_FLOAT_EQ(torso->GetReadyBlend(), 1.0f);
    ASSERT_TRUE(torso->CanAim());
    data.fireRequest = true;
    data.readyStance = true;
    robot.MorphonUpdate(1.0f / 60.0f);
    ASSERT_FLOAT_EQ(torso->GetFireBlend(), 1.0f);
    const mlQuaternion q = data.model->GetActorSpaceOrientation(torso->GetNode(Torso::Node_GunUpperArm));
    const mlQuaternion aim = torso->GetAimPoseArm();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(q.w * aim.w + q.x * aim.x + q.y * aim.y + q.z * aim.z), 1.0f, 1e-4f) << character;
    // The host was declared after the robot and is destroyed first, so the robot's data must not
    // keep pointing at it.
    data.host = nullptr;
  }
}

// Each row edits one figure and builds the character that uses it. The body runs in a process of
// its own, so the exit and the manager started there do not touch the other tests.
TEST(AimTorsoFigure, AModelWithoutAnAimNodeIsFatalNamingIt) {
  // The name is captured by value because the returned edit runs after this call has ended.
  const auto without = [](const std::string& name) {
    return [name](std::vector<tl::SceneDescriptionNode>& nodes) {
      // Renamed, with the nodes under it kept under it: the robot's box joints hang under the named nodes.
      for (tl::SceneDescriptionNode& node : nodes) {
        if (node.name == name) node.name = name + "_gone";
        if (node.parent == name) node.parent = name + "_gone";
      }
    };
  };
  const struct {
    const char* node;
    const char* figure;
    unsigned short character;
  } missing[] = {{"Stomach", "Valcor", 0}, {"LUpperArm", "Medrix", 2}, {"RFootCntrl", "Brisko", 1}};
  for (const auto& m : missing) {
    EXPECT_EXIT(
        {
          anAnimationManager::Startup(500, 50, 50);
          ts::RobotFigures figures;
          if (!figures.LoadEdited(m.figure, without(m.node))) std::exit(3);
          gmMorphonActor robot(m.character);
        },
        ::testing::ExitedWithCode(1), std::string("has no node \"") + m.node + "\"");
  }
}

// Reads the robot's states without playing them. Priority 0 puts the shots beneath the others, and
// the neutral component is what a state fades against.
TEST_F(AimTorsoOnModel, TheShotsSitUnderEveryAnimationAndTheIdlesAndTheLandingBlendFromTheStill) {
  if (!loaded) GTEST_SKIP() << "no source folder";
  gmMorphonActor robot(1);
  hiActor* instruments = robot.GetInstrumentActor();
  ASSERT_NE(instruments, nullptr);
  const hiState* still = instruments->GetState(qorString(gmMorphonData::c_neutralState));
  ASSERT_NE(still, nullptr);
  for (const char* name : {"Shoot", "HeavyShoot"}) {
    const hiState* shot = instruments->GetState(qorString(name));
    ASSERT_NE(shot, nullptr) << name;
    for (int i = 0; i < shot->GetComponentCount(); ++i) {
      const anAnimationController* controller = shot->GetComponent(i)->GetController();
      // A component may have no controller; it has no priority to check.
      if (controller != nullptr) {
        EXPECT_EQ(controller->GetPriority(), 0.0f) << name;
      }
    }
  }
  for (const char* name : {"IdleOne", "IdleTwo", "JumpLand"}) {
    const hiState* state = instruments->GetState(qorString(name));
    ASSERT_NE(state, nullptr) << name;
    ASSERT_GT(state->GetComponentCount(), 0);
    // The root instrument's component fades with the still's; the gun arm's has none to fade with.
    EXPECT_EQ(state->GetComponent(0)->GetNeutral(), still->GetComponent(0)) << name;
  }
  // The counter-check: a state that did not ask for the still must have no neutral at all.
  const hiState* aim = instruments->GetState(qorString("AimArm"));
  ASSERT_NE(aim, nullptr);
  EXPECT_EQ(aim->GetComponent(0)->GetNeutral(), nullptr) << "only the states that ask for it";
}

}  // namespace aimTorsoTest
