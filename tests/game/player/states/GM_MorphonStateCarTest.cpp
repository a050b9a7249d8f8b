// The vehicle form over the player's car as the game makes it (the disc's handling files, the manager's one
// slot): the first frame that only sets the car up, the launch, the pedals, the dash and its chain, the
// wheel-down hooks, kick-up, tread and skid marks, the exhaust, and the way back to the robot.
#include "collision/PL_CollisionManager.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/decals/GM_FootstepAttachment.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/decals/GM_SnowTreads2Attachment.h"
#include "game/effects/decals/GM_SnowTreadsAttachment.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/effects/GM_MorphonLiquids.h"
#include "game/player/states/GM_MorphonStateCar.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_EngineSoundImpl.h"
#include "sound/game/GM_MorphonEngineSound.h"
#include "tests/game/player/TS_FormHost.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_VehicleFiles.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarBody.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarPhysicsInput.h"
#include "vehicle/RE_CarPhysicsManager.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarWheelState.h"
#include "vehicle/RE_GameServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace carStateTest {

using Car = gmMorphonStateCar;

// The decals a layer holds, and the one it took last.
int Count(const gmFootstepAttachment& layer) {
  // A running total. The tests note it before a frame and compare afterwards to see how many marks
  // that frame laid.
  return layer.GetUsedCount();
}
// Needs at least one mark in the layer, so the tests ask for it only after the count has grown.
const gmOrientedDecalSet::Decal& Last(const gmFootstepAttachment& layer) {
  return layer.GetDecals()[layer.GetLastIndex()];
}
// The dash chain's 0.4 s is 24 of these frames.
constexpr float kDt = 1.0f / 60.0f;

// Pure rules.

