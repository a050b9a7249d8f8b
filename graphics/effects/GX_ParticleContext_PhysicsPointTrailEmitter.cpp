/*
 * Reuses the point emitter's block at its full size and swaps one word for the trail length.
 */
#include "graphics/effects/GX_ParticleContext_PhysicsPointTrailEmitter.h"

gxxParticleContext_PhysicsPointTrailEmitter::gxxParticleContext_PhysicsPointTrailEmitter() : m_trailLength(0.01f) {}

void gxxParticleContext_PhysicsPointTrailEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables();
  RegisterMemberVariable("Trail Length", m_trailLength, m_trailLength, 0.0f, 1.0f);
}

void gxxParticleContext_PhysicsPointTrailEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointEmitter::UploadContext(destination);
  // Replaces the time one and a half steps back, so it must follow the base upload.
  gxxBlockFloats(destination, 5)[3] = m_trailLength;
}
