/*
 * Evaluates a squared curve for the EE side, clamped at both ends.
 */
#include "graphics/effects/GX_Particle_SimpleSquaredGraphControl.h"

#include <algorithm>

float gxxParticle_SimpleSquaredGraphControl::GraphFormula(float t) const {
  const mlVector4D& k = Coefficients();
  const float u = t + k.z;
  float y = k.y + k.x * u * u;
  y = std::max(y, 0.0f);
  // The cap comes last, so a negative d gives d, not 0.
  return std::min(y, k.w);
}
