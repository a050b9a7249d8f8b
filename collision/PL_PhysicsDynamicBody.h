// A rigid body with its centre of mass off its origin, moments about its own axes (the x moment serving as
// one scalar moment), angular velocity, damping and speed limits.
#pragma once
#include "collision/PL_PhysicsKinematicParticle.h"

class plPhysicsDynamicBody : public plPhysicsKinematicParticle {
 public:
  plPhysicsDynamicBody();

  // The moments.
  mlVector3D GetAngularMass() const override;
  // Also carries the centre of mass along.
  void SetPosition(const mlVector3D& p) override;
  // Turns about the centre of mass, then moves it; speeds clamped to their limits.
  void Tick(float dt) override;
  // Velocities from the accumulated force and torque; no motion.
  void Integrate(float dt) override;
  void Initialise() override;
  // The particle's data, then version 3 and the body's own.
  void Serialise(pkSerialiser& s) override;
  mlVector3D GetCenterOfMass() const override;
  void SetAngularMomentum(const mlVector3D& momentum) override;
  void ApplyForceAt(const mlVector3D& force, const mlVector3D& point) override;
  mlVector3D GetPointVelocityAtV(const mlVector3D& point) const override;
  void AddRotationalInertia(mlVector3D& k, const mlVector3D& p, const mlVector3D& n) const override;

  void SetCenterOfMassOffset(const mlVector3D& offset);
  // A solid sphere of the given density (thousands) and radius: mass and equal moments.
  void SetInertiaAsSphere(float density, float radius);

  const mlVector3D& GetCenterOfMassOffset() const { return centreOfMassOffset; }
  const mlVector3D& GetAngularVelocity() const { return angularVelocity; }
  void SetAngularVelocity(const mlVector3D& value) { angularVelocity = value; }
  const mlVector3D& GetInertia() const { return inertia; }
  void SetInertia(const mlVector3D& value) { inertia = value; }
  float GetMaxAngularSpeed() const { return maxAngularSpeed; }
  void SetMaxAngularSpeed(float value) { maxAngularSpeed = value; }
  float GetAngularDamping() const { return angularDamping; }
  void SetAngularDamping(float value) { angularDamping = value; }
  const mlVector3D& GetTorque() const { return torque; }
  // Adds to the torque the next tick integrates.
  void AddTorque(const mlVector3D& t) { torque += t; }

 protected:
  // Steps 5 and 6 of a tick: turns the orientation by the angular speed w for dt.
  void Rotate(float w, float dt);
  // Steps 7 and 8: the velocity from the force, then the centre of mass moves and the position follows it.
  void Translate(float dt);
  // The particle's data checks for the fields the body divides by.
  void CheckData(pkSerialiser& s) const;

  mlVector3D centreOfMassOffset;
  mlVector3D worldCentreOfMass;
  mlVector3D angularVelocity;
  mlVector3D inertia;
  float maxAngularSpeed;
  float angularDamping;
  mlVector3D torque;
};
