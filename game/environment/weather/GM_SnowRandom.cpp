/*
 * Steps one shared seed per call, so each fraction, from 0 to 0.9999, depends on how many draws
 * were made since the last reset.
 */
#include "game/environment/weather/GM_SnowRandom.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"

#include <cstdint>

namespace gmSnowRandomImpl {
std::uint32_t s_seed = mlRandomGeneratorRange::kDefaultSeed;
}  // namespace gmSnowRandomImpl

float gmSnowRandom() {
  return static_cast<float>(mlRandomGeneratorRange::Step(gmSnowRandomImpl::s_seed) % 10000u) / 10000.0f;
}

void gmSnowRandomReset() { gmSnowRandomImpl::s_seed = mlRandomGeneratorRange::kDefaultSeed; }
