// The disc's "valcor" driven on a long flat world and on the sample level: the automatic gearbox, the
// brakes, reverse and neutral, the speed limit and the ramp.
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"
#include "tests/vehicle/RE_VehicleFixture.h"

#include "foundation/maths/ML_Scalar.h"

#include <algorithm>
#include <cmath>
#include <vector>



namespace {

// Strips of flat ground 200 m long and 40 m wide from x = -100 up to x = 3900.
std::vector<ts::StripData> LongFlatWorld() {
  std::vector<ts::StripData> strips;
  for (float x = -100.0f; x < 3900.0f; x += 200.0f) {
    strips.push_back(ts::FlatStrip(x, -20.0f, x + 200.0f, 20.0f, 0.0f, "Ground"));
  }
  return strips;
}

class CarDriving : public ts::CarPhysicsFixture {
 protected:
  void SetUp() override {
    CarPhysicsFixture::SetUp();
    static const reGameServices services{nullptr, &ts::SceneHeight};
    reSetGameServices(&services);
    workshop->automaticGearbox = true;
  }
  void Place(float x, float y, float heading) {
    physics->Reset();
    physics->TeleportCar(mlVector3D(x, y, 1.0f), mlQuaternion(mlVectorZ, heading));
    physics->PutOnGround();
    physics->PostCollisionUpdate();
  }
  void Pedals(float accelerator, float brake) {
    physics->SetAccelPosition(accelerator);
    physics->SetBrakePosition(brake);
  }
  float Speed() const { return physics->localVelocity.x; }
  ts::CollisionSceneRun scene;
};

TEST_F(CarDriving, ShiftsUpToTheTopGearBrakesToAStopAndReverses) {
  ASSERT_NE(ts::LoadStripScene(LongFlatWorld(), {"Ground"}), nullptr);
  Place(0.0f, 0.0f, 0.0f);
  const int top = car.engine.nGears;
  ASSERT_EQ(top, 6);
  // Accelerator held: each shift one gear up, at a higher speed than the one before, never past the limit.
  int gear = 0;
  float shiftSpeed = -1.0f;
  float fastest = 0.0f;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Pedals(1.0f, 0.0f);
    Frame();
    fastest = std::max(fastest, physics->Body().GetVelocity().Magnitude());
    if (physics->GetGear() == gear) continue;
    ASSERT_EQ(physics->GetGear(), gear + 1) << "at " << frame / 60.0f << " s";
    EXPECT_GT(Speed(), shiftSpeed) << "into gear " << physics->GetGear();
    gear = physics->GetGear();
    shiftSpeed = Speed();
  }
  EXPECT_EQ(gear, top);
  EXPECT_GT(Speed(), 60.0f);
  EXPECT_LE(fastest, car.ultimateMaxSpeed + 1e-3f);
  EXPECT_EQ(physics->wheelsOnGround, 4);

  // The brake stops it, the box dropping to neutral on the way; held at a standstill in neutral, reverse
  // goes in once 0.12 s have passed.
  float stoppedInNeutral = -1.0f;
  float intoReverse = -1.0f;
  for (int step = 0; step < 60 * 20 && intoReverse < 0.0f; ++step) {
    Pedals(0.0f, 1.0f);
    Frame();
    const float t = step * kStep;
    const bool still = physics->Body().GetVelocity().Magnitude() < 0.5f;
    if (physics->GetGear() == 0 && still && stoppedInNeutral < 0.0f) stoppedInNeutral = t;
    if (physics->GetGear() == -1) intoReverse = t;
    ASSERT_FALSE(physics->GetGear() == -1 && stoppedInNeutral < 0.0f);
  }
  EXPECT_LT(physics->Body().GetVelocity().Magnitude(), 0.01f);
  ASSERT_GE(stoppedInNeutral, 0.0f);
  ASSERT_GE(intoReverse, 0.0f);
  EXPECT_GE(intoReverse - stoppedInNeutral, 0.12f - 1e-4f);
  EXPECT_LE(intoReverse - stoppedInNeutral, 0.12f + 2.0f * kStep);
  EXPECT_FLOAT_EQ(physics->speedLimit, car.maxReverseSpeed);
}

TEST_F(CarDriving, BothPedalsReleasedInFirstAtIdleDropToNeutral) {
  ASSERT_NE(ts::LoadStripScene(LongFlatWorld(), {"Ground"}), nullptr);
  for (const bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "automatic" : "manual");
    workshop->automaticGearbox = automatic;
    Place(0.0f, 0.0f, 0.0f);
    // A touch of the accelerator pulls away in first.
    Pedals(0.3f, 0.0f);
    Frame();
    ASSERT_EQ(physics->GetGear(), 1);
    int frame = 0;
    for (; frame < 60 * 5 && physics->GetGear() != 0; ++frame) {
      Pedals(0.0f, 0.0f);
      Frame();
    }
    EXPECT_EQ(physics->GetGear(), 0);
    EXPECT_FLOAT_EQ(physics->engine.normalisedSpeed, car.engine.idleVel);
    EXPECT_EQ(physics->engine.clutchState, reCarEngineState::Clutch_Open);
  }
}

