// The primitive stage that draws each particle as a textured sprite.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/effects/GX_ParticleContext_Primitive.h"

class gxxParticleContext_PrimitiveSprite : public gxxParticleContext_Primitive {
 public:
  gxxParticleContext_PrimitiveSprite();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  mlVector2D m_screenScale;
  float m_sizeRandomMin;
  float m_textureWidth;
  float m_textureHeight;
};
