// Two particles of a Verlet body kept at their rest length; a first index of -1 marks an empty slot.
#pragma once

class gmStickConstraint {
 public:
  int m_particleA = -1;
  int m_particleB = -1;
  float m_length = 0.0f;
  float m_lengthSquared = 0.0f;
};
