/*
 * Takes one wheel through the stages of its update by hand and checks the tyre force curve, grip,
 * ground contact, slips, tyre forces, spin and roll angle. The fixture loads the data a wheel
 * reads, points the wheel at the front axle of a precalculated car and gives it its nominal load.
 * No whole physics step runs, so a test has to set what an earlier stage would have left behind.
 * In particular the grip must be worked out before the tyre forces, which are limited by it.
 */
#include "vehicle/RE_CarWheelState.h"

#include "tests/support/TS_VehicleFiles.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_GameServices.h"
#include "vehicle/RE_TrackPhysicsData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(TyreForceCurve, RisesPeaksAndSettlesInASlide) {
  EXPECT_EQ(reCarWheelState::ForceFraction(0.0f), 0.0f);
  // Both pieces meet at pi.
  const float pi = 3.1415927f;
  // The lower piece is a cubic, 1.10196 s - 0.407011 s^2 + 0.050078 s^3. At pi this is 3.4619 -
  // 4.0170 + 1.5527 = 0.9976.
  const float below = pi * (1.10196f + pi * (-0.407011f + 0.050078f * pi));
  EXPECT_NEAR(below, 0.9976f, 1e-4f);
  EXPECT_NEAR(reCarWheelState::ForceFraction(pi), 0.9976f, 1e-4f);
  // The largest float below pi, so both sides of the joint are tried and a jump between the pieces
  // would show.
  EXPECT_NEAR(reCarWheelState::ForceFraction(std::nextafter(pi, 0.0f)), 0.9976f, 1e-4f);
  // From here on the fraction is flat: a tyre in a full slide keeps 0.82 of its grip however large
  // the slip.
  EXPECT_EQ(reCarWheelState::ForceFraction(53.2f), 0.82f);
  EXPECT_EQ(reCarWheelState::ForceFraction(1e6f), 0.82f);
  float peak = 0.0f;
  // Steps of 0.01 are fine enough to find the top of the curve, which must be close to 1 because
  // the result is a fraction of full grip.
  for (float s = 0.0f; s < 6.0f; s += 0.01f) peak = std::max(peak, reCarWheelState::ForceFraction(s));
  EXPECT_NEAR(peak, 1.0f, 0.02f);
}

class WheelState : public ::testing::Test {
 protected:
  void SetUp() override {
    // A local root is enough, since all three files are read before SetUp returns.
    tsTempDataRoot root;
    root.Write("physics/workshopData.txt", ts::SamplePhysicsFile("workshopData.txt"));
    root.Write("physics/trackPhysicsData.txt", ts::SamplePhysicsFile("trackPhysicsData.txt"));
    root.Write("physics/valcor.txt", ts::SamplePhysicsFile("valcor.txt"));
    limits = std::make_unique<reCarPhysicsWorkshopData>();
    limits->Load("workshopData.txt");
    track = std::make_unique<reTrackPhysicsData>();
    track->Load("trackPhysicsData.txt");
    ASSERT_TRUE(car.Load("valcor", "valcor", "physics\\", false, true));
    // This Load does not go through a database, so the precalculation is done here. It has to come
    // before the wheel uses car.wheels[0], whose position it fills in.
    car.DoPrecalculations();
    workshop = std::make_unique<reCarPhysicsWorkshop>();
    workshop->SetReferenceData(&car, nullptr);
    // A multiplier of 1 keeps the workshop's tuning from scaling the grip values compared in the
    // tests.
    workshop->gripMultiplier.SetValue(1.0f);
    // The wheel is given addresses of the car and the workshop, so both are fixture members,
    // declared before the wheel and destroyed after it.
    wheel.InitialiseInternalPointers(&car.wheels[0], &car.frontWheels, &car, workshop.get());
    wheel.nominalLoad = car.frontWheels.staticWheelLoad;
    wheel.load = wheel.nominalLoad;
    wheel.surfaceType = reTrackPhysicsData::kRoad;
  }
  void TearDown() override { reSetGameServices(nullptr); }

