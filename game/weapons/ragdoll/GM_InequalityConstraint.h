// Two particles of a Verlet body kept between a least and a greatest distance; a first index of -1 marks an
// empty slot. The squares are derived when the integrator initialises its constraints.
#pragma once

class gmInequalityConstraint {
 public:
  int m_particleA = -1;
  int m_particleB = -1;
  float m_minLength = 0.0f;
  float m_maxLength = 0.0f;
  float m_minLengthSquared = 0.0f;
  float m_maxLengthSquared = 0.0f;
};
