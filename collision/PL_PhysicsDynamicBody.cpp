/*
 * Steps a rigid body by turning accumulated force and torque into velocities first, then moving it
 * with those new velocities. Rotation uses the x moment for all axes, as if the body were a
 * sphere. The world centre of mass is what travels, and the origin in the matrix is worked back
 * from it, so the two must be kept in step whenever the position or the offset changes. Tick and
 * Integrate both empty the accumulators, so a load acts once.
 */
#include "collision/PL_PhysicsDynamicBody.h"

#include "collision/PL_DataCheck.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr float kDefaultMaxAngularSpeed = 200.0f;
// 4 pi / 3, the volume of the unit sphere; densities are given in thousands.
constexpr float kSphereVolume = 4.1887903f;
constexpr float kDensityScale = 1000.0f;
// A solid sphere's moment is 0.4 m r^2.
constexpr float kSphereMomentFactor = 0.4f;
constexpr const char* kBodyOwner = "plPhysicsDynamicBody";

}  // namespace

plPhysicsDynamicBody::plPhysicsDynamicBody() {
  plPhysicsDynamicBody::Initialise();
}

void plPhysicsDynamicBody::Initialise() {
  plPhysicsKinematicParticle::Initialise();
  centreOfMassOffset.SetZero();
  worldCentreOfMass.SetZero();
  angularVelocity.SetZero();
  // One rather than zero, because the steps divide by the moment.
  inertia = mlVector3DOne;
  maxAngularSpeed = kDefaultMaxAngularSpeed;
  angularDamping = 0.0f;
  torque.SetZero();
}

mlVector3D plPhysicsDynamicBody::GetAngularMass() const {
  return inertia;
}

void plPhysicsDynamicBody::SetPosition(const mlVector3D& p) {
  plPhysicsKinematicParticle::SetPosition(p);
  // Without this the next Translate would work the origin back from the old centre and undo the
  // move.
  worldCentreOfMass = matrix.TransformPoint(centreOfMassOffset);
}

mlVector3D plPhysicsDynamicBody::GetCenterOfMass() const {
  return worldCentreOfMass;
}

void plPhysicsDynamicBody::SetAngularMomentum(const mlVector3D& momentum) {
  angularVelocity = momentum * (1.0f / inertia.x);
}

void plPhysicsDynamicBody::ApplyForceAt(const mlVector3D& f, const mlVector3D& point) {
  // Only the lever arm from the centre of mass turns the body: a force (0,0,10) applied 2 along x
  // adds torque (0,-20,0), and one through the centre adds none.
  torque += mlVectorCross(point - worldCentreOfMass, f);
  force += f;
}

mlVector3D plPhysicsDynamicBody::GetPointVelocityAtV(const mlVector3D& point) const {
  return velocity + mlVectorCross(angularVelocity, point - worldCentreOfMass);
}

// The scalar-moment form of the rotational response at p; k is added to, so the caller sets its
// starting value.
void plPhysicsDynamicBody::AddRotationalInertia(mlVector3D& k, const mlVector3D& p, const mlVector3D& n) const {
  const mlVector3D r = p - worldCentreOfMass;
  k += mlVectorCross(mlVectorCross(r, n) * (1.0f / inertia.x), r);
}

void plPhysicsDynamicBody::SetCenterOfMassOffset(const mlVector3D& offset) {
  centreOfMassOffset = offset;
  // The origin stays where it is and the centre moves to the new offset.
  worldCentreOfMass = matrix.TransformPoint(offset);
}

// Density 1 and radius 0.5 give a mass of about 523.6 and moments of 0.4 x 523.6 x 0.25, about
// 52.4.
void plPhysicsDynamicBody::SetInertiaAsSphere(float density, float radius) {
  mass = kDensityScale * density * kSphereVolume * radius * radius * radius;
  const float moment = kSphereMomentFactor * mass * radius * radius;
  inertia.Set(moment, moment, moment);
}

void plPhysicsDynamicBody::Integrate(float dt) {
  angularVelocity += torque * (dt / inertia.x);
  torque.SetZero();
  ClampLength(angularVelocity, maxAngularSpeed);
  velocity += force * (1.0f / mass) * dt;
  force.SetZero();
  ClampLength(velocity, maxSpeed);
}

// w must be the current length of angularVelocity, since dividing by it makes the axis unit; at
// zero the turn is skipped, which avoids that division. A speed of 3 over 0.1 turns the body by
// 0.3 radians.
void plPhysicsDynamicBody::Rotate(float w, float dt) {
  if (w > 0.0f) {
    mlQuaternion turn;
    turn.SetRotationAxisAndAngle(angularVelocity * (1.0f / w), w * dt);
    orientation = turn * orientation;
  }
  // Repeated products drift from unit length through rounding. The matrix is refreshed here
  // because Translate reads its axes.
  orientation.Normalise();
  UpdateMatrixRotation();
}

void plPhysicsDynamicBody::Translate(float dt) {
  velocity += force * (1.0f / mass) * dt;
  force.SetZero();
  ClampLength(velocity, maxSpeed);
  worldCentreOfMass += velocity * dt;
  // Uses the axes already turned by Rotate, so the body swings about its centre of mass and not
  // its origin. With an unturned offset of (0,0,1), a centre at (5,0,3) puts the origin at
  // (5,0,2).
  const mlVector3D position = worldCentreOfMass - matrix.TransformVector(centreOfMassOffset);
  matrix.row3.Set(position.x, position.y, position.z);
}

void plPhysicsDynamicBody::Tick(float dt) {
  angularVelocity += torque * (dt / inertia.x);
  // Damping follows the torque, so this step's gain is damped too: 0.5 over 0.02 leaves 0.99 of
  // the speed. The product of damping and dt has to stay below 1 for the spin to keep its
  // direction.
  if (angularDamping > 0.0f) angularVelocity *= 1.0f - angularDamping * dt;
  torque.SetZero();
  float w = angularVelocity.Magnitude();
  if (w > maxAngularSpeed) {
    angularVelocity *= maxAngularSpeed / w;
    w = maxAngularSpeed;
  }
  Rotate(w, dt);
  Translate(dt);
}

void plPhysicsDynamicBody::CheckData(pkSerialiser& s) const {
  plDataCheck(s, plDataCheck_IsValid(centreOfMassOffset) && plDataCheck_IsValid(angularVelocity), kBodyOwner,
              "motion not finite");
  plDataCheck(s, plDataCheck_IsValid(inertia), kBodyOwner, "moments not finite");
  // This class divides by the x moment alone; plPhysics checks y and z in its own Serialise.
  plDataCheck(s, inertia.x > 0.0f, kBodyOwner, "x moment not above 0");
  plDataCheck(s, mlIsValid(maxAngularSpeed) && mlIsValid(angularDamping) && plDataCheck_IsValid(torque), kBodyOwner,
              "limits not finite");
}

void plPhysicsDynamicBody::Serialise(pkSerialiser& s) {
  plPhysicsKinematicParticle::Serialise(s);
  gxSerialiseVersion(s, kVersion, kVersionExact);
  gxSerialise(s, centreOfMassOffset);
  // Derived and not stored, so it is recomputed once the base has read its data and the offset is
  // known.
  if (s.Input()) worldCentreOfMass = matrix.TransformPoint(centreOfMassOffset);
  gxSerialise(s, angularVelocity);
  gxSerialise(s, inertia);
  gxSerialise(s, maxAngularSpeed, nullptr);
  gxSerialise(s, angularDamping, nullptr);
  gxSerialise(s, torque);
  if (s.Input()) CheckData(s);
}
