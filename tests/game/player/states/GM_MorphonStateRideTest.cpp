// The robot's rides: the jet bike (state 22) on an enemy bike of the test's own (a bare model node, a box
// collision shape) and the hover board (state 24), over the test's flat ground.
#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/player/GM_MorphonRideModel.h"
#include "game/player/GM_MorphonSceneGroundTest.h"
#include "game/player/states/GM_MorphonStateHoverBoard.h"
#include "game/player/states/GM_MorphonStateJetBike.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "tests/game/player/TS_FormHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rideTest {

// One frame at 30 per second, so the frame counts below turn into time: 30 frames are 1 s, 120 are
// 4 s, and a quarter second is 7.5 frames, which no whole number of frames can hit exactly.
constexpr float kDt = 1.0f / 30.0f;
constexpr int kJetBike = 22;
constexpr int kHoverBoard = 24;
constexpr int kJump = 3;

// The robot, with or without the boost jump in slot 2, telling of each state asked for.
class RideHost : public tsForm::Host {
 public:
  // The callback runs before the base class handles the request, so a test sees the shared data as
  // it stood when the state was asked for, not as the new state leaves it.
  void SetState(int state) override {
    if (onState) onState(state);
    tsForm::Host::SetState(state);
  }
  bool HasBoostJump() const override { return boost; }
  std::function<void(int)> onState;
  bool boost = false;
};

// The enemy bike's body: a bare model node, a hit-location collision with a box shape.
class TestBike : public gmActorJetBike {
 public:
  // Without the shape the helper still exists but has nothing to collide with, which is what the
  // second half of the fatal test needs. The animation actor is a member of this class, so the
  // base gets its address only here, once the member has been constructed.
  explicit TestBike(bool withShape) {
    SetAnimationActor(&model);
    auto* hitLocation = new gmHitLocationCollisionHelper(this);
    if (withShape) hitLocation->ShareMainShape(&shape, nullptr);
    SetHitLocation(hitLocation);
  }
  // Members are destroyed before the base destructor runs, so the base must let go of the model
  // here or it would be left holding a dead address.
  ~TestBike() override { SetAnimationActor(nullptr); }
  anAnimationActor model;
  // The box is 3 long, 1 wide and 1 high. It is centred on the origin in x and y but stands on it
  // in z, so the bike's position is at the bottom of the box.
  plCollisionModelBox shape{mlVector3D(-1.5f, -0.5f, 0.0f), mlVector3D(1.5f, 0.5f, 1.0f)};
};

// Makes attaching a body public to the tests. The test owns the body, so it has to be detached
// with Ride(nullptr) before it is destroyed.
class BikeCreature : public gmCreatureJetBike {
 public:
  BikeCreature() : gmCreatureJetBike(nullptr) {}
  ~BikeCreature() override { gmCreatureJetBike::SetActor(nullptr); }
  void Ride(gmActorBase* actor) { gmCreatureJetBike::SetActor(actor); }
};

