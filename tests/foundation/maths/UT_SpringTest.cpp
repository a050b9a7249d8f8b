/*
 * Checks springs over a scalar, an angle, a 3D vector and an orientation against hand-worked
 * damping values, a single integration step and their behaviour over many steps. Each test builds
 * a spring from a start value, a stiffness and a damping, writes the public target, velocity or
 * stiffness fields directly where it needs to, and then steps it with Update. Where a mass is set,
 * that comes before the damping, because critical damping depends on both stiffness and mass.
 */
#include "foundation/maths/UT_Spring.h"

#include "foundation/maths/UT_AngleSpring.h"
#include "foundation/maths/UT_OrientationSpring.h"
#include "foundation/maths/UT_Spring3D.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(UtilitySpring, CriticalDampingAndRatios) {
  utSpring spring(0.0f, 1.0f, 0.0f);
  spring.SetCriticalDamping();
  EXPECT_EQ(spring.m_damping, 2.0f);
  spring.SetDamping_ViaRatio(0.5f);
  EXPECT_EQ(spring.m_damping, 1.0f);

  utAngleSpring angle(0.0f, 9.0f, 0.0f);
  angle.SetMass(4.0f);
  EXPECT_EQ(angle.m_inverseMass, 0.25f);
  // Critical damping is 2 * sqrt(stiffness * mass), here 2 * sqrt(9 * 4) = 12; a mass of 1 would
  // give 6.
  angle.SetCriticalDamping();
  EXPECT_EQ(angle.m_damping, 12.0f);

  utSpring3D spring3D(mlVector3DZero, 4.0f, 0.0f);
  // The ratio scales the critical value on each axis: 1.5 * 2 * sqrt(4) = 6.
  spring3D.SetDamping_ViaRatio(1.5f);
  EXPECT_TRUE(ts::VectorNear(spring3D.m_damping, mlVector3D(6.0f, 6.0f, 6.0f), 0.0f));

  utOrientationSpring orientation(mlQuaternionIdentity, 16.0f, 0.0f);
  orientation.SetCriticalDamping();
  EXPECT_EQ(orientation.m_damping, 8.0f);
}

TEST(UtilitySpring, OneStepFollowsTheIntegrator) {
  utSpring spring(2.0f, 20.0f, 9.0f);
  spring.m_target = 1.0f;
  spring.m_velocity = 0.5f;
  const float dt = 1.0f / 30.0f;
  // Acceleration is taken from the state before the step: -(1 * 20) - 9 * 0.5 = -24.5. The new
  // value must also use the old velocity of 0.5, so updating the velocity first would fail the
  // check below.
  const float a = (-(2.0f - 1.0f) * 20.0f - 9.0f * 0.5f) * 1.0f;
  spring.Update(dt);
  EXPECT_FLOAT_EQ(spring.m_value, 2.0f + 0.5f * dt + 0.5f * a * dt * dt);
  EXPECT_FLOAT_EQ(spring.m_velocity, 0.5f + a * dt);
}

TEST(UtilitySpring, RestsAtItsTargetAndSettlesOnIt) {
  utSpring resting(3.0f, 20.0f, 9.0f);
  resting.m_target = 3.0f;
  for (int i = 0; i < 100; ++i) {
    resting.Update(1.0f / 30.0f);
  }
  EXPECT_EQ(resting.m_value, 3.0f);
  EXPECT_EQ(resting.m_velocity, 0.0f);

  utSpring critical(0.0f, 20.0f, 0.0f);
  critical.SetCriticalDamping();
  critical.m_target = 1.0f;
  float highest = 0.0f;
  // Ten seconds of simulated time; the peak is tracked at each step because an overshoot could be
  // gone again by the end.
  for (int i = 0; i < 600; ++i) {
    critical.Update(1.0f / 60.0f);
    highest = std::fmax(highest, critical.m_value);
  }
  EXPECT_NEAR(critical.m_value, 1.0f, 1e-3f);
  EXPECT_LT(highest, 1.0f + 1e-3f);  // critical damping does not overshoot
}

