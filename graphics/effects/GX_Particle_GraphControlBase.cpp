/*
 * Gives the base curve its constant value, 0 at any t.
 */
#include "graphics/effects/GX_Particle_GraphControlBase.h"

float gxxParticle_GraphControlBase::GraphFormula(float) const {
  return 0.0f;
}