// Enters the ride state directly, without a landing. The creature is therefore marked as
// player-controlled by hand in Start, and Mount fills in the link that a landing would otherwise
// set.
class Ride : public ::testing::Test {
 protected:
  void SetUp() override { Start(true); }
  // Kept apart from SetUp so a test can tear down and build the scene again with a bike that has
  // no shape. The data gets its host and pad before the machine is built on it, and the host
  // learns of the machine last.
  void Start(bool withShape) {
    record.clear();
    gmCallRecord::SetRecord(&record);
    data.Init();
    data.host = &host;
    data.input = &pad;
    host.groundZ = 0.0f;
    bike = std::make_unique<TestBike>(withShape);
    bike->SetPosition(mlVector3D(10.0f, -4.0f, 1.0f));
    bike->SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 0.5f));
    creature.Ride(bike.get());
    creature.SetPlayerControlled(true);
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
    // The robot starts 1.5 above the bike's origin and without its turn of 0.5 radians, so a test
    // that finds it on the seat shows that the ride put it there.
    host.SetPlacement(mlVector3D(10.0f, -4.0f, 2.5f), mlQuaternionIdentity);
  }
  void TearDown() override {
    // The state is left while the bike and the creature still exist, since leaving hands the bike
    // back. The null check lets TearDown run again on a fixture already torn down.
    if (machine != nullptr) machine->SetState(-1);
    machine.reset();
    creature.Ride(nullptr);
    bike.reset();
    // The record is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture goes.
    gmCallRecord::SetRecord(nullptr);
  }
  void Mount() {
    // The link has to be set before the state is entered: entering with a null link stops the
    // program. A failed ASSERT below returns from Mount only, and the calling test carries on.
    data.jetBikeLink = &creature;
    machine->SetState(kJetBike);
    ASSERT_EQ(machine->GetCurrentState(), kJetBike);
  }
  void Frame() {
    // Presses are dropped after the frame, so a press lasts exactly one frame, while held commands
    // stay until the test changes them.
    machine->Run(kDt, [] {});
    pad.pressed.clear();
  }
  // The machine hands out the state object even when it is not the current one, so voices and body
  // can still be read after the ride has ended.
  gmMorphonStateJetBike& JetBike() { return *dynamic_cast<gmMorphonStateJetBike*>(machine->GetState(kJetBike)); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(record.begin(), record.end(), call)); }

  RideHost host;
  tsForm::Pad pad;
  gmMorphonData data;
  std::unique_ptr<gmMorphonStateMachine> machine;
  std::unique_ptr<TestBike> bike;
  BikeCreature creature;
  std::vector<std::string> record;
};

// Both pitches rise by 1.5 from idle to full throttle, 0.5 to 2.0 and 0.7 to 2.2, so the engines
// stay 0.2 apart. Either accelerate command has to do this alone, and the release between them
// brings the throttle back to zero before the second is tried.
TEST_F(Ride, HeldAccelerateOpensTheThrottleAndTheEnginesPitchUp) {
  Mount();
  EXPECT_NE(JetBike().GetEngineVoice(0), 0u) << "the left engine's voice";
  EXPECT_NE(JetBike().GetEngineVoice(1), 0u) << "the right engine's voice";
  EXPECT_NE(JetBike().GetEngineVoice(0), JetBike().GetEngineVoice(1));
  EXPECT_FLOAT_EQ(JetBike().GetEnginePitch(0), 0.5f);
  EXPECT_FLOAT_EQ(JetBike().GetEnginePitch(1), 0.7f);
  for (const int command : {48, 50}) {
    SCOPED_TRACE(command);
    pad.held = {command};
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(JetBike().GetThrottle(), 1.0f, 0.01f);
    EXPECT_NEAR(JetBike().GetEnginePitch(0), 2.0f, 0.02f);
    EXPECT_NEAR(JetBike().GetEnginePitch(1), 2.2f, 0.02f);
    pad.held.clear();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(JetBike().GetThrottle(), 0.0f, 0.01f);
  }
  // The thrust drives the ride along the bike's heading.
  pad.held = {48};
  // The body has already travelled during the loops above, so the distance is measured from here.
  const mlVector3D start = JetBike().GetBody().GetPosition();
  for (int i = 0; i < 30; ++i) Frame();
  const mlVector3D moved = JetBike().GetBody().GetPosition() - start;
  // The product of two vectors is their dot product. With the bike turned by 0.5 the heading is
  // about (0.88, 0.48), so only movement along it counts, and it must exceed 1 in one second.
  EXPECT_GT(moved * mlVector3D(std::cos(0.5f), std::sin(0.5f), 0.0f), 1.0f);
}

TEST_F(Ride, FireAlternatesTheGunsEveryQuarterSecondWeaponZeroFirst) {
  Mount();
  pad.held = {59};
  std::vector<int> shots;
  std::vector<int> frames;
  for (int frame = 0; frame < 60; ++frame) {
    // The bike here has no model to carry its guns: what counts is the ride asking each gun in turn.
    const int before = bike->GetFireRequests(0) + bike->GetFireRequests(1);
    // Counts are read before the frame, so a changed total means a shot and a changed count for
    // gun 0 tells which gun it was.
    const int zero = bike->GetFireRequests(0);
    Frame();
    if (bike->GetFireRequests(0) + bike->GetFireRequests(1) != before) {
      shots.push_back(bike->GetFireRequests(0) != zero ? 0 : 1);
      frames.push_back(frame);
    }
  }
  // The 60 frames last 2 s. Shots at 0, 0.25 and so on up to 1.75 s make eight.
  ASSERT_GE(shots.size(), 8u);
  EXPECT_EQ(shots.front(), 0);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_NE(shots[i], shots[i - 1]) << i;
    // The tolerance of one frame admits gaps of 7 frames (0.233 s) and 8 frames (0.267 s), but not
    // 6 (0.2 s) or 9 (0.3 s).
    EXPECT_NEAR((frames[i] - frames[i - 1]) * kDt, 0.25f, kDt + 1e-4f) << i;
  }
}

