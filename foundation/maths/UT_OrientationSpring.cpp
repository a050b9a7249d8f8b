/*
 * Steps a quaternion toward m_target as four independent damped springs that share stiffness,
 * damping and mass. The separate steps do not keep unit length, so Update rescales the result
 * afterwards. Set the target after Initialise, which resets it to identity.
 */
#include "foundation/maths/UT_OrientationSpring.h"

#include "foundation/maths/ML_Vector4D.h"
#include "foundation/maths/UT_Spring.h"

#include <cmath>

namespace {

// NormaliseSafe on the quaternion's four components; left as it is when refused.
void OrientationSpringRenormalise(mlQuaternion& q) {
  mlVector4D v(q.x, q.y, q.z, q.w);
  if (v.NormaliseSafe()) {
    // The mlQuaternion constructor takes w first, while the vector holds it last.
    q = mlQuaternion(v.w, v.x, v.y, v.z);
  }
}

}  // namespace

utOrientationSpring::utOrientationSpring() {
  Initialise(mlQuaternionIdentity, 0.0f, 0.0f);
}

utOrientationSpring::utOrientationSpring(const mlQuaternion& q, float k, float c) {
  Initialise(q, k, c);
}

void utOrientationSpring::Initialise(const mlQuaternion& q, float k, float c) {
  m_orientation = q;
  m_target = mlQuaternionIdentity;
  m_velocity = mlQuaternionIdentity;
  m_stiffness = k;
  m_damping = c;
  m_mass = 1.0f;
  m_inverseMass = 1.0f;
}

// Uses the stiffness and mass of this moment, so call it again after changing either. With k = 100
// and mass 1, the damping is sqrt(400) = 20.
void utOrientationSpring::SetCriticalDamping() {
  m_damping = std::sqrt(4.0f * m_stiffness * m_mass);
}

void utOrientationSpring::SetDamping_ViaRatio(float r) {
  m_damping = r * std::sqrt(4.0f * m_stiffness * m_mass);
}

void utOrientationSpring::Update(float dt) {
  // Pointers let the shared scalar step update each component in place.
  float* const orientation[4] = {&m_orientation.x, &m_orientation.y, &m_orientation.z, &m_orientation.w};
  float* const velocity[4] = {&m_velocity.x, &m_velocity.y, &m_velocity.z, &m_velocity.w};
  const float target[4] = {m_target.x, m_target.y, m_target.z, m_target.w};
  for (int i = 0; i < 4; ++i) {
    utInternal::SpringStep(*orientation[i], *velocity[i], *orientation[i] - target[i], m_stiffness, m_damping,
                           m_inverseMass, dt);
  }
  OrientationSpringRenormalise(m_orientation);
  OrientationSpringRenormalise(m_velocity);
}
