// The robot's dash, look, melee, warp and suspended states over a host of the test's own: a flat ground, a pad of
// commands, the character's tuning, a warp gate placed where the test wants it, the companions attached.
#include "foundation/maths/ML_Scalar.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateDash.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateLook.h"
#include "game/player/states/GM_MorphonStateMachine.h"
#include "game/player/states/GM_MorphonStateMelee.h"
#include "game/player/states/GM_MorphonStateWarpIn.h"
#include "game/player/states/GM_MorphonStateWarpOut.h"
#include "tests/game/player/TS_AxisInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace statesActionTest {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;
// Indices into the state machine. They must match the places where it holds its states, since
// StateAs casts whatever it finds at the index and gives null for another type.
constexpr int kIdle = 0, kSkid = 6, kMelee = 7, kLook = 9, kTransformToVehicle = 13, kDash = 21, kWarpIn = 27, kWarpOut = 28,
              kSuspended = 29;

using Pad = tsPlayer::CommandInput;

// Answers the states' questions from public fields that a test sets, and records their orders in
// others that it reads back. Changes of state go on to the real machine, so that pointer must be
// set before a state runs.
class Host : public gmMorphonStateHost {
 public:
  void SetState(int state) override { machine->SetState(state); }
  int GetCurrentState() const override { return machine->GetCurrentState(); }
  void FadeInAnimation(const char* name, float) override { faded.push_back(name); }
  void SetCameraScript(int type, float blend) override {
    camera = type;
    cameraBlend = blend;
  }
  void EnableCollision(bool enable, bool) override { collision = enable; }
  // The ground lies at height 0, so the robot's own z is its height.
  float HeightAboveGround() const override { return GetPosition().z; }
  float GetZoomFactor() const override { return zoom; }
  void SetZoomFactor(float z) override { zoom = z; }
  void EnablePrimaryFade(bool enable) override { primaryFade = enable; }
  bool HasGizmite(std::uint64_t id) const override { return (gizmites & id) != 0; }
  // Position and axis are filled in even when there is no gate; only the returned value tells
  // whether they count.
  bool ActiveWarpGate(mlVector3D& position, mlVector3D& axis) const override {
    position = gate;
    axis = gateAxis;
    return hasGate;
  }
  void FrameWarpOut() override { framed = true; }
  void SetMissionStatus(int status) override { missionStatus = status; }
  void RefillEnergy() override { energy = 100.0f; }
  void ResetForWarpIn() override { resets = true; }
  const gmMetaGameHeliantStaticData& Character(const gmMorphonData&) const override { return character; }
  // The melee: the animation's clock, the striking nodes where the test puts them, the damage sphere.
  float GetAnimationTime(const char*) const override { return animationTime; }
  // An unknown name, the empty one included, returns false and leaves the caller's position as it
  // was.
  bool NodeWorldPosition(const char* name, mlVector3D& at) const override {
    const auto found = nodes.find(name);
    if (found == nodes.end()) return false;
    at = found->second;
    return true;
  }
  bool AvailableTarget(float range, float angle, float elevation, bool) const override {
    // Overwritten at each question, so it holds the last one asked. This list and the final flags
    // are mutable because the questions are const.
    asked = {range, angle, elevation};
    return target;
  }
  // Twice the damage for a final blow, so that a test can tell from the sphere's damage which
  // answer was used.
  float MeleeDamage(bool finalHit) const override {
    finalFlags.push_back(finalHit);
    return finalHit ? 2.0f : 1.0f;
  }
  void MeleeSphereOn(const mlVector3D& at, const mlVector3D&, int hit, float damage) override {
    // One entry for each sphere made; moving it adds none, so the size counts the blows that got
    // as far as a sphere.
    sphereOn.push_back({hit, damage});
    sphere = at;
    live = true;
  }
  void MeleeSphereMove(const mlVector3D& at, const mlVector3D&) override { sphere = at; }
  void MeleeSphereOff() override {
    live = false;
    // Counted, not just flagged, so that a second release would show.
    ++released;
  }
  void HookMeleeImpactAt(const mlVector3D&, const mlVector3D&, bool first) override { impacts.push_back(first); }
  void SetMeleeComboLength(int hits) override { comboLengths.push_back(hits); }

