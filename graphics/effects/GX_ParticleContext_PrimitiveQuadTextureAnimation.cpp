/*
 * Adds frame stepping to the quad stage by filling words of its block that the base upload leaves
 * alone, so the block keeps its five-quadword size.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveQuadTextureAnimation.h"

gxxParticleContext_PrimitiveQuadTextureAnimation::gxxParticleContext_PrimitiveQuadTextureAnimation() {
  SetProperty(gxxParticleProperty_TextureAnimation, true);
}

void gxxParticleContext_PrimitiveQuadTextureAnimation::DoRegisterMemberVariables() {
  gxxParticleContext_PrimitiveQuad_Common::DoRegisterMemberVariables();
  GXX_REGISTER_ANIMATION(m_animation);
}

void gxxParticleContext_PrimitiveQuadTextureAnimation::UploadContext(void* destination) {
  gxxParticleContext_PrimitiveQuad_Common::UploadContext(destination);
  const float frames = gxxParticleTextureAnimation::Count(m_animation.frames);
  float* q0 = gxxBlockFloats(destination, 0);
  // Word 1 holds the base's size minimum and must be kept. With rate 2 and a count of 8, words 0,
  // 2 and 3 become 16, 0.125 and 8.
  q0[0] = m_animation.rate * frames;
  q0[2] = 1.0f / frames;
  q0[3] = frames;
  float* q3 = gxxBlockFloats(destination, 3);
  q3[2] = 1.0f / gxxParticleTextureAnimation::Count(m_animation.rows);
  q3[3] = 1.0f / gxxParticleTextureAnimation::Count(m_animation.columns);
}
