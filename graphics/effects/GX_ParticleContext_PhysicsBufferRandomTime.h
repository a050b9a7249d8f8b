// The input-buffer emitter stage that also seeds random streams for the particles' times.
#pragma once
#include "graphics/effects/GX_ParticleContext_PhysicsBuffer.h"

class gxxParticleContext_PhysicsBufferRandomTime : public gxxParticleContext_PhysicsBuffer {
 public:
  gxxParticleContext_PhysicsBufferRandomTime();
  void UploadContext(void* destination) override;
};