  gmMorphonStateMachine* machine = nullptr;
  std::vector<int> comboLengths;
  float animationTime = 0.0f;
  std::map<std::string, mlVector3D> nodes;
  bool target = false;
  mutable std::vector<float> asked;
  mutable std::vector<bool> finalFlags;
  std::vector<std::pair<int, float>> sphereOn;
  mlVector3D sphere = mlVector3DZero;
  bool live = false;
  int released = 0;
  std::vector<bool> impacts;
  gmMetaGameHeliantStaticData character;
  std::vector<std::string> faded;
  int camera = -1;
  float cameraBlend = 0.0f;
  bool collision = true;
  float zoom = 1.0f;
  bool primaryFade = true;
  std::uint64_t gizmites = 0;
  bool hasGate = false;
  mlVector3D gate = mlVector3DZero;
  mlVector3D gateAxis = mlVector3D(1.0f, 0.0f, 0.0f);
  bool framed = false;
  int missionStatus = 0;
  // Starts below the 100 of a refill, so that a refill can be seen.
  float energy = 10.0f;
  bool resets = false;
};

// Links one host, pad and data to a machine for each test. Unlike a table row with its own set-up,
// the rows in these tests share them, so they go back through idle to leave the state under test
// before they enter it again.
class Special : public ::testing::Test {
 protected:
  void SetUp() override {
    data.host = &host;
    data.input = &pad;
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
    host.SetPlacement(mlVector3D(3.0f, -2.0f, 0.0f), mlQuaternionIdentity);
  }
  void Frame(float dt = kDt) {
    // The length of the frame can be chosen: the warp tests take longer steps. Presses are dropped
    // afterwards, so each lasts one frame.
    machine->Run(dt, [] {});
    pad.pressed.clear();
  }
  void Press(int command) { pad.pressed.insert(command); }
  template <class T>
  T* StateAs(int index) {
    return dynamic_cast<T*>(machine->GetState(index));
  }
  // The robot standing idle, then dashing with the move stick at `heading` (none: centred).
  void DashToward(bool stick, float heading) {
    // A centred stick also gives a heading of 0, the same as a push along +X, so only the zero
    // vector tells the two apart.
    data.moveVector = stick ? mlVector3D(std::cos(heading), std::sin(heading), 0.0f) : mlVector3DZero;
    data.moveHeading = stick ? heading : 0.0f;
    machine->SetState(kDash);
  }

  Host host;
  Pad pad;
  gmMorphonData data;
  std::unique_ptr<gmMorphonStateMachine> machine;
};

// Dash.

TEST_F(Special, DashGoesAlongTheStickOrTheAimAndPicksItsAnimationByTheAngleToTheAim) {
  struct Case {
    bool stick;
    float headingDegrees;
    float aimDegrees;
    float expectedHeadingDegrees;
    bool backward;
  };
  // The angle to the aim is taken the short way round. In the fifth row the plain difference is
  // 340°, which would be backward, but wrapped it is 20° and the dash goes forward.
  const Case cases[] = {
      {false, 0.0f, 40.0f, 40.0f, false},     // centred: along the aim
      {true, 90.0f, 0.0f, 90.0f, false},      // sideways
      {true, 109.0f, 0.0f, 109.0f, false},    // just inside 110°
      {true, 111.0f, 0.0f, 111.0f, true},     // just beyond
      {true, -170.0f, 170.0f, -170.0f, false},  // 20° apart across ±180°
      {true, 0.0f, 180.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headingDegrees);
    machine->SetState(kIdle);
    host.faded.clear();
    data.aimAngles.z = c.aimDegrees * kDegrees;
    DashToward(c.stick, c.headingDegrees * kDegrees);
    auto* dash = StateAs<gmMorphonStateDash>(kDash);
    ASSERT_NE(dash, nullptr);
    EXPECT_NEAR(dash->GetDashHeading(), c.expectedHeadingDegrees * kDegrees, 1e-5f);
    EXPECT_EQ(dash->IsBackward(), c.backward);
    EXPECT_EQ(host.faded.back(), c.backward ? "DashBackward" : "Dash");
    const float h = c.expectedHeadingDegrees * kDegrees;
    // The speed follows the heading in the backward rows too: the side the robot faces changes the
    // animation, not the motion.
    EXPECT_NEAR(data.localVelocity.x, std::cos(h) * host.character.m_dashSpeed, 1e-3f);
    EXPECT_NEAR(data.localVelocity.y, std::sin(h) * host.character.m_dashSpeed, 1e-3f);
    EXPECT_EQ(host.camera, 5);
  }
}

TEST_F(Special, DashLastsItsTimeAtFullSpeedThenSkids) {
  host.character.m_dashTime = 0.25f;
  host.character.m_dashSpeed = 40.0f;
  machine->SetState(kIdle);
  DashToward(true, 0.3f);
  int frames = 0;
  while (machine->GetCurrentState() == kDash && frames < 100) {
    // Checked before each frame, the first and the last included: the dash has its full speed from
    // the moment it is entered and does not slow down until the skid takes over.
    EXPECT_NEAR(std::sqrt(data.localVelocity.x * data.localVelocity.x + data.localVelocity.y * data.localVelocity.y),
                40.0f, 1e-2f);
    Frame();
    ++frames;
  }
  EXPECT_EQ(machine->GetCurrentState(), kSkid);
  // 0.25 s at 1/60: the time left first drops below 0 on the 16th update.
  EXPECT_EQ(frames, 16);
}

