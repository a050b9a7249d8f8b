// One point of a Verlet body: where it is and where it was a step ago (the velocity is their difference over
// the step), the push gathered for the next step, its mass and the two radii of its joint.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmParticle {
 public:
  mlVector3D m_position = mlVector3DZero;
  mlVector3D m_oldPosition = mlVector3DZero;
  mlVector3D m_force = mlVector3DZero;
  float m_mass = 1.0f;
  // 0 pins the particle against every weighted correction.
  float m_inverseMass = 1.0f;
  float m_separationRadius = 0.4f;
  float m_collisionRadius = 0.4f;
};
