// One particle of a Verlet body kept on the positive side of a plane through three particles (or through
// one particle across a body axis); an origin of -1 marks an empty slot.
#pragma once

class gmPlaneConstraint {
 public:
  bool m_useDollAxis = false;
  int m_origin = -1;
  // A body axis 0..2 with m_useDollAxis, else the plane's second particle.
  int m_axisOrPointB = -1;
  int m_pointC = -1;
  int m_particle = -1;
  float m_offset = 0.0f;
  // False flips the normal.
  bool m_keepPositiveSide = true;
};