TEST_F(Special, DashesChainWhileTheCountdownRuns) {
  host.character.m_dashTime = 0.2f;
  machine->SetState(kIdle);
  DashToward(false, 0.0f);
  EXPECT_EQ(data.dashCount, 1);
  // This is 1.5 s more than the dash itself lasts, so a chain can still be carried on for a while
  // after the dash has ended.
  EXPECT_NEAR(data.countdown, 1.7f, 1e-6f);
  // Chained: a second and third dash before the countdown runs out.
  for (int expected : {2, 3}) {
    while (machine->GetCurrentState() == kDash) Frame();
    // The dash has run out into its skid by now; idle is set by hand so that the next dash starts
    // from standing.
    machine->SetState(kIdle);
    DashToward(false, 0.0f);
    EXPECT_EQ(data.dashCount, expected);
  }
  // Let the countdown run out: the next dash starts a new chain.
  machine->SetState(kIdle);
  // 200 frames are about 3.3 s, well past the countdown of 1.7 s. It has to stop at exactly 0 and
  // not run below.
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(data.countdown, 0.0f);
  DashToward(false, 0.0f);
  EXPECT_EQ(data.dashCount, 1);
}

TEST_F(Special, NoCompanionIsUsedOrRechargedDuringADash) {
  machine->SetState(kIdle);
  DashToward(false, 0.0f);
  gmMorphonState* dash = machine->GetState(kDash);
  for (int bit : {0, 20, 24, 30, 36, 46}) {
    const std::uint64_t id = 1ull << bit;
    // Use, pulse and recharge are separate questions to the state, so each is tried for each bit.
    // None of them may end the dash either, as the last check shows.
    EXPECT_FALSE(dash->AllowGizmite(data, id)) << bit;
    EXPECT_FALSE(dash->PulseGizmite(data, id, 0x01)) << bit;
    EXPECT_FALSE(dash->RechargeGizmite(data, id)) << bit;
  }
  EXPECT_EQ(machine->GetCurrentState(), kDash);
}

TEST_F(Special, BackwardDashKeepsFacingAgainstItsMotion) {
  machine->SetState(kIdle);
  data.aimAngles.z = 0.0f;
  data.baseAngle = data.feetAngle = data.moveAngle = 0.0f;
  // Half a turn from the aim is beyond the 110° limit, so this is a backward dash along −X while
  // the feet should stay at 0.
  DashToward(true, mlPi);
  for (int i = 0; i < 10; ++i) Frame();
  // Ten frames must still lie within the dash time, or the angle below would be that of another
  // state.
  ASSERT_EQ(machine->GetCurrentState(), kDash);
  EXPECT_NEAR(mlAngleNormalise(data.feetAngle), 0.0f, 0.05f);
}

// Look.

class Looking : public Special {
 protected:
  // Goes through idle first, so that the look is entered afresh even if it is the current state;
  // entering is what puts zoom and peek back to their start. A failed ASSERT in here ends this
  // helper, not the test that called it.
  void Enter(std::vector<float> levels, bool sniper) {
    host.character.m_zoomLevels = std::move(levels);
    host.gizmites = sniper ? gmMorphonStateLook::c_gizmiteSniperRifle : 0;
    machine->SetState(kIdle);
    machine->SetState(kLook);
    look = StateAs<gmMorphonStateLook>(kLook);
    ASSERT_NE(look, nullptr);
  }
  gmMorphonStateLook* look = nullptr;
};

// The last level belongs to the rifle. With {1, 2, 4} and no rifle, indices 0 and 1 are left:
// command 62 stops at 1, while 56 goes round from 1 to 0. With the rifle both reach 2 first.
TEST_F(Looking, ZoomStepsStopOrWrapBeforeTheSniperLevelWithoutTheRifle) {
  struct Case {
    bool sniper;
    int command;
    std::vector<int> indices;  // after each press
  };
  const Case cases[] = {
      {false, 62, {1, 1, 1}},
      {true, 62, {1, 2, 2}},
      {false, 56, {1, 0, 1}},
      {true, 56, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sniper << " " << c.command);
    Enter({1.0f, 2.0f, 4.0f}, c.sniper);
    for (int expected : c.indices) {
      Press(c.command);
      Frame();
      EXPECT_EQ(look->GetZoomIndex(), expected);
    }
    Press(63);
    Frame();
    // Command 63 takes one step back and stops at 0: the rows end at 1, 2, 1 and 0, so it leaves
    // them at 0, 1, 0 and 0.
    EXPECT_EQ(look->GetZoomIndex(), c.indices.back() > 0 ? c.indices.back() - 1 : 0);
  }
}