  std::unique_ptr<reCarPhysicsWorkshopData> limits;
  std::unique_ptr<reTrackPhysicsData> track;
  reCarStaticData car;
  std::unique_ptr<reCarPhysicsWorkshop> workshop;
  reCarWheelState wheel;
};

TEST_F(WheelState, GripCircleFallsWithLoadWithinHalfAndFullGrip) {
  // The grip at nominal load on level ground, which the table below uses as its unit.
  const float mu0 = car.frontWheels.frictionCoef * wheel.GripFactor();
  struct Case {
    float loads;  // in nominal loads
    float grip;   // in mu0
  };
  // Grip falls by a tenth for each nominal load above the first and is held between 0.5 and 1.
  // Three loads give 1 - 0.2 = 0.8; ten would give 0.1 and are raised to 0.5; half a load would
  // give 1.05 and is cut to 1.
  const Case cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {2.0f, 0.9f}, {3.0f, 0.8f}, {10.0f, 0.5f}, {0.0f, 1.0f}};
  for (const Case& c : cases) {
    wheel.load = c.loads * wheel.nominalLoad;
    wheel.CalculateGripCircle();
    EXPECT_NEAR(wheel.grip, c.grip * mu0, 1e-4f) << c.loads;
    // The circle still grows with load although the grip falls: two loads at 0.9 give 1.8 times
    // the nominal force.
    EXPECT_NEAR(wheel.gripCircle, wheel.load * wheel.grip, 1e-2f) << c.loads;
  }
  // Without a nominal load nothing is divided by it.
  wheel.nominalLoad = 0.0f;
  wheel.CalculateGripCircle();
  EXPECT_TRUE(std::isfinite(wheel.grip));
  EXPECT_EQ(wheel.SkiddingRate(), 0.0f);
}

TEST_F(WheelState, GroundSteeperThan45DegreesBarelyGrips) {
  const float level = wheel.GripFactor();
  EXPECT_GT(level, 0.5f);
  const float angles[] = {0.0f, 30.0f, 44.0f, 46.0f, 60.0f, 90.0f};
  for (float degrees : angles) {
    const float a = degrees * 0.0174532924f;
    // A unit normal leaning by the angle in the x-z plane, so its share along world Z is the
    // cosine: 0.719 at 44 degrees, 0.695 at 46, with the limit of 0.7071 in between.
    wheel.groundNormal = mlVector3D(std::sin(a), 0.0f, std::cos(a));
    // The change is a step: full grip below the limit and 0.001 beyond it, with nothing in
    // between.
    EXPECT_EQ(wheel.GripFactor(), degrees < 45.0f ? level : 0.001f) << degrees;
  }
  // Steepness is measured against the game's up vector at the wheel, not world Z.
  static reGameServices tilted{[](const mlVector3D&) { return mlVector3D(0.70710678f, 0.0f, 0.70710678f); }, nullptr};
  reSetGameServices(&tilted);
  wheel.groundNormal = mlVector3D(0.70710678f, 0.0f, 0.70710678f);
  EXPECT_EQ(wheel.GripFactor(), level);
  // World Z is 45 degrees from the tilted up vector, right on the limit, and still has full grip.
  wheel.groundNormal = mlVectorZ;
  EXPECT_EQ(wheel.GripFactor(), level);
  // This normal is at right angles to the tilted up vector, though only 45 degrees from world Z.
  wheel.groundNormal = mlVector3D(-0.70710678f, 0.0f, 0.70710678f);
  EXPECT_EQ(wheel.GripFactor(), 0.001f);
}

