// The quad stage whose texture steps through the frames of an animation.
#pragma once
#include "graphics/effects/GX_ParticleContext_PrimitiveQuad_Common.h"
#include "graphics/effects/GX_ParticleTextureAnimation.h"

class gxxParticleContext_PrimitiveQuadTextureAnimation : public gxxParticleContext_PrimitiveQuad_Common {
 public:
  gxxParticleContext_PrimitiveQuadTextureAnimation();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  gxxParticleTextureAnimation m_animation;
};
