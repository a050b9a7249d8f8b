// The hover (state 16) over the test's ground and a floor of the level's collision, and the final boss's
// tractor beam (state 26) in the frame of a boss node turned and placed away from the origin.
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorBossDevourax.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/player/states/GM_MorphonStateHover.h"
#include "game/player/states/GM_MorphonStateTractorBeam.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/player/TS_FormHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hoverBeamTest {

constexpr float kDt = 1.0f / 30.0f;
constexpr int kHover = 16;
constexpr int kRun = 2;
constexpr int kBeam = 26;
constexpr int kPoweredGlide = 19;

// The test's robot, telling of each state asked for.
class RecordingHost : public tsForm::Host {
 public:
  void SetState(int state) override {
    if (onState) onState(state);
    tsForm::Host::SetState(state);
  }
  std::function<void(int)> onState;
};

class States : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Init();
    data.host = &host;
    data.input = &pad;
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
    host.groundZ = -1000.0f;
  }
  void TearDown() override {
    machine->SetState(-1);
    machine.reset();
  }
  void Frame() { machine->Run(kDt, [] {}); }

  RecordingHost host;
  tsForm::Pad pad;
  gmMorphonData data;
  std::unique_ptr<gmMorphonStateMachine> machine;
};

using Hover = States;

TEST_F(Hover, TheVerticalSpeedDiesAwayAndTheDriftClosesAFifthAFrame) {
  host.SetPlacement(mlVector3D(5.0f, -3.0f, 40.0f), mlQuaternionIdentity);
  data.SetLocalVelocity(mlVector3D(10.0f, 0.0f, -30.0f));
  machine->SetState(kHover);
  ASSERT_EQ(machine->GetCurrentState(), kHover);
  float vz = -30.0f;
  float vx = 10.0f;
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    vz *= 0.3f;
    vx *= 0.8f;
    EXPECT_NEAR(data.localVelocity.z, vz, 1e-4f) << frame;
    EXPECT_NEAR(data.localVelocity.x, vx, 1e-4f) << frame;
  }
  EXPECT_EQ(machine->GetCurrentState(), kHover) << "no ground: hovering on";
  // The stick all the way along +y: toward "MaxRunSpeed" along the move direction.
  data.moveStick = mlVector2D(1.0f, 0.0f);
  data.moveDirection = mlVector3D(0.0f, 1.0f, 0.0f);
  for (int frame = 0; frame < 60; ++frame) Frame();
  EXPECT_NEAR(data.localVelocity.y, host.character.m_maxRunSpeed, 0.01f);
  EXPECT_NEAR(data.localVelocity.x, 0.0f, 0.01f);
  // Leaving lets the held pose go.
  machine->SetState(kRun);
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "play JumpArc 1.000000"), host.log.end());
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "out JumpArc"), host.log.end());
}

