// The point emitter stage fed from an input buffer of two quadwords per particle.
#pragma once
#include "graphics/effects/GX_ParticleContext_PhysicsPointEmitter.h"

class gxxParticleContext_PhysicsBufferEmitter : public gxxParticleContext_PhysicsPointEmitter {
 public:
  gxxParticleContext_PhysicsBufferEmitter();
};
