// The line stage that joins the particles into one untextured line strip.
#pragma once
#include "graphics/effects/GX_ParticleContext_PrimitiveLine_Common.h"

class gxxParticleContext_PrimitiveLineStrip : public gxxParticleContext_PrimitiveLine_Common {
 public:
  gxxParticleContext_PrimitiveLineStrip();
};
