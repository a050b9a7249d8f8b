// The car and the car physics manager: start-up with the disc's files, slots, handling names, drive
// modes with their collision entity and engine sound, the drawn car's height, teleports, the time warp
// around the collision pass, and the track's wetness.
#include "vehicle/RE_Car.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelPath.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_EngineSoundImpl.h"
#include "sound/game/GM_MorphonEngineSound.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_VehicleFiles.h"
#include "tests/vehicle/RE_VehicleFixture.h"
#include "vehicle/RE_CarPhysicsInput.h"
#include "vehicle/RE_CarPhysicsManager.h"
#include "vehicle/RE_CarPhysics_CollisionHandler.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The manager started as the game starts it, over the disc's vehicle files, with the collision manager
// running and the player's car material made.
class CarManager : public ::testing::Test {
 protected:
  // The files are written first, then the collision manager and the player's material are set up,
  // and the physics manager starts last with room for one car.
  void SetUp() override {
    for (const char* name : {"workshopData.txt", "trackPhysicsData.txt", "valcor.txt", "brisko.txt", "medrix.txt"}) {
      root.Write(std::string("physics/") + name, ts::SamplePhysicsFile(name));
    }
    plCollisionManager::Startup(16, 16, 64, 8);
    plCollisionManager::CreateMaterial(reCarPhysics::kPlayerMaterialName);
    manager = std::make_unique<reCarPhysicsManager>();
    manager->Startup(1, true);
  }
  // Undoes SetUp in reverse: the physics manager goes while the collision manager that holds its
  // cars' entities is still running. Clearing the game services keeps those set by one test from
  // reaching the next.
  void TearDown() override {
    manager->Shutdown();
    manager.reset();
    gmEngineSoundDatabase::Shutdown();
    plCollisionManager::Shutdown();
    reSetGameServices(nullptr);
  }
  // The player's car as the player creature sets it up: its workshop tuned, Valcor's handling and engine.
  reCar* PlayersCar() {
    // Takes the only slot, so a test can call this once; a second CreateCar is fatal.
    reCar* car = manager->CreateCar();
    reCarPhysicsWorkshop* workshop = manager->GetPlayerWorkshop(0);
    ts::TuneAsThePlayer(*workshop);
    car->Initialise("valcor", "", "", reCar::DM_DRIVE, reCar::PM_PLAYER, nullptr, true, workshop, 1);
    return car;
  }
  // Counts the entities of the whole collision manager, so one left behind shows up even when the
  // car's own pointer is already null.
  static int LiveEntities() { return static_cast<int>(plCollisionManager::GetActiveEntities().size()); }

  tsTempDataRoot root;
  std::unique_ptr<reCarPhysicsManager> manager;
};

