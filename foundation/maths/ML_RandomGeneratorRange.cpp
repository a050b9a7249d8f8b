/*
 * Maps one draw linearly onto the range, advancing m_seed once per call.
 */
#include "foundation/maths/ML_RandomGeneratorRange.h"

float mlRandomGeneratorRange::GetFloat(float lo, float hi) {
  const float r = static_cast<float>(Step(m_seed));
  return lo + s_reciprocalMax * ((hi - lo) * r);
}
