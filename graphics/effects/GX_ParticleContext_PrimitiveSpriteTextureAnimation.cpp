/*
 * Extends the sprite block with the frame layout and playback values of a texture animation.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveSpriteTextureAnimation.h"

gxxParticleContext_PrimitiveSpriteTextureAnimation::gxxParticleContext_PrimitiveSpriteTextureAnimation() {
  // The base constructor asks for four quadwords; the fifth takes the playback values.
  SetContextSizeInBytes(5 * 16);
  SetProperty(gxxParticleProperty_TextureAnimation, true);
}

void gxxParticleContext_PrimitiveSpriteTextureAnimation::DoRegisterMemberVariables() {
  gxxParticleContext_PrimitiveSprite::DoRegisterMemberVariables();
  GXX_REGISTER_ANIMATION(m_animation);
}

void gxxParticleContext_PrimitiveSpriteTextureAnimation::UploadContext(void* destination) {
  // The base must write first: it sets the last two words of quadword 3 to 0, and the row and
  // column steps below replace them. Run afterwards, it would wipe them out.
  gxxParticleContext_PrimitiveSprite::UploadContext(destination);
  const float frames = gxxParticleTextureAnimation::Count(m_animation.frames);
  float* q3 = gxxBlockFloats(destination, 3);
  q3[2] = 1.0f / gxxParticleTextureAnimation::Count(m_animation.rows);
  q3[3] = 1.0f / gxxParticleTextureAnimation::Count(m_animation.columns);
  float* q4 = gxxBlockFloats(destination, 4);
  q4[0] = m_animation.rate * frames;
  q4[2] = 1.0f / frames;
  q4[3] = frames;
}
