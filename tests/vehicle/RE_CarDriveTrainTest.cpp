// The car's engine and drive train, driver aids, driver input, aerodynamics and collision records, each
// worked on the disc's "valcor" with the workshop the player gives it.
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"
#include "tests/vehicle/RE_VehicleFixture.h"
#include "vehicle/RE_CarPhysicsDifferential.h"
#include "vehicle/RE_CarPhysicsInput.h"
#include "vehicle/RE_CarPhysics_CollisionHandler.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using CarDriveTrain = ts::CarPhysicsFixture;

TEST(CarDifferential, TorqueBiasRisesFromOneAbove2RadPerSecondTo1Point8At20) {
  struct Case {
    float difference, bias;
  };
  const Case cases[] = {{0.0f, 1.0f},   {2.0f, 1.0f}, {std::nextafter(2.0f, 3.0f), 1.08f},
                        {11.0f, 1.44f}, {20.0f, 1.8f}, {300.0f, 1.8f}};
  for (const Case& c : cases) EXPECT_NEAR(reCarPhysicsDifferential::TorqueBias(c.difference), c.bias, 1e-5f);
  // The slower wheel takes the larger share, k / (1 + k); the bias is kept.
  reCarPhysicsDifferential differential;
  differential.wheelShafts[0].angularVelocity = 10.0f;
  differential.wheelShafts[1].angularVelocity = 40.0f;
  differential.ApplyTorque(2800.0f);
  EXPECT_NEAR(differential.outputs[0].torque, 1.8f / 2.8f * 2800.0f, 0.1f);
  EXPECT_NEAR(differential.outputs[1].torque, 1.0f / 2.8f * 2800.0f, 0.1f);
  EXPECT_NEAR(differential.bias, 1.8f, 1e-5f);
  EXPECT_FALSE(differential.locked);
  // No time: nothing moves.
  differential.UpdateDifferential(0.0f);
  EXPECT_EQ(differential.outputs[0].angularVelocity, 0.0f);
}

TEST_F(CarDriveTrain, EngineDragAndTheRevLimiter) {
  reCarEngineState& engine = physics->engine;
  const carEngine& data = car.engine;
  // Between gears (the clutch taking up after a shift from first to second) the engine only drags:
  // C x n, with the engine's friction added below an accelerator of 0.1.
  physics->GearShift(1);
  physics->GearShift(2);
  ASSERT_EQ(engine.clutchState, reCarEngineState::Clutch_Engaging);
  engine.normalisedSpeed = 0.5f;
  struct Case {
    float accelerator;
    bool friction;
  };
  for (const Case& c : {Case{0.0f, true}, Case{0.05f, true}, Case{0.0999f, true}, Case{0.1f, false}, Case{1.0f, false}}) {
    engine.limiterTime = 0.0f;
    const float drag = data.compressionTorque + (c.friction ? data.engineFriction : 0.0f);
    EXPECT_NEAR(engine.CalculatePropulsionForce(c.accelerator, kStep), -drag * 0.5f, 1e-3f) << c.accelerator;
  }
  // With the clutch closed the accelerator drives.
  engine.SetClutchState(reCarEngineState::Clutch_Closed);
  EXPECT_NEAR(engine.CalculatePropulsionForce(0.5f, kStep), 0.5f * data.GetPotentialTorque(0.5f), 1e-3f);
  // Above n = 0.98 the drive is cut for the step, and for the next one; then it comes back.
  engine.limiterTime = 0.0f;
  engine.normalisedSpeed = 0.99f;
  const float cutDrag = -(data.compressionTorque) * 0.99f;
  EXPECT_NEAR(engine.CalculatePropulsionForce(1.0f, kStep), cutDrag, 1e-3f);
  engine.normalisedSpeed = 0.9f;
  EXPECT_NEAR(engine.CalculatePropulsionForce(1.0f, kStep), -data.compressionTorque * 0.9f, 1e-3f);
  EXPECT_NEAR(engine.CalculatePropulsionForce(1.0f, kStep), data.GetPotentialTorque(0.9f), 1e-3f);
  // In neutral the same limiter runs, and the drive train gets nothing.
  physics->GearShift(0);
  engine.normalisedSpeed = 0.99f;
  engine.limiterTime = 0.0f;
  EXPECT_EQ(engine.CalculatePropulsionForce(1.0f, kStep), 0.0f);
  EXPECT_NEAR(engine.engineTorque, -data.compressionTorque * 0.99f, 1e-3f);
}

