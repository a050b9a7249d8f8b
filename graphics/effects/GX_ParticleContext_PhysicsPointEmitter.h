// The emitter stage that births particles at a point with a starting velocity, an acceleration and a
// seeded random variation of the velocity.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_ParticleContext_Emitter.h"

class gxxParticleContext_PhysicsPointEmitter : public gxxParticleContext_Emitter {
 public:
  gxxParticleContext_PhysicsPointEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  mlVector3D m_acceleration;
  mlVector3D m_initialVelocity;
  mlVector3D m_randomVelocity;
  float m_randomSeed;
};
