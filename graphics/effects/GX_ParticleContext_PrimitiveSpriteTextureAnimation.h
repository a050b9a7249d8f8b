// The sprite stage whose texture steps through the frames of an animation.
#pragma once
#include "graphics/effects/GX_ParticleContext_PrimitiveSprite.h"
#include "graphics/effects/GX_ParticleTextureAnimation.h"

class gxxParticleContext_PrimitiveSpriteTextureAnimation : public gxxParticleContext_PrimitiveSprite {
 public:
  gxxParticleContext_PrimitiveSpriteTextureAnimation();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  gxxParticleTextureAnimation m_animation;
};
