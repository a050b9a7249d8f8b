/*
 * Raises the sprite stage's output from 6 to 48 quadwords per particle.
 */
#include "graphics/effects/GX_ParticleContext_PrimitiveSpriteMotionBlur.h"

gxxParticleContext_PrimitiveSpriteMotionBlur::gxxParticleContext_PrimitiveSpriteMotionBlur() {
  m_outputQuadwords = 48;
}
