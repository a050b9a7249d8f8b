// A float pulled toward its target as a damped mass on a spring. The owner sets the target (and may set
// the value directly), calls Update once per frame and reads the value.
#pragma once

namespace utInternal {

// The step every spring shares, for one component: a = (-(x - target)*k - c*v) / m, then x and v advance.
inline void SpringStep(float& x, float& v, float displacement, float k, float c, float inverseMass, float dt) {
  const float a = (-displacement * k - c * v) * inverseMass;
  x = x + v * dt + 0.5f * a * dt * dt;
  v = v + a * dt;
}

}  // namespace utInternal

class utSpring {
 public:
  // Target and velocity 0, mass 1.
  utSpring(float value, float k, float c);

  // c = sqrt(4*k*m).
  void SetCriticalDamping();
  // c = r*sqrt(4*k*m): 1 is critical, below 1 overshoots, above 1 creeps.
  void SetDamping_ViaRatio(float r);
  void Update(float dt);

  float m_value;
  float m_target;
  float m_velocity;
  float m_stiffness;
  float m_damping;
  float m_mass;
  float m_inverseMass;
};
