#include "collision/PL_PhysicsKinematicParticle.h"

#include "collision/PL_Physics.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

TEST(PhysicsKinematicParticle, ATickMovesByTheNewVelocityWhateverTheMass) {
  for (float mass : {0.5f, 1.0f, 80.0f}) {
    plPhysicsKinematicParticle particle;
    particle.SetMass(mass);
    particle.ApplyForceAt(mlVector3D(2.0f, 0.0f, 0.0f), mlVector3D(9.0f, 9.0f, 9.0f));
    particle.Tick(0.5f);
    EXPECT_TRUE(ts::VectorNear(particle.GetVelocity(), mlVector3D(1.0f, 0.0f, 0.0f), 0.0f)) << mass;
    EXPECT_TRUE(ts::VectorNear(particle.GetPosition(), mlVector3D(0.5f, 0.0f, 0.0f), 0.0f)) << mass;
    EXPECT_TRUE(ts::VectorNear(particle.GetForce(), mlVector3DZero, 0.0f));
  }
}

// A constant acceleration over n ticks: velocity a n dt, and, velocity being updated first, displacement
// a dt^2 n (n + 1) / 2. For the bodies the force is the acceleration times the mass.
TEST(PhysicsKinematicParticle, TicksUnderConstantAccelerationFollowTheEulerSums) {
  struct Case {
    float a, dt, mass;
    int n;
  };
  const Case cases[] = {{2.0f, 0.5f, 1.0f, 1}, {-9.81f, 1.0f / 60.0f, 3.0f, 60}, {0.25f, 0.1f, 0.5f, 17}};
  for (const Case& c : cases) {
    std::unique_ptr<plPhysicsKinematicParticle> bodies[3] = {std::make_unique<plPhysicsKinematicParticle>(),
                                                             std::make_unique<plPhysicsDynamicBody>(),
                                                             std::make_unique<plPhysics>()};
    for (int kind = 0; kind < 3; ++kind) {
      plPhysicsKinematicParticle& body = *bodies[kind];
      body.SetMass(c.mass);
      const float forcePerUnit = kind == 0 ? c.a : c.a * c.mass;
      for (int i = 0; i < c.n; ++i) {
        body.ApplyForceAt(mlVector3D(0.0f, 0.0f, forcePerUnit), body.GetCenterOfMass());
        body.Tick(c.dt);
      }
      const float velocity = c.a * c.n * c.dt;
      const float displacement = c.a * c.dt * c.dt * c.n * (c.n + 1) / 2.0f;
      EXPECT_NEAR(body.GetVelocity().z, velocity, 1e-4f * (1.0f + std::fabs(velocity))) << "kind " << kind;
      EXPECT_NEAR(body.GetPosition().z, displacement, 1e-4f * (1.0f + std::fabs(displacement))) << "kind " << kind;
    }
  }
}

TEST(PhysicsKinematicParticle, OrientationIsStoredEvenWhenInvalid) {
  plPhysicsKinematicParticle particle;
  const mlQuaternion quarter(0.70710678f, 0.0f, 0.0f, 0.70710678f);
  EXPECT_TRUE(particle.SetOrientation(quarter));
  EXPECT_TRUE(ts::VectorNear(particle.GetMatrix().row0, mlVector3D(0.0f, 1.0f, 0.0f), 1e-6f));
  const mlQuaternion broken(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f);
  EXPECT_FALSE(particle.SetOrientation(broken));
  EXPECT_TRUE(std::isnan(particle.GetOrientation().w));
}

// The particle integrates a force as an acceleration, so its impulses balance only at mass 1.
TEST(PhysicsKinematicParticle, ImpulseAgainstTheWorldStopsTheApproachOnly) {
  plPhysicsKinematicParticle particle;
  particle.SetMass(2.0f);
  particle.SetVelocity(mlVector3D(1.0f, 0.0f, -3.0f));
  const mlVector3D up = mlVectorZ;
  EXPECT_FLOAT_EQ(particle.GetBaseCollisionImpulse(mlVector3DZero, up), 6.0f);
  particle.SetMass(1.0f);
  const float j = particle.GetBaseCollisionImpulse(mlVector3DZero, up);
  EXPECT_FLOAT_EQ(j, 3.0f);
  particle.ApplyForceAt(up * j, mlVector3DZero);
  particle.Integrate(1.0f);
  EXPECT_FLOAT_EQ(particle.GetVelocity().z, 0.0f);
  EXPECT_EQ(particle.GetBaseCollisionImpulse(mlVector3DZero, up), 0.0f);  // resting: not approaching
  particle.SetVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(particle.GetBaseCollisionImpulse(mlVector3DZero, up), 0.0f);
}

// A mass without a body counts as a unit sphere: head-on, its inverse mass adds to this one's.
TEST(PhysicsKinematicParticle, ImpulseAgainstAMovingMassWithoutABody) {
  plPhysicsKinematicParticle particle;
  particle.SetVelocity(mlVector3D(1.0f, 0.0f, 0.0f));
  const mlVector3D n(-1.0f, 0.0f, 0.0f);
  const float headOn = particle.GetBaseCollisionImpulse(mlVector3DZero, n, 3.0f, mlVector3D(-1.0f, 0.0f, 0.0f),
                                                        mlVector3D(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(headOn, 2.0f / (1.0f + 1.0f / 3.0f));
  // Off its centre the other mass also turns, so the impulse is smaller.
  const float glancing = particle.GetBaseCollisionImpulse(mlVector3DZero, n, 3.0f, mlVector3D(-1.0f, 0.0f, 0.0f),
                                                          mlVector3D(0.8f, 0.6f, 0.0f));
  EXPECT_LT(glancing, headOn);
  EXPECT_GT(glancing, 0.0f);
  EXPECT_EQ(particle.GetBaseCollisionImpulse(mlVector3DZero, n, 3.0f, mlVector3D(2.0f, 0.0f, 0.0f),
                                             mlVector3D(1.0f, 0.0f, 0.0f)),
            0.0f);
}

// Sliding over the static world: against the sliding, bounded by mu j and by what stops it.
TEST(PhysicsKinematicParticle, FrictionAgainstTheWorldIsBounded) {
  plPhysicsKinematicParticle particle;
  particle.SetMass(2.0f);
  particle.SetVelocity(mlVector3D(3.0f, 4.0f, -1.0f));
  const mlVector3D up = mlVectorZ;
  // The impulse that stops the sliding is mass x sliding speed: 10.
  const mlVector3D limited = particle.GetFrictionForce(mlVector3DZero, up, 4.0f, 0.5f);
  EXPECT_TRUE(ts::VectorNear(limited, mlVector3D(-1.2f, -1.6f, 0.0f), 1e-5f));
  const mlVector3D stopping = particle.GetFrictionForce(mlVector3DZero, up, 100.0f, 0.5f);
  EXPECT_TRUE(ts::VectorNear(stopping, mlVector3D(-6.0f, -8.0f, 0.0f), 1e-4f));
  particle.SetVelocity(mlVector3DZero);
  EXPECT_TRUE(ts::VectorNear(particle.GetFrictionForce(mlVector3DZero, up, 4.0f, 0.5f), mlVector3DZero, 0.0f));
}

}  // namespace