TEST_F(Ride, TheLiftByHeightAndTheSpeedLimit) {
  struct Case {
    float h;
    float jet;
    float board;
  };
  // Above 1.5 the target sinks by 2.5 per unit of height for the jet bike and 7.5 for the board:
  // at 3.49 that is 1.99 times each, -4.975 and -14.925. The pair 3.49 and 3.5 brackets the edge
  // where the value jumps to -100000 instead of going on to -5 and -15. Heights below ground give
  // the same 15 as the ground itself.
  for (const Case c : {Case{-1.0f, 15.0f, 15.0f}, Case{0.0f, 15.0f, 15.0f}, Case{0.5f, 7.5f, 7.5f},
                       Case{1.5f, 0.0f, 0.0f}, Case{2.5f, -2.5f, -7.5f}, Case{3.49f, -4.975f, -14.925f},
                       Case{3.5f, -100000.0f, -100000.0f}, Case{50.0f, -100000.0f, -100000.0f}}) {
    EXPECT_NEAR(gmMorphonRideModel::TargetRise(gmMorphonRideModel::c_jetBike, c.h), c.jet, 1e-3f) << c.h;
    EXPECT_NEAR(gmMorphonRideModel::TargetRise(gmMorphonRideModel::c_hoverBoard, c.h), c.board, 1e-3f) << c.h;
  }
  plPhysicsDynamicBody body;
  body.Initialise();
  gmMorphonRideModel::InitialiseBody(body);
  gmMorphonRideModel::Input input;
  // On the ground the lift rises it; high above it falls under its gravity alone.
  input.height = 0.0f;
  gmMorphonRideModel::Step(gmMorphonRideModel::c_jetBike, body, input, kDt);
  EXPECT_GT(body.GetVelocity().z, 0.0f);
  input.height = 10.0f;
  // The body is set up afresh so the rise gained in the step before does not enter the fall
  // measured next.
  gmMorphonRideModel::InitialiseBody(body);
  gmMorphonRideModel::Step(gmMorphonRideModel::c_jetBike, body, input, kDt);
  // This comes to -60 times 1/30, a velocity of -2 after one frame from rest.
  EXPECT_NEAR(body.GetVelocity().z, -600.0f / 10.0f * kDt, 1e-4f);
  // Never above 100, however fast it came in.
  input.velocity = mlVector3D(500.0f, 0.0f, 300.0f);
  input.throttle = 1.0f;
  // The incoming velocity has a magnitude of about 583, so the step has to cut it to 100 over all
  // axes together, not each axis by itself.
  gmMorphonRideModel::Step(gmMorphonRideModel::c_jetBike, body, input, kDt);
  EXPECT_NEAR(body.GetVelocity().Magnitude(), 100.0f, 1e-2f);
}