TEST(CarTreads, EachSurfaceMarksInItsColourAndTheHardOnesOnlyWhenSkidding) {
  struct Case {
    unsigned surface;
    int episode;
    bool marks;
    float r, g, b, opacity;
    bool skidOnly;
  };
  // Surfaces are bits and may be combined; the row with snow and dirt together shows that snow is
  // asked first. Snow and sand also depend on the episode. The last row holds a surface that takes
  // no marks.
  const Case cases[] = {
      {Car::c_snow, 1, true, 1.0f, 1.0f, 1.0f, 1.0f, false},
      {Car::c_snow, 3, true, 0.51f, 0.51f, 0.71f, 0.4f, false},
      {Car::c_snow | Car::c_dirt, 3, true, 0.51f, 0.51f, 0.71f, 0.4f, false},
      {Car::c_sand, 6, true, 0.39f, 0.64f, 0.71f, 0.6f, false},
      {Car::c_sand, 2, true, 0.41f, 0.41f, 0.41f, 0.6f, false},
      {Car::c_dirt, 2, true, 0.12f, 0.21f, 0.31f, 0.3f, false},
      {Car::c_grass, 4, true, 0.12f, 0.21f, 0.31f, 1.0f, false},
      {Car::c_oceanFloor, 0, true, 0.176f, 0.176f, 0.176f, 1.0f, false},
      {Car::c_riverBed, 0, true, 0.12f, 0.21f, 0.31f, 1.0f, false},
      {Car::c_road, 0, true, 0.1f, 0.1f, 0.1f, 1.0f, true},
      {Car::c_metal, 0, true, 0.1f, 0.1f, 0.1f, 1.0f, true},
      {Car::c_rock, 0, true, 0.1f, 0.1f, 0.1f, 1.0f, true},
      {0x40000u, 0, false, 0.0f, 0.0f, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    const Car::TreadLook look = Car::TreadLookFor(c.surface, c.episode);
    EXPECT_EQ(look.marks, c.marks) << std::hex << c.surface;
    // With no marks the rest of the look means nothing, so it is not compared.
    if (!c.marks) continue;
    EXPECT_FLOAT_EQ(look.r, c.r) << std::hex << c.surface;
    EXPECT_FLOAT_EQ(look.g, c.g);
    EXPECT_FLOAT_EQ(look.b, c.b);
    EXPECT_FLOAT_EQ(look.opacity, c.opacity) << std::hex << c.surface << " episode " << c.episode;
    EXPECT_EQ(look.skidOnly, c.skidOnly);
  }
}

TEST(CarTreads, TheColourWordHoldsAlphaRedGreenBlueTruncatedAndAlphaStopsAt255) {
  EXPECT_EQ(Car::ColourWord(1.0f, 1.0f, 1.0f, 1.0f), 0xFFFFFFFFu);
  // Alpha 1.6 would be 408, past what a byte holds, so it stops at 255 instead of wrapping into a
  // faint mark.
  EXPECT_EQ(Car::ColourWord(0.51f, 0.51f, 0.71f, 1.6f), 0xFF8282B5u) << "0.51 x 255 = 130.05, 0.71 x 255 = 181.05";
  // Truncated, not rounded: 0.5 x 255 = 127.5 gives 0x7F, 25.5 gives 0x19 and 76.5 gives 0x4C.
  EXPECT_EQ(Car::ColourWord(0.1f, 0.2f, 0.3f, 0.5f), 0x7F19334Cu) << "red in the third byte, as decals read it";
}

TEST(CarTreads, ChunksByGroundInTheirOrder) {
  struct Case {
    unsigned surface;
    int episode;
    Car::Chunk chunk;
  };
  // Grass with snow gives grass, so grass is asked before snow. Sand changes its chunk with the
  // episode, and a road throws up nothing.
  for (const Case c : {Case{Car::c_dirt, 0, Car::Chunk_Dirt}, Case{Car::c_grass | Car::c_snow, 0, Car::Chunk_Grass},
                       Case{Car::c_sand, 6, Car::Chunk_EasterIsSand}, Case{Car::c_sand, 5, Car::Chunk_CarrierSand},
                       Case{Car::c_snow, 1, Car::Chunk_Snow}, Case{Car::c_road, 0, Car::Chunk_None}}) {
    EXPECT_EQ(Car::ChunkFor(c.surface, c.episode), c.chunk) << std::hex << c.surface;
  }
}

TEST(CarTreads, ATrailStartsStepsInThreeQuartersFillsOneGapAndRestartsAfterAJump) {
  gmSnowTreadsAttachment treads;
  const Car::TreadLook look = Car::TreadLookFor(Car::c_snow, 1);
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  const mlVector3D axis(1.0f, 0.0f, 0.0f);
  // Zero is the trail's starting value here. LayTreads takes it by reference and moves it to the
  // last mark, so it carries the trail from one frame to the next.
  mlVector3D tread = mlVector3DZero;
  struct Step {
    float x;       // where the wheel is now
    int marks;     // marks added by this frame
    float tread;   // where the trail ends after it
  };
  // A mark follows each 0.75 of travel. From 10.75 to 12.5 there is room for two, at 11.5 and
  // 12.25. At 13 the gap is exactly 0.75 and lays nothing yet. The leap from 14.5 to 20 is too far
  // to fill, so the trail starts again under the wheel.
  const Step steps[] = {{10.0f, 1, 10.0f},  {10.5f, 0, 10.0f},  {11.0f, 1, 10.75f}, {12.5f, 2, 12.25f},
                        {13.0f, 0, 12.25f}, {14.0f, 2, 13.75f}, {15.0f, 1, 14.5f},  {20.0f, 1, 20.0f}};
  int count = 0;
  for (const Step& s : steps) {
    Car::LayTreads(&treads, tread, mlVector3D(s.x, 3.0f, 0.0f), axis, up, 0.4f, look, 1.0f);
    EXPECT_EQ(Count(treads) - count, s.marks) << s.x;
    EXPECT_FLOAT_EQ(tread.x, s.tread) << s.x;
    count = Count(treads);
  }
  const gmOrientedDecalSet::Decal& first = treads.GetDecals()[0];
  EXPECT_FLOAT_EQ(first.position.z, 0.05f) << "raised along the normal";
  EXPECT_FLOAT_EQ(first.firstAxis.Magnitude(), 0.4f) << "the wheel's width either side";
  EXPECT_EQ(first.colour, 0xFFFFFFFFu);
}

TEST(CarTreads, MarksAcrossTheRollingAxisFadeToAQuarter) {
  gmSnowTreadsAttachment treads;
  mlVector3D tread(0.0f, 0.0f, 0.0001f);
  // The wheel moves along y while its rolling axis is x, so the step lies fully across the axis
  // and the mark has its least strength.
  Car::LayTreads(&treads, tread, mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0, 0, 1), 0.4f,
                 Car::TreadLookFor(Car::c_grass, 0), 1.0f);
  ASSERT_EQ(Count(treads), 1);
  // Grass has opacity 1, so what is left is the quarter alone: 63.75, cut to 63.
  EXPECT_EQ(treads.GetDecals()[0].colour >> 24, static_cast<unsigned>(255.0f * 0.25f));
}

