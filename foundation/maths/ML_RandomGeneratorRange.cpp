#include "foundation/maths/ML_RandomGeneratorRange.h"

float mlRandomGeneratorRange::GetFloat(float lo, float hi) {
  m_seed = NextSeed(m_seed);
  const float r = static_cast<float>(Draw(m_seed));
  return lo + s_reciprocalMax * ((hi - lo) * r);
}
