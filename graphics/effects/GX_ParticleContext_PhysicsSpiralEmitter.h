// The point emitter stage that moves its particles along a spiral and a corkscrew, each turned by a curve.
#pragma once
#include "graphics/effects/GX_ParticleContext_PhysicsPointEmitter.h"
#include "graphics/effects/GX_Particle_SimpleSquaredGraphControl.h"

class gxxParticleContext_PhysicsSpiralEmitter : public gxxParticleContext_PhysicsPointEmitter {
 public:
  gxxParticleContext_PhysicsSpiralEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  gxxParticle_SimpleSquaredGraphControl m_spiralRotation;
  gxxParticle_SimpleSquaredGraphControl m_corkscrewRotation;
  float m_spiralRotationScale;
  float m_corkscrewRotationScale;
  float m_spiralSizeScale;
  float m_corkscrewSizeScale;
  float m_spiralHeightScale;
  float m_spiralBaseDiameter;
};
