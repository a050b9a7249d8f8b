// The streak stage drawn as a strip of eight vertices per particle.
#pragma once
#include "graphics/effects/GX_ParticleContext_PrimitiveQuadBlur.h"

class gxxParticleContext_PrimitiveStripBlur : public gxxParticleContext_PrimitiveQuadBlur {
 public:
  gxxParticleContext_PrimitiveStripBlur();
};