TEST_F(CarDriveTrain, ClutchStates) {
  reCarEngineState& engine = physics->engine;
  // Pulling away from neutral into first: a soft start over a second, a quarter engaged from low revs.
  engine.normalisedSpeed = car.engine.idleVel;
  physics->GearShift(1);
  EXPECT_EQ(engine.clutchState, reCarEngineState::Clutch_Engaging);
  EXPECT_FLOAT_EQ(engine.clutchEngagement, 0.25f);
  EXPECT_FLOAT_EQ(engine.clutchTimer, 1.0f);
  EXPECT_TRUE(engine.shifted);
  // Closed: the clutch carries its whole torque, signed by which side turns faster.
  engine.SetClutchState(reCarEngineState::Clutch_Closed);
  engine.engineSpeedAtClutch = 100.0f;
  engine.driveTrainSpeedAtClutch = 50.0f;
  EXPECT_FLOAT_EQ(engine.CalculateClutchTorque(), car.engine.maxTorque * car.engine.maxClutchTorque);
  engine.driveTrainSpeedAtClutch = 150.0f;
  EXPECT_FLOAT_EQ(engine.CalculateClutchTorque(), -car.engine.maxTorque * car.engine.maxClutchTorque);
}

TEST_F(CarDriveTrain, ClutchStateOutsideZeroToThreeIsFatal) {
  EXPECT_EXIT(physics->engine.SetClutchState(4), ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(physics->engine.SetClutchState(-1), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST_F(CarDriveTrain, NoTimeLeavesEngineAndDifferentialAlone) {
  reCarEngineState& engine = physics->engine;
  physics->GearShift(1);
  engine.engineAngularVelocity = 300.0f;
  engine.differential.outputs[0].torque = 500.0f;
  engine.differential.wheelShafts[0].angularVelocity = 7.0f;
  for (const float dt : {0.0f, -kStep}) {
    engine.CalculateVelocity(dt);
    EXPECT_EQ(engine.engineAngularVelocity, 300.0f);
    EXPECT_EQ(engine.differential.outputs[0].torque, 500.0f);
    EXPECT_EQ(engine.differential.outputs[0].angularVelocity, 0.0f);
  }
}

TEST_F(CarDriveTrain, MatchingTheEngineToAWheelPicksTheGearThatFits) {
  reCarEngineState& engine = physics->engine;
  const carEngine& e = car.engine;
  const float f = e.finalDriveRatio;
  const float idle = engine.IdleAngularVelocity();
  struct Case {
    float wheel;
    int gear;
  };
  const float firstUp = reCarEngineState::kRadPerSecondPerRpm * e.gearChangeUpVel[1] * e.maxRPM / (e.gearRatios[1] * f);
  const Case cases[] = {{-3.0f, -1}, {0.0f, 0}, {0.5f * idle / (e.gearRatios[1] * f), 0}, {0.9f * firstUp, 1},
                        {1.1f * firstUp, 2}, {10000.0f, e.nGears}};
  for (const Case& c : cases) {
    // The rear wheels roll freely at that spin.
    for (int i = 2; i < 4; ++i) {
      physics->Wheel(i).angularVelocity = c.wheel;
      physics->Wheel(i).contactVelocity = physics->Wheel(i).rollingAxis * (c.wheel * car.rearWheels.radius);
    }
    engine.MatchEngineToWheelVelocity(c.wheel, kStep);
    EXPECT_EQ(engine.gear, c.gear) << c.wheel;
    // In gear the clutch takes up (closing at once where engine and wheels already turn together).
    EXPECT_EQ(engine.clutchState != reCarEngineState::Clutch_Open, c.gear != 0);
    // The drive train turns with the wheels, unless the engine cannot turn that fast.
    if (std::fabs(c.wheel) < 100.0f) {
      EXPECT_NEAR(engine.differential.input.angularVelocity, c.wheel, 1e-3f * std::fabs(c.wheel));
    } else {
      EXPECT_FLOAT_EQ(engine.normalisedSpeed, 1.0f);
    }
  }
}

TEST_F(CarDriveTrain, AntiLockBrakesHalveASlowWheelEachStepUntilItSpinsUp) {
  car.ABSengageWheelSpeedRatio = 0.5f;
  car.ABSbrakeForceReductionFactor = 0.5f;
  workshop->absEnabled = true;
  physics->brakePosition = 1.0f;
  physics->localVelocity.x = 30.0f;
  const float spins[4] = {80.0f, 80.0f, 80.0f, 32.0f};  // wheel 3 at 40 % of the reference
  for (int i = 0; i < 4; ++i) physics->Wheel(i).angularVelocity = spins[i];
  for (const float kept : {0.5f, 0.25f, 0.125f}) {
    physics->AntiLockBraking();
    EXPECT_FLOAT_EQ(physics->Wheel(3).absScale, kept);
    EXPECT_FLOAT_EQ(physics->Wheel(0).absScale, 1.0f);
    EXPECT_TRUE(physics->absActive);
  }
  physics->Wheel(3).angularVelocity = 79.0f;
  physics->AntiLockBraking();
  EXPECT_FLOAT_EQ(physics->Wheel(3).absScale, 1.0f);
  EXPECT_FALSE(physics->absActive);
  // A light brake never reduces; the brake torque carries the scale.
  physics->Wheel(3).angularVelocity = 10.0f;
  physics->brakePosition = 0.05f;
  physics->AntiLockBraking();
  EXPECT_FLOAT_EQ(physics->Wheel(3).absScale, 1.0f);
  // Stopped dead under braking (reference 0): every stopped wheel ends the step at 0.
  physics->brakePosition = 1.0f;
  for (int i = 0; i < 4; ++i) physics->Wheel(i).angularVelocity = i == 0 ? 5.0f : 0.0f;
  physics->AntiLockBraking();
  for (int i = 1; i < 4; ++i) EXPECT_EQ(physics->Wheel(i).absScale, 0.0f) << i;
}

TEST_F(CarDriveTrain, TractionControlAndAnEmptyTank) {
  workshop->tractionControlSetting = 1;
  physics->acceleratorPosition = 1.0f;
  // Rear wheels spinning 6 m/s faster than the road, front ones rolling: beyond 1.5 x the allowed slip.
  for (int i = 0; i < 4; ++i) {
    reCarWheelState& wheel = physics->Wheel(i);
    wheel.contactVelocity = mlVector3D(10.0f, 0.0f, 0.0f);
    wheel.angularVelocity = (i < 2 ? 10.0f : 16.0f) / wheel.axle->radius;
  }
  physics->engine.outputScale = 1.0f;
  physics->TractionControl();
  EXPECT_NEAR(physics->rearSlipMagnitude, 6.0f, 1e-3f);
  EXPECT_FLOAT_EQ(physics->engine.outputScale, 0.9f);
  EXPECT_TRUE(physics->tractionControlActive);
  // With no fuel left the engine gives a tenth, whatever the slip.
  workshop->SetFuelRemaining(0.0f);
  physics->TractionControl();
  EXPECT_FLOAT_EQ(physics->engine.outputScale, 0.1f);
  EXPECT_EQ(physics->tractionControlIntervention, 0.0f);
}

TEST_F(CarDriveTrain, SpeedLimiterBrakesPastTheLimit) {
  physics->speedLimit = 50.0f;
  struct Case {
    float speed, brake;
  };
  const Case cases[] = {{55.0f, 2.0f / 22.0f}, {52.0f, 0.0f}, {80.0f, 1.0f}, {-55.0f, 2.0f / 22.0f}};
  for (const Case& c : cases) {
    physics->localVelocity.x = c.speed;
    physics->acceleratorPosition = 1.0f;
    physics->brakePosition = 0.0f;
    physics->ObeySpeedLimit();
    EXPECT_NEAR(physics->brakePosition, c.brake, 1e-5f) << c.speed;
    EXPECT_FLOAT_EQ(physics->acceleratorPosition, 0.01f) << c.speed;
  }
  physics->localVelocity.x = 49.0f;
  physics->acceleratorPosition = 1.0f;
  physics->ObeySpeedLimit();
  EXPECT_FLOAT_EQ(physics->acceleratorPosition, 1.0f);
}

TEST_F(CarDriveTrain, DriverInput) {
  reCarPhysicsInput input;
  input.SetInternalPointers(physics.get());
  // Held, the accelerator reaches 1 after 1 / "accelTravelRate" seconds and stays there.
  const int steps = static_cast<int>(std::lround(1.0f / (car.accelTravelRate * kStep)));
  for (int i = 0; i < steps - 1; ++i) input.AccelerateDigital(true, kStep);
  EXPECT_LT(input.accelerator, 1.0f);
  input.AccelerateDigital(true, kStep);
  EXPECT_NEAR(input.accelerator, 1.0f, 1e-5f);
  input.AccelerateDigital(true, kStep);
  EXPECT_EQ(input.accelerator, 1.0f);
  // In reverse the pedals swap on their way into the physics.
  input.accelerator = 0.2f;
  input.brake = 0.7f;
  physics->engine.gear = -1;
  input.Update();
  EXPECT_FLOAT_EQ(physics->acceleratorPosition, 0.7f);
  EXPECT_FLOAT_EQ(physics->brakePosition, 0.2f);
  physics->engine.gear = 2;
  input.Update();
  EXPECT_FLOAT_EQ(physics->acceleratorPosition, 0.2f);
  // A held brake survives one release, until the next Update.
  input.holdBrake = true;
  input.BrakeDigital(false, kStep);
  EXPECT_FLOAT_EQ(input.brake, 0.7f);
  input.Update();
  input.BrakeDigital(false, kStep);
  EXPECT_LT(input.brake, 0.7f);
  // Both keys steer towards -1; neither returns towards 0 without passing it.
  input.steering = 0.0f;
  input.SteerDigital(true, true, kStep);
  EXPECT_LT(input.steering, 0.0f);
  for (int i = 0; i < 200; ++i) input.SteerDigital(false, false, kStep);
  EXPECT_LE(input.steering, 0.0f);
}

TEST_F(CarDriveTrain, TurtleAssistRightsACarLeftOnItsRoof) {
  ts::CollisionSceneRun scene;
  ASSERT_NE(ts::LoadStripScene({ts::FlatStrip(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f, "Ground")}, {"Ground"}), nullptr);
  const mlQuaternion roof(mlVectorX, mlPi);
  const auto lieOnItsRoof = [&] {
    physics->SetZeroState();
    physics->TeleportCar(mlVector3D(1.0f, 2.0f, 0.5f), roof);
    physics->Body().SetVelocity(mlVector3D(3.0f, 0.0f, 0.0f));
    physics->previousHeading = mlVectorX;
    physics->timeStep = kStep;
  };
  lieOnItsRoof();
  int steps = 0;
  while (physics->Body().GetMatrix().row2.z < 0.0f && steps < 600) {
    physics->Body().SetVelocity(mlVector3D(3.0f, 0.0f, 0.0f));
    physics->TurtleAssist();
    ++steps;
  }
  EXPECT_GT(steps * kStep, 5.0f);
  EXPECT_LT(steps * kStep, 5.0f + 2.0f * kStep);
  EXPECT_NEAR(physics->Body().GetMatrix().row2.z, 1.0f, 1e-4f);
  EXPECT_NEAR(physics->Body().GetPosition().z, 0.0f, 1e-3f);
  EXPECT_EQ(physics->Body().GetVelocity().MagnitudeSquared(), 0.0f);
  // Rolled back onto its wheels after 2 s, then onto its roof again: the count starts afresh.
  lieOnItsRoof();
  for (int i = 0; i < 120; ++i) physics->TurtleAssist();
  EXPECT_NEAR(physics->upsideDownTime, 2.0f, 1e-3f);
  physics->Body().SetOrientation(mlQuaternionIdentity);
  physics->TurtleAssist();
  EXPECT_EQ(physics->upsideDownTime, 0.0f);
  physics->Body().SetOrientation(roof);
  for (int i = 0; i < 240; ++i) physics->TurtleAssist();
  EXPECT_LT(physics->Body().GetMatrix().row2.z, 0.0f);
  // Driving off at 4 m/s stops the count too.
  physics->Body().SetVelocity(mlVector3D(4.0f, 0.0f, 0.0f));
  physics->TurtleAssist();
  EXPECT_EQ(physics->upsideDownTime, 0.0f);
}

// Aerodynamics: the body's and wings' forces from the car's body-frame velocity.
class CarAerodynamics : public ts::CarPhysicsFixture {
 protected:
  // The forces of one call at a velocity: body force and the front and rear wheels' shares.
  struct Forces {
    mlVector3D body, front, rear;
  };
  Forces At(const mlVector3D& velocity) {
    physics->Body().SetVelocity(velocity);
    physics->localVelocity = velocity;
    physics->bodyForce.SetZero();
    for (mlVector3D& force : physics->wheelForces) force.SetZero();
    physics->AerodynamicForces();
    return {physics->bodyForce, physics->wheelForces[0] + physics->wheelForces[1],
            physics->wheelForces[2] + physics->wheelForces[3]};
  }
};

TEST_F(CarAerodynamics, DragAndSideForces) {
  // Straight ahead with no lateral velocity at all: nothing.
  const Forces straight = At(mlVector3D(30.0f, 0.0f, 0.0f));
  EXPECT_EQ(straight.body.MagnitudeSquared(), 0.0f);
  EXPECT_EQ(straight.front.MagnitudeSquared(), 0.0f);
  // Doubling the drag multiplier doubles the drag terms (along the air) and leaves the side terms.
  const mlVector3D v(30.0f, 5.0f, 0.0f);
  mlVector3D air = v * -1.0f;
  air.Normalise();
  const Forces once = At(v);
  car.dragMultiplier *= 2.0f;
  const Forces twice = At(v);
  car.dragMultiplier *= 0.5f;
  mlVector3D side = mlVectorCross(air, mlVectorZ) * -1.0f;
  side.Normalise();
  // Split each force into its drag (along the air) and side parts: air and side are not at right angles.
  const auto parts = [&](const mlVector3D& f) {
    const float aa = air * air, as = air * side, ss = side * side;
    const float fa = f * air, fs = f * side;
    const float det = aa * ss - as * as;
    return std::pair<float, float>((fa * ss - fs * as) / det, (fs * aa - fa * as) / det);
  };
  for (const auto& [a, b] : {std::pair(once.body, twice.body), std::pair(once.front, twice.front),
                              std::pair(once.rear, twice.rear)}) {
    const auto p = parts(a), q = parts(b);
    EXPECT_GT(p.first, 0.0f);
    EXPECT_NEAR(q.first, 2.0f * p.first, 1e-3f * std::fabs(p.first) + 1e-4f);
    EXPECT_NEAR(q.second, p.second, 1e-3f * std::fabs(p.second) + 1e-4f);
  }
  // The body's terms: q x D x A1 x track width x inline drag x vx^2 and q x A1 x wheel base x side drag x vy^2;
  // the wings' side terms q x A2 x A3 x 1.2 x vy^2 (front) and q x A5 x A6 x 1.2 x vy^2 (rear).
  const float q = 0.59195733f;
  EXPECT_NEAR(parts(once.body).first,
              q * workshop->GetDragMultiplier() * 0.4f * physics->trackWidth * car.bodyInlineDragCoef * 900.0f, 1e-2f);
  EXPECT_NEAR(parts(once.body).second, q * 0.4f * physics->wheelBase * car.bodySideDragCoef * 25.0f, 1e-2f);
  EXPECT_NEAR(parts(once.front).second, q * 0.42f * 0.1f * 1.2f * 25.0f, 1e-3f);
  EXPECT_NEAR(parts(once.rear).second, q * 0.36f * 0.1f * 1.2f * 25.0f, 1e-3f);
  // A damaged front wing doubles its drag and only its drag.
  physics->frontWingDamage.damaged = true;
  const Forces damaged = At(v);
  EXPECT_NEAR(parts(damaged.front).first, 2.0f * parts(once.front).first, 1e-3f * parts(once.front).first);
  EXPECT_NEAR(parts(damaged.front).second, parts(once.front).second, 1e-3f * std::fabs(parts(once.front).second));
  EXPECT_NEAR((damaged.rear - once.rear).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(CarAerodynamics, WingLiftCoefficients) {
  const float multiplier = workshop->wingLiftDragRatioMultiplier.value;
  const float front = car.frontWingLiftDragScale * car.frontWingLiftDragRatio * multiplier;
  const float rear = car.rearWingLiftDragScale * car.rearWingLiftDragRatio * multiplier;
  const float degree = 0.0174532924f;
  struct Case {
    float degrees, cl;
  };
  const Case cases[] = {{0.0f, 0.0f}, {20.0f, 20.0f * degree * 4.2971835f}, {40.0f, 3.0f}, {-40.0f, -3.0f},
                        {55.0f, 1.5f}, {70.0f, 0.0f}, {85.0f, 0.0f}, {170.0f, 10.0f * degree * 4.2971835f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(physics->GetFrontWingInlineCl(c.degrees * degree), c.cl * front, 2e-3f * std::fabs(front)) << c.degrees;
    EXPECT_NEAR(physics->GetRearWingInlineCl(c.degrees * degree), c.cl * rear, 2e-3f * std::fabs(rear)) << c.degrees;
  }
  physics->rearWingDamage.damaged = true;
  EXPECT_EQ(physics->GetRearWingInlineCl(40.0f * degree), 0.0f);
}

// Collisions: the handler's records and damage, with a fake first player and a rammed creature.
struct DamageLog {
  struct Hit {
    void* creature;
    reDamage damage;
  };
  static std::vector<Hit>& Hits() {
    static std::vector<Hit> hits;
    return hits;
  }
  static int& Player() {
    static int player = 0;
    return player;
  }
  static void* FirstPlayer() { return &Player(); }
  static bool Landing(float& threshold, float& factor) {
    threshold = 2.0f;
    factor = 10.0f;
    return true;
  }
  static void Take(void* creature, const reDamage& damage) { Hits().push_back({creature, damage}); }
};

class CarCollisions : public ts::CarPhysicsFixture {
 protected:
  void SetUp() override {
    CarPhysicsFixture::SetUp();
    DamageLog::Hits().clear();
    static const reGameServices services{nullptr, nullptr, &DamageLog::FirstPlayer, &DamageLog::Landing,
                                         &DamageLog::Take, nullptr};
    reSetGameServices(&services);
    handler = physics->GetCollisionHandler();
    rammed.suggestedMass = physics->Body().GetMass();
    rammed.typeAttributes = 0x8;
    other.material = &rammed;
    other.transform = &otherPlace;
    other.userData = &victim;
  }
  reCarPhysics_CollisionHandler* handler = nullptr;
  plCollisionMaterial rammed;
  plCollisionEntity other;
  mlTransform otherPlace;
  int victim = 0;
};

TEST_F(CarCollisions, TenRecordsAStepAndTheirZones) {
  const mlVector3D boxMax = car.collisionBoxMax, boxMin = car.collisionBoxMin;
  struct Case {
    mlVector3D local;
    int zone;
  };
  const Case cases[] = {
      {mlVector3D(0.9f * boxMax.x, 0.9f * boxMax.y, 0.0f), reCarCollisionInfo::Zone_Front},
      {mlVector3D(0.9f * boxMin.x, 0.9f * boxMax.y, 0.0f), reCarCollisionInfo::Zone_Rear},
      {mlVector3D(0.0f, 0.9f * boxMax.y, 0.0f), reCarCollisionInfo::Zone_Left},
      {mlVector3D(0.0f, 0.9f * boxMin.y, 0.0f), reCarCollisionInfo::Zone_Right},
      {mlVector3D(0.0f, 0.0f, 0.5f), reCarCollisionInfo::Zone_None},
  };
  physics->TeleportCar(mlVector3D(10.0f, 20.0f, 0.0f), mlQuaternion(mlVectorZ, mlHalfPi));
  physics->StartUpdate(kStep);
  for (int i = 0; i < 12; ++i) {
    const Case& c = cases[i % 5];
    plCollisionEvent event;
    event.position = physics->Body().GetMatrix().TransformVector(c.local) + physics->Body().GetPosition();
    event.normal = mlVectorZ;
    event.impulse = static_cast<float>(i + 1);
    handler->SceneCollisionHandler(event);
  }
  EXPECT_EQ(physics->collisionCount, 10);
  for (int i = 0; i < 10; ++i) {
    const reCarCollisionInfo* info = physics->GetCollisionInfo(i);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->impulse, static_cast<float>(i + 1));
    EXPECT_EQ(info->zone, cases[i % 5].zone) << i;
    EXPECT_TRUE(info->sceneContact);
  }
  EXPECT_EQ(physics->GetCollisionInfo(10), nullptr);
  EXPECT_EQ(physics->GetCollisionInfo(-1), nullptr);
  // The next step writes from the first record again.
  physics->StartUpdate(kStep);
  EXPECT_EQ(physics->collisionCount, 0);
}

TEST_F(CarCollisions, RammingHurtsTheRammedAndATwentiethThePlayer) {
  struct Case {
    float force;
    float damage;
    int type;
  };
  const Case cases[] = {{8000.0f, 50.0f * 8000.0f / 18000.0f, 0x40},
                        {30000.0f, 50.0f, 0x80},
                        {10000.0f, 50.0f * 10000.0f / 18000.0f, 0x80},
                        {6000.0f, 0.0f, 0}};
  otherPlace.SetTranslation(mlVector3D(5.0f, 0.0f, 0.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.force);
    DamageLog::Hits().clear();
    physics->StartUpdate(kStep);
    plCollisionEvent event;
    event.material = &rammed;
    event.otherEntity = &other;
    event.impulse = c.force;  // the same mass on both sides: the force is the impulse
    handler->ObjectCollisionHandler(event);
    EXPECT_EQ(physics->collisionCount, 1);
    EXPECT_TRUE(physics->GetCollisionInfo(0)->objectContact);
    if (c.damage == 0.0f) {
      EXPECT_TRUE(DamageLog::Hits().empty());
      continue;
    }
    ASSERT_EQ(DamageLog::Hits().size(), 2u);
    const DamageLog::Hit& hit = DamageLog::Hits()[0];
    const DamageLog::Hit& back = DamageLog::Hits()[1];
    EXPECT_EQ(hit.creature, &victim);
    EXPECT_NEAR(hit.damage.amount, c.damage, 0.05f);
    EXPECT_EQ(hit.damage.type, c.type);
    EXPECT_EQ(hit.damage.source, &DamageLog::Player());
    EXPECT_NEAR(hit.damage.direction.x, 1.0f, 1e-5f);
    EXPECT_EQ(back.creature, &DamageLog::Player());
    EXPECT_NEAR(back.damage.amount, 0.05f * c.damage, 0.005f);
    EXPECT_EQ(back.damage.source, &victim);
    EXPECT_NEAR(back.damage.direction.x, -1.0f, 1e-5f);
  }
  EXPECT_NEAR(50.0f * 8000.0f / 18000.0f, 22.2f, 0.05f);
  // A rammed material without a suggested mass takes nothing.
  DamageLog::Hits().clear();
  rammed.suggestedMass = 0.0f;
  plCollisionEvent event;
  event.material = &rammed;
  event.otherEntity = &other;
  event.impulse = 30000.0f;
  handler->ObjectCollisionHandler(event);
  EXPECT_TRUE(DamageLog::Hits().empty());
  EXPECT_EQ(handler->materialTypeBits, 0x8);
}

TEST_F(CarCollisions, HardLandingsHurtThePlayer) {
  // Threshold T = 2 (a height), factor 10: h = vz^2 / 29.4.
  struct Case {
    float height, damage;
  };
  const Case cases[] = {{1.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 20.0f}, {6.0f, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    DamageLog::Hits().clear();
    physics->Body().SetVelocity(mlVector3D(0.0f, 0.0f, -std::sqrt(c.height * 29.4000015f)));
    plCollisionEvent event;
    event.normal = mlVectorZ;
    event.position = mlVector3D(1.0f, 2.0f, 0.0f);
    handler->SceneCollisionHandler(event);
    if (c.damage == 0.0f) {
      EXPECT_TRUE(DamageLog::Hits().empty());
      continue;
    }
    ASSERT_EQ(DamageLog::Hits().size(), 1u);
    EXPECT_NEAR(DamageLog::Hits()[0].damage.amount, c.damage, 1e-3f * c.damage);
    EXPECT_EQ(DamageLog::Hits()[0].damage.type, 0x4000);
    EXPECT_EQ(DamageLog::Hits()[0].damage.code, 0x43);
    EXPECT_EQ(DamageLog::Hits()[0].creature, &DamageLog::Player());
  }
  // A character without a landing threshold above 0 takes no landing damage, however hard.
  static const reGameServices noThreshold{nullptr, nullptr, &DamageLog::FirstPlayer,
                                          [](float& threshold, float& factor) {
                                            threshold = 0.0f;
                                            factor = 10.0f;
                                            return true;
                                          },
                                          &DamageLog::Take, nullptr};
  reSetGameServices(&noThreshold);
  DamageLog::Hits().clear();
  physics->Body().SetVelocity(mlVector3D(0.0f, 0.0f, -30.0f));
  handler->SceneCollisionHandler(plCollisionEvent());
  EXPECT_TRUE(DamageLog::Hits().empty());
  // Nor does anyone without a first player.
  reSetGameServices(nullptr);
  handler->SceneCollisionHandler(plCollisionEvent());
  EXPECT_EQ(handler->materialTypeBits, 0);
}

}  // namespace
