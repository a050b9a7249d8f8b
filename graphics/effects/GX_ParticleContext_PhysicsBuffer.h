// The emitter stage whose particles come from an input buffer of two quadwords each.
#pragma once
#include "graphics/effects/GX_ParticleContext_Emitter.h"

class gxxParticleContext_PhysicsBuffer : public gxxParticleContext_Emitter {
 public:
  gxxParticleContext_PhysicsBuffer();
  void UploadContext(void* destination) override;
};
