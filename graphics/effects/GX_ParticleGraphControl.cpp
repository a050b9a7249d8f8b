/*
 * Evaluates k.y + k.x * (t + k.z) squared: one class floors the result at 0 and then caps it at
 * k.w, the other caps t at k.w.
 */
#include "graphics/effects/GX_ParticleGraphControl.h"

#include <algorithm>

float gxxParticle_GraphControlBase::GraphFormula(float) const {
  return 0.0f;
}

float gxxParticle_SimpleSquaredGraphControl::GraphFormula(float t) const {
  const mlVector4D& k = Coefficients();
  const float u = t + k.z;
  float y = k.y + k.x * u * u;
  y = std::max(y, 0.0f);
  return std::min(y, k.w);
}

float gxxParticle_SimpleSquaredTMaxGraphControl::GraphFormula(float t) const {
  const mlVector4D& k = Coefficients();
  const float u = std::min(t, k.w) + k.z;
  return k.y + k.x * u * u;
}
