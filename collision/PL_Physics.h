// The full rigid body, used by the vehicle physics: angular momentum and a world-space inverse inertia
// tensor rebuilt from the body's axes every tick.
#pragma once
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/maths/ML_Matrix3x3.h"

class plPhysics : public plPhysicsDynamicBody {
 public:
  plPhysics();

  void Tick(float dt) override;
  void Integrate(float dt) override;
  void Initialise() override;
  // The dynamic body's data, then version 3 and the angular momentum.
  void Serialise(pkSerialiser& s) override;
  void SetAngularMomentum(const mlVector3D& momentum) override;
  void AddRotationalInertia(mlVector3D& k, const mlVector3D& p, const mlVector3D& n) const override;

  // The inverse inertia in world axes from the body's axes and moments, and the angular velocity from the
  // angular momentum. Called after changing the mass or the moments.
  void BuildInvInertiaTensor();
  // The effective mass along each body axis that resists a push at p (body coordinates).
  void GetReactance(mlVector3D& out, const mlVector3D& p) const;
  // The force along n that, applied at p for dt, stops p's velocity along n.
  float GetForceToStopPointInPlane(const mlVector3D& p, const mlVector3D& n, float dt) const;
  // Adds the torque that gives the angular acceleration a (world axes).
  void AccelerateAngular(const mlVector3D& a);
  // The unit velocity, or zero when the body stands still.
  mlVector3D GetVelocityDirection() const;

  const mlMatrix3x3& GetInvInertiaWorld() const { return invInertiaWorld; }
  const mlVector3D& GetAngularMomentum() const { return angularMomentum; }

 private:
  // The angular velocity from the momentum, both scaled down when it is faster than the limit; the speed.
  float UpdateAngularVelocity();

  mlMatrix3x3 invInertiaWorld;
  mlVector3D angularMomentum;
};
