// The line stage: an untextured, Gouraud-shaded line per particle.
#pragma once
#include "graphics/effects/GX_ParticleContext_PrimitiveLine_Common.h"

class gxxParticleContext_PrimitiveLine : public gxxParticleContext_PrimitiveLine_Common {
 public:
  gxxParticleContext_PrimitiveLine();
};