TEST_F(Ride, JumpingOffAddsTheJumpSpeedAlongUpMoreWithTheBoostJump) {
  for (const bool boost : {false, true}) {
    SCOPED_TRACE(boost);
    // SetUp has already run for the test, so each round tears that scene down and builds a new
    // one. The host is not rebuilt, which is why boost is set again each time.
    TearDown();
    SetUp();
    host.boost = boost;
    Mount();
    for (int i = 0; i < 10; ++i) Frame();
    mlVector3D atJump = mlVector3DZero;
    // The velocity is caught at the moment the ride asks for its next state, before that state can
    // change it.
    host.onState = [&](int) { atJump = data.worldVelocity; };
    const mlVector3D body = JetBike().GetBody().GetVelocity();
    pad.pressed = {47};
    Frame();
    // The callback holds a reference to a local of this round and must be gone before the next
    // round asks for states.
    host.onState = nullptr;
    EXPECT_EQ(machine->GetPreviousState(), kJetBike);
    const float height = boost ? 11.0f : 6.0f;
    // The speed that reaches a given height is the root of 2 times gravity times height. Gravity
    // is negative here, hence the minus sign. Going from 6 to 11 raises the speed by a factor of
    // about 1.35.
    const float speed = std::sqrt(-2.0f * host.character.m_gravity * height);
    // The ride's own vertical speed is taken off, as the jump adds to it. That speed was read
    // before the frame, so 0.3 leaves room for what the frame changes.
    EXPECT_NEAR(atJump.z - body.z, speed, 0.3f);
    EXPECT_FALSE(creature.IsPlayerControlled()) << "the bike handed back";
    EXPECT_EQ(data.jetBikeLink, nullptr);
    EXPECT_EQ(JetBike().GetEngineVoice(0), 0u) << "leaving stops both voices";
    EXPECT_EQ(JetBike().GetEngineVoice(1), 0u);
  }
}

