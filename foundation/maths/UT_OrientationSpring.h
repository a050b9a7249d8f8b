// A rotation pulled toward its target rotation, stepped component by component as a 4-vector and
// brought back to unit length after each step.
#pragma once
#include "foundation/maths/ML_Quaternion.h"

class utOrientationSpring {
 public:
  // Identity orientation, target and velocity, zero stiffness and damping, mass 1.
  utOrientationSpring();
  // Target and velocity identity, mass 1.
  utOrientationSpring(const mlQuaternion& q, float k, float c);

  void Initialise(const mlQuaternion& q, float k, float c);
  // c = sqrt(4*k*m).
  void SetCriticalDamping();
  // c = r*sqrt(4*k*m).
  void SetDamping_ViaRatio(float r);
  void Update(float dt);

  mlQuaternion m_orientation;
  mlQuaternion m_target;
  mlQuaternion m_velocity;
  float m_stiffness;
  float m_damping;
  float m_mass;
  float m_inverseMass;
};
