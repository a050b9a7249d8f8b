/*
 * Gives the quad stages their default settings and packs them into a five-quadword block.
 * Quadwords 2 and 4 are written whole, the others only in part, which lets the texture animation
 * stage call this upload and then add its own words to quadwords 0 and 3.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveQuad_Common.h"

#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Shader_TransformSprite.h"
#include "graphics/effects/GX_PrimitiveConstants.h"

using namespace gxxParticlePrimitive;

gxxParticleContext_PrimitiveQuad_Common::gxxParticleContext_PrimitiveQuad_Common()
    : m_spinRandom(0.0f),
      m_spinTotal(0.5f),
      m_screenScale(1.0f, 1.0f),
      m_sizeRandomMin(1.0f),
      m_spinCurve(-0.5f, 1.0f, 0.0f, 2.0f) {
  // Four strip vertices, each with ST, colour and position, give 4 x 3 = 12 quadwords.
  Setup(kTriangleStrip, true, true, false, 12, 4);
  SetContextSizeInBytes(5 * 16);
}

void gxxParticleContext_PrimitiveQuad_Common::DoRegisterMemberVariables() {
  RegisterMemberVariable("Screen Scale", m_screenScale, m_screenScale, Splat2(0.1f), Splat2(100.0f));
  RegisterMemberVariable("Size Random Min", m_sizeRandomMin, m_sizeRandomMin, 0.0f, 1.0f);
  // The limits are 20 pi, ten full turns in radians either way.
  RegisterMemberVariable("Spin Total", m_spinTotal, m_spinTotal, -62.831856f, 62.831856f);
  RegisterMemberVariable("Spin Random", m_spinRandom, m_spinRandom, 0.0f, 1.0f);
  RegisterMemberVariable("Spin Simple Graph", m_spinCurve);
}

void gxxParticleContext_PrimitiveQuad_Common::UploadContext(void* destination) {
  gxxBlockFloats(destination, 0)[1] = m_sizeRandomMin;
  float* q1 = gxxBlockFloats(destination, 1);
  q1[0] = m_spinTotal;
  q1[3] = m_spinRandom;
  gxxSetBlockQuadword(destination, 2, g_spriteSizeCorrection * gxxGetScreenScaleX() * m_screenScale.x,
                      -g_spriteSizeCorrection * gxxGetScreenScaleY() * m_screenScale.y, kSpriteConstant, 0.0f);
  // This must follow the quadword write above, which puts 0 in the same word.
  gxxSetBlockWord(destination, 2, 3, kQuadFlagWord);
  float* q3 = gxxBlockFloats(destination, 3);
  q3[0] = kQuadTextureSize;
  q3[1] = kQuadTextureSize;
  const mlVector4D spin = m_spinCurve.UploadOrder();
  gxxSetBlockQuadword(destination, 4, spin.x, spin.y, spin.z, spin.w);
}
