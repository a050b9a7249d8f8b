/*
 * Adds one vertex per particle to the strip, sending colour and position in 2 quadwords.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveLineStrip.h"

#include "graphics/effects/GX_PrimitiveConstants.h"

using namespace gxxParticlePrimitive;

gxxParticleContext_PrimitiveLineStrip::gxxParticleContext_PrimitiveLineStrip() {
  Setup(kLineStrip, false, false, true, 2, 1);
}