TEST(UtilitySpring, UpdateByZeroChangesNothing) {
  utSpring spring(1.0f, 5.0f, 1.0f);
  spring.m_velocity = 2.0f;
  spring.Update(0.0f);
  EXPECT_EQ(spring.m_value, 1.0f);
  EXPECT_EQ(spring.m_velocity, 2.0f);

  utSpring3D spring3D(mlVector3D(1.0f, 2.0f, 3.0f), 5.0f, 1.0f);
  spring3D.m_velocity = mlVector3D(1.0f, 1.0f, 1.0f);
  spring3D.Update(0.0f);
  EXPECT_TRUE(ts::VectorNear(spring3D.m_position, mlVector3D(1.0f, 2.0f, 3.0f), 0.0f));

  utAngleSpring angle(1.0f, 5.0f, 1.0f);
  angle.Update(0.0f);
  EXPECT_NEAR(angle.m_angle, 1.0f, 1e-4f);  // only re-wrapped (the wrap is good to about 5e-5)
}

TEST(UtilitySpring, AngleSpringTurnsTheShortWay) {
  utAngleSpring spring(3.0f, 20.0f, 0.0f);
  spring.SetCriticalDamping();
  // From 3 to -3 the direct way is 6 radians down, but through pi it is only 2 * pi - 6, about
  // 0.28, so the velocity must start out positive.
  spring.m_target = -3.0f;
  spring.Update(1.0f / 30.0f);
  EXPECT_GT(spring.m_velocity, 0.0f);  // upward, through pi
  bool wrapped = false;
  for (int i = 0; i < 120; ++i) {
    spring.Update(1.0f / 30.0f);
    wrapped = wrapped || spring.m_angle < 0.0f;
    // The wrapped range is half open: -pi is allowed, pi is not.
    ASSERT_GE(spring.m_angle, -ts::kPi);
    ASSERT_LT(spring.m_angle, ts::kPi);
  }
  EXPECT_TRUE(wrapped);
  EXPECT_NEAR(spring.m_angle, -3.0f, 1e-2f);
}

TEST(UtilitySpring, ImpulsesActAtOnce) {
  utSpring3D spring(mlVector3DZero, 10.0f, 1.0f);
  spring.AddForce(mlVector3D(2.0f, 0.0f, 0.0f));
  EXPECT_TRUE(ts::VectorNear(spring.m_velocity, mlVector3D(2.0f, 0.0f, 0.0f), 0.0f));
  spring.m_stiffness = mlVector3D(10.0f, 0.0f, 0.0f);
  spring.Update(0.1f);
  EXPECT_GT(spring.m_position.x, 0.0f);

  // Initialise on a moving spring must also clear its velocity and spread the one stiffness over
  // all three axes.
  spring.Initialise(mlVector3D(5.0f, 5.0f, 5.0f), 2.0f, 3.0f);
  EXPECT_TRUE(ts::VectorNear(spring.m_velocity, mlVector3DZero, 0.0f));
  EXPECT_TRUE(ts::VectorNear(spring.m_stiffness, mlVector3D(2.0f, 2.0f, 2.0f), 0.0f));
  spring.SetStiffness(7.0f);
  EXPECT_EQ(spring.m_stiffness.z, 7.0f);
}

TEST(UtilitySpring, OrientationSpringStaysUnitAndReachesItsTarget) {
  utOrientationSpring spring(mlQuaternionIdentity, 20.0f, 0.0f);
  spring.SetCriticalDamping();
  spring.m_target = mlQuaternion(mlAxis::Z, 1.0f);
  // The angular velocity is a quaternion too, so rest is the identity with w = 1, not zero.
  EXPECT_EQ(spring.m_velocity.w, 1.0f);
  for (int i = 0; i < 300; ++i) {
    spring.Update(1.0f / 30.0f);
    ASSERT_NEAR(spring.m_orientation.Magnitude(), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(ts::SameRotation(spring.m_orientation, spring.m_target, 5e-2f));
}

}  // namespace
