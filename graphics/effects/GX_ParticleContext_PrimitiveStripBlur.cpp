/*
 * Doubles the quad streak's vertices from 4 to 8, at three quadwords each.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveStripBlur.h"

gxxParticleContext_PrimitiveStripBlur::gxxParticleContext_PrimitiveStripBlur() {
  m_outputQuadwords = 24;
  m_vertices = 8;
  SetContextSizeInBytes(3 * 16);
}
