// The part the camera-facing quad stages share: screen scale, size variation and spin.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/effects/GX_ParticleContext_Primitive.h"
#include "graphics/effects/GX_Particle_SimpleSquaredTMaxGraphControl.h"

class gxxParticleContext_PrimitiveQuad_Common : public gxxParticleContext_Primitive {
 public:
  gxxParticleContext_PrimitiveQuad_Common();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  float m_spinRandom;
  float m_spinTotal;
  mlVector2D m_screenScale;
  float m_sizeRandomMin;
  gxxParticle_SimpleSquaredTMaxGraphControl m_spinCurve;
};
