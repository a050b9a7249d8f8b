// The car's rigid body: the full body of the collision library, with the force and torque accumulators open
// to the car physics, which gathers every force of a step before it integrates.
#pragma once
#include "collision/PL_Physics.h"

class reCarBody : public plPhysics {
 public:
  void AddForce(const mlVector3D& f) { force += f; }
  void AddTorque(const mlVector3D& t) { torque += t; }
};
