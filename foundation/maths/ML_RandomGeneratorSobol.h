// A two-dimensional quasi-random (low-discrepancy) sequence: the Gray-code form of the Sobol sequence with
// 30-bit direction numbers. The grass and drift shaders scatter with it.
#pragma once
#include "foundation/maths/ML_Vector2D.h"

#include <cstdint>

class mlRandomGeneratorSobol {
 public:
  static constexpr int kBits = 30;

  // Builds the direction numbers; the sequence starts from its first point.
  mlRandomGeneratorSobol();

  // The next point, both components in [0, 1). The sequence holds 2^30 - 1 points; asking for more is a
  // fatal error.
  mlVector2D GetVector();

 protected:
  float m_scale;
  std::uint32_t m_count;
  std::uint32_t m_x1;
  std::uint32_t m_x2;
  // Direction numbers v[1..30] of each dimension (entry 0 unused).
  std::uint32_t m_v1[kBits + 1];
  std::uint32_t m_v2[kBits + 1];
};
