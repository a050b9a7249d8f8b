// The point emitter stage whose particles draw a trail of a set length behind them.
#pragma once
#include "graphics/effects/GX_ParticleContext_PhysicsPointEmitter.h"

class gxxParticleContext_PhysicsPointTrailEmitter : public gxxParticleContext_PhysicsPointEmitter {
 public:
  gxxParticleContext_PhysicsPointTrailEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  float m_trailLength;
};