TEST_F(Looking, WithoutAUsableLevelTheViewStaysUnzoomed) {
  // An empty list has no level at all, and without the rifle a single level is the last one and so
  // withheld. In the third row the zoom therefore stays at 1 and does not become 3.
  for (const auto& [levels, sniper] : std::vector<std::pair<std::vector<float>, bool>>{
           {{}, false}, {{}, true}, {{3.0f}, false}}) {
    Enter(levels, sniper);
    for (int command : {62, 56, 63}) {
      Press(command);
      Frame();
      EXPECT_EQ(look->GetZoomIndex(), 0);
      EXPECT_EQ(host.zoom, 1.0f);
      EXPECT_EQ(look->GetAimRateScale(), 1.0f);
    }
  }
}

TEST_F(Looking, ZoomTwoHalvesTheSnapTurnAndTheAimSpeed) {
  Enter({1.0f, 2.0f}, false);
  // The third level is there so that the second can be reached without the rifle; with just {1, 2}
  // the view would stay at the first.
  Enter({1.0f, 2.0f, 8.0f}, false);
  Press(62);
  Frame();
  EXPECT_EQ(host.zoom, 2.0f);
  EXPECT_EQ(look->GetAimRateScale(), 0.5f);
  data.aimAngles.z = 0.0f;
  Press(65);
  Frame();
  // A snap turn is 55° unzoomed and is divided by the zoom, so it is 27.5° here.
  EXPECT_NEAR(look->GetSnapTarget(), 27.5f * kDegrees, 1e-5f);
  // Read after one frame, when the first turn has covered only part of its way. The second turn is
  // measured from this aim and not from the first turn's target.
  const float before = data.aimAngles.z;
  Press(66);
  Frame();
  EXPECT_NEAR(look->GetSnapTarget(), before - 27.5f * kDegrees, 1e-5f);
}

TEST_F(Looking, ASnapTurnAcrossPiWrapsEasesInAndStopsOnTheLookStick) {
  Enter({1.0f}, true);
  data.aimAngles.z = 170.0f * kDegrees;
  Press(65);
  Frame();
  // 170 + 55 = 225, which wraps to −135.
  EXPECT_NEAR(look->GetSnapTarget(), -135.0f * kDegrees, 1e-4f);
  EXPECT_TRUE(look->IsSnapTurning());
  // 20 % of the way each frame, the long way never taken.
  float last = 170.0f * kDegrees;
  for (int i = 0; i < 3; ++i) {
    Frame();
    const float moved = mlAngleNormalise(data.aimAngles.z - last);
    // Each step has to go on in the positive direction, through 180°. Without the wrap the target
    // would look like a turn of 305° the other way.
    EXPECT_GT(moved, 0.0f);
    last = data.aimAngles.z;
  }
  // Going a fifth of the remaining way each frame, 40 frames leave about 0.8^40 of it, a little
  // over a ten-thousandth, which is well inside the tolerance.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_NEAR(mlAngleNormalise(data.aimAngles.z - (-135.0f * kDegrees)), 0.0f, 1e-3f);
  // Touching the look stick ends it where it is.
  Press(66);
  Frame();
  // Set on the pad as well as in the data, so that the stick reads as pushed whichever of the two
  // is asked.
  pad.axes[gmMorphonData::c_commandLookX] = 0.5f;
  data.lookStick = mlVector2D(0.5f, 0.0f);
  Frame();
  EXPECT_FALSE(look->IsSnapTurning());
}