TEST(CarLaunch, EnteringSidewaysOrBackwardsKeepsOnlyTheForwardPartAndMinus10Down) {
  struct Case {
    mlVector3D velocity;
    mlVector3D expected;
  };
  const mlVector3D forward(1.0f, 0.0f, 0.0f);
  const mlVector3D side(0.0f, 1.0f, 0.0f);
  // The first case loses its sideways 7 and its upward 3. The second runs backwards, so its
  // forward part becomes 0 and not -5, and even a fall of 30 is replaced by 10 down.
  for (const Case c : {Case{mlVector3D(5.0f, 7.0f, 3.0f), mlVector3D(5.0f, 0.0f, -10.0f)},
                       Case{mlVector3D(-5.0f, 7.0f, -30.0f), mlVector3D(0.0f, 0.0f, -10.0f)},
                       Case{mlVector3D(0.0f, 9.0f, 0.0f), mlVector3D(0.0f, 0.0f, -10.0f)}}) {
    const mlVector3D v = Car::LaunchVelocity(c.velocity, forward, side);
    EXPECT_FLOAT_EQ(v.x, c.expected.x);
    EXPECT_FLOAT_EQ(v.y, c.expected.y);
    EXPECT_FLOAT_EQ(v.z, c.expected.z);
  }
}

TEST(CarExhaust, ThePowerMovesAHundredthAFrameAtMost) {
  float power = 0.0f;
  // 50 steps of 0.01 reach half of the target.
  for (int i = 0; i < 50; ++i) power = Car::ExhaustStep(power, 1.0f);
  EXPECT_NEAR(power, 0.5f, 1e-5f);
  // A target nearer than one step is met exactly, so the power settles instead of swinging around
  // it. The fall below keeps to the same 0.01.
  EXPECT_FLOAT_EQ(Car::ExhaustStep(0.5f, 0.505f), 0.505f);
  EXPECT_FLOAT_EQ(Car::ExhaustStep(0.5f, 0.0f), 0.49f);
}

// The state over the player's car.

// The robot's collision model centred where the test puts it, above the robot's feet.
class CentredHost : public tsForm::Host {
 public:
  mlVector3D CollisionCentreOffset() const override { return centreOffset; }
  mlVector3D centreOffset = mlVector3DZero;
};