TEST_F(Hover, ItLandsOnFlatGroundThroughTheSweepOrTheGroundTestButNotOnASteepSlope) {
  tsLevelCollision::LevelCollision level(
      {ts::FlatStrip(-50, -50, 50, 50, 0, "Floor"),
       // A wall face rising steeply from z 0 at x 60 to z 20 at x 62.
       ts::Quad({60, -10, 0}, {60, 10, 0}, {62, -10, 20}, {62, 10, 20}, "Wall")},
      {"Floor", "Wall"});
  struct Case {
    const char* name;
    mlVector3D at;
    mlVector3D velocity;
    float groundZ;
    bool lands;
    float vzAfter;
  };
  const Case cases[] = {
      // Over the floor, low enough for the sphere's sweep to meet it: flattened, then Run.
      {"sweep onto the floor", mlVector3D(0.0f, 0.0f, 0.02f), mlVector3D(2.0f, 0.0f, -3.0f), -1000.0f, true, 0.0f},
      {"sweep off-centre near the edge", mlVector3D(48.0f, -47.0f, 0.02f), mlVector3D(0.0f, 0.0f, -3.0f),
       -1000.0f, true, 0.0f},
      // Beside the steep face, drifting into it: no landing, the velocity kept.
      {"steep face", mlVector3D(59.5f, 0.0f, 8.0f), mlVector3D(3.0f, 0.0f, -1.0f), -1000.0f, false, -0.3f},
      // Away from the level's collision, on the test's ground and sinking: Run, not flattened.
      {"ground test, sinking", mlVector3D(200.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, -1.0f), 0.0f, true, -0.3f},
      {"ground test, still", mlVector3D(200.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), 0.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.hooks.clear();
    host.groundZ = c.groundZ;
    host.SetPlacement(c.at, mlQuaternionIdentity);
    data.SetLocalVelocity(c.velocity);
    machine->SetState(kHover);
    std::vector<int> states;
    float landingVz = 0.0f;
    host.onState = [&](int state) {
      if (states.empty()) landingVz = data.localVelocity.z;
      states.push_back(state);
    };
    Frame();
    host.onState = nullptr;
    if (states.empty()) landingVz = data.localVelocity.z;
    EXPECT_EQ(states.empty() ? kHover : states.front(), c.lands ? kRun : kHover);
    EXPECT_EQ(host.CountHooks("JumpLandAt"), c.lands ? 1 : 0);
    EXPECT_NEAR(landingVz, c.vzAfter, 1e-4f) << "the vertical speed as the robot lands or hovers on";
    machine->SetState(-1);
  }
}

TEST_F(Hover, EveryCompanionPulseIsAccepted) {
  machine->SetState(kHover);
  gmMorphonState* hover = machine->GetState(kHover);
  EXPECT_EQ(hover->GetName(), "Hover");
  EXPECT_EQ(hover->GetAllowedGizmites(), 0x0000FFFFFFFFFFFFull);
  for (const std::uint64_t id : {1ull, 1ull << 24, 1ull << 25, 1ull << 46, 1ull << 47})
    EXPECT_TRUE(hover->PulseGizmite(data, id, 0x11)) << id;
}

// A quarter turn about Z, exactly.
mlQuaternion QuarterTurn() { return mlQuaternion(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f)); }

// The boss holding the robot: its beam's frame a node turned a quarter turn about Z and placed at (100, 50,
// 20) below an untransformed root.
class TestBoss : public gmActorBossDevourax {
 public:
  TestBoss() {
    frame.SetParent(&root, 0);
    frame.SetPosition(mlVector3D(100.0f, 50.0f, 20.0f));
    frame.SetOrientation(QuarterTurn());
  }
  ~TestBoss() override { frame.SetParent(nullptr, 0); }
  gxSceneNode* GetBeamFrame() const override { return const_cast<gxSceneNode*>(&frame); }
  mlVector3D ToWorld(const mlVector3D& local) const {
    return mlVector3D(100.0f, 50.0f, 20.0f) + mlVector3D(-local.y, local.x, local.z);
  }

  gxSceneNode root;
  gxSceneNode frame;
};

class Beam : public States {
 protected:
  void SetUp() override {
    States::SetUp();
    data.holdingBoss = &boss;
  }
  // Held at `local` in the beam's frame, facing along the beam.
  void Hold(const mlVector3D& local) {
    host.SetPlacement(boss.ToWorld(local), QuarterTurn());
    machine->SetState(kBeam);
    ASSERT_EQ(machine->GetCurrentState(), kBeam);
  }
  gmMorphonStateTractorBeam& State() { return *dynamic_cast<gmMorphonStateTractorBeam*>(machine->GetState(kBeam)); }

  TestBoss boss;
  gmLetterboxBars bars;
};

TEST_F(Beam, TheRobotStartsInTheBeamsFrameAndIsCarriedAtTheBeamSpeed) {
  Hold(mlVector3D(300.0f, 20.0f, -10.0f));
  EXPECT_NEAR((State().GetLocalPosition() - mlVector3D(300.0f, 20.0f, -10.0f)).Magnitude(), 0.0f, 1e-3f);
  EXPECT_EQ(host.cameras.back().first, 16);
  EXPECT_FALSE(data.applyVelocity);
  boss.SetBeamSpeed(-50.0f);
  for (int i = 0; i < 60; ++i) Frame();
  // Turned over the first second to lie along −X (its up toward the boss), then carried along its up.
  const mlVector3D up = State().GetLocalRotation().TransformVectorZ();
  EXPECT_NEAR(up.x, -1.0f, 1e-3f);
  EXPECT_NEAR(State().GetLocalVelocity().x, 50.0f, 1e-2f) << "the beam's speed along its up";
  // The world place follows the frame.
  const mlVector3D world = boss.ToWorld(State().GetLocalPosition());
  EXPECT_NEAR((host.GetPosition() - world).Magnitude(), 0.0f, 1e-2f);
}