TEST_F(Ride, TeleportingMovesBikeBodyAndRobotTogether) {
  Mount();
  Frame();
  const mlVector3D to(-40.0f, 25.0f, 3.0f);
  const mlQuaternion turn(mlVector3D(0.0f, 0.0f, 1.0f), -1.0f);
  // No frame is run afterwards, so the teleport itself has to move all three.
  JetBike().Teleport(data, to, turn);
  EXPECT_NEAR((JetBike().GetBody().GetPosition() - to).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR((bike->GetPosition() - to).Magnitude(), 0.0f, 1e-4f);
  mlVector3D seat;
  bike->GetSeatPosition(0, seat);
  EXPECT_NEAR((host.GetPosition() - seat).Magnitude(), 0.0f, 1e-4f);
  // The turn is about the vertical axis, so the seat stays straight above the bike's origin and
  // its height simply adds to 3.
  EXPECT_NEAR(host.GetPosition().z, 3.0f + TestBike::c_seatHeight, 1e-4f);
}

TEST_F(Ride, TheRideTakesTheBikesPlaceAndSeatsTheRobot) {
  Mount();
  EXPECT_NEAR((JetBike().GetBody().GetPosition() - mlVector3D(10.0f, -4.0f, 1.0f)).Magnitude(), 0.0f, 1e-4f);
  EXPECT_FALSE(host.collision) << "the robot's own collision off while riding";
  EXPECT_EQ(host.cameras.back().first, 22);
  // The body is in place as soon as the state is entered, but the robot's seat is checked only
  // after a first frame.
  Frame();
  mlVector3D seat;
  bike->GetSeatPosition(0, seat);
  EXPECT_NEAR((host.GetPosition() - seat).Magnitude(), 0.0f, 1e-4f);
  machine->SetState(0);
  EXPECT_TRUE(host.collision);
}

TEST_F(Ride, TheJetBikeWithoutItsBikeOrItsShapeIsFatal) {
  // A death test runs its block in a child process, so neither the link nor the state set there
  // reaches this one. The text is matched against what the child writes to its error output.
  EXPECT_DEATH(
      {
        data.jetBikeLink = nullptr;
        machine->SetState(kJetBike);
      },
      "no jet bike to ride");
  TearDown();
  // Builds the same scene again with a bike that has a collision helper but no shape, to get past
  // the first check and reach the second.
  Start(false);
  EXPECT_DEATH(
      {
        data.jetBikeLink = &creature;
        machine->SetState(kJetBike);
      },
      "no collision shape");
}

TEST_F(Ride, TheHoverBoardRidesWithoutThrustAndStepsOffOnJump) {
  host.SetPlacement(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
  machine->SetState(kHoverBoard);
  ASSERT_EQ(machine->GetCurrentState(), kHoverBoard);
  pad.held = {48};
  for (int i = 0; i < 60; ++i) Frame();
  auto& board = *dynamic_cast<gmMorphonStateHoverBoard*>(machine->GetState(kHoverBoard));
  // The throttle opens here as on the jet bike, so the missing sideways speed below cannot be put
  // down to the command being ignored.
  EXPECT_NEAR(board.GetThrottle(), 1.0f, 0.05f);
  EXPECT_NEAR(data.worldVelocity.x, 0.0f, 0.05f) << "no thrust";
  EXPECT_NEAR(data.worldVelocity.y, 0.0f, 0.05f);
  EXPECT_GT(host.GetPosition().z, 0.5f) << "hovering";
  EXPECT_EQ(JetBike().GetEngineVoice(0), 0u) << "no jet engines on the board";
  pad.pressed = {47};
  Frame();
  EXPECT_EQ(machine->GetPreviousState(), kHoverBoard);
}

}  // namespace rideTest

namespace rideTest {

// The robot falling onto whatever creature the test puts under its feet: the landing offers it the jet bike
// first, then the turret, as the game's own host does; damage taken is kept.
class LandingHost : public RideHost {
 public:
  bool CreatureUnderFeet() const override { return underFeet != nullptr; }
  // A negative result means the bike was not mounted, and only then is the turret tried. The data
  // pointer is dereferenced without a check, so the fixture sets it before any landing.
  int MountCreatureUnderFeet() override {
    const int bike = MountJetBike(*mountData, underFeet);
    return bike >= 0 ? bike : MountTurret(*mountData, underFeet);
  }
  // The amounts are only stored and the base class is not called.
  void TakeDamage(const gmDamageDetails& damage) override { damageTaken.push_back(damage.amount); }
  gmCreatureBase* underFeet = nullptr;
  gmMorphonData* mountData = nullptr;
  std::vector<float> damageTaken;
};

// Reaches the ride through a landing, so unlike the fixture above it leaves the creature not
// controlled and the link empty. The bike is active, alive and has health, and a test spoils one
// of these to make it unready.
class BikeLanding : public ::testing::Test {
 public:
  void SetUp() override {
    gmCallRecord::SetRecord(&record);
    data.Init();
    data.host = &host;
    data.input = &pad;
    host.mountData = &data;
    host.groundZ = 0.0f;
    host.character.m_fallDamageHeight = 10.0f;
    // Damage grows with the distance fallen: 25 fallen over a height of 10, times 20, gives 50.
    host.character.m_fallDamageValue = 20.0f;
    host.character.m_fallDamageRagdolls = true;
    bike.SetPosition(mlVector3D(10.0f, -4.0f, 1.0f));
    bike.SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), -2.0f));
    bike.SetHealth(100.0f);
    bike.SetDead(false);
    creature.Ride(&bike);
    creature.SetStatus(gmCreatureBase::Status_Active);
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
  }
  void TearDown() override {
    machine->SetState(-1);
    machine.reset();
    creature.Ride(nullptr);
    gmCallRecord::SetRecord(nullptr);
  }
  // Falls from `state` onto the ground just below, having fallen `distance` so far.
  void Land(int state, float distance) {
    host.SetPlacement(mlVector3D(10.3f, -3.8f, 0.05f), mlQuaternionIdentity);
    machine->SetState(state);
    // Velocity and fall distance are set after the state is entered, so that entering it cannot
    // overwrite them.
    data.SetLocalVelocity(mlVector3D(1.0f, 0.0f, -8.0f));
    data.fallDistance = distance;
    record.clear();
    // Hooks called while entering the air state are dropped, so later counts cover the landing
    // frame alone.
    host.hooks.clear();
    machine->Run(kDt, [] {});
  }
  int Count(const std::string& call) const { return static_cast<int>(std::count(record.begin(), record.end(), call)); }
  plPhysicsDynamicBody& JetBikeBody() {
    return dynamic_cast<gmMorphonStateJetBike*>(machine->GetState(kJetBike))->GetBody();
  }

  LandingHost host;
  tsForm::Pad pad;
  gmMorphonData data;
  std::unique_ptr<gmMorphonStateMachine> machine;
  TestBike bike{true};
  BikeCreature creature;
  std::vector<std::string> record;
};