TEST_F(WheelState, ThreeMissesInARowLeaveTheGround) {
  mlMatrix3x4 body = mlMatrix3x4Identity;
  // A close hit stays in force through two misses; the third puts the wheel in the air at full droop.
  wheel.suspensionLength = 0.01f;
  wheel.onGround = true;
  for (int miss = 1; miss <= 3; ++miss) {
    // The null last argument means that no ground was hit in this frame, which counts as a miss.
    wheel.GenerateWheelState(body, 0.0f, nullptr);
    EXPECT_EQ(wheel.missCount, miss);
    EXPECT_EQ(wheel.onGround, miss < 3) << miss;
  }
  // Suspension length has the opposite sign to the spring limits, so full droop is minus the lower
  // limit.
  EXPECT_FLOAT_EQ(wheel.suspensionLength, -car.frontWheels.springLowerLimit);
}

TEST_F(WheelState, SurfaceWordsAboveTheKindsKeepTheirKinds) {
  mlMatrix3x4 body = mlMatrix3x4Identity;
  // A bit above the surface kinds is added; the call must strip it and leave plain grass, even
  // though this frame has no hit.
  wheel.surfaceType = 0x08000000u | reTrackPhysicsData::kGrass;
  wheel.GenerateWheelState(body, 0.0f, nullptr);
  EXPECT_EQ(wheel.surfaceType, reTrackPhysicsData::kGrass);
  wheel.surfaceType = reTrackPhysicsData::kSand;
  wheel.GenerateWheelState(body, 0.0f, nullptr);
  EXPECT_EQ(wheel.surfaceType, reTrackPhysicsData::kSand);
}

TEST_F(WheelState, AtRestTheSlipsSettleAndTheTyreGivesNoForce) {
  // The slip direction is a unit vector, sideways part first and forward part second: 0.64 + 0.36
  // = 1. With no contact speed and no spin it has to turn to (0, 1).
  wheel.slipDirection[0] = 0.8f;
  wheel.slipDirection[1] = 0.6f;
  wheel.slipRatio = 0.9f;
  for (int i = 0; i < 60; ++i) wheel.CalculateWheelSlipAngles();
  EXPECT_NEAR(wheel.slipDirection[0], 0.0f, 1e-3f);
  EXPECT_NEAR(wheel.slipDirection[1], 1.0f, 1e-3f);
  EXPECT_NEAR(wheel.slipRatio, 0.0f, 1e-6f);
  // The slips above only come close to their rest values, so they are set exactly before checking
  // for a force of exactly zero.
  wheel.slipDirection[0] = 0.0f;
  wheel.slipDirection[1] = 1.0f;
  wheel.slipRatio = 0.0f;
  wheel.CalculateGripCircle();
  wheel.TyreForcesMagicFormula(nullptr, 1.0f / 60.0f);
  EXPECT_EQ(wheel.longitudinalForce, 0.0f);
  EXPECT_EQ(wheel.lateralForce, 0.0f);
}

