// The point emitter stage that births particles anywhere in a scaled cube.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_ParticleContext_PhysicsPointEmitter.h"

class gxxParticleContext_PhysicsCubeEmitter : public gxxParticleContext_PhysicsPointEmitter {
 public:
  gxxParticleContext_PhysicsCubeEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  mlVector3D m_cubeScale;
};
