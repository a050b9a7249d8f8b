// The primitive stage that draws each particle as a quad streaked along its motion.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/effects/GX_ParticleContext_Primitive.h"

class gxxParticleContext_PrimitiveQuadBlur : public gxxParticleContext_Primitive {
 public:
  gxxParticleContext_PrimitiveQuadBlur();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  mlVector2D m_screenScale;
  float m_streakScale;
};
