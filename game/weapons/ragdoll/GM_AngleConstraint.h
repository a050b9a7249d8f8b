// The angle at one particle of a Verlet body between the arms to two others, kept inside [least, greatest]
// (radians); the cosines are derived when the integrator initialises its constraints. A vertex of -1 marks
// an empty slot.
#pragma once

class gmAngleConstraint {
 public:
  int m_vertex = -1;
  int m_particleB = -1;
  int m_particleC = -1;
  float m_minAngle = 0.0f;
  float m_maxAngle = 3.14159265f;
  float m_cosMaxAngle = -1.0f;
  float m_cosMinAngle = 1.0f;
};
