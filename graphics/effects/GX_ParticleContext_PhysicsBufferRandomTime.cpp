/*
 * Adds two quadwords of random stream constants behind the time quadword of the buffer stage.
 */
#include "graphics/effects/GX_ParticleContext_PhysicsBufferRandomTime.h"

#include "graphics/effects/GX_EmitterConstants.h"

using namespace gxxParticleEmitter;

gxxParticleContext_PhysicsBufferRandomTime::gxxParticleContext_PhysicsBufferRandomTime() {
  // Replaces the size of one quadword set by the base constructor, which has already run.
  SetContextSizeInBytes(3 * 16);
}

void gxxParticleContext_PhysicsBufferRandomTime::UploadContext(void* destination) {
  gxxParticleContext_PhysicsBuffer::UploadContext(destination);
  gxxSetBlockQuadword(destination, 1, kStreamS[0], kStreamS[1], kStreamS[2], kStreamS[2]);
  gxxSetBlockQuadword(destination, 2, kStreamM[0], kFieldConstant1, kFieldConstant2, kFieldConstant2);
}
