// The sprite stage drawn motion-blurred, with more output per particle.
#pragma once
#include "graphics/effects/GX_ParticleContext_PrimitiveSprite.h"

class gxxParticleContext_PrimitiveSpriteMotionBlur : public gxxParticleContext_PrimitiveSprite {
 public:
  gxxParticleContext_PrimitiveSpriteMotionBlur();
};