class CarState : public ::testing::Test {
 protected:
  // The files are written before the car manager starts, and the collision manager and the
  // player's material exist before a car is created.
  void SetUp() override {
    for (const char* name : {"workshopData.txt", "trackPhysicsData.txt", "valcor.txt", "brisko.txt", "medrix.txt"})
      root.Write(std::string("physics/") + name, ts::SamplePhysicsFile(name));
    plCollisionManager::Startup(16, 16, 64, 8);
    plCollisionManager::CreateMaterial(reCarPhysics::kPlayerMaterialName);
    manager = std::make_unique<reCarPhysicsManager>();
    manager->Startup(1, true);
    car = manager->CreateCar();
    reCarPhysicsWorkshop* workshop = manager->GetPlayerWorkshop(0);
    workshop->fuel.level = 1.0f;
    workshop->SetToDefaultCarHandling(2);
    car->Initialise("valcor", "", "", reCar::DM_DRIVE, reCar::PM_PLAYER, nullptr, true, workshop, 1);
    // The car waits disabled, as the state is what switches it on in its first frame and off again
    // on the way back to the robot.
    car->SetDriveMode(reCar::DM_DISABLED);
    host.car = car;
    // Calls are recorded into a member of the fixture, so TearDown takes the record away before
    // `calls` is gone.
    gmCallRecord::SetRecord(&calls);
    Make(0);
  }
  // The state machine goes before the car manager, because its car state works on a car that the
  // manager created.
  void TearDown() override {
    gmCallRecord::SetRecord(nullptr);
    machine.reset();
    manager->Shutdown();
    manager.reset();
    gmEngineSoundDatabase::Shutdown();
    plCollisionManager::Shutdown();
    reSetGameServices(nullptr);
    archive.reset();
  }
  // The level's two tread layers, as the archive makes them.
  void MakeTreadLayers() {
    // Static, so the rows outlive this call.
    static const gmScheduledObjectDistributionEntry rows[] = {
        {&gmSnowTreadsAttachment::CreationMethod, 1, nullptr, nullptr, nullptr},
        {&gmSnowTreads2Attachment::CreationMethod, 1, nullptr, nullptr, nullptr}};
    archive = std::make_unique<gmScheduledObjectArchive>(rows, 2);
  }
  // Stays null unless a test calls MakeTreadLayers, so the other tests run with no layers to mark.
  std::unique_ptr<gmScheduledObjectArchive> archive;
  // Builds the state machine for a character. The old machine goes first, before the data it was
  // built on is initialised again.
  void Make(unsigned short character) {
    machine.reset();
    data.Init();
    data.characterIndex = character;
    // These are the wheels of the model: six for character 0 and four for the others. The physics
    // has four either way, which is why Wheels loops to 4.
    data.vehicleWheelCount = character == 0 ? 6 : 4;
    data.host = &host;
    data.input = &pad;
    machine = std::make_unique<gmMorphonStateMachine>(data);
    host.machine = machine.get();
    // 8 is the car state's index, used the same way by the tests that call its steps directly.
    state = dynamic_cast<Car*>(machine->GetState(8));
  }
  // Into the car at (20, 5, 3) facing +X with `velocity`, its first frame run.
  void Enter(const mlVector3D& velocity = mlVector3DZero) {
    host.SetPlacement(mlVector3D(20.0f, 5.0f, 3.0f), mlQuaternionIdentity);
    // Set before SetState, since entering the car turns the robot's velocity into the launch.
    data.SetLocalVelocity(velocity);
    machine->SetState(8);
    Frame();
  }
  void Frame() {
    machine->Run(kDt, [] {});
    // A press lasts for one frame, while what is in `held` stays down until a test takes it out.
    pad.pressed.clear();
  }
  reCarPhysics& Physics() { return *car->GetPhysics(); }
  // Every physics wheel on the ground on `surface`, skidding at `skid`, its contact under the car.
  void Wheels(bool onGround, unsigned surface = Car::c_road, float skid = 0.0f) {
    for (int i = 0; i < 4; ++i) {
      reCarWheelState& w = Physics().Wheel(i);
      w.onGround = onGround;
      w.surfaceType = surface;
      w.load = w.nominalLoad = 1.0f;
      // Spreads 0 to 1 over the wheel's 0.1 to 1.0, so 0.5 is stored as 0.55. The tests state
      // their expectations in the 0 to 1 value.
      w.skid = 0.1f + 0.9f * skid;
      // Wheels 0 and 1 are the front pair and 2 and 3 the rear; the even ones are on the +y side.
      w.contactPosition = Physics().Body().GetPosition() + mlVector3D(i < 2 ? 1.0f : -1.0f, i % 2 ? -0.6f : 0.6f, -0.5f);
      w.groundHeight = w.contactPosition.z;
      w.rollingAxis = mlVector3D(1.0f, 0.0f, 0.0f);
      w.groundNormal = mlVector3D(0.0f, 0.0f, 1.0f);
    }
    // The physics keeps this count apart from the wheels' own flags, so it is set along with them.
    Physics().wheelsOnGround = onGround ? 4 : 0;
  }

  tsTempDataRoot root;
  std::unique_ptr<reCarPhysicsManager> manager;
  reCar* car = nullptr;
  CentredHost host;
  tsForm::Pad pad;
  gmMorphonData data;
  std::unique_ptr<gmMorphonStateMachine> machine;
  Car* state = nullptr;
  std::vector<std::string> calls;
};

