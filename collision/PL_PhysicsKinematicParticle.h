// A point mass that collisions push: position, velocity and accumulated force, with an orientation that is
// only carried along. The base of the rigid bodies, and home of the collision impulse and friction forms,
// which read a body only through its virtual operations.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class pkSerialiser;

class plPhysicsKinematicParticle {
 public:
  // The defaults of Initialise.
  plPhysicsKinematicParticle();
  virtual ~plPhysicsKinematicParticle();

  // (mass, mass, mass).
  virtual mlVector3D GetAngularMass() const;
  virtual void SetPosition(const mlVector3D& p);
  // velocity += force dt, then position += velocity dt; the orientation stays.
  virtual void Tick(float dt);
  // velocity += force dt; no motion.
  virtual void Integrate(float dt);
  // Mass 1, no speed limit, identity placement, no velocity or force.
  virtual void Initialise();
  // Version 3, then mass, position, orientation, velocity, maxSpeed and force.
  virtual void Serialise(pkSerialiser& s);
  virtual mlVector3D GetCenterOfMass() const;
  virtual void SetAngularMomentum(const mlVector3D& momentum);
  virtual void ApplyForceAt(const mlVector3D& force, const mlVector3D& point);
  virtual mlVector3D GetPointVelocityAtV(const mlVector3D& point) const;
  // Adds what turning the body about its centre of mass costs for a push along n at p.
  virtual void AddRotationalInertia(mlVector3D& k, const mlVector3D& p, const mlVector3D& n) const;

  // Stores q either way; false when a component is not a valid number.
  bool SetOrientation(const mlQuaternion& q);

  // The impulse along n at p that stops the approach: against the static world, against another body,
  // and against a moving mass without a body (taken as a sphere of unit radius). 0 when not approaching;
  // the caller scales by 1 + rebound.
  float GetBaseCollisionImpulse(const mlVector3D& p, const mlVector3D& n) const;
  float GetBaseCollisionImpulse(const mlVector3D& p, const mlVector3D& n,
                                const plPhysicsKinematicParticle& other) const;
  float GetBaseCollisionImpulse(const mlVector3D& p, const mlVector3D& n, float otherMass,
                                const mlVector3D& otherVelocity, const mlVector3D& otherCentre) const;
  // The friction to add to a normal impulse j with combined friction mu: against the sliding (against the
  // static world, of the point p once j has acted there), no more than mu j and no more than what stops it.
  mlVector3D GetFrictionForce(const mlVector3D& p, const mlVector3D& n, float j, float mu) const;
  mlVector3D GetFrictionForce(const mlVector3D& p, const mlVector3D& n, const plPhysicsKinematicParticle& other,
                              float j, float mu) const;

  float GetMass() const { return mass; }
  void SetMass(float value) { mass = value; }
  float GetMaxSpeed() const { return maxSpeed; }
  void SetMaxSpeed(float value) { maxSpeed = value; }
  const mlMatrix3x4& GetMatrix() const { return matrix; }
  const mlVector3D& GetPosition() const { return matrix.row3; }
  const mlQuaternion& GetOrientation() const { return orientation; }
  const mlVector3D& GetVelocity() const { return velocity; }
  void SetVelocity(const mlVector3D& value) { velocity = value; }
  const mlVector3D& GetForce() const { return force; }
  // Adds to the force the next tick integrates.
  void AddForce(const mlVector3D& f) { force += f; }

  // The data version this code reads and writes.
  static constexpr int kVersion = 3;
  // The speed limits' "no limit".
  static constexpr float kNoLimit = 3.4028235e37f;

 protected:
  // Scales v down to the given length when it is longer.
  static void ClampLength(mlVector3D& v, float limit);
  // Sets the matrix's rotation rows from the orientation.
  void UpdateMatrixRotation();

  float mass;
  float maxSpeed;
  mlMatrix3x4 matrix;
  mlQuaternion orientation;
  mlVector3D velocity;
  mlVector3D force;
};
