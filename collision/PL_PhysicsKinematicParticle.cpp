/*
 * Moves a point mass and works out the impulses and friction that contacts give it. Forces gather
 * in one accumulator until Tick or Integrate turns them into velocity and clears it. The impulse
 * and friction forms change nothing and return a result for the caller to apply. They read point
 * velocity and turning cost through virtual calls, so a derived body that overrides those alters
 * the results without new formulas. The rotation is held twice, as a quaternion and as matrix
 * rows, and UpdateMatrixRotation brings the rows back in step.
 */
#include "collision/PL_PhysicsKinematicParticle.h"

#include "collision/PL_DataCheck.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>

namespace {

constexpr float kDefaultMass = 1.0f;
constexpr const char* kParticleOwner = "plPhysicsKinematicParticle";

}  // namespace

plPhysicsKinematicParticle::plPhysicsKinematicParticle() {
  // The qualified name runs this class's defaults alone; a derived Initialise is not reached while
  // the base is being built.
  plPhysicsKinematicParticle::Initialise();
}

plPhysicsKinematicParticle::~plPhysicsKinematicParticle() = default;

void plPhysicsKinematicParticle::Initialise() {
  mass = kDefaultMass;
  maxSpeed = kNoLimit;
  matrix.SetIdentity();
  // Set together with the identity matrix, so both forms of the rotation agree without a rebuild.
  orientation = mlQuaternionIdentity;
  velocity.SetZero();
  force.SetZero();
}

mlVector3D plPhysicsKinematicParticle::GetAngularMass() const {
  return mlVector3D(mass, mass, mass);
}

void plPhysicsKinematicParticle::SetPosition(const mlVector3D& p) {
  matrix.row3.Set(p.x, p.y, p.z);
}

mlVector3D plPhysicsKinematicParticle::GetCenterOfMass() const {
  return GetPosition();
}

void plPhysicsKinematicParticle::SetAngularMomentum(const mlVector3D&) {}

void plPhysicsKinematicParticle::ApplyForceAt(const mlVector3D& f, const mlVector3D&) {
  force += f;
}

mlVector3D plPhysicsKinematicParticle::GetPointVelocityAtV(const mlVector3D&) const {
  return velocity;
}

// Leaving k untouched makes the impulse forms count linear mass alone.
void plPhysicsKinematicParticle::AddRotationalInertia(mlVector3D&, const mlVector3D&, const mlVector3D&) const {}

void plPhysicsKinematicParticle::Integrate(float dt) {
  velocity += force * dt;
  force.SetZero();
}

void plPhysicsKinematicParticle::Tick(float dt) {
  velocity += force * dt;
  force.SetZero();
  // Uses the velocity just updated: from rest, a force of 10 over dt 0.1 gives velocity 1 and a
  // move of 0.1 in the same tick.
  matrix.row3 += velocity * dt;
}

bool plPhysicsKinematicParticle::SetOrientation(const mlQuaternion& q) {
  orientation = q;
  // Rebuilt even when q is invalid, so the return value is the one sign of bad input given here.
  UpdateMatrixRotation();
  return mlIsValid(q.w) && mlIsValid(q.x) && mlIsValid(q.y) && mlIsValid(q.z);
}

void plPhysicsKinematicParticle::UpdateMatrixRotation() {
  matrix.SetRotation(orientation);
}

void plPhysicsKinematicParticle::ClampLength(mlVector3D& v, float limit) {
  const float length = v.Magnitude();
  // (3, 4, 0) with limit 2.5 has length 5 and is halved. For limits of 0 or more a zero vector
  // fails the test, so there is no division by zero.
  if (length > limit) v *= limit / length;
}

void plPhysicsKinematicParticle::Serialise(pkSerialiser& s) {
  gxSerialiseVersion(s, kVersion, kVersionExact);
  gxSerialise(s, mass, nullptr);
  gxSerialise(s, matrix.row3);
  gxSerialise(s, orientation, nullptr);
  gxSerialise(s, velocity);
  gxSerialise(s, maxSpeed, nullptr);
  gxSerialise(s, force);
  if (!s.Input()) return;
  // The impulse forms divide by the mass; a NaN fails this comparison too.
  plDataCheck(s, mlIsValid(mass) && mass > 0.0f, kParticleOwner, "mass not above 0");
  plDataCheck(s, plDataCheck_IsValid(matrix.row3), kParticleOwner, "position not finite");
  plDataCheck(s, plDataCheck_IsValid(orientation), kParticleOwner, "orientation not a rotation");
  plDataCheck(s, plDataCheck_IsValid(velocity) && mlIsValid(maxSpeed) && plDataCheck_IsValid(force), kParticleOwner,
              "motion not finite");
  // Only the position row and the quaternion are in the data, so the rotation rows must be rebuilt
  // after reading.
  UpdateMatrixRotation();
}