// The robot's liquids muffle the engine of the car physics' first car.
TEST_F(CarState, TheLiquidsSetTheLoudnessOfTheFirstCarsEngine) {
  gmMorphonEngineSound* sound = car->GetEngineSound();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->GetImpl(), nullptr);
  // The using line makes the loudness setter callable from the test.
  struct Liquids : gmMorphonLiquids {
    using gmMorphonLiquids::SetEngineLoudness;
  } liquids;
  // The last value returns to full, which shows that the muffling can be taken off again.
  for (const float loudness : {0.6f, 0.1f, 1.0f}) {
    liquids.SetEngineLoudness(loudness);
    EXPECT_FLOAT_EQ(sound->GetImpl()->GetLoudness(), loudness);
  }
}

TEST_F(CarState, TheFirstFrameOnlySetsTheCarUpWithThePedalsHeldAndTheNextDrives) {
  pad.held.insert(Car::c_commandAccelerate);
  host.SetPlacement(mlVector3D(20.0f, 5.0f, 3.0f), mlQuaternionIdentity);
  machine->SetState(8);
  EXPECT_TRUE(state->IsEntering());
  EXPECT_FALSE(host.collision);
  EXPECT_EQ(host.cameras.back().first, 21);
  EXPECT_EQ(car->GetDriveMode(), reCar::DM_DISABLED);
  // Update and PostUpdate are called one by one, not through Frame, to look at the car between
  // them: the set-up happens in the second.
  machine->GetState(8)->Update(data, kDt);
  EXPECT_EQ(car->GetInput()->accelerator, 0.0f) << "no driving while entering";
  machine->GetState(8)->PostUpdate(data, kDt);
  EXPECT_FALSE(state->IsEntering());
  EXPECT_EQ(car->GetDriveMode(), reCar::DM_DRIVE);
  EXPECT_EQ(car->GetInput()->accelerator, 1.0f) << "the first input takes the held pedal at once";
  const mlVector3D p = Physics().Body().GetPosition();
  EXPECT_NEAR(p.x, 20.0f, 1e-4f);
  EXPECT_NEAR(p.y, 5.0f, 1e-4f);
  pad.held.clear();
  // After the first frame the other pedal is held, so a brake above 0 can only come from the input
  // being read again.
  pad.held.insert(Car::c_commandBrake2);
  Frame();
  EXPECT_GT(car->GetInput()->brake, 0.0f) << "from the second frame the pedals drive";
}

TEST_F(CarState, TheCarIsTeleportedToTheCollisionModelsCentreAndItsBodyPutAtTheRobot) {
  // The centre is at (20.5, 5, 4.5), apart from the robot at (20, 5, 3), so the two placements can
  // be told from each other.
  host.centreOffset = mlVector3D(0.5f, 0.0f, 1.5f);
  host.SetPlacement(mlVector3D(20.0f, 5.0f, 3.0f), mlQuaternionIdentity);
  machine->SetState(8);
  machine->GetState(8)->Update(data, kDt);
  machine->GetState(8)->PostUpdate(data, kDt);
  // lastPosition still holds the place of the teleport, while the body has since been moved.
  // Together they show that both steps ran, and in which order.
  EXPECT_NEAR(Physics().lastPosition.x, 20.5f, 1e-4f) << "teleported to the centre";
  EXPECT_NEAR(Physics().lastPosition.z, 4.5f, 1e-4f);
  const mlVector3D p = Physics().Body().GetPosition();
  EXPECT_NEAR(p.x, 20.0f, 1e-4f) << "then its body put at the robot";
  EXPECT_NEAR(p.z, 3.0f, 1e-4f);
}