TEST_F(WheelState, SlidingTyreForcesStayInsideTheFrictionLimit) {
  wheel.CalculateGripCircle();
  // The greatest force the tyre may give in any direction, so it applies to both parts taken
  // together.
  const float limit = wheel.grip * wheel.load;
  // Each pair is the slip ratio and the sideways slip for a forward part of 1.
  const float slips[][2] = {{0.05f, 0.0f}, {0.0f, 0.1f}, {0.3f, 0.3f}, {-1.0f, 0.5f}, {5.0f, -2.0f}};
  for (const auto& slip : slips) {
    wheel.slipRatio = slip[0];
    const float length = std::sqrt(slip[1] * slip[1] + 1.0f);
    // Dividing by the length makes the direction a unit vector: a sideways slip of -2 has length
    // 2.236 and gives (-0.894, 0.447).
    wheel.slipDirection[0] = slip[1] / length;
    wheel.slipDirection[1] = 1.0f / length;
    wheel.TyreForcesMagicFormula(nullptr, 1.0f / 60.0f);
    const float total = std::hypot(wheel.lateralForce, wheel.longitudinalForce);
    EXPECT_LE(total, limit * 1.001f) << slip[0] << " " << slip[1];
    EXPECT_GT(total, 0.0f);
    // The force opposes neither slip: its signs follow them.
    if (slip[0] != 0.0f) {
      EXPECT_EQ(wheel.longitudinalForce > 0.0f, slip[0] > 0.0f);
    }
    if (slip[1] != 0.0f) {
      EXPECT_EQ(wheel.lateralForce > 0.0f, slip[1] > 0.0f);
    }
  }
  // No friction limit: no force; no load: the forces decay by a third.
  wheel.grip = 0.0f;
  wheel.TyreForcesMagicFormula(nullptr, 1.0f / 60.0f);
  EXPECT_EQ(wheel.lateralForce, 0.0f);
  // The grip is still zero from above, yet the force shrinks to two thirds, 300 to 200, and is not
  // cleared: the missing load is dealt with before the missing grip.
  wheel.longitudinalForce = 300.0f;
  wheel.load = 0.0f;
  wheel.TyreForcesMagicFormula(nullptr, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(wheel.longitudinalForce, 200.0f);
}

TEST_F(WheelState, BrakeThatReversesTheSpinLocksTheWheelUntilReleased) {
  wheel.contactVelocity = mlVector3D(10.0f, 0.0f, 0.0f);
  // Spin that matches a ground speed of 10, so the wheel starts out rolling freely.
  wheel.angularVelocity = 10.0f / car.frontWheels.radius;
  // Far more than is needed to stop the wheel in one step. The spin is held at zero and not
  // carried on into reverse.
  wheel.brakeTorque = -100000.0f;
  wheel.CalculateVelocity(1.0f / 60.0f);
  EXPECT_TRUE(wheel.locked);
  EXPECT_EQ(wheel.angularVelocity, 0.0f);
  wheel.CalculateVelocity(1.0f / 60.0f);
  EXPECT_TRUE(wheel.locked);
  wheel.brakeTorque = 0.0f;
  // A negative tyre force turns the wheel forwards, so with the brake released the spin becomes
  // positive and the lock ends.
  wheel.longitudinalForce = -200.0f;
  wheel.CalculateVelocity(1.0f / 60.0f);
  EXPECT_FALSE(wheel.locked);
  EXPECT_GT(wheel.angularVelocity, 0.0f);
  // Speeding up towards the rolling speed stops at it.
  wheel.longitudinalForce = -1e6f;
  // A left-over slip that must be cleared once the wheel reaches rolling speed.
  wheel.slipRatio = 0.4f;
  wheel.CalculateVelocity(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(wheel.angularVelocity, 10.0f / car.frontWheels.radius);
  EXPECT_EQ(wheel.slipRatio, 0.0f);
}

TEST_F(WheelState, RollAngleWrapsAndSkidRateScalesWithLoad) {
  // The roll angle runs against the sign of the spin: -30 for 0.1 s adds 3.0. The second step
  // reaches 6.0, past pi, and a full turn is taken off, leaving about -0.283.
  wheel.angularVelocity = -30.0f;
  wheel.CalculateWheelRollAngles(0.1f);
  EXPECT_NEAR(wheel.rollAngle, 3.0f, 1e-4f);
  wheel.CalculateWheelRollAngles(0.1f);
  EXPECT_NEAR(wheel.rollAngle, 6.0f - 6.2831855f, 1e-4f);
  // A step of 10000 radians is too large to be brought back by taking off one turn, and the angle
  // is set to 0.
  wheel.angularVelocity = -1e5f;
  wheel.CalculateWheelRollAngles(0.1f);
  EXPECT_EQ(wheel.rollAngle, 0.0f);

  wheel.skid = 1.0f;
  wheel.load = wheel.nominalLoad;
  EXPECT_FLOAT_EQ(wheel.SkiddingRate(), 1.0f);
  wheel.load = 0.5f * wheel.nominalLoad;
  // At full skid the rate fits (load share - 0.1) / 0.9. Half the load gives 0.4 / 0.9, the
  // nominal load exactly 1.
  EXPECT_FLOAT_EQ(wheel.SkiddingRate(), 0.4f / 0.9f);
  wheel.skid = 0.05f;
  EXPECT_EQ(wheel.SkiddingRate(), 0.0f);
}

}  // namespace
