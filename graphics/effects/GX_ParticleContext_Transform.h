// The transform stage of a particle pipeline: the matrices from particle space to the screen, the guard-band
// window, the window of the effect's fades and the size curve.
#pragma once
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_Particle_SimpleSquaredGraphControl.h"

class gxxParticleContext_Transform : public gxxParticleContext {
 public:
  gxxParticleContext_Transform();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  gxxParticle_SimpleSquaredGraphControl m_sizeCurve;
  float m_constant;
  float m_windowStart;
  float m_windowEnd;
};
