/*
 * Runs the shared scalar spring step on each axis by itself, so axes may differ in stiffness and
 * damping.
 */
#include "foundation/maths/UT_Spring3D.h"

#include "foundation/maths/UT_Spring.h"

#include <cmath>

utSpring3D::utSpring3D() {
  Initialise(mlVector3DZero, 0.0f, 0.0f);
}

utSpring3D::utSpring3D(const mlVector3D& position, float k, float c) {
  Initialise(position, k, c);
}

void utSpring3D::Initialise(const mlVector3D& position, float k, float c) {
  m_position = position;
  m_target = mlVector3DZero;
  m_velocity = mlVector3DZero;
  m_stiffness = mlVector3D(k, k, k);
  m_damping = mlVector3D(c, c, c);
  m_mass = 1.0f;
  m_inverseMass = 1.0f;
}

// Leaves the damping alone; to keep a damping ratio, call SetDamping_ViaRatio afterwards.
void utSpring3D::SetStiffness(float k) {
  m_stiffness = mlVector3D(k, k, k);
}

void utSpring3D::SetDamping_ViaRatio(float r) {
  for (int i = 0; i < 3; ++i) {
    m_damping[i] = r * std::sqrt(4.0f * m_stiffness[i] * m_mass);
  }
}

// No time step is involved: a force of 6 on a mass of 2 adds 3 to the velocity, whatever the frame
// length.
void utSpring3D::AddForce(const mlVector3D& f) {
  m_velocity += f * m_inverseMass;
}

void utSpring3D::Update(float dt) {
  for (int i = 0; i < 3; ++i) {
    utInternal::SpringStep(m_position[i], m_velocity[i], m_position[i] - m_target[i], m_stiffness[i], m_damping[i],
                           m_inverseMass, dt);
  }
}
