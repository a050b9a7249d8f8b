/*
 * Sets up a flat-shaded textured line: two vertices of three registers each give 6 quadwords.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveLineAnimation.h"

#include "graphics/effects/GX_PrimitiveConstants.h"

using namespace gxxParticlePrimitive;

gxxParticleContext_PrimitiveLineAnimation::gxxParticleContext_PrimitiveLineAnimation() {
  Setup(kLine, true, true, false, 6, 2);
}
