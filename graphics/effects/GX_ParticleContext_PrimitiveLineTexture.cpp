/*
 * Sets up a flat-shaded line whose two vertices each send ST, colour and position, 6 quadwords.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveLineTexture.h"

#include "graphics/effects/GX_PrimitiveConstants.h"

using namespace gxxParticlePrimitive;

gxxParticleContext_PrimitiveLineTexture::gxxParticleContext_PrimitiveLineTexture() {
  Setup(kLine, true, true, false, 6, 2);
}
