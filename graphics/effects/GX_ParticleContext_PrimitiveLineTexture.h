// The line stage that draws a textured line per particle.
#pragma once
#include "graphics/effects/GX_ParticleContext_PrimitiveLine_Common.h"

class gxxParticleContext_PrimitiveLineTexture : public gxxParticleContext_PrimitiveLine_Common {
 public:
  gxxParticleContext_PrimitiveLineTexture();
};