TEST_F(CarDriving, ClimbsTheSampleLevelsRamp) {
  ASSERT_NE(ts::LoadCollisionWorld(ts::SampleCollisionWorld()), nullptr);
  // The pool's water beside the road (to x = 4.5, 1 m deep) is water, as the level's material database makes
  // it: the car's probes look through it.
  plCollisionMaterial* water = plCollisionScene::FindSceneMaterial("Water");
  ASSERT_NE(water, nullptr);
  water->surfaceType = 0x40000;
  // The ramp rises 1 m from y = 2 to y = 6 between x = 4 and 6 (a slope of 14 degrees under the car's
  // gravity of three g) and ends in a drop; the car starts on the ground before it, heading up it.
  Place(5.0f, -4.0f, mlHalfPi);
  float highest = 0.0f;
  for (int frame = 0; frame < 60 * 4 && physics->Body().GetPosition().y < 5.5f; ++frame) {
    Pedals(1.0f, 0.0f);
    Frame();
    if (physics->wheelsOnGround == 4) highest = std::max(highest, physics->Body().GetPosition().z);
    EXPECT_NEAR(physics->Body().GetPosition().x, 5.0f, 0.2f);
  }
  EXPECT_GT(physics->Body().GetPosition().y, 5.5f);
  // All four wheels on the slope at once: the body some 0.6 m up, its nose raised.
  EXPECT_GT(highest, 0.6f);
}

// A car left with both pedals released on flat ground comes to rest and stays there, whichever way it was
// rolling and however slowly: the rolling resistance holds it both ways, and a slow roll, where the
// resistance's fade gives almost nothing, is stopped rather than kept up for ever.
TEST_F(CarDriving, LeftWithThePedalsReleasedOnFlatGroundItComesToRestAndStays) {
  ASSERT_NE(ts::LoadStripScene(LongFlatWorld(), {"Ground"}), nullptr);
  for (const float start : {6.0f, 0.9f, 0.27f, 0.05f, -0.05f, -0.27f, -0.9f, -6.0f}) {
    SCOPED_TRACE("rolling at " + std::to_string(start) + " m/s");
    Place(500.0f, 0.0f, 0.0f);
    physics->Body().SetVelocity(mlVector3D(start, 0.0f, 0.0f));
    // Its speed keeps falling, never turning it the other way, until it is at rest.
    float previous = std::fabs(start);
    for (int frame = 0; frame < 60 * 60; ++frame) {
      Pedals(0.0f, 0.0f);
      Frame();
      ASSERT_EQ(physics->GetGear(), 0) << "at " << frame / 60.0f << " s";
      ASSERT_GE(Speed() * start, -1e-3f) << "at " << frame / 60.0f << " s";
      ASSERT_LE(std::fabs(Speed()), previous + 1e-3f) << "at " << frame / 60.0f << " s";
      previous = std::fabs(Speed());
    }
    EXPECT_LT(physics->Body().GetVelocity().Magnitude(), 0.005f);
    // Parked: ten more seconds move it less than a centimetre.
    const mlVector3D parked = physics->Body().GetPosition();
    for (int frame = 0; frame < 60 * 10; ++frame) {
      Pedals(0.0f, 0.0f);
      Frame();
    }
    EXPECT_LT((physics->Body().GetPosition() - parked).Magnitude(), 0.01f);
    EXPECT_EQ(physics->wheelsOnGround, 4);
  }
}

// Left facing up a slope of 10 degrees, the car rolls back down it (the resistance holds no such slope) and
// out across the flat ground behind, and there it comes to rest and stays.
TEST_F(CarDriving, LeftOnASlopeItRollsBackDownAndComesToRestOnTheFlatBehind) {
  const float rise = 10.0f * std::tan(10.0f * mlPi / 180.0f);
  ASSERT_NE(ts::LoadStripScene({ts::FlatStrip(-400.0f, -20.0f, 0.0f, 20.0f, 0.0f, "Ground"),
                                ts::Quad(mlVector3D(0.0f, -20.0f, 0.0f), mlVector3D(0.0f, 20.0f, 0.0f),
                                         mlVector3D(10.0f, -20.0f, rise), mlVector3D(10.0f, 20.0f, rise), "Ground")},
                               {"Ground"}),
           nullptr);
  physics->Reset();
  physics->TeleportCar(mlVector3D(6.0f, 0.0f, 2.0f), mlQuaternion(mlVectorY, -10.0f * mlPi / 180.0f));
  physics->PutOnGround();
  physics->PostCollisionUpdate();
  float fastest = 0.0f;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    Pedals(0.0f, 0.0f);
    Frame();
    fastest = std::max(fastest, -Speed());
  }
  EXPECT_GT(fastest, 3.0f) << "it rolled back down the slope";
  EXPECT_LT(physics->Body().GetPosition().x, -5.0f);
  EXPECT_LT(physics->Body().GetVelocity().Magnitude(), 0.005f);
  const mlVector3D parked = physics->Body().GetPosition();
  for (int frame = 0; frame < 60 * 10; ++frame) {
    Pedals(0.0f, 0.0f);
    Frame();
  }
  EXPECT_LT((physics->Body().GetPosition() - parked).Magnitude(), 0.01f);
}

}  // namespace
