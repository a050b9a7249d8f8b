/*
 * Moves one float by the shared spring step. Damping is computed from m_mass but the step divides
 * by way of m_inverseMass, so a new mass must be written to both.
 */
#include "foundation/maths/UT_Spring.h"

#include <cmath>

utSpring::utSpring(float value, float k, float c)
    : m_value(value),
      m_target(0.0f),
      m_velocity(0.0f),
      m_stiffness(k),
      m_damping(c),
      m_mass(1.0f),
      m_inverseMass(1.0f) {}

void utSpring::SetCriticalDamping() {
  m_damping = std::sqrt(4.0f * m_stiffness * m_mass);
}

void utSpring::SetDamping_ViaRatio(float r) {
  m_damping = r * std::sqrt(4.0f * m_stiffness * m_mass);
}

void utSpring::Update(float dt) {
  utInternal::SpringStep(m_value, m_velocity, m_value - m_target, m_stiffness, m_damping, m_inverseMass, dt);
}
