/*
 * Steps a rigid body whose rotation is carried by its angular momentum; the angular velocity is
 * derived from it through the world-space inverse inertia tensor. Tick feeds torque and damping
 * into the momentum, derives the limited velocity, turns the body, rebuilds the tensor and then
 * moves it. The tensor matches only the axes and moments it was last built from.
 */
#include "collision/PL_Physics.h"

#include "collision/PL_DataCheck.h"
#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr const char* kPhysicsOwner = "plPhysics";

}  // namespace

plPhysics::plPhysics() {
  plPhysics::Initialise();
}

// The tensor comes last: it needs the moments set by the base call, and the zeroed momentum makes
// the angular velocity zero too.
void plPhysics::Initialise() {
  plPhysicsDynamicBody::Initialise();
  angularMomentum.SetZero();
  angularDamping = 0.0f;
  BuildInvInertiaTensor();
}

void plPhysics::BuildInvInertiaTensor() {
  // R^T D R with R's rows the body's axes in world space: element [i][j] = sum over k of R[k][i] R[k][j] / I_k.
  const mlVector3D* axes[3] = {&matrix.row0, &matrix.row1, &matrix.row2};
  const float inverse[3] = {1.0f / inertia.x, 1.0f / inertia.y, 1.0f / inertia.z};
  mlVector3D* rows[3] = {&invInertiaWorld.row0, &invInertiaWorld.row1, &invInertiaWorld.row2};
  for (int i = 0; i < 3; ++i) {
    float element[3] = {0.0f, 0.0f, 0.0f};
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) element[j] += (*axes[k])[i] * inverse[k] * (*axes[k])[j];
    }
    rows[i]->Set(element[0], element[1], element[2]);
  }
  // The momentum survives a rebuild, so the velocity has to follow the new tensor: momentum 6
  // about an axis gives speed 3 at moment 2, but 2 at moment 3.
  angularVelocity = invInertiaWorld.Transform(angularMomentum);
}

void plPhysics::SetAngularMomentum(const mlVector3D& momentum) {
  angularMomentum = momentum;
  angularVelocity = invInertiaWorld.Transform(momentum);
}

// Adds the velocity that a unit impulse n at p gives to p through rotation alone; the 1/mass part
// is not included.
void plPhysics::AddRotationalInertia(mlVector3D& k, const mlVector3D& p, const mlVector3D& n) const {
  const mlVector3D r = p - worldCentreOfMass;
  k += mlVectorCross(invInertiaWorld.Transform(mlVectorCross(r, n)), r);
}

float plPhysics::UpdateAngularVelocity() {
  angularVelocity = invInertiaWorld.Transform(angularMomentum);
  const float w = angularVelocity.Magnitude();
  if (w <= maxAngularSpeed) return w;
  // The momentum is scaled as well, or the next derivation would bring the excess back. At 250
  // with a limit of 200, both shrink by 0.8.
  const float scale = maxAngularSpeed / w;
  angularMomentum *= scale;
  angularVelocity *= scale;
  return maxAngularSpeed;
}

// Leaves out damping and keeps the tensor, since the axes do not turn here. Clearing both
// accumulators keeps a later Tick from applying the same load twice.
void plPhysics::Integrate(float dt) {
  angularMomentum += torque * dt;
  torque.SetZero();
  UpdateAngularVelocity();
  velocity += force * (1.0f / mass) * dt;
  force.SetZero();
  ClampLength(velocity, maxSpeed);
}

void plPhysics::Tick(float dt) {
  angularMomentum += torque * dt;
  if (angularDamping > 0.0f) angularMomentum *= 1.0f - angularDamping * dt;
  torque.SetZero();
  const float w = UpdateAngularVelocity();
  Rotate(w, dt);
  // Rotate has just changed the axes, so the old tensor no longer fits them.
  BuildInvInertiaTensor();
  Translate(dt);
}

void plPhysics::GetReactance(mlVector3D& out, const mlVector3D& p) const {
  const mlVector3D r = p - centreOfMassOffset;
  const float inverseMass = 1.0f / mass;
  // With mass 2, all moments 4 and r = (0,2,0), x resists with 1 / (0.5 + 4/4) = 0.67, while y,
  // pushed straight through the centre, resists with the full 2.
  out.x = 1.0f / (inverseMass + r.z * r.z / inertia.y + r.y * r.y / inertia.z);
  out.y = 1.0f / (inverseMass + r.x * r.x / inertia.z + r.z * r.z / inertia.x);
  out.z = 1.0f / (inverseMass + r.x * r.x / inertia.y + r.y * r.y / inertia.x);
}

float plPhysics::GetForceToStopPointInPlane(const mlVector3D& p, const mlVector3D& n, float dt) const {
  const mlVector3D r = p - GetCenterOfMass();
  const mlVector3D k = n * (1.0f / mass) + mlVectorCross(invInertiaWorld.Transform(mlVectorCross(r, n)), r);
  const mlVector3D v = velocity + mlVectorCross(angularVelocity, p - worldCentreOfMass);
  // Solves v.n + F dt (k.n) = 0 for F. Through the centre of a mass of 2, with v.n = -3 and dt =
  // 0.5, F is 3 / (0.5 x 0.5) = 12. dt must not be zero.
  return -(v * n) / (dt * (k * n));
}

void plPhysics::AccelerateAngular(const mlVector3D& a) {
  // Into body axes (the rotation's transpose), times the moments, back into world axes.
  const mlVector3D local = matrix.TransformVectorByTranspose(a);
  torque += matrix.TransformVector(mlVector3D(local.x * inertia.x, local.y * inertia.y, local.z * inertia.z));
}

mlVector3D plPhysics::GetVelocityDirection() const {
  mlVector3D direction = velocity;
  direction.NormaliseSafe();
  return direction;
}

void plPhysics::Serialise(pkSerialiser& s) {
  plPhysicsDynamicBody::Serialise(s);
  gxSerialiseVersion(s, kVersion, kVersionExact);
  gxSerialise(s, angularMomentum);
  if (!s.Input()) return;
  // The whole tensor divides by every moment.
  plDataCheck(s, inertia.y > 0.0f && inertia.z > 0.0f, kPhysicsOwner, "y or z moment not above 0");
  plDataCheck(s, plDataCheck_IsValid(angularMomentum), kPhysicsOwner, "angular momentum not finite");
  // The tensor is not stored. Rebuilding it also replaces the angular velocity read by the base
  // with one derived from the loaded momentum.
  BuildInvInertiaTensor();
}
