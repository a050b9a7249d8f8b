// Constants and helpers several primitive stages share: the device primitive types and the microprograms'
// constants are the same for sprites, quads, streaks and lines. (The sprite size correction is the device's
// g_spriteSizeCorrection.)
#pragma once
#include "foundation/maths/ML_Vector2D.h"

#include <cstdint>

namespace gxxParticlePrimitive {

// Device primitive types as GetPrimSetting takes them.
inline constexpr int kLine = 1;
inline constexpr int kLineStrip = 2;
inline constexpr int kTriangleStrip = 4;
inline constexpr int kSprite = 8;
// Constants only the microprograms give a meaning.
inline constexpr float kSpriteConstant = 133.31123f;
inline constexpr std::uint32_t kQuadFlagWord = 0x8000;
inline constexpr float kQuadTextureSize = 256.0f;

inline mlVector2D Splat2(float v) {
  return mlVector2D(v, v);
}

}  // namespace gxxParticlePrimitive
