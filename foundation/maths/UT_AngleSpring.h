// An angle pulled toward its target angle the short way round, wrapping into [-pi, pi).
#pragma once

class utAngleSpring {
 public:
  // Target and velocity 0, mass 1.
  utAngleSpring(float angle, float k, float c);

  void SetMass(float mass);
  // c = sqrt(4*k*m).
  void SetCriticalDamping();
  // The spring step on the wrapped displacement, then the angle wrapped again.
  void Update(float dt);

  float m_angle;
  float m_target;
  float m_velocity;
  float m_stiffness;
  float m_damping;
  float m_mass;
  float m_inverseMass;
};
