/*
 * Steps the shared seed in place, so draws depend on call order; from seed 0 the first is (0 -
 * 128) / 128 = -1.
 */
#include "game/effects/components/GM_Component_ParticleEmitterRandom.h"

std::uint32_t& gmParticleEmitterRandomSeed() {
  static std::uint32_t seed = 0;
  return seed;
}

float gmParticleEmitterRandom() {
  std::uint32_t& seed = gmParticleEmitterRandomSeed();
  seed = seed * 1103515245u + 12345u;
  return static_cast<float>(static_cast<int>((seed >> 16) & 0xFFu) - 128) / 128.0f;
}