float plPhysicsKinematicParticle::GetBaseCollisionImpulse(const mlVector3D& p, const mlVector3D& n) const {
  const float approach = GetPointVelocityAtV(p) * n;
  // The negated test makes a NaN approach return 0 as well.
  if (!(approach < 0.0f)) return 0.0f;
  mlVector3D k = n * (1.0f / mass);
  AddRotationalInertia(k, p, n);
  // For a unit n, k * n is the speed along n that a unit impulse gives: at mass 2 it is 0.5, so an
  // approach of -1 needs an impulse of 2.
  return -approach / (k * n);
}

float plPhysicsKinematicParticle::GetBaseCollisionImpulse(const mlVector3D& p, const mlVector3D& n,
                                                          const plPhysicsKinematicParticle& other) const {
  const float approach = (GetPointVelocityAtV(p) - other.GetPointVelocityAtV(p)) * n;
  if (approach > 0.0f) return 0.0f;
  mlVector3D k = n * (1.0f / mass + 1.0f / other.mass);
  AddRotationalInertia(k, p, n);
  other.AddRotationalInertia(k, p, n);
  return -approach / (k * n);
}

float plPhysicsKinematicParticle::GetBaseCollisionImpulse(const mlVector3D& p, const mlVector3D& n, float otherMass,
                                                          const mlVector3D& otherVelocity,
                                                          const mlVector3D& otherCentre) const {
  const float approach = (GetPointVelocityAtV(p) - otherVelocity) * n;
  if (approach > 0.0f) return 0.0f;
  mlVector3D k = n * (1.0f / otherMass + 1.0f / mass);
  AddRotationalInertia(k, p, n);
  // The other mass turns like a sphere of unit radius: inverse moment 1 / (0.4 m) on every axis.
  const mlVector3D r = p - otherCentre;
  // With otherMass 1, r = (1, 0, 0) and n = (0, 0, 1) this adds (0, 0, 2.5), so an off-centre hit
  // needs a smaller impulse.
  k += mlVectorCross(mlVectorCross(r, n) * (1.0f / (0.4f * otherMass)), r);
  return -approach / (k * n);
}

mlVector3D plPhysicsKinematicParticle::GetFrictionForce(const mlVector3D& p, const mlVector3D& n, float j,
                                                        float mu) const {
  // Against the sliding of the contact point once the normal impulse has acted on it: a spinning body's
  // contact point slides even when its centre stands still, and an impulse off the centre of mass turns
  // the body and so changes that sliding.
  mlVector3D pushed = n * (1.0f / mass);
  AddRotationalInertia(pushed, p, n);
  const mlVector3D v = GetPointVelocityAtV(p) + pushed * j;
  if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return mlVector3DZero;
  // For a unit n this is minus the part of v across n, so t points against the sliding: v = (3, 0,
  // 0) with n = (0, 0, 1) gives (-3, 0, 0).
  mlVector3D t = mlVectorCross(n, mlVectorCross(n, v));
  if (!t.NormaliseSafe()) return mlVector3DZero;
  const float along = v * t;
  float stopping = 0.0f;
  if (along < 0.0f) {
    mlVector3D k = t * (1.0f / mass);
    AddRotationalInertia(k, p, t);
    stopping = -along / (k * t);
  }
  const float limit = mu * j;
  // For a point mass of 2 sliding at 3, stopping is 6; mu 0.5 and j 2 allow only 1, so the sliding
  // is slowed, not ended.
  return t * (limit <= stopping ? limit : stopping);
}

mlVector3D plPhysicsKinematicParticle::GetFrictionForce(const mlVector3D& p, const mlVector3D& n,
                                                        const plPhysicsKinematicParticle& other, float j,
                                                        float mu) const {
  const mlVector3D v = GetPointVelocityAtV(p) - other.GetPointVelocityAtV(p);
  if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return mlVector3DZero;
  mlVector3D t = mlVectorCross(n, mlVectorCross(n, v));
  if (!t.NormaliseSafe()) return mlVector3DZero;
  // The impulse form serves with t in place of n: t opposes the sliding, so the relative speed
  // along it is negative and counts as an approach.
  const float stopping = GetBaseCollisionImpulse(p, t, other);
  const float limit = mu * j;
  return t * (limit <= stopping ? limit : stopping);
}
