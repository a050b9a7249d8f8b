/*
 * Sets up two vertices per line, each sending colour and position: 2 x 2 = 4 quadwords.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveLine.h"

#include "graphics/effects/GX_PrimitiveConstants.h"

using namespace gxxParticlePrimitive;

gxxParticleContext_PrimitiveLine::gxxParticleContext_PrimitiveLine() {
  Setup(kLine, false, true, true, 4, 2);
}
