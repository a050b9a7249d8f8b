/*
 * Makes the point emitter read an input buffer while keeping its upload unchanged.
 */
#include "graphics/effects/GX_ParticleContext_PhysicsBufferEmitter.h"

gxxParticleContext_PhysicsBufferEmitter::gxxParticleContext_PhysicsBufferEmitter() {
  m_inputParticleSize = 2;
  SetProperty(gxxParticleProperty_InputBuffer, true);
}
