/*
 * Checks the car's physics in two ways. The tests on the CarPhysics fixture set inputs such as
 * wheelsOnGround, velocity or punctures by hand, call a stage of the step directly and compare the
 * resulting force, torque, sag or mass with worked numbers. The tests on CarOnSampleWorld first
 * load a collision world and a height service, then let the car settle or drop and look at where
 * it ends up. Within a test the car keeps its state from call to call, so latches, teleportState
 * and torque already on the body make the order of calls matter.
 */
#include "vehicle/RE_CarPhysics.h"

#include "tests/vehicle/RE_VehicleFixture.h"

#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_VehicleFiles.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_CarStaticPhysicsDatabase.h"
#include "vehicle/RE_GameServices.h"
#include "vehicle/RE_TrackPhysicsData.h"
#include "vehicle/RE_VersionManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

namespace {

constexpr float kStep = 1.0f / 60.0f;
using ts::SceneHeight;
using CarPhysics = ts::CarPhysicsFixture;

TEST(CarBoost, FallsFrom150To200KilometresAnHour) {
  struct Case {
    float kmh, force;
  };
  // The force falls in a straight line by 1000 for each km/h above 150: 175 leaves 25 * 1000 =
  // 25000 and 199 leaves 1000. Rolling backwards counts as slow and gets the full force.
  const Case cases[] = {{0.0f, 50000.0f}, {149.0f, 50000.0f}, {175.0f, 25000.0f}, {199.0f, 1000.0f},
                        {200.0f, 0.0f},   {260.0f, 0.0f},     {-30.0f, 50000.0f}};
  for (const Case& c : cases) EXPECT_NEAR(reCarPhysics::BoostForce(c.kmh / 3.6f), c.force, 1.0f) << c.kmh;
}

TEST_F(CarPhysics, BoostNeedsAllFourWheelsDown) {
  physics->boost = true;
  for (int down = 0; down <= 4; ++down) {
    // Cleared on each pass, so that a force left by the pass before cannot stand in for this
    // one's.
    physics->bodyForce.SetZero();
    physics->wheelsOnGround = down;
    physics->ApplyBoost();
    EXPECT_FLOAT_EQ(physics->bodyForce.x, down == 4 ? 50000.0f : 0.0f) << down;
  }
}

TEST_F(CarPhysics, MassFollowsTheFuelBurnt) {
  const float full = car.mass + 110.0f;
  EXPECT_FLOAT_EQ(physics->Body().GetMass(), full);
  // 30 m/s for 1 s at an efficiency of 3000 (a workshop without stored handlings: no 6 % more).
  car.fuelEfficiency = 3000.0f;
  workshop->fuelConsumption = 1;
  physics->Body().SetVelocity(mlVector3D(30.0f, 0.0f, 0.0f));
  const float before = workshop->GetFuelRemaining();
  physics->UpdateFuelUse(1.0f);
  EXPECT_NEAR(before - workshop->GetFuelRemaining(), 0.01f, 1e-5f);
  // A unit of fuel weighs 0.75, so the 30 / 3000 = 0.01 burnt makes the body 0.0075 lighter.
  EXPECT_NEAR(full - physics->Body().GetMass(), 0.0075f, 1e-3f);
  EXPECT_FLOAT_EQ(physics->trip.distance, 30.0f);
  EXPECT_NEAR(physics->trip.measuredEfficiency, 3000.0f, 1.0f);
  // Each wheel's nominal load is its share of the car without the tank's weight.
  EXPECT_NEAR(physics->Wheel(0).nominalLoad,
              0.5f * 29.4f * car.frontWheels.loadShare * (physics->Body().GetMass() - 110.0f), 0.01f);
  workshop->SetFuelRemaining(-5.0f);
  // Less than nothing in the tank counts as empty. The body then loses the weight of all 60 units,
  // 45, but keeps the other 65 of the 110 added to the car's own mass.
  EXPECT_NEAR(physics->Body().GetMass(), car.mass + 110.0f - 0.75f * 60.0f, 1e-3f);
}

// The state runs 1 after the teleport, 2 after one Update and 0 after the next. UpdateFly puts it
// back to 2 from 0, as if one of the two steps had already passed.
TEST_F(CarPhysics, TeleportStateCountsTheNextTwoSteps) {
  physics->TeleportCar(mlVector3D(1.0f, 2.0f, 30.0f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(physics->teleportState, 1);
  EXPECT_EQ(physics->lastPosition.z, 30.0f);
  physics->Update(kStep);
  EXPECT_EQ(physics->teleportState, 2);
  physics->Update(kStep);
  EXPECT_EQ(physics->teleportState, 0);
  physics->UpdateFly(kStep);
  EXPECT_EQ(physics->teleportState, 2);
}

TEST_F(CarPhysics, NoTimeChangesNothing) {
  physics->TeleportCar(mlVector3D(0.0f, 0.0f, 30.0f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
  physics->Body().SetVelocity(mlVector3D(3.0f, 0.0f, 0.0f));
  for (float dt : {0.0f, -kStep}) {
    physics->Update(dt);
    physics->UpdateSlave(dt);
    physics->UpdateFly(dt);
    EXPECT_EQ(physics->Body().GetPosition().z, 30.0f);
    EXPECT_EQ(physics->Body().GetVelocity().x, 3.0f);
    EXPECT_EQ(physics->teleportState, 1);
    // Dividing 1 by a step of 0 would leave an infinity here for later forces to pick up.
    EXPECT_TRUE(std::isfinite(physics->inverseTimeStep));
  }
}

TEST_F(CarPhysics, PuncturesDropTheirCorners) {
  workshop->damageEnabled = true;
  for (int i = 0; i < 4; ++i) physics->Wheel(i).punctured = true;
  physics->WheelDamage();
  // The effects of the four punctures add up at each corner: -0.07 for its own, twice -0.02 for
  // the neighbours and +0.03 for the opposite one make -0.08.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(physics->Wheel(i).sag, -0.08f, 1e-6f) << i;
  // One puncture: its corner 0.07 down, the neighbours 0.02, the opposite corner 0.03 up.
  for (int i = 0; i < 4; ++i) physics->Wheel(i).punctured = i == 1;
  // The sag is worked out afresh from the flags. Were it added to the -0.08 of the first call,
  // none of the values below would match.
  physics->WheelDamage();
  const float sag[4] = {-0.02f, -0.07f, 0.03f, -0.02f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(physics->Wheel(i).sag, sag[i], 1e-6f) << i;
  EXPECT_EQ(physics->Wheel(1).deterioration, 1.0f);
  // With damage off the next step clears the punctures.
  workshop->damageEnabled = false;
  physics->StartUpdate(kStep);
  EXPECT_FALSE(physics->Wheel(1).punctured);
  EXPECT_EQ(physics->Wheel(1).deterioration, 0.0f);
}

TEST_F(CarPhysics, RatesDampedAsIfNoFasterThan1Point5) {
  const mlVector3D inertia = physics->Body().GetAngularMass();
  struct Case {
    float rate, damped;
  };
  const Case cases[] = {{3.0f, 1.5f}, {-3.0f, -1.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    // A new car for each case keeps the torque of the case before out of the sums.
    reCarPhysics fresh;
    fresh.Initialise(&car, workshop.get());
    fresh.Body().SetAngularVelocity(mlVector3D(c.rate, c.rate, 0.0f));
    fresh.wheelsOnGround = 1;
    fresh.RateDamping();
    // The torque is the square of the limited rate times the inertia, against the motion: a rate
    // of 3 counts as 1.5 and gives -2.25 * inertia, a rate of -3 gives +2.25 * inertia.
    // Multiplying by the absolute value keeps the sign that squaring would lose.
    EXPECT_NEAR(fresh.Body().GetTorque().x, -c.damped * std::fabs(c.damped) * inertia.x, 1e-2f) << c.rate;
    EXPECT_NEAR(fresh.Body().GetTorque().y, -c.damped * std::fabs(c.damped) * inertia.y, 1e-2f) << c.rate;
    fresh.wheelsOnGround = 0;
    const mlVector3D before = fresh.Body().GetTorque();
    fresh.RateDamping();
    EXPECT_EQ(fresh.Body().GetTorque().x, before.x);
  }
}

TEST_F(CarPhysics, LeavingTheGroundWhileRisingLosesRollAndPitchOnce) {
  const mlVector3D inertia = physics->Body().GetAngularMass();
  physics->wheelsOnGround = 0;
  // Set by hand because this test runs no Update; the torques expected below scale with it.
  physics->inverseTimeStep = 60.0f;
  physics->Body().SetVelocity(mlVector3D(0.0f, 0.0f, 2.0f));
  physics->Body().SetAngularVelocity(mlVector3D(1.0f, 0.5f, 0.0f));
  physics->ApplyAntiRoll();
  physics->ApplyAntiPitch();
  // Over one step of 1/60 this torque takes away 80 % of the roll rate, 1.0 down to 0.2. The pitch
  // torque takes away half, 0.5 down to 0.25.
  EXPECT_NEAR(physics->Body().GetTorque().x, -0.8f * inertia.x * 1.0f * 60.0f, 1.0f);
  EXPECT_NEAR(physics->Body().GetTorque().y, -0.5f * inertia.y * 0.5f * 60.0f, 1.0f);
  // Later steps of the same flight add nothing.
  const mlVector3D once = physics->Body().GetTorque();
  physics->ApplyAntiRoll();
  physics->ApplyAntiPitch();
  EXPECT_EQ(physics->Body().GetTorque().x, once.x);
  EXPECT_EQ(physics->Body().GetTorque().y, once.y);
  // Landing re-arms them; leaving the ground while falling gets no correction.
  physics->wheelsOnGround = 2;
  physics->ApplyAntiRoll();
  physics->ApplyAntiPitch();
  EXPECT_FALSE(physics->antiRollLatch);
  physics->wheelsOnGround = 0;
  physics->Body().SetVelocity(mlVector3D(0.0f, 0.0f, -2.0f));
  physics->ApplyAntiRoll();
  physics->ApplyAntiPitch();
  EXPECT_EQ(physics->Body().GetTorque().x, once.x);
  // The latch is set by leaving the ground, even when falling means no torque is added. A car that
  // starts to rise later in the same flight therefore stays uncorrected until it lands.
  EXPECT_TRUE(physics->antiRollLatch);
}

class CarOnSampleWorld : public CarPhysics {
 protected:
  void SetUp() override {
    CarPhysics::SetUp();
    ASSERT_NE(ts::LoadCollisionWorld(ts::SampleCollisionWorld()), nullptr);
    // Static, so that the address handed over stays valid after SetUp returns.
    static const reGameServices services{nullptr, &SceneHeight};
    reSetGameServices(&services);
  }
  // The angle of the body's x axis in the ground plane, between -pi and pi. The headings in the
  // cases below stay inside that range, so they can be compared without wrapping.
  static float Heading(const reCarBody& body) { return std::atan2(body.GetMatrix().row0.y, body.GetMatrix().row0.x); }
  ts::CollisionSceneRun scene;
};

TEST_F(CarOnSampleWorld, PutOnGroundSettlesTheCarJustAboveTheGround) {
  struct Case {
    float x, y, heading;
  };
  // Headings either way, off-centre, over a diagonal, on the seams between ground cells and strips.
  const Case cases[] = {{-5.0f, -5.0f, 0.0f}, {-3.99f, -4.99f, 1.2f}, {-6.01f, -3.99f, -2.5f},
                        {-4.0f, -5.0f, 0.4f},  {-5.0f, -4.0f, 3.0f},   {-6.0f, -6.0f, -0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " heading " << c.heading);
    physics->TeleportCar(mlVector3D(c.x, c.y, 1.5f), mlQuaternion(mlVectorZ, c.heading));
    physics->PutOnGround();
    const reCarBody& body = physics->Body();
    // Placed 0.06 up, where the disc's car rests on its springs: the 24 settling steps leave it there.
    EXPECT_NEAR(body.GetPosition().z, 0.06f, 0.001f);
    EXPECT_EQ(body.GetVelocity().MagnitudeSquared(), 0.0f);
    EXPECT_EQ(body.GetAngularVelocity().MagnitudeSquared(), 0.0f);
    EXPECT_NEAR(Heading(body), c.heading, 0.01f);
    EXPECT_NEAR(body.GetMatrix().row2.z, 1.0f, 1e-3f);
  }
}

TEST_F(CarOnSampleWorld, PutOnGroundOverEmptySpaceChangesNothing) {
  physics->TeleportCar(mlVector3D(500.0f, 500.0f, 3.0f), mlQuaternion(mlVectorZ, 0.7f));
  physics->Body().SetVelocity(mlVector3D(1.0f, 0.0f, 0.0f));
  physics->PutOnGround();
  EXPECT_EQ(physics->Body().GetPosition().z, 3.0f);
  // Where PutOnGround finds ground it clears the velocity, so a speed still at 1 shows that it
  // gave up before touching the body.
  EXPECT_EQ(physics->Body().GetVelocity().x, 1.0f);
  EXPECT_NEAR(Heading(physics->Body()), 0.7f, 1e-4f);
}

TEST_F(CarOnSampleWorld, DroppedCarComesToRestLevelOnItsWheels) {
  struct Case {
    float x, y, heading, roll;
  };
  const Case cases[] = {{-5.0f, -5.0f, 0.0f, 0.0f}, {-4.0f, -5.0f, 0.8f, 0.1f}, {-6.0f, -3.0f, -2.0f, -0.08f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " heading " << c.heading << " roll " << c.roll);
    // The cases share one car, so the motion and wheel state left by the last drop must go first.
    physics->SetZeroState();
    const mlQuaternion yaw(mlVectorZ, c.heading), roll(mlVectorX, c.roll);
    // 0.56 is half a metre above the 0.06 at which the car rests on its springs.
    physics->TeleportCar(mlVector3D(c.x, c.y, 0.56f), yaw * roll);
    physics->PostCollisionUpdate();
    for (int frame = 0; frame < 180; ++frame) Frame();
    const reCarBody& body = physics->Body();
    EXPECT_EQ(physics->wheelsOnGround, 4);
    EXPECT_NEAR(body.GetMatrix().row2.z, 1.0f, 1e-3f);
    EXPECT_LT(body.GetVelocity().Magnitude(), 0.05f);
    EXPECT_LT(body.GetAngularVelocity().Magnitude(), 0.05f);
    for (int i = 0; i < 4; ++i) {
      // At rest each spring must carry its own wheel's share within 1 %; a car leaning on one
      // corner could still pass the checks on speed.
      EXPECT_NEAR(physics->Wheel(i).load, physics->Wheel(i).nominalLoad, 0.01f * physics->Wheel(i).nominalLoad) << i;
    }
  }
}

}  // namespace
