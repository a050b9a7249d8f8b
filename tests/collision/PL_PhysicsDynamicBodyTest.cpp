/*
 * Checks the motion and contact arithmetic of a rigid body, from speed limits, sphere inertia and
 * damping to collision and friction impulses. The contact tests share one table of cases:
 * PlacePair sets up two bodies, GetBaseCollisionImpulse or GetFrictionForce gives the push, and
 * the test checks it directly or applies it. Applying means ApplyForceAt and then Integrate(1.0),
 * so that a force over a step of one counts as an impulse. Velocities before and after are
 * compared at the same contact point p.
 */
#include "collision/PL_PhysicsDynamicBody.h"

#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(PhysicsDynamicBody, SpeedsAreClampedToTheirLimits) {
  plPhysicsDynamicBody body;
  body.SetMaxSpeed(10.0f);
  // The impulse has length 20 and the body starts with mass 1, so the speed would be 20; the limit
  // of 10 halves it and keeps the direction.
  body.ApplyForceAt(mlVector3D(12.0f, 0.0f, 16.0f), body.GetCenterOfMass());
  body.Integrate(1.0f);
  EXPECT_TRUE(ts::VectorNear(body.GetVelocity(), mlVector3D(6.0f, 0.0f, 8.0f), 1e-5f));

  plPhysicsDynamicBody spinning;
  spinning.SetAngularVelocity(mlVector3D(0.0f, 0.0f, 300.0f));
  spinning.Tick(0.001f);
  EXPECT_NEAR(spinning.GetAngularVelocity().Magnitude(), 200.0f, 1e-3f);
  EXPECT_NEAR(spinning.GetAngularVelocity().z, 200.0f, 1e-3f);
}

TEST(PhysicsDynamicBody, SphereInertiaFromDensityAndRadius) {
  plPhysicsDynamicBody body;
  body.SetInertiaAsSphere(1.0f, 1.0f);
  // The volume of a unit sphere is 4.18879, so a density of 1 means 1000 units of mass per unit of
  // volume. Each moment is 0.4 m r squared: 0.4 x 4188.79 = 1675.52.
  EXPECT_NEAR(body.GetMass(), 4188.79f, 0.01f);
  EXPECT_NEAR(body.GetInertia().x, 1675.52f, 0.01f);
  EXPECT_EQ(body.GetInertia().y, body.GetInertia().x);
  EXPECT_EQ(body.GetInertia().z, body.GetInertia().x);
}

TEST(PhysicsDynamicBody, APureSpinTurnsAboutTheCentreOfMass) {
  plPhysicsDynamicBody body;
  body.SetPosition(mlVector3D(5.0f, 0.0f, 1.0f));
  body.SetCenterOfMassOffset(mlVector3D(1.0f, 0.0f, 0.0f));
  const mlVector3D centre = body.GetCenterOfMass();
  EXPECT_TRUE(ts::VectorNear(centre, mlVector3D(6.0f, 0.0f, 1.0f), 0.0f));
  body.SetAngularVelocity(mlVector3D(0.0f, 0.0f, 2.0f));
  for (int i = 0; i < 50; ++i) {
    body.Tick(0.05f);
    EXPECT_TRUE(ts::VectorNear(body.GetCenterOfMass(), centre, 1e-5f));
    // The position rides a circle whose radius is the length of the offset, 1, and must not spiral
    // in or out. The final check rests on the chord for five radians, 2 sin 2.5, about 1.2.
    EXPECT_NEAR((body.GetPosition() - centre).Magnitude(), 1.0f, 1e-3f);
  }
  // Five radians round: the position has left its start on the circle.
  EXPECT_GT((body.GetPosition() - mlVector3D(5.0f, 0.0f, 1.0f)).Magnitude(), 1.0f);
}

TEST(PhysicsDynamicBody, DampingSlowsTheSpin) {
  plPhysicsDynamicBody body;
  body.SetAngularDamping(0.5f);
  body.SetAngularVelocity(mlVector3D(0.0f, 4.0f, 0.0f));
  body.Tick(0.1f);
  // The factor is linear, 1 - 0.5 x 0.1 = 0.95. An exponential would give about 0.9512, which this
  // tolerance rejects.
  EXPECT_NEAR(body.GetAngularVelocity().y, 4.0f * 0.95f, 1e-5f);
}

// Two bodies in contact at p, n pointing from the second toward the first. The first's impulse against
// the second, times 1 + e, applied to both at p with Integrate(1.0) as the collision tick does.
struct ContactCase {
  const char* name;
  float massA, massB;
  // n must have unit length, as impulses are multiplied by it and speeds measured along it. p is a
  // world position, not an offset from either centre.
  mlVector3D centreA, centreB, velocityA, velocityB, spinA, spinB, p, n;
};

struct Motion {
  mlVector3D momentum;
  float energy;
};

