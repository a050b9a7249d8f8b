/*
 * Every stage starts with bit 2 set in the flags it inherits from gxxContext.
 */
#include "graphics/effects/GX_ParticleContext.h"

gxxParticleContext::gxxParticleContext() {
  m_flags |= 2;
}

gxxParticleContext::~gxxParticleContext() = default;
