/*
 * Checks how a rigid body with unequal moments keeps its orientation, world inverse inertia
 * tensor, angular momentum and spin consistent, and how it answers a push at a point. Turned
 * prepares the body; a test then gives it a momentum, force or acceleration, steps it where needed
 * and compares the resulting motion. Momentum and spin are in general not parallel here, so a
 * mix-up between them shows.
 */
#include "collision/PL_Physics.h"

#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

namespace {

// A body turned by q with unequal moments, so that the world tensor is not diagonal.
void Turned(plPhysics& body, const mlQuaternion& q) {
  body.SetMass(3.0f);
  body.SetInertia(mlVector3D(2.0f, 5.0f, 0.5f));
  body.SetOrientation(q);
  // Comes last, since the world tensor depends on both the moments and the orientation.
  body.BuildInvInertiaTensor();
}

TEST(Physics, WorldInverseInertiaUndoesTheMomentsAboutEachBodyAxis) {
  plPhysics body;
  const mlQuaternion q(0.8f, 0.2f, -0.4f, 0.4f);  // unit
  Turned(body, q);
  const mlVector3D axes[3] = {body.GetMatrix().row0, body.GetMatrix().row1, body.GetMatrix().row2};
  const float moments[3] = {2.0f, 5.0f, 0.5f};
  for (int k = 0; k < 3; ++k) {
    // A momentum I_k along body axis k turns at unit speed about that axis.
    EXPECT_TRUE(ts::VectorNear(body.GetInvInertiaWorld().Transform(axes[k] * moments[k]), axes[k], 1e-5f)) << k;
  }
  body.SetAngularMomentum(axes[1] * 10.0f);
  EXPECT_TRUE(ts::VectorNear(body.GetAngularVelocity(), axes[1] * 2.0f, 1e-5f));
}

TEST(Physics, AngularAccelerationGivesThatChangeOfSpin) {
  plPhysics body;
  Turned(body, mlQuaternion(0.8f, 0.2f, -0.4f, 0.4f));
  const mlVector3D a(0.3f, -1.0f, 2.0f);
  body.AccelerateAngular(a);
  body.Integrate(0.5f);
  EXPECT_TRUE(ts::VectorNear(body.GetAngularVelocity(), a * 0.5f, 1e-5f));
  EXPECT_TRUE(ts::VectorNear(body.GetTorque(), mlVector3DZero, 0.0f));
}

TEST(Physics, TheSpinLimitScalesMomentumAndVelocityTogether) {
  plPhysics body;
  Turned(body, mlQuaternionIdentity);
  body.SetMaxAngularSpeed(4.0f);
  body.SetAngularMomentum(mlVector3D(0.0f, 0.0f, 5.0f));  // 10 about z
  // The spin of 5 / 0.5 = 10 is cut to 4, so the momentum must shrink by the same 0.4, from 5 to
  // 2; otherwise the tensor would give back the old spin from it.
  body.Integrate(1.0f);
  EXPECT_TRUE(ts::VectorNear(body.GetAngularVelocity(), mlVector3D(0.0f, 0.0f, 4.0f), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(body.GetAngularMomentum(), mlVector3D(0.0f, 0.0f, 2.0f), 1e-5f));
}

TEST(Physics, StoppingForceHaltsThePointAlongTheNormal) {
  plPhysics body;
  Turned(body, mlQuaternion(0.8f, 0.2f, -0.4f, 0.4f));
  body.SetPosition(mlVector3D(1.0f, 2.0f, 0.0f));
  body.SetCenterOfMassOffset(mlVector3D(0.2f, 0.0f, -0.1f));
  body.SetVelocity(mlVector3D(1.0f, -2.0f, 0.5f));
  body.SetAngularMomentum(mlVector3D(0.5f, 0.3f, -1.0f));
  const mlVector3D p(1.5f, 2.5f, -0.3f);
  const mlVector3D n(0.0f, 0.6f, 0.8f);
  const float dt = 0.25f;
  // p lies off the centre of mass, so the push also turns the body and the force must allow for
  // that. Only the velocity along n is halted.
  const float force = body.GetForceToStopPointInPlane(p, n, dt);
  body.ApplyForceAt(n * force, p);
  body.Integrate(dt);
  EXPECT_NEAR(body.GetPointVelocityAtV(p) * n, 0.0f, 1e-4f);
}

TEST(Physics, ReactanceAndDirection) {
  plPhysics body;
  body.SetMass(2.0f);
  body.SetInertia(mlVector3D(1.0f, 4.0f, 8.0f));
  mlVector3D out;
  body.GetReactance(out, mlVector3D(1.0f, 2.0f, 3.0f));
  // Each axis adds to 1/m the squared offsets along the other two, each over the moment about the
  // axis left: for x, z squared over 4 and y squared over 8.
  EXPECT_FLOAT_EQ(out.x, 1.0f / (0.5f + 9.0f / 4.0f + 4.0f / 8.0f));
  EXPECT_FLOAT_EQ(out.y, 1.0f / (0.5f + 1.0f / 8.0f + 9.0f / 1.0f));
  EXPECT_FLOAT_EQ(out.z, 1.0f / (0.5f + 1.0f / 4.0f + 4.0f / 1.0f));
  EXPECT_TRUE(ts::VectorNear(body.GetVelocityDirection(), mlVector3DZero, 0.0f));
  body.SetVelocity(mlVector3D(0.0f, 3.0f, 4.0f));
  EXPECT_TRUE(ts::VectorNear(body.GetVelocityDirection(), mlVector3D(0.0f, 0.6f, 0.8f), 1e-6f));
}

// Torque-free, a tick turns the body and the momentum stays: the spin follows the turned tensor.
TEST(Physics, TickKeepsTheMomentumAndRebuildsTheTensor) {
  plPhysics body;
  Turned(body, mlQuaternionIdentity);
  body.SetAngularMomentum(mlVector3D(1.0f, 1.0f, 0.0f));
  // The momentum (1, 1, 0) gives a spin of (0.5, 0.2, 0), which is not parallel to it, so the spin
  // check needs the tensor of the turned body. Turning at 0.2 about y for 0.1 tilts row0 by about
  // 0.02.
  body.Tick(0.1f);
  EXPECT_TRUE(ts::VectorNear(body.GetAngularMomentum(), mlVector3D(1.0f, 1.0f, 0.0f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(body.GetAngularVelocity(),
                             body.GetInvInertiaWorld().Transform(mlVector3D(1.0f, 1.0f, 0.0f)), 1e-6f));
  EXPECT_GT(std::fabs(body.GetMatrix().row0.z), 0.01f);  // it turned
}

}  // namespace