Motion MotionOf(const plPhysicsDynamicBody& a, const plPhysicsDynamicBody& b) {
  Motion m;
  m.momentum = a.GetVelocity() * a.GetMass() + b.GetVelocity() * b.GetMass();
  m.energy = 0.0f;
  for (const plPhysicsDynamicBody* body : {&a, &b}) {
    // One moment stands for all three axes, which holds only while Place gives equal moments; an
    // uneven body would need its spin resolved along its own axes.
    m.energy += 0.5f * body->GetMass() * body->GetVelocity().MagnitudeSquared() +
                0.5f * body->GetInertia().x * body->GetAngularVelocity().MagnitudeSquared();
  }
  return m;
}

void Place(plPhysicsDynamicBody& body, float mass, const mlVector3D& centre, const mlVector3D& velocity,
           const mlVector3D& spin) {
  body.SetMass(mass);
  const float moment = 0.4f * mass * 0.25f;  // a ball of radius 0.5
  body.SetInertia(mlVector3D(moment, moment, moment));
  body.SetPosition(centre);
  body.SetVelocity(velocity);
  body.SetAngularVelocity(spin);
}

// The two bodies of a case; a sign of -1 reverses every motion.
void PlacePair(plPhysicsDynamicBody& a, plPhysicsDynamicBody& b, const ContactCase& c, float sign = 1.0f) {
  Place(a, c.massA, c.centreA, c.velocityA * sign, c.spinA * sign);
  Place(b, c.massB, c.centreB, c.velocityB * sign, c.spinB * sign);
}

const ContactCase kContacts[] = {
    {"head-on 1:1",
     1,
     1,
     {-0.5f, 0, 0},
     {0.5f, 0, 0},
     {1, 0, 0},
     {-0.5f, 0, 0},
     {0, 0, 0},
     {0, 0, 0},
     {0, 0, 0},
     {-1, 0, 0}},
    {"head-on 1:4",
     1,
     4,
     {-0.5f, 0, 0},
     {0.5f, 0, 0},
     {2, 0, 0},
     {0, 0, 0},
     {0, 0, 0},
     {0, 0, 0},
     {0, 0, 0},
     {-1, 0, 0}},
    {"off-centre 1:1",
     1,
     1,
     {-0.5f, 0, 0},
     {0.4f, -0.3f, 0},
     {1, 0.2f, 0},
     {-0.3f, 0, 0.1f},
     {0, 0, 1},
     {0.5f, 0, 0},
     {0, 0.2f, 0},
     {-0.8f, 0.6f, 0}},
    {"off-centre 1:4",
     1,
     4,
     {-0.4f, 0.1f, 0.2f},
     {0.5f, -0.2f, 0},
     {1.5f, 0, -0.3f},
     {0, 0.4f, 0},
     {0.3f, -1, 0},
     {0, 0, -0.6f},
     {0.05f, 0.1f, 0.1f},
     {-0.6f, 0.0f, 0.8f}},
};

TEST(PhysicsDynamicBody, ContactImpulsesKeepMomentumAndReverseTheApproach) {
  for (const ContactCase& c : kContacts) {
    for (float e : {0.0f, 0.5f, 1.0f}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", e = " << e);
      plPhysicsDynamicBody a, b;
      PlacePair(a, b, c);
      const Motion before = MotionOf(a, b);
      // The product of two vectors is their dot product. n points toward the first body, so a
      // negative value means closing: head-on 1:1 gives (1.5, 0, 0) * (-1, 0, 0) = -1.5.
      const float approach = (a.GetPointVelocityAtV(c.p) - b.GetPointVelocityAtV(c.p)) * c.n;
      ASSERT_LT(approach, 0.0f);
      // For head-on 1:1 the base impulse is 1.5 / (1 + 1) = 0.75, leaving both bodies at 0.25.
      // With e = 1 it doubles to 1.5 and they leave at -0.5 and 1, separating as fast as they
      // closed.
      const float impulse = a.GetBaseCollisionImpulse(c.p, c.n, b) * (1.0f + e);
      EXPECT_GT(impulse, 0.0f);
      a.ApplyForceAt(c.n * impulse, c.p);
      b.ApplyForceAt(c.n * -impulse, c.p);
      a.Integrate(1.0f);
      b.Integrate(1.0f);
      const Motion after = MotionOf(a, b);
      const float scale = c.massA * c.velocityA.Magnitude() + c.massB * c.velocityB.Magnitude();
      EXPECT_TRUE(ts::VectorNear(after.momentum, before.momentum, 1e-4f * scale));
      const float separation = (a.GetPointVelocityAtV(c.p) - b.GetPointVelocityAtV(c.p)) * c.n;
      EXPECT_NEAR(separation, -e * approach, 1e-4f * std::fabs(approach));
      if (e == 1.0f) {
        EXPECT_NEAR(after.energy, before.energy, 1e-4f * before.energy);
      } else {
        EXPECT_LE(after.energy, before.energy * (1.0f + 1e-5f));
      }
      // Moving apart now: no further impulse.
      if (e > 0.0f) {
        // Left out for e = 0, where the separation is zero but for rounding and a tiny impulse may
        // remain.
        EXPECT_EQ(a.GetBaseCollisionImpulse(c.p, c.n, b), 0.0f);
      }
    }
  }
}

