/*
 * Steps a damped spring on an angle, wrapping both the displacement and the result.
 */
#include "foundation/maths/UT_AngleSpring.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/UT_Spring.h"

#include <cmath>

utAngleSpring::utAngleSpring(float angle, float k, float c)
    : m_angle(angle),
      m_target(0.0f),
      m_velocity(0.0f),
      m_stiffness(k),
      m_damping(c),
      m_mass(1.0f),
      m_inverseMass(1.0f) {}

void utAngleSpring::SetMass(float mass) {
  m_mass = mass;
  m_inverseMass = 1.0f / mass;
}

void utAngleSpring::SetCriticalDamping() {
  // Uses the present stiffness and mass, so call it again after changing either.
  m_damping = std::sqrt(4.0f * m_stiffness * m_mass);
}

void utAngleSpring::Update(float dt) {
  // Angle 3 and target -3 differ by 6, which wraps to about -0.28, the short way across pi.
  utInternal::SpringStep(m_angle, m_velocity, mlAngleNormalise(m_angle - m_target), m_stiffness, m_damping,
                         m_inverseMass, dt);
  m_angle = mlAngleNormalise(m_angle);
}
