/*
 * Packs the sprite's screen scale, size variation and texture size into four quadwords. The screen
 * scales are read again at each upload, so the block follows a change of projection.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveSprite.h"

#include "graphics/device/GX_Shader_TransformSprite.h"
#include "graphics/effects/GX_PrimitiveConstants.h"

using namespace gxxParticlePrimitive;

namespace {

// Constants only the microprograms give a meaning.
constexpr float kDefaultTextureSize = 128.0f;

}  // namespace

gxxParticleContext_PrimitiveSprite::gxxParticleContext_PrimitiveSprite()
    : m_screenScale(1.0f, 1.0f),
      m_sizeRandomMin(1.0f),
      m_textureWidth(kDefaultTextureSize),
      m_textureHeight(kDefaultTextureSize) {
  // A GS sprite is given by two opposite corners, so two vertices of three registers make 6
  // quadwords.
  Setup(kSprite, true, true, false, 6, 2);
  SetContextSizeInBytes(4 * 16);
}

void gxxParticleContext_PrimitiveSprite::DoRegisterMemberVariables() {
  RegisterMemberVariable("Screen Scale", m_screenScale, m_screenScale, Splat2(0.1f), Splat2(100.0f));
  RegisterMemberVariable("Size Random Min", m_sizeRandomMin, m_sizeRandomMin, 0.0f, 1.0f);
}

void gxxParticleContext_PrimitiveSprite::UploadContext(void* destination) {
  const float x = gxxGetScreenScaleX();
  const float y = gxxGetScreenScaleY();
  gxxSetBlockQuadword(destination, 0, 0.0f, 1.0f, 1.0f, 0.0f);
  gxxSetBlockQuadword(destination, 1, 1.0f, 0.0f, 1.0f, 0.0f);
  gxxSetBlockQuadword(destination, 2, g_spriteSizeCorrection * x * m_screenScale.x,
                      -g_spriteSizeCorrection * y * m_screenScale.y, m_sizeRandomMin, kSpriteConstant);
  // The height is corrected by the ratio of the screen scales: with x = 2, y = 1 and height 128
  // the second value is -64. An x scale of 0 gives 0 instead of a division by zero.
  gxxSetBlockQuadword(destination, 3, m_textureWidth, x != 0.0f ? -m_textureHeight * y / x : 0.0f, 0.0f, 0.0f);
}