TEST_F(BikeLanding, AReadyBikeUnderTheFeetIsMountedFromEveryAirStateWithoutALandingOrFallDamage) {
  host.underFeet = &creature;
  for (const int from : {3, 4, 5}) {
    SCOPED_TRACE(from);
    // Where the last ride left the bike.
    const mlVector3D bikeAt = bike.GetPosition();
    // A plain landing after a fall of 50 would cost 100 damage, so an empty damage list shows that
    // the mount came first.
    Land(from, 50.0f);
    ASSERT_EQ(machine->GetCurrentState(), kJetBike);
    EXPECT_EQ(data.jetBikeLink, &creature);
    EXPECT_TRUE(creature.IsPlayerControlled());
    EXPECT_TRUE(bike.IsRiddenByPlayer()) << "the bike's body is handed over with it";
    EXPECT_EQ(host.CountHooks("JumpLandAt"), 0) << "the mount comes before the landing";
    EXPECT_TRUE(host.damageTaken.empty()) << "no fall damage on a mount";
    // The ride starts at the bike and the next frame seats the robot on it.
    EXPECT_NEAR((JetBikeBody().GetPosition() - bikeAt).Magnitude(), 0.0f, 1e-4f);
    machine->Run(kDt, [] {});
    mlVector3D seat;
    bike.GetSeatPosition(0, seat);
    EXPECT_NEAR((host.GetPosition() - seat).Magnitude(), 0.0f, 1e-4f);
    // Jumping off hands the bike back and empties the link.
    pad.pressed = {47};
    machine->Run(kDt, [] {});
    pad.pressed.clear();
    EXPECT_EQ(machine->GetCurrentState(), kJump);
    EXPECT_EQ(data.jetBikeLink, nullptr);
    EXPECT_FALSE(creature.IsPlayerControlled());
    EXPECT_FALSE(bike.IsRiddenByPlayer());
  }
}

// Each case spoils one condition for mounting, lands, and then restores everything, so no case
// depends on the one before it.
TEST_F(BikeLanding, ABikeThatIsNotReadyIsLandedOnLikeAnyCreatureFallDamageIncluded) {
  struct Case {
    const char* what;
    std::function<void(BikeLanding&)> spoil;
  };
  const Case cases[] = {
      {"not active", [](BikeLanding& t) { t.creature.SetStatus(0); }},
      {"its body dead", [](BikeLanding& t) { t.bike.SetDead(true); }},
      {"its body without health", [](BikeLanding& t) { t.bike.SetHealth(0.0f); }},
      {"without a body", [](BikeLanding& t) { t.creature.Ride(nullptr); }},
      {"ridden by the player already", [](BikeLanding& t) { t.creature.SetPlayerControlled(true); }},
  };
  host.underFeet = &creature;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(*this);
    // Read after the spoiling, because one case makes the creature controlled. The landing must
    // leave that as it found it, whether true or false.
    const bool wasControlled = creature.IsPlayerControlled();
    host.damageTaken.clear();
    Land(5, 25.0f);
    EXPECT_NE(machine->GetCurrentState(), kJetBike);
    EXPECT_EQ(data.jetBikeLink, nullptr);
    EXPECT_EQ(creature.IsPlayerControlled(), wasControlled);
    EXPECT_EQ(bike.IsRiddenByPlayer(), wasControlled);
    EXPECT_EQ(host.CountHooks("JumpLandAt"), 1);
    ASSERT_EQ(host.damageTaken.size(), 1u);
    // 25 fallen before the frame, a little more in it.
    EXPECT_NEAR(host.damageTaken[0], 25.0f / 10.0f * 20.0f, 1.0f);
    EXPECT_NE(machine->GetCurrentState(), 10) << "a damaging landing on a creature does not ragdoll";
    // Put back for the next case.
    machine->SetState(0);
    creature.SetPlayerControlled(false);
    creature.SetStatus(gmCreatureBase::Status_Active);
    bike.SetHealth(100.0f);
    bike.SetDead(false);
    creature.Ride(&bike);
  }
}

