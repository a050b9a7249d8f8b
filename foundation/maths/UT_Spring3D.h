// A point pulled toward its target, with stiffness and damping per axis and outside impulses.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class utSpring3D {
 public:
  // Everything zero, mass 1; Initialise sets it up.
  utSpring3D();
  // Target and velocity zero, stiffness (k, k, k), damping (c, c, c), mass 1.
  utSpring3D(const mlVector3D& position, float k, float c);

  void Initialise(const mlVector3D& position, float k, float c);
  void SetStiffness(float k);
  // Per axis: c = r*sqrt(4*k*m) with that axis's stiffness.
  void SetDamping_ViaRatio(float r);
  // An impulse: velocity += f / m at once.
  void AddForce(const mlVector3D& f);
  void Update(float dt);

  mlVector3D m_position;
  mlVector3D m_target;
  mlVector3D m_velocity;
  mlVector3D m_stiffness;
  mlVector3D m_damping;
  float m_mass;
  float m_inverseMass;
};
