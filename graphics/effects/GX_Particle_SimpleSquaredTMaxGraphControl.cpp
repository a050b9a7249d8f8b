/*
 * Evaluates a squared curve that holds its value once t passes d.
 */
#include "graphics/effects/GX_Particle_SimpleSquaredTMaxGraphControl.h"

#include <algorithm>

float gxxParticle_SimpleSquaredTMaxGraphControl::GraphFormula(float t) const {
  const mlVector4D& k = Coefficients();
  // With (-0.5, 1, 0, 2), t = 3 is cut to 2 and gives 1 - 0.5 * 4 = -1.
  const float u = std::min(t, k.w) + k.z;
  return k.y + k.x * u * u;
}