TEST_F(BikeLanding, NoCreatureUnderTheFeetIsAnOrdinaryLandingAndOtherCreaturesAreNotMounted) {
  gmCreatureJetBike noBody(nullptr);
  // Covers nothing under the feet and a bike creature that was never given a body. Both have to
  // end in a normal landing.
  for (gmCreatureBase* under : {static_cast<gmCreatureBase*>(nullptr), static_cast<gmCreatureBase*>(&noBody)}) {
    host.underFeet = under;
    Land(5, 5.0f);
    EXPECT_EQ(data.jetBikeLink, nullptr);
    EXPECT_EQ(host.CountHooks("JumpLandAt"), 1);
    EXPECT_TRUE(machine->GetCurrentState() == 0 || machine->GetCurrentState() == 2) << machine->GetCurrentState();
  }
  // A null creature is accepted and gives -1, the value the landing host reads as not mounted.
  EXPECT_EQ(gmMorphonStateHost::MountJetBike(data, nullptr), -1);
}

TEST_F(Ride, ABikeBodyFromItsStartupCarriesTheShapeTheRideCollidesWith) {
  // A body as the actor pool makes them: started, with no shape given by hand.
  gmActorJetBike started;
  started.Startup();
  const gmHitLocationCollisionHelper* hitLocation = started.GetHitLocationCollision();
  ASSERT_NE(hitLocation, nullptr);
  ASSERT_NE(hitLocation->GetCollisionHelper(), nullptr);
  // Addresses are compared, not sizes, so a copy of the shape would fail. The second bike below
  // shows that the shape is shared.
  EXPECT_EQ(hitLocation->GetCollisionHelper()->GetCollisionModel(), &gmActorJetBike::GetShape());
  gmActorJetBike other;
  other.Startup();
  EXPECT_EQ(other.GetHitLocationCollision()->GetCollisionHelper()->GetCollisionModel(), &gmActorJetBike::GetShape())
      << "one shape for every bike";
  // The ride on it starts (it would stop the program without the shape) and seats the robot.
  started.SetPosition(mlVector3D(-6.0f, 3.0f, 1.0f));
  creature.Ride(&started);
  Mount();
  Frame();
  mlVector3D seat;
  started.GetSeatPosition(0, seat);
  EXPECT_NEAR((host.GetPosition() - seat).Magnitude(), 0.0f, 1e-4f);
  // The body is a local of this test, so the ride is ended and the fixture's own bike put back
  // before it goes out of scope.
  machine->SetState(0);
  creature.Ride(bike.get());
}

}  // namespace rideTest

namespace rideTest {

// A bike placed in the world as a level places it: its box is an object of the collision manager, which the
// robot's ground probes find under its feet and name the bike creature.
class BikeInTheWorld : public ::testing::Test {
 public:
  void SetUp() override {
    plCollisionManager::Startup(16, 16, 64, gmCollisionMaterial::c_count + 4);
    gmCollisionMaterial::CreateAll();
    creature.SetStatus(gmCreatureBase::Status_Active);
  }
  void TearDown() override {
    creature.Ride(nullptr);
    // The bike is taken out of the world before the manager shuts down. The pointer is null when a
    // test has already removed its bike.
    if (body != nullptr) body->Uninitialise();
    body.reset();
    plCollisionManager::Shutdown();
  }
  void Place(const mlVector3D& position, const mlQuaternion& orientation) {
    body = std::make_unique<gmActorJetBike>();
    body->Startup();
    // Startup comes first, as it gives the bike its shape. Initialise then places the box in the
    // world and is given the creature, which is what a probe reports on a hit.
    body->Initialise(position, orientation, &creature);
    creature.Ride(body.get());
  }
  // A probe from 4 above the point straight down.
  bool Probe(const mlVector3D& at, bool swept, gmMorphonDataGroundTestResult& contact) {
    // Cleared first, so a creature found by an earlier probe cannot pass for a hit of this one.
    contact.creatureEntity = nullptr;
    return gmMorphonSceneGroundTest::Test(at + mlVector3D(0.0f, 0.0f, 4.0f), at - mlVector3D(0.0f, 0.0f, 296.5f), swept,
                                          contact);
  }