TEST_F(Beam, InsideFourHundredSeventyNoPullBeyondItEightHundredTimesBlendPerThirtyUnits) {
  struct Case {
    float offset;
    float pull;  // the whole pull after the first frame (blend 1/30)
  };
  for (const Case c : {Case{200.0f, 0.0f}, Case{470.0f, 0.0f}, Case{500.0f, 800.0f / 30.0f},
                       Case{530.0f, 2.0f * 800.0f / 30.0f}}) {
    SCOPED_TRACE(c.offset);
    machine->SetState(-1);
    // Off the axis diagonally in Y and Z, 1000 along the beam.
    Hold(mlVector3D(1000.0f, c.offset * 0.6f, c.offset * 0.8f));
    Frame();
    const mlVector3D offset = State().GetSteeringOffset();
    EXPECT_NEAR(offset.Magnitude(), 0.5f * c.pull, 1e-2f) << "halfway to the pull";
    if (c.pull > 0.0f) {
      EXPECT_NEAR(offset.y / offset.Magnitude(), -0.6f, 1e-3f) << "toward the axis";
      EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
    }
  }
  // The stick steers across the beam, 800 × blend along the robot's axes.
  machine->SetState(-1);
  Hold(mlVector3D(1000.0f, 0.0f, 0.0f));
  data.moveStick = mlVector2D(1.0f, 0.0f);
  Frame();
  EXPECT_NEAR(State().GetSteeringOffset().Magnitude(), 0.5f * 800.0f / 30.0f, 1e-2f);
}

TEST_F(Beam, FleeingPullsTheWholeOffsetAndTheFlightTimeKeepsHalfASecondOffAboveOne) {
  Hold(mlVector3D(1000.0f, 30.0f, 40.0f));
  struct Case {
    float seconds;
    float flight;
  };
  for (const Case c : {Case{6.0f, 5.5f}, Case{0.8f, 0.8f}, Case{1.0f, 1.0f}}) {
    State().SetLocalPosition(mlVector3D(1000.0f, 30.0f, 40.0f));
    State().TriggerFlee(c.seconds);
    EXPECT_NEAR(State().GetFleeSpeed(), (2000.0f + 7600.0f - 1000.0f) / c.flight, 1e-2f) << c.seconds;
  }
  State().SetLocalPosition(mlVector3D(1000.0f, 30.0f, 40.0f));
  State().TriggerFlee(6.0f);
  Frame();
  const mlVector3D offset = State().GetSteeringOffset();
  EXPECT_NEAR(offset.y, -15.0f, 1e-2f);
  EXPECT_NEAR(offset.z, -20.0f, 1e-2f);
  // The bars come in over half a second while the robot is held.
  EXPECT_TRUE(bars.IsActive());
  EXPECT_EQ(bars.GetTargetTopEdge(), gmLetterboxBars::c_shownTopEdge);
  EXPECT_EQ(bars.GetTargetBottomEdge(), gmLetterboxBars::c_shownBottomEdge);
  for (int i = 0; i < 15; ++i) bars.Update(kDt);
  ASSERT_EQ(bars.GetTopEdge(), gmLetterboxBars::c_shownTopEdge);
  // Drawn back, the bars are asked in again: hidden by hand, they come back.
  bars.SetLetterboxLevel(0.0f);
  State().UntriggerFlee();
  EXPECT_FALSE(State().IsFleeing());
  EXPECT_TRUE(bars.IsActive()) << "drawn back, the bars stay";
  EXPECT_EQ(bars.GetTargetTopEdge(), gmLetterboxBars::c_shownTopEdge);
  for (int i = 0; i < 15; ++i) bars.Update(kDt);
  EXPECT_EQ(bars.GetTopEdge(), gmLetterboxBars::c_shownTopEdge);
  // Only leaving the beam takes them out, over half a second.
  machine->SetState(0);
  EXPECT_EQ(bars.GetTargetTopEdge(), 0.0f);
  EXPECT_EQ(bars.GetTargetBottomEdge(), 1.0f);
  for (int i = 0; i < 15; ++i) bars.Update(kDt);
  EXPECT_EQ(bars.GetTopEdge(), 0.0f);
  EXPECT_EQ(bars.GetBottomEdge(), 1.0f);
  EXPECT_FALSE(bars.IsActive());
}

