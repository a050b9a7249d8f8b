/*
 * Marks the stage as fed by an input buffer of two quadwords per particle. It uploads the current
 * time and a second one half a step ahead; the two are equal when not playing.
 */
#include "graphics/effects/GX_ParticleContext_PhysicsBuffer.h"

#include "graphics/effects/GX_ParticleDrawState.h"

gxxParticleContext_PhysicsBuffer::gxxParticleContext_PhysicsBuffer() {
  m_inputParticleSize = 2;
  SetContextSizeInBytes(16);
  SetProperty(gxxParticleProperty_InputBuffer, true);
}

void gxxParticleContext_PhysicsBuffer::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  float* q = gxxBlockFloats(destination, 0);
  q[0] = e.time;
  q[1] = e.Playing() ? e.time + 0.5f * e.Step() : e.time;
}