  BikeCreature creature;
  std::unique_ptr<gmActorJetBike> body;
};

TEST_F(BikeInTheWorld, TheProbesFindTheBikeUnderTheFeetWhereverTheyFallOnItAndOnlyThere) {
  struct Case {
    const char* what;
    mlQuaternion turn;
    mlVector3D at;  // in the bike's frame
    bool onBike;
  };
  const mlVector3D origin(20.0f, -7.0f, 2.0f);
  const mlQuaternion yaw(mlVector3D(0.0f, 0.0f, 1.0f), 0.9f);
  // The bike is first rolled by 0.2 about its own long axis and then turned, so its top is no
  // longer level.
  const mlQuaternion tilted = yaw * mlQuaternion(mlVector3D(1.0f, 0.0f, 0.0f), 0.2f);
  const Case cases[] = {
      {"the middle", mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 0.0f), true},
      {"near the front end, off the middle", mlQuaternionIdentity, mlVector3D(1.3f, 0.35f, 0.0f), true},
      {"turned, near the back", yaw, mlVector3D(-1.2f, -0.3f, 0.0f), true},
      {"turned and tilted", tilted, mlVector3D(0.5f, 0.2f, 0.0f), true},
      {"beside it", mlQuaternionIdentity, mlVector3D(0.0f, 2.5f, 0.0f), false},
      {"beyond its end", yaw, mlVector3D(3.5f, 0.0f, 0.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(origin, c.turn);
    ASSERT_NE(body->GetBodyEntity(), nullptr);
    // The case gives its point in the bike's frame, so it is turned with the bike before the
    // origin is added. Near the back therefore means the same place whatever the heading.
    const mlVector3D at = origin + c.turn.TransformVector(c.at);
    for (const bool swept : {true, false}) {
      gmMorphonDataGroundTestResult contact;
      const bool hit = Probe(at, swept, contact);
      EXPECT_EQ(hit, c.onBike) << swept;
      // A miss has no contact to look at, so only the result is checked.
      if (!c.onBike) continue;
      EXPECT_EQ(contact.creatureEntity, static_cast<const void*>(&creature)) << swept;
      // On the box's top, 1 above the bike's origin along its up axis.
      const mlVector3D up = c.turn.TransformVector(mlVector3D(0.0f, 0.0f, 1.0f));
      // The top is a plane, so even on the tilted bike every point of it lies 1 from the origin
      // along the up axis, wherever the vertical probe meets it. The swept probe is held to 0.05
      // and the plain one to 0.001.
      EXPECT_NEAR((contact.point - origin) * up, 1.0f, swept ? 0.05f : 1e-3f) << swept;
      if (!swept) {
        EXPECT_NEAR(contact.normal * up, 1.0f, 1e-3f);
      }
    }
    // Each case places a new bike at the same origin, so the old one has to be out of the world or
    // the next probe could find it instead. The creature lets go of the body before it is
    // destroyed.
    creature.Ride(nullptr);
    body->Uninitialise();
    EXPECT_EQ(body->GetBodyEntity(), nullptr) << "taken out with its body";
    body.reset();
  }
}

TEST_F(BikeInTheWorld, WhileThePlayerRidesItTheBikesBoxIsOutOfTheWorldAndComesBackWhenHandedBack) {
  const mlVector3D origin(0.0f, 0.0f, 0.0f);
  Place(origin, mlQuaternionIdentity);
  gmMorphonDataGroundTestResult contact;
  ASSERT_TRUE(Probe(origin, true, contact));
  // Taking control removes the box from the world and giving it back makes a new one, so any body
  // entity pointer kept from before is out of date.
  creature.SetPlayerControlled(true);
  EXPECT_EQ(body->GetBodyEntity(), nullptr);
  EXPECT_FALSE(Probe(origin, true, contact)) << "the ride's own body collides instead";
  // Handed back where the ride left it.
  body->SetPosition(mlVector3D(5.0f, 1.0f, 0.0f));
  creature.SetPlayerControlled(false);
  ASSERT_NE(body->GetBodyEntity(), nullptr);
  EXPECT_FALSE(Probe(origin, true, contact));
  ASSERT_TRUE(Probe(mlVector3D(5.0f, 1.0f, 0.0f), true, contact));
  EXPECT_EQ(contact.creatureEntity, static_cast<const void*>(&creature));
}

}  // namespace rideTest