TEST_F(Beam, ANonPositiveFlightTimeIsFatalNamingIt) {
  Hold(mlVector3D(1000.0f, 0.0f, 0.0f));
  EXPECT_DEATH(State().TriggerFlee(0.0f), "flight time 0 ");
  EXPECT_DEATH(State().TriggerFlee(-2.5f), "flight time -2.5");
}

TEST_F(Beam, TheRobotSpinsTenDegreesASecondInEveryPhase) {
  Hold(mlVector3D(1000.0f, 0.0f, 0.0f));
  auto spinOver = [&](int frames) {
    const mlVector3D before = State().GetLocalRotation().TransformVectorX();
    for (int i = 0; i < frames; ++i) Frame();
    const mlVector3D after = State().GetLocalRotation().TransformVectorX();
    const float cosine = std::clamp(before.x * after.x + before.y * after.y + before.z * after.z, -1.0f, 1.0f);
    return std::acos(cosine);
  };
  for (int i = 0; i < 40; ++i) Frame();  // turned in
  EXPECT_NEAR(spinOver(30), 0.1745329f, 2e-3f) << "held";
  State().TriggerFlee(60.0f);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_TRUE(State().IsFleeing());
  EXPECT_NEAR(spinOver(30), 0.1745329f, 2e-3f) << "fleeing";
}

TEST_F(Beam, FledPastTheFleeDistanceItTurnsUprightAndEscapesIntoThePoweredGlide) {
  Hold(mlVector3D(1000.0f, 0.0f, 0.0f));
  State().TriggerFlee(0.8f);
  int frames = 0;
  while (!State().HasFled() && frames < 100) {
    Frame();
    ++frames;
  }
  ASSERT_TRUE(State().HasFled());
  // 12000 units a second along its up, which turns out along the beam over the first second.
  EXPECT_GT(State().GetLocalPosition().x, 7600.0f);
  EXPECT_LE(frames * kDt, 1.1f);
  data.flightFlip = false;
  frames = 0;
  mlQuaternion last = State().GetLocalRotation();
  while (machine->GetCurrentState() == kBeam && frames < 100) {
    last = State().GetLocalRotation();
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1) << "a second of turning upright";
  EXPECT_EQ(machine->GetCurrentState(), kPoweredGlide);
  EXPECT_TRUE(data.flightFlip);
  EXPECT_NEAR(State().GetLocalRotation().TransformVectorZ().z, 1.0f, 1e-3f) << "upright";
}

TEST_F(Beam, ABossThatDisappearsHandsTheRobotToThePoweredGlideWithItsWorldOrientation) {
  Hold(mlVector3D(1000.0f, 0.0f, 0.0f));
  for (int i = 0; i < 40; ++i) Frame();
  const mlQuaternion local = State().GetLocalRotation();
  data.holdingBoss = nullptr;
  Frame();
  EXPECT_EQ(machine->GetCurrentState(), kPoweredGlide);
  EXPECT_TRUE(data.flightFlip);
  // The world orientation: the last frame seen (a quarter turn about Z) times the local rotation, then the
  // quarter turn back about Y that the powered glide undoes.
  const mlQuaternion expected = QuarterTurn() * State().GetLocalRotation() *
                                mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), -1.5707964f);
  (void)local;
  const mlVector3D a = data.flightOrientation.TransformVectorX();
  const mlVector3D b = expected.TransformVectorX();
  EXPECT_NEAR((a - b).Magnitude(), 0.0f, 1e-3f);
}

}  // namespace hoverBeamTest