TEST_F(CarState, EnteringSidewaysLaunchesOnlyForwardAndDown) {
  host.SetPlacement(mlVector3D(20.0f, 5.0f, 3.0f), mlQuaternionIdentity);
  data.SetLocalVelocity(mlVector3D(6.0f, 8.0f, 2.0f));
  machine->SetState(8);
  machine->GetState(8)->Update(data, kDt);
  machine->GetState(8)->PostUpdate(data, kDt);
  // Of (6, 8, 2) only the forward 6 survives, with 10 down in place of the 2 up.
  const mlVector3D v = Physics().Body().GetVelocity();
  EXPECT_NEAR(v.x, 6.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  EXPECT_NEAR(v.z, -10.0f, 1e-4f);
  const mlVector3D forward = host.GetOrientation().TransformVectorX();
  EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "the car is laid along the robot's forward on the ground";
}

TEST_F(CarState, ADashWithEveryWheelUpIsRefusedAndTwoWithinFourTenthsCountTwo) {
  Enter();
  Wheels(false);
  Frame();
  EXPECT_TRUE(state->IsAirborne());
  // A refused dash returns false and leaves the count alone.
  EXPECT_FALSE(machine->GetState(8)->PulseGizmite(data, Car::c_gizmiteDash, 0x01));
  EXPECT_EQ(data.dashCount, 0);
  Wheels(true);
  Frame();
  EXPECT_TRUE(machine->GetState(8)->PulseGizmite(data, Car::c_gizmiteDash, 0x20)) << "no activation: handled";
  EXPECT_EQ(data.dashCount, 0);
  EXPECT_TRUE(machine->GetState(8)->PulseGizmite(data, Car::c_gizmiteDash, 0x01));
  EXPECT_EQ(data.dashCount, 1);
  // 300 / 3.6 = 83.33 units a second, reached at once from wherever the speed was.
  EXPECT_NEAR(Physics().Body().GetVelocity().Magnitude(), 83.333336f, 1e-3f) << "300 km/h";
  EXPECT_EQ(host.CountHooks("DashAt"), 1);
  // 20 frames are 0.33 s, still inside the 0.4 s, and the enhanced dash that follows counts in the
  // same chain.
  for (int i = 0; i < 20; ++i) Frame();
  Wheels(true);
  EXPECT_TRUE(machine->GetState(8)->PulseGizmite(data, Car::c_gizmiteEnhancedDash, 0x01));
  EXPECT_EQ(data.dashCount, 2);
  // 30 frames are 0.5 s, so the chain has lapsed and the next dash counts as the first.
  for (int i = 0; i < 30; ++i) Frame();
  Wheels(true);
  Frame();
  machine->GetState(8)->PulseGizmite(data, Car::c_gizmiteDash, 0x01);
  EXPECT_EQ(data.dashCount, 1) << "past 0.4 s the chain starts again";
  EXPECT_FALSE(machine->GetState(8)->AllowGizmite(data, 1ull << 24)) << "only the dashes in the car";
}

TEST_F(CarState, RoadMarksOnlyWhileSkiddingFadingInBetweenOneAndEightTenths) {
  MakeTreadLayers();
  auto* one = static_cast<gmFootstepAttachment*>(
      gmScheduledObjectArchive::GetInstance()->FindFirstObject(&gmSnowTreadsAttachment::CreationMethod));
  auto* two = static_cast<gmFootstepAttachment*>(
      gmScheduledObjectArchive::GetInstance()->FindFirstObject(&gmSnowTreads2Attachment::CreationMethod));
  Enter();
  struct Case {
    float skid;
    bool marks;
    unsigned alpha;
  };
  // Below 0.1 there is no mark. From there alpha is 255 x skid / 0.8: 31 at 0.1, 127 at 0.4, and
  // full from 0.8 on, so 0.9 does not go beyond 255.
  for (const Case c : {Case{0.05f, false, 0}, Case{0.1f, true, static_cast<unsigned>(255.0f * 0.1f / 0.8f)},
                       Case{0.4f, true, static_cast<unsigned>(255.0f * 0.4f / 0.8f)}, Case{0.9f, true, 255}}) {
    const int beforeOne = Count(*one), beforeTwo = Count(*two);
    Wheels(false);
    Frame();  // off the ground: the trails start again
    Wheels(true, Car::c_road, c.skid);
    Frame();
    // The test does not fix which layer a wheel marks. Growth in either counts, and the strength
    // is checked in whichever grew.
    const bool grewOne = Count(*one) > beforeOne, grewTwo = Count(*two) > beforeTwo;
    EXPECT_EQ(grewOne || grewTwo, c.marks) << c.skid;
    if (!c.marks) continue;
    // Each layer that took a mark this frame took it at the skid's strength.
    if (grewOne) EXPECT_EQ(Last(*one).colour >> 24, c.alpha) << c.skid;
    if (grewTwo) EXPECT_EQ(Last(*two).colour >> 24, c.alpha) << c.skid;
  }
  EXPECT_EQ(one->GetState(), gmScheduledObject::c_stateRunning);
}

TEST_F(CarState, ReversingOnSnowDrawsFourTimesAsStrongUpToFullAlpha) {
  MakeTreadLayers();
  auto* one = static_cast<gmFootstepAttachment*>(
      gmScheduledObjectArchive::GetInstance()->FindFirstObject(&gmSnowTreadsAttachment::CreationMethod));
  auto* two = static_cast<gmFootstepAttachment*>(
      gmScheduledObjectArchive::GetInstance()->FindFirstObject(&gmSnowTreads2Attachment::CreationMethod));
  Enter();
  struct Case {
    int gear;
    float speed;
    unsigned alpha;
  };
  // Snow outside episode 1: opacity 0.4. Strength |v| / 30.
  for (const Case c : {Case{1, 15.0f, static_cast<unsigned>(255.0f * 0.5f * 0.4f)},
                       Case{-1, 3.0f, static_cast<unsigned>(255.0f * 0.1f * 4.0f * 0.4f)}, Case{-1, 30.0f, 255}}) {
    // Lifting the wheels ends the old trail, so each case lays a mark in its first frame on the
    // ground.
    Wheels(false);
    Frame();
    Wheels(true, Car::c_snow);
    for (int i = 0; i < 4; ++i) Physics().Wheel(i).contactVelocity = mlVector3D(-c.speed, 0.0f, 0.0f);
    Physics().engine.gear = c.gear;
    const int beforeOne = Count(*one), beforeTwo = Count(*two);
    Frame();
    const bool grewOne = Count(*one) > beforeOne, grewTwo = Count(*two) > beforeTwo;
    ASSERT_TRUE(grewOne || grewTwo);
    if (grewOne) EXPECT_EQ(Last(*one).colour >> 24, std::min(255u, c.alpha)) << c.gear << " " << c.speed;
    if (grewTwo) EXPECT_EQ(Last(*two).colour >> 24, std::min(255u, c.alpha)) << c.gear << " " << c.speed;
  }
}

TEST_F(CarState, WheelsTouchingDownFireTheirHookOnceAndTheRearOnesKickUpOnDirt) {
  Enter();
  Wheels(false);
  Frame();
  // Entering the car may already have called hooks, so the count starts from here.
  host.hooks.clear();
  Wheels(true, Car::c_dirt, 0.5f);
  for (int i = 0; i < 4; ++i) Physics().Wheel(i).angularVelocity = 20.0f;
  Frame();
  // More hooks than physics wheels: each of the model's wheels has its own, though four physics
  // wheels carry them.
  EXPECT_EQ(host.CountHooks("WheelDownAt"), 6) << "Valcor's six model wheels";
  const Car::KickupChunkParameters& chunk = state->GetChunkParameters(0);
  EXPECT_EQ(chunk.surfaceType, Car::Chunk_Dirt);
  const float s = Physics().Body().GetVelocity().Magnitude();
  // Speed in km/h times 4/3 plus 50 times the skid. At 10 units a second that is 48 + 25 = 73.
  EXPECT_NEAR(chunk.power, 1.3333334f * s * 3.6f + 50.0f * 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(chunk.velocity->z, 7.0f);
  EXPECT_EQ(state->GetCloudParameters(0).power, 0.0f);
  Wheels(true, Car::c_dirt, 0.5f);
  Frame();
  EXPECT_EQ(host.CountHooks("WheelDownAt"), 6) << "only on touching down";
  // On rock the two effects change places: the cloud takes the skid as its power and the chunks
  // stop.
  Wheels(true, Car::c_rock, 0.5f);
  Frame();
  EXPECT_FLOAT_EQ(state->GetCloudParameters(1).power, 0.5f);
  EXPECT_EQ(state->GetChunkParameters(1).power, 0.0f);
}

TEST_F(CarState, OnlyValcorHasExhaustsAndTheirPowerEasesAHundredthAFrame) {
  for (const unsigned short character : {0, 1}) {
    Make(character);
    calls.clear();
    Enter();
    int started = 0;
    // Slots 4 and 5 are the exhausts and are null for a character without them, hence the null
    // check before asking.
    for (int i = 0; i < 6; ++i) started += state->GetEffectInstance(i) != nullptr && state->GetEffectInstance(i)->IsStarted();
    EXPECT_EQ(started, character == 0 ? 6 : 4);
    EXPECT_EQ(state->GetEffectInstance(4) != nullptr, character == 0);
    Wheels(true);
    Physics().engine.normalisedSpeed = 1.0f;
    Physics().Body().SetVelocity(mlVector3DZero);
    float last = state->GetExhaustPower();
    for (int i = 0; i < 10; ++i) {
      // Set again before each frame, so the exhaust has the same full target throughout and the
      // easing alone decides its power.
      Wheels(true);
      Physics().engine.normalisedSpeed = 1.0f;
      Physics().Body().SetVelocity(mlVector3DZero);
      Frame();
      EXPECT_LE(state->GetExhaustPower() - last, 0.01f + 1e-6f);
      last = state->GetExhaustPower();
    }
    // Ten frames of at most 0.01 give 0.1. A car without exhausts stays at 0 under the same engine
    // speed.
    EXPECT_NEAR(last, character == 0 ? 0.1f : 0.0f, 1e-4f);
    if (character == 0) {
      EXPECT_FLOAT_EQ(state->GetExhaustParameters(1).power, last);
    }
    // The pointers are collected before the state is left, so the check does not depend on what
    // the state still holds afterwards.
    gmDataDrivenEffectInstance* instances[6];
    for (int i = 0; i < 6; ++i) instances[i] = state->GetEffectInstance(i);
    machine->SetState(-1);
    int ended = 0;
    // Every effect that was started has ended on the way out, so none plays on without the car.
    for (gmDataDrivenEffectInstance* instance : instances) ended += instance != nullptr && !instance->IsStarted();
    EXPECT_EQ(ended, started);
  }
}

TEST_F(CarState, TheRobotFollowsTheCarAndWithNoTimePassedHasNoSpeed) {
  Enter();
  Wheels(true);
  // The body is moved by hand, and the state works the robot's velocity out from the distance: 0.5
  // in 1/60 s is 30 units a second.
  Physics().Body().SetPosition(Physics().Body().GetPosition() + mlVector3D(0.0f, 0.5f, 0.0f));
  machine->GetState(8)->Update(data, kDt);
  EXPECT_NEAR(data.localVelocity.y, 0.5f / kDt, 1e-2f);
  EXPECT_NEAR(host.GetPosition().y, Physics().Body().GetPosition().y, 1e-5f);
  Physics().Body().SetPosition(Physics().Body().GetPosition() + mlVector3D(0.0f, 0.5f, 0.0f));
  machine->GetState(8)->Update(data, 0.0f);
  EXPECT_EQ(data.localVelocity.y, 0.0f) << "a zero step: zero, not a division by it";
}

TEST_F(CarState, TheTransformCommandTurnsTheRobotBackWithTheCarsVelocityAndHeading) {
  Enter();
  // The set-up frame is over after Enter. One more ordinary frame runs before the way back is
  // asked for.
  Frame();
  Physics().Body().SetVelocity(mlVector3D(0.0f, 12.0f, 0.0f));
  pad.pressed.insert(Car::c_commandTransform);
  // PostUpdate is called directly and answers the press in the same step.
  machine->GetState(8)->PostUpdate(data, kDt);
  EXPECT_EQ(machine->GetCurrentState(), 12);
  EXPECT_EQ(car->GetDriveMode(), reCar::DM_DISABLED);
  // The robot's own collision, switched off on entering the car, is on again, and its sensor
  // height is back to that of the standing character.
  EXPECT_TRUE(host.collision);
  EXPECT_FLOAT_EQ(data.sensorHeight, host.character.m_height);
  EXPECT_NEAR(data.localVelocity.y, 12.0f, 1e-3f);
}

}  // namespace carStateTest
