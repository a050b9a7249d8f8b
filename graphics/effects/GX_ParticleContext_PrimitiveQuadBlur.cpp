/*
 * Fills a two-quadword block for the streak stage: the corrected screen scales and the streak
 * scale first, then the texture size.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveQuadBlur.h"

#include "graphics/device/GX_Shader_TransformSprite.h"
#include "graphics/effects/GX_PrimitiveConstants.h"

using namespace gxxParticlePrimitive;

gxxParticleContext_PrimitiveQuadBlur::gxxParticleContext_PrimitiveQuadBlur()
    : m_screenScale(1.0f, 1.0f), m_streakScale(0.5f) {
  // Four strip vertices of three registers each make the 12 quadwords.
  Setup(kTriangleStrip, true, true, false, 12, 4);
  SetContextSizeInBytes(2 * 16);
}

void gxxParticleContext_PrimitiveQuadBlur::DoRegisterMemberVariables() {
  RegisterMemberVariable("Screen Scale", m_screenScale, m_screenScale, Splat2(0.0001f), Splat2(2.0f));
  RegisterMemberVariable("Streak Scale", m_streakScale, m_streakScale, 0.01f, 50.0f);
}

void gxxParticleContext_PrimitiveQuadBlur::UploadContext(void* destination) {
  gxxSetBlockQuadword(destination, 0, g_spriteSizeCorrection * gxxGetScreenScaleX() * m_screenScale.x,
                      -g_spriteSizeCorrection * gxxGetScreenScaleY() * m_screenScale.y, m_streakScale, 0.0f);
  // The flag goes in after the float quadword, whose fourth value would otherwise overwrite it
  // with 0.
  gxxSetBlockWord(destination, 0, 3, kQuadFlagWord);
  gxxSetBlockQuadword(destination, 1, kQuadTextureSize, kQuadTextureSize, 0.0f, 0.0f);
}