TEST(PhysicsDynamicBody, BodiesMovingApartGetNoImpulse) {
  for (const ContactCase& c : kContacts) {
    plPhysicsDynamicBody a, b;
    PlacePair(a, b, c, -1.0f);
    EXPECT_EQ(a.GetBaseCollisionImpulse(c.p, c.n, b), 0.0f) << c.name;
  }
}

TEST(PhysicsDynamicBody, FrictionStaysWithinMuJAndTheStoppingImpulse) {
  for (const ContactCase& c : kContacts) {
    for (float mu : {0.05f, 0.5f, 5.0f}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", mu = " << mu);
      plPhysicsDynamicBody a, b;
      PlacePair(a, b, c);
      const float j = a.GetBaseCollisionImpulse(c.p, c.n, b) * 1.5f;
      const mlVector3D friction = a.GetFrictionForce(c.p, c.n, b, j, mu);
      const float size = friction.Magnitude();
      mlVector3D t = friction;
      // Both head-on cases end here: their relative velocity lies along n, so friction is zero and
      // has no direction to normalise.
      if (!t.NormaliseSafe()) continue;  // no sliding
      // Friction points against the sliding, so along t the bodies are approaching, and the
      // collision impulse with t as the normal is the one that stops the sliding.
      const float stopping = a.GetBaseCollisionImpulse(c.p, t, b);
      EXPECT_LE(size, mu * j * (1.0f + 1e-5f));
      EXPECT_LE(size, stopping * (1.0f + 1e-5f));
      // The two bounds above would also admit too little friction; this asks for the smaller bound
      // itself. With mu = 0.05 that is mu j, with mu = 5 the stopping impulse.
      EXPECT_NEAR(size, std::min(mu * j, stopping), 1e-5f * (1.0f + size));
      EXPECT_NEAR(t * c.n, 0.0f, 1e-5f);  // along the surface
      const mlVector3D sliding = a.GetPointVelocityAtV(c.p) - b.GetPointVelocityAtV(c.p);
      EXPECT_LT(t * sliding, 0.0f);  // against the sliding
    }
  }
}

// Against the static world, friction opposes the sliding of the contact point, not of the centre: a body
// spinning in place is slowed, and an off-centre push that sets a body turning is met by the sliding it
// causes.
TEST(PhysicsDynamicBody, WorldFrictionOpposesTheContactPointsSliding) {
  const mlVector3D up = mlVectorZ;
  const mlVector3D below(0.0f, 0.0f, -0.5f);
  {
    plPhysicsDynamicBody spinning;
    spinning.SetInertia(mlVector3D(0.25f, 0.25f, 0.25f));
    spinning.SetAngularVelocity(mlVector3D(2.0f, 0.0f, 0.0f));
    const mlVector3D sliding = spinning.GetPointVelocityAtV(below);  // (0, 1, 0)
    const mlVector3D friction = spinning.GetFrictionForce(below, up, 10.0f, 0.5f);
    ASSERT_GT(friction.Magnitude(), 0.0f);
    EXPECT_NEAR(friction * up, 0.0f, 1e-6f);
    EXPECT_LT(friction * sliding, 0.0f);
    // It stops the sliding and no more: k = 1/m + r^2/I = 2 per unit of impulse, so 0.5.
    EXPECT_TRUE(ts::VectorNear(friction, mlVector3D(0.0f, -0.5f, 0.0f), 1e-5f));
    spinning.ApplyForceAt(friction, below);
    spinning.Integrate(1.0f);
    EXPECT_LT(spinning.GetAngularVelocity().Magnitude(), 2.0f);
    // The push of 0.5 takes the spin from 2 to 1 and gives the centre -0.5 along y; at the point 1
    // x 0.5 - 0.5 = 0.
    EXPECT_NEAR(spinning.GetPointVelocityAtV(below).Magnitude(), 0.0f, 1e-5f);
  }
  {
    // Falling straight onto a point off to the side: the normal impulse there turns the body, and that turn
    // slides the point along the ground.
    plPhysicsDynamicBody falling;
    falling.SetInertia(mlVector3D(0.25f, 0.25f, 0.25f));
    falling.SetVelocity(mlVector3D(0.0f, 0.0f, -2.0f));
    const mlVector3D corner(0.0f, 0.4f, -0.5f);
    const float j = falling.GetBaseCollisionImpulse(corner, up);
    // Asked for before the normal impulse is applied, while the point has no sideways velocity, so
    // the result must foresee the sliding j will cause. Here j = 2 / (1 + 0.16 / 0.25) = 1.22, and
    // the spin of 1.95 slides the corner at about 0.98 along +y.
    const mlVector3D friction = falling.GetFrictionForce(corner, up, j, 1.0f);
    falling.ApplyForceAt(up * j, corner);
    falling.Integrate(1.0f);
    const mlVector3D sliding = falling.GetPointVelocityAtV(corner);
    ASSERT_GT(std::fabs(sliding.y), 1e-3f);
    EXPECT_LT(friction * sliding, 0.0f);
  }
}

}  // namespace