TEST_F(CarManager, SlotsAndHandlingNames) {
  EXPECT_EQ(reCarPhysicsManager::GetInstance(), manager.get());
  EXPECT_EQ(manager->GetCarCapacity(), 1);
  reCar* car = manager->CreateCar();
  EXPECT_EQ(car, manager->GetCar(0));
  EXPECT_EQ(manager->GetCarNumber(car->GetPhysics()), 0);
  // A physics in no slot is in none: not slot 0's number.
  reCarPhysics stray;
  EXPECT_EQ(manager->GetCarNumber(&stray), -1);
  const char* names[] = {"valcor", "brisko", "medrix", "valcor", "valcor"};
  // Indices 0 to 2 have names of their own. Anything outside falls back to the first name and is
  // not clamped to the nearest: 5 gives "valcor", not "medrix".
  const int indices[] = {0, 1, 2, 5, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(manager->GetFileNameForCarHandling(indices[i]), names[i]) << indices[i];
  // Comparing addresses shows that the fallback returns the stored first name itself and not a
  // copy.
  EXPECT_EQ(&manager->GetFileNameForCarHandling(5), &manager->GetFileNameForCarHandling(0));
  // There are two player workshops even though the manager was started with one car slot.
  EXPECT_NE(manager->GetPlayerWorkshop(1), manager->GetPlayerWorkshop(0));
}

TEST_F(CarManager, ASlotBeyondTheCapacityIsFatal) {
  manager->CreateCar();
  // Each fatal call runs in a child process, so the slots in this process are unchanged for the
  // checks below.
  EXPECT_EXIT(manager->CreateCar(), ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(manager->GetCar(1), ::testing::ExitedWithCode(1), "car slot 1 does not exist");
  EXPECT_EXIT(manager->GetCar(-1), ::testing::ExitedWithCode(1), "car slot -1 does not exist");
  // Workshops 0 and 1 exist, so 2 is the first index beyond them.
  EXPECT_EXIT(manager->GetPlayerWorkshop(2), ::testing::ExitedWithCode(1), "player workshop 2 does not exist");
  EXPECT_EXIT(manager->GetPlayerWorkshop(0)->SetCarHandling(3), ::testing::ExitedWithCode(1),
              "stored handling 3 does not exist");
}

TEST_F(CarManager, DriveModesBringTheCollisionEntityAndTheEngineSound) {
  reCar* car = PlayersCar();
  reCarPhysics* physics = car->GetPhysics();
  ASSERT_NE(physics->GetCollisionEntity(), nullptr);
  EXPECT_EQ(LiveEntities(), 1);
  // The entity reports its events to this car's own handler, which ties collisions back to the
  // right physics.
  EXPECT_EQ(physics->GetCollisionEntity()->eventHandler, physics->GetCollisionHandler());
  gmEngineSoundImpl& sound = *car->GetEngineSound()->GetImpl();
  EXPECT_EQ(sound.GetViewID(), 0);
  // The mode it has: no second entity, no second Play (which would raise the loudness to 1).
  sound.SetLoudness(0.3f);
  car->SetDriveMode(reCar::DM_DRIVE);
  EXPECT_EQ(LiveEntities(), 1);
  EXPECT_FLOAT_EQ(sound.GetLoudness(), 0.3f);
  // Disabled: no entity.
  car->SetDriveMode(reCar::DM_DISABLED);
  EXPECT_EQ(physics->GetCollisionEntity(), nullptr);
  EXPECT_EQ(LiveEntities(), 0);
  // Driven again: a new entity at the stored place, velocities and input zero, the sound played.
  car->position = mlVector3D(3.0f, 4.0f, 5.0f);
  // Velocity and throttle are made non-zero so that the zeros checked below must come from the
  // mode change and not from the state before it.
  physics->Body().SetVelocity(mlVector3D(9.0f, 0.0f, 0.0f));
  car->GetInput()->accelerator = 1.0f;
  car->SetDriveMode(reCar::DM_DRIVE);
  ASSERT_NE(physics->GetCollisionEntity(), nullptr);
  EXPECT_EQ(LiveEntities(), 1);
  EXPECT_FLOAT_EQ(physics->GetCollisionEntity()->GetPosition().y, 4.0f);
  EXPECT_EQ(physics->Body().GetVelocity().MagnitudeSquared(), 0.0f);
  EXPECT_EQ(car->GetInput()->accelerator, 0.0f);
  EXPECT_FLOAT_EQ(sound.GetLoudness(), 1.0f);
  // Flying and slave modes keep it.
  car->SetDriveMode(reCar::DM_FLY);
  car->SetDriveMode(reCar::DM_SLAVE);
  EXPECT_EQ(LiveEntities(), 1);
}

TEST_F(CarManager, TheEngineSoundFollowsTheDrivenCar) {
  reCar* car = PlayersCar();
  reCarPhysics* physics = car->GetPhysics();
  gmEngineSoundImpl& sound = *car->GetEngineSound()->GetImpl();
  // The last argument is false, so the car is left at height 5 and not put on the ground; this
  // test loads no collision world.
  car->TeleportCar(mlVector3D(0.0f, 0.0f, 5.0f), mlQuaternionIdentity, false);
  car->GetInput()->accelerator = 0.8f;
  for (int frame = 0; frame < 10; ++frame) {
    // One frame is this pair of calls in this order. Update leaves the bodies in the state meant
    // for the collision pass, and PostCollisionUpdate brings them back. Ten frames make a sixth of
    // a second.
    manager->Update(1.0f / 60.0f);
    manager->PostCollisionUpdate();
  }
  ASSERT_EQ(physics->GetGear(), 1);
  // The engine speed in revolutions a minute, within the range the sound was given (which damps it).
  EXPECT_GT(sound.GetEngineVelocity(), car->GetStaticData()->engine.idleVel * car->GetStaticData()->engine.maxRPM);
  // The damped value trails an engine that is speeding up, so it may reach the true speed but not
  // pass it.
  EXPECT_LE(sound.GetEngineVelocity(), physics->engine.engineRpm);
  EXPECT_EQ(sound.GetGear(), 1);
  EXPECT_FLOAT_EQ(sound.GetAccelerator(), physics->acceleratorPosition);
  EXPECT_FLOAT_EQ(sound.GetFwdVelocity(), physics->localVelocity.x);
}

TEST_F(CarManager, TheEntityFollowsTeleportsAndSettling) {
  ts::CollisionSceneRun scene;
  ASSERT_NE(ts::LoadCollisionWorld(ts::SampleCollisionWorld()), nullptr);
  // Only the address is handed over, so the object is static and is still there for every call
  // until TearDown clears the services.
  static const reGameServices services{nullptr, &ts::SceneHeight};
  reSetGameServices(&services);
  reCar* car = PlayersCar();
  plCollisionEntity* entity = car->GetPhysics()->GetCollisionEntity();
  ASSERT_NE(entity, nullptr);
  for (const bool settle : {false, true}) {
    SCOPED_TRACE(settle ? "put on the ground" : "teleported");
    // The two targets differ in y, so the second teleport is a real move. Both ask for height 2.
    const mlVector3D target(-5.0f, settle ? -3.0f : -6.0f, 2.0f);
    car->TeleportCar(target, mlQuaternion(mlVectorZ, 0.5f), settle);
    const mlVector3D body = car->GetPhysics()->Body().GetPosition();
    // Without settling the body keeps the height asked for, 2.0. With settling the ground decides,
    // and the body ends at 0.06.
    EXPECT_NEAR(body.z, settle ? 0.06f : 2.0f, 1e-3f);
    // Both copies of the entity's path stand where the body stands: no sweep from the old place.
    for (const plCollisionModel* copy : {entity->modelPath->GetModelT0(), entity->modelPath->GetModelT1()}) {
      const mlVector3D centre = copy->GetCenter();
      EXPECT_NEAR(centre.x, body.x, 0.05f);
      EXPECT_NEAR(centre.y, body.y, 0.05f);
    }
    // The rest position has to move with the body as well, or the entity would still be held to
    // its old place.
    EXPECT_NEAR(entity->restPosition.x, body.x, 1e-4f);
    EXPECT_EQ(car->position.x, body.x);
  }
}

TEST_F(CarManager, TheDrawnCarSitsLowAtRestAndRisesWithSpeed) {
  reCar* car = PlayersCar();
  struct Case {
    float speed, offset;
  };
  // The offsets fit -0.02 + 0.12 x (speed / 90) squared, held from 90 upwards. At 45 the ratio is
  // 0.5 and its square 0.25, so 0.03 is added and the offset is 0.01; at 120 it is still 0.1.
  const Case cases[] = {{0.0f, -0.02f}, {45.0f, 0.01f}, {90.0f, 0.1f}, {120.0f, 0.1f}};
  for (const Case& c : cases) {
    car->GetPhysics()->Body().SetVelocity(mlVector3D(0.0f, c.speed, 0.0f));
    car->position = mlVector3D(1.0f, 2.0f, 3.0f);
    car->CalculateVisualZOffset();
    EXPECT_NEAR(car->visualHeightOffset, c.offset, 1e-6f) << c.speed;
    // The offset is added to the height of the car's position: 3 becomes 2.98 at rest and 3.1 at
    // full speed.
    EXPECT_NEAR(car->visualPosition.z, 3.0f + c.offset, 1e-6f) << c.speed;
  }
}

TEST_F(CarManager, TheCollisionPassSeesWarpedVelocitiesAndTheCentreOfMassMidBox) {
  reCar* car = PlayersCar();
  // With the car disabled, driving does not change the velocities during Update, so the warp
  // factor alone explains the values below.
  car->SetDriveMode(reCar::DM_DISABLED);
  reCarPhysics* physics = car->GetPhysics();
  const reCarStaticData& data = *physics->staticData;
  // Guards the test itself: if the centre of mass already lay mid box, the move checked below
  // could not be seen.
  ASSERT_NE(data.centreOfMass.z, 0.5f * (data.collisionBoxMin.z + data.collisionBoxMax.z));
  physics->timeWarp = 2.0f;
  physics->Body().SetVelocity(mlVector3D(3.0f, -1.0f, 0.5f));
  // Spin is set as momentum, and the resulting angular velocity depends on the body's inertia. It
  // is read back before Update, and the later checks compare against that reading.
  physics->Body().SetAngularMomentum(mlVector3D(0.0f, 0.0f, 400.0f));
  const mlVector3D spin = physics->Body().GetAngularVelocity();
  manager->Update(1.0f / 60.0f);
  // The warp of 2 multiplies both velocities for the collision pass: 3 becomes 6 and 0.5 becomes
  // 1.
  EXPECT_FLOAT_EQ(physics->Body().GetVelocity().x, 6.0f);
  EXPECT_FLOAT_EQ(physics->Body().GetVelocity().z, 1.0f);
  EXPECT_NEAR(physics->Body().GetAngularVelocity().z, 2.0f * spin.z, 1e-4f);
  const mlVector3D offset = physics->Body().GetCenterOfMassOffset();
  // Only the height of the centre of mass moves to the middle of the collision box; x keeps the
  // car's own value.
  EXPECT_FLOAT_EQ(offset.z, 0.5f * (data.collisionBoxMin.z + data.collisionBoxMax.z));
  EXPECT_FLOAT_EQ(offset.x, data.centreOfMass.x);
  // Takes the warp out again, 6 back to 3, and restores the real centre of mass. If this call were
  // left out, the body would keep the doubled velocities.
  manager->PostCollisionUpdate();
  EXPECT_FLOAT_EQ(physics->Body().GetVelocity().x, 3.0f);
  EXPECT_NEAR(physics->Body().GetAngularVelocity().z, spin.z, 1e-4f);
  EXPECT_FLOAT_EQ(physics->Body().GetCenterOfMassOffset().z, data.centreOfMass.z);
}

TEST_F(CarManager, ReverseGearTakesTheReverseSpeedLimit) {
  reCar* car = PlayersCar();
  car->SetDriveMode(reCar::DM_DISABLED);
  reCarPhysics* physics = car->GetPhysics();
  // The gear is set by hand, and a negative one means reverse. Update chooses the limit anew from
  // the current gear, also for a disabled car, so the second call has to replace the reverse
  // limit.
  physics->engine.gear = -1;
  car->Update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(physics->speedLimit, physics->staticData->maxReverseSpeed);
  physics->engine.gear = 2;
  car->Update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(physics->speedLimit, physics->staticData->ultimateMaxSpeed);
}

TEST_F(CarManager, TheTracksWetnessReachesGripDragWearAndTheTimeWarp) {
  reCar* car = PlayersCar();
  reCarPhysicsWorkshop* workshop = manager->GetPlayerWorkshop(0);
  reCarPhysics* physics = car->GetPhysics();
  const reCarStaticData& data = *physics->staticData;
  // The tuned tyre type picks the record whose dry and wet values are blended below.
  const auto& tyre = data.tyres[workshop->tyreType];
  for (const float wetness : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(wetness);
    // Set on the manager but read through static and workshop calls, so the workshop needs no
    // wetness of its own.
    manager->trackWetness = wetness;
    EXPECT_FLOAT_EQ(reCarPhysicsWorkshop::GetTrackWetness(), wetness);
    // A straight blend from dry to wet, scaled by the tuned grip multiplier. At wetness 0.5 the
    // tyre part is the mean of gripDry and gripWet.
    EXPECT_NEAR(workshop->GetGripMultiplier(0.0f),
                (tyre.gripDry + wetness * (tyre.gripWet - tyre.gripDry)) * workshop->gripMultiplier.value, 1e-5f);
    // The wet drag factor starts at 1 on a dry track and reaches wetDragMultiplier at full
    // wetness; at 0.5 it is halfway between the two.
    EXPECT_NEAR(workshop->GetDragMultiplier(), (1.0f + wetness * (data.wetDragMultiplier - 1.0f)) * data.dragMultiplier,
                1e-5f);
    EXPECT_NEAR(workshop->GetWornTyreDistance(),
                data.wornTyreDistance *
                    (tyre.wornDistanceDry + wetness * (tyre.wornDistanceWet - tyre.wornDistanceDry)) *
                    workshop->wornDistanceMultiplier * 1.06f,
                1e-2f);
    // The time warp feels it only with the AI's driving aids.
    physics->EnableAIDrivingAids(false);
    // Without the aids the result is exactly 1 at every wetness tried.
    EXPECT_FLOAT_EQ(physics->CalculateTimeWarp(1.0f / 60.0f), 1.0f);
    physics->EnableAIDrivingAids(true);
    // The loss grows in step with the wetness: at 0.5 the warp is 1 - 0.0235 = 0.9765, and at 1 it
    // is 0.953.
    EXPECT_FLOAT_EQ(physics->CalculateTimeWarp(1.0f / 60.0f), 1.0f - 0.047f * wetness);
  }
}

}  // namespace