TEST_F(Looking, PeekSettlesFiveAsideFiveUpTwoDownAndLeavingReturnsToTheStandingPoint) {
  struct Case {
    float x, y;
    mlVector3D offset;
  };
  const Case cases[] = {
      {1.0f, 0.0f, mlVector3D(0.0f, 5.0f, 0.0f)},
      {-1.0f, 0.0f, mlVector3D(0.0f, -5.0f, 0.0f)},
      {0.0f, 1.0f, mlVector3D(0.0f, 0.0f, 5.0f)},
      {0.0f, -1.0f, mlVector3D(0.0f, 0.0f, -2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    Enter({1.0f}, false);
    // Taken after entering, before the stick has moved the view: this is the standing point that
    // leaving has to restore.
    const mlVector3D start = host.GetPosition();
    for (int i = 0; i < 40; ++i) {
      data.moveStick = mlVector2D(c.x, c.y);
      Frame();
    }
    // Sideways along the robot's own Y axis, however the body stands turned (as it stood a frame ago: the
    // body may still be easing round).
    const mlVector3D shift = host.GetPosition() - start;
    // Only the sideways part turns with the body; up and down stay on the world's z. The body may
    // still be turning, so the direction gets a tolerance of 0.01, while the length checked below
    // must be right to 0.001.
    mlVector3D expected = host.GetOrientation().TransformVector(mlVector3D(0.0f, c.offset.y, 0.0f));
    expected.z = c.offset.z;
    EXPECT_NEAR(shift.x, expected.x, 0.01f);
    EXPECT_NEAR(shift.y, expected.y, 0.01f);
    EXPECT_NEAR(std::sqrt(shift.x * shift.x + shift.y * shift.y), std::fabs(c.offset.y), 1e-3f);
    EXPECT_NEAR(shift.z, expected.z, 1e-3f);
    Press(55);
    Frame();
    EXPECT_EQ(machine->GetCurrentState(), kIdle);
    const mlVector3D back = host.GetPosition() - start;
    EXPECT_NEAR(back.x, 0.0f, 1e-3f);
    EXPECT_NEAR(back.y, 0.0f, 1e-3f);
    EXPECT_NEAR(back.z, 0.0f, 1e-3f);
    // Centred again, or the next row would begin with this row's peek.
    data.moveStick = mlVector2D(0.0f, 0.0f);
  }
}

TEST_F(Looking, LeavingAndReenteringStartsAtLevelZeroWithTheFadeBack) {
  Enter({1.0f, 2.0f}, true);
  EXPECT_EQ(host.camera, 6);
  EXPECT_FALSE(host.primaryFade);
  Press(62);
  Frame();
  EXPECT_EQ(look->GetZoomIndex(), 1);
  struct Exit {
    int command;
    int state;
  };
  for (const Exit& e : {Exit{64, kIdle}, Exit{55, kIdle}, Exit{45, kTransformToVehicle}}) {
    // In the first round this leaves a view zoomed to level 1, so the zeros below show that
    // entering starts over and does not take up the old level.
    machine->SetState(kIdle);
    machine->SetState(kLook);
    EXPECT_EQ(look->GetZoomIndex(), 0);
    EXPECT_EQ(look->GetPeekOffset().MagnitudeSquared(), 0.0f);
    Press(e.command);
    Frame();
    EXPECT_EQ(machine->GetCurrentState(), e.state);
    // The fade and the zoom come back by whichever command the look is left, the change to the
    // vehicle included.
    EXPECT_TRUE(host.primaryFade);
    EXPECT_EQ(host.zoom, 1.0f);
  }
}

// Melee.

class Fighting : public Special {
 protected:
  // Three blows of 0.5 s each on the given nodes: collision 0.1-0.3, window 0.2-0.4 (of each blow's own time
  // on the one animation's clock: blow k spans k × 0.5 to (k + 1) × 0.5).
  void Combo(std::vector<std::string> nodes) {
    host.character.m_meleeHits.clear();
    for (size_t k = 0; k < nodes.size(); ++k) {
      // The start of the blow on the shared clock. Blow 1 starts at 0.5, so it collides from 0.6
      // to 0.8, takes a request from 0.7 to 0.9 and ends at 1.0.
      const float b = 0.5f * static_cast<float>(k);
      gmMetaGameHeliantStaticData::MeleeHit hit;
      hit.nodeName = nodes[k].c_str();
      hit.endTime = b + 0.5f;
      hit.collisionStartTime = b + 0.1f;
      hit.collisionStopTime = b + 0.3f;
      hit.windowStartTime = b + 0.2f;
      hit.windowStopTime = b + 0.4f;
      host.character.m_meleeHits.push_back(hit);
    }
    host.nodes["HandR"] = mlVector3D(1.0f, 0.0f, 3.0f);
    host.nodes["HandL"] = mlVector3D(1.0f, 0.5f, 3.0f);
  }
  void Enter() {
    machine->SetState(kIdle);
    machine->SetState(kMelee);
    melee = StateAs<gmMorphonStateMelee>(kMelee);
    ASSERT_NE(melee, nullptr);
  }
  // The animation's clock at `t`, one frame run; `press` presses 58 in it.
  void At(float t, bool press = false) {
    // The blows are timed by this clock and not by the length of the frame, so a test can jump
    // from one point of a blow to the next with a single frame each.
    host.animationTime = t;
    if (press) Press(58);
    Frame();
  }
  gmMorphonStateMelee* melee = nullptr;
};

TEST_F(Fighting, WithoutAComboTheFirstStepIsIdle) {
  Combo({});
  Enter();
  EXPECT_EQ(machine->GetCurrentState(), kMelee);
  // With no blow to play, the state already calls itself Idle while the machine still has it as
  // the melee; the change itself waits for the first frame.
  EXPECT_EQ(machine->GetState(kMelee)->GetName(), "Idle");
  Frame();
  EXPECT_EQ(machine->GetCurrentState(), kIdle);
  EXPECT_TRUE(host.sphereOn.empty());
}

TEST_F(Fighting, AskedInTheWindowWithATargetTheComboGoesOnElseItEnds) {
  struct Case {
    float pressAt;  // −1: never pressed
    bool target;
    bool goesOn;
  };
  const Case cases[] = {
      {0.25f, true, true},    // in the window, a target
      {0.25f, false, false},  // in the window, no target in reach
      {0.05f, true, false},   // before the window: cleared when the window opens
      {0.45f, true, false},   // after the window
      {-1.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressAt);
    Combo({"HandR", "HandL", "HandR"});
    host.target = c.target;
    Enter();
    // One frame in each part of the first blow: its start, before the collision, in the collision,
    // in both windows, and after both. The step at 0.5 then decides whether the combo goes on.
    for (float t : {0.0f, 0.05f, 0.15f, 0.25f, 0.45f}) {
      At(t, std::fabs(t - c.pressAt) < 1e-6f);
      if (c.pressAt == 0.05f && t == 0.15f) {
        // A press made too early is already gone at the next step, so it cannot be saved up for
        // the window.
        EXPECT_FALSE(melee->IsComboRequested());
      }
    }
    At(0.5f);
    if (c.goesOn) {
      EXPECT_EQ(machine->GetCurrentState(), kMelee);
      EXPECT_EQ(melee->GetCurrentHit(), 1);
      ASSERT_EQ(host.asked.size(), 3u);
      // The reach within which a target carries the combo on: a range of 6, then angles of 70° and
      // 50° in radians.
      EXPECT_EQ(host.asked[0], 6.0f);
      EXPECT_NEAR(host.asked[1], 70.0f * kDegrees, 1e-6f);
      EXPECT_NEAR(host.asked[2], 50.0f * kDegrees, 1e-6f);
    } else {
      EXPECT_EQ(machine->GetCurrentState(), kIdle);
    }
  }
}

// The creature is told the combo's length on entering and that none runs on leaving, however the state ends:
// its own step to idle (no combo, no request, the animation's end) or another state taking over.
TEST_F(Fighting, TheComboUnderWayIsToldOnEnteringAndClearedOnLeavingHoweverItEnds) {
  struct Case {
    const char* how;
    int blows;
    int leaveTo;  // −1: the state's own steps end it
  };
  const Case cases[] = {
      {"no combo: idle on the first step", 0, -1},
      {"one blow, played out", 1, -1},
      {"three blows, not asked for more", 3, -1},
      {"three blows, knocked over mid-blow", 3, 10},
      {"two blows, left for the dash", 2, kDash},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Combo(std::vector<std::string>(static_cast<size_t>(c.blows), "HandR"));
    host.target = true;
    machine->SetState(kIdle);
    // Emptied after the step to idle, because leaving the melee of the row before may have
    // reported a 0 of its own.
    host.comboLengths.clear();
    Enter();
    ASSERT_EQ(host.comboLengths, (std::vector<int>{c.blows}));
    if (c.leaveTo >= 0) {
      At(0.15f);
      machine->SetState(c.leaveTo);
    } else {
      // No press, so a combo of three also ends with its first blow at 0.5. With no blows the
      // first step ends the state, and the others run in idle.
      for (float t : {0.0f, 0.15f, 0.25f, 0.45f, 0.5f}) At(t);
    }
    EXPECT_NE(machine->GetCurrentState(), kMelee);
    // Exactly two reports: going idle by itself must not clear the length a second time.
    EXPECT_EQ(host.comboLengths, (std::vector<int>{c.blows, 0}));
  }
}

TEST_F(Fighting, TheComboKeepsItsLengthAsItGoesOnFromBlowToBlow) {
  Combo({"HandR", "HandL", "HandR"});
  host.target = true;
  host.comboLengths.clear();
  Enter();
  for (int k = 0; k < 2; ++k) {
    const float b = 0.5f * static_cast<float>(k);
    At(b + 0.25f, true);
    At(b + 0.5f);
    ASSERT_EQ(melee->GetCurrentHit(), k + 1);
  }
  // One report for the whole combo: going on to the next blow neither repeats the length nor
  // reports a 0, because the state is not left.
  EXPECT_EQ(host.comboLengths, (std::vector<int>{3}));
}

TEST_F(Fighting, TheSphereRidesTheNodeInTheCollisionWindowAndOnlyTheLastBlowIsFinal) {
  Combo({"HandR", "HandL", "HandR"});
  host.target = true;
  Enter();
  for (int k = 0; k < 3; ++k) {
    const float b = 0.5f * static_cast<float>(k);
    At(b + 0.05f);
    // For the second and third blow this also shows that the sphere of the blow before was
    // released when that blow ended.
    EXPECT_FALSE(host.live) << k;
    At(b + 0.12f);
    EXPECT_TRUE(host.live) << k;
    // Both hands move, so a sphere that stayed where it was made would miss the check after the
    // next step, whichever hand strikes.
    host.nodes["HandR"].x += 1.0f;
    host.nodes["HandL"].x += 1.0f;
    At(b + 0.25f, true);
    EXPECT_EQ(host.sphere.x, host.nodes[k == 1 ? "HandL" : "HandR"].x);
    // After the collision stop it stays where it was last put.
    host.nodes[k == 1 ? "HandL" : "HandR"].x += 5.0f;
    // Past the collision stop at 0.3 the sphere no longer follows the hand but stays on; the end
    // of the blow is what releases it.
    At(b + 0.35f);
    EXPECT_TRUE(host.live);
    EXPECT_LT(host.sphere.x, host.nodes[k == 1 ? "HandL" : "HandR"].x);
    At(b + 0.5f);
  }
  // Asked for a blow after the last: the next step finds none and stands idle.
  Frame();
  EXPECT_EQ(machine->GetCurrentState(), kIdle);
  EXPECT_EQ(host.finalFlags, (std::vector<bool>{false, false, true}));
  ASSERT_EQ(host.sphereOn.size(), 3u);
  EXPECT_EQ(host.sphereOn[2].first, 2);
  EXPECT_EQ(host.sphereOn[2].second, 2.0f);
  // The first impact of each blow, then the sweep's.
  EXPECT_EQ(host.impacts, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_FALSE(host.live);
}

TEST_F(Fighting, ABlowWithoutANodeNeverMakesTheSphere) {
  for (const char* name : {"", "NoSuchNode"}) {
    Combo({name});
    Enter();
    // Two of these steps lie in the collision window, so the sphere had its chance. The blow goes
    // on without it and still ends at its own time.
    for (float t : {0.0f, 0.15f, 0.25f}) At(t);
    EXPECT_TRUE(host.sphereOn.empty());
    EXPECT_EQ(machine->GetCurrentState(), kMelee);
    At(0.5f);
    EXPECT_EQ(machine->GetCurrentState(), kIdle);
  }
}

TEST_F(Fighting, LeavingInTheCollisionWindowReleasesTheHandler) {
  Combo({"HandR"});
  Enter();
  At(0.15f);
  ASSERT_TRUE(host.live);
  machine->SetState(10);
  EXPECT_FALSE(host.live);
  // Released exactly once, although it was another state taking over, and not the end of the blow,
  // that cut the collision short.
  EXPECT_EQ(host.released, 1);
}

TEST_F(Fighting, ATargetAtZeroDistanceStillCarriesTheCombo) {
  Combo({"HandR", "HandR"});
  host.target = true;
  // After Combo, which places the hands itself. With the hand on the robot's own position the
  // direction between them has no length; a division by it would give a sphere at NaN, and the
  // comparison below would fail.
  host.nodes["HandR"] = host.GetPosition();
  Enter();
  At(0.15f);
  At(0.25f, true);
  At(0.5f);
  EXPECT_EQ(melee->GetCurrentHit(), 1);
  EXPECT_EQ(host.sphere.x, host.GetPosition().x);
}

TEST_F(Fighting, TheRobotSlidesToAStopAndNoCompanionIsUsed) {
  Combo({"HandR"});
  Enter();
  data.SetLocalVelocity(mlVector3D(16.0f, 0.0f, 0.0f));
  At(0.01f);
  // One frame of 1/60 s takes away half of the speed.
  EXPECT_NEAR(data.localVelocity.x, 8.0f, 1e-4f);
  for (int bit : {0, 20, 24, 30}) EXPECT_FALSE(machine->GetState(kMelee)->AllowGizmite(data, 1ull << bit));
}

// Warp and suspended.

TEST_F(Special, WarpOutWithoutAGateIsIdleAtOnceWithCollisionOn) {
  host.hasGate = false;
  machine->SetState(kIdle);
  machine->SetState(kWarpOut);
  // No frame has been run: entering without a gate already hands over to idle, before the camera
  // is framed or the mission status touched, and collision ends up on.
  EXPECT_EQ(machine->GetCurrentState(), kIdle);
  EXPECT_TRUE(host.collision);
  EXPECT_FALSE(host.framed);
  EXPECT_EQ(host.missionStatus, 0);
}

TEST_F(Special, WarpOutWalksThroughTheGateAwayFromTheSideItStoodOn) {
  struct Case {
    mlVector3D robot;
    mlVector3D axis;
    mlVector3D expected;
  };
  // The side is decided by the sign of the robot's offset along the gate's axis. In the third row
  // the offset is (3, 7) and the axis +Y, so the 7 counts, the 3 does not, and the robot walks
  // along −Y.
  const Case cases[] = {
      {mlVector3D(-10.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f)},  // behind
      {mlVector3D(10.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 0.0f)},  // in front
      {mlVector3D(3.0f, 7.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, -1.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    host.hasGate = true;
    host.gate = mlVector3DZero;
    host.gateAxis = c.axis;
    host.missionStatus = 0;
    host.SetPlacement(c.robot, mlQuaternionIdentity);
    machine->SetState(kIdle);
    machine->SetState(kWarpOut);
    ASSERT_EQ(machine->GetCurrentState(), kWarpOut);
    EXPECT_FALSE(host.collision);
    EXPECT_TRUE(host.framed);
    EXPECT_EQ(host.camera, 25);
    const float heading = std::atan2(c.expected.y, c.expected.x);
    EXPECT_NEAR(mlAngleNormalise(data.feetAngle - heading), 0.0f, 1e-5f);
    EXPECT_NEAR(mlAngleNormalise(data.baseAngle - heading), 0.0f, 1e-5f);
    int frames = 0;
    while (machine->GetCurrentState() == kWarpOut && frames < 200) {
      Frame(0.1f);
      ++frames;
      // The walk moves the robot's placement directly, so its velocity stays at zero all the
      // while.
      EXPECT_EQ(data.localVelocity.MagnitudeSquared(), 0.0f);
    }
    // Eleven frames of 0.1 s below 1.2 s (the sum's rounding), 10 a frame; the twelfth ends it.
    const mlVector3D moved = host.GetPosition() - c.robot;
    // The product of two vectors is their dot product, here the distance walked in the expected
    // direction. The tolerance allows one step of 10 more or less.
    EXPECT_NEAR(moved * c.expected, 110.0f, 10.5f);
    // What is left after taking away the part along the expected direction: the robot must not
    // drift sideways.
    EXPECT_NEAR((moved - c.expected * (moved * c.expected)).MagnitudeSquared(), 0.0f, 1e-6f);
    EXPECT_EQ(machine->GetCurrentState(), kIdle);
    EXPECT_EQ(host.missionStatus, 4);
    EXPECT_TRUE(host.collision);
  }
}

TEST_F(Special, WarpInStartsWithFullEnergyAndWalksAlongTheAim) {
  host.energy = 3.0f;
  data.aimAngles.z = 90.0f * kDegrees;
  machine->SetState(kWarpIn);
  EXPECT_EQ(host.energy, 100.0f);
  EXPECT_TRUE(host.resets);
  EXPECT_FALSE(host.collision);
  Frame();
  EXPECT_NEAR(data.localVelocity.x, 0.0f, 1e-3f);
  // The aim at 90° points along +Y, so the whole speed of 75 is on y.
  EXPECT_NEAR(data.localVelocity.y, 75.0f, 1e-3f);
  for (int i = 0; i < 30; ++i) Frame();
  // Just over half a second has passed and the walk still goes on; leaving it, here by hand, is
  // what brings collision back.
  EXPECT_EQ(machine->GetCurrentState(), kWarpIn);
  machine->SetState(kIdle);
  EXPECT_TRUE(host.collision);
}

TEST_F(Special, SuspendedParksTheRobotWithoutCollision) {
  const mlVector3D at = host.GetPosition();
  machine->SetState(kSuspended);
  EXPECT_FALSE(host.collision);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(host.GetPosition().x, at.x);
  EXPECT_EQ(host.GetPosition().y, at.y);
  // These states are asked without being entered; the answer does not depend on which one is
  // running.
  for (int state : {kSuspended, kWarpIn, kWarpOut})
    EXPECT_EQ(machine->GetState(state)->GetAllowedGizmites(), 0u);
  machine->SetState(kIdle);
  EXPECT_TRUE(host.collision);
}

}  // namespace statesActionTest
