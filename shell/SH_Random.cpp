#include "shell/SH_Random.h"

#include "foundation/maths/UT_Noise.h"
#include "game/flow/UT_RandomSeed.h"
#include "shell/SH_RandomGenerator.h"
#include "sound/game/GM_SoundSystem3.h"

shRandom* shRandom::s_instance = nullptr;

namespace {

// The noise table and the sound layer draw from the shared generator while one lives.
std::uint32_t* shRandom_Seed() {
  return shRandom::s_instance != nullptr ? &shRandom::s_instance->m_generator->m_seed : nullptr;
}

}  // namespace

shRandom::shRandom() : m_generator(new shRandomGenerator) {
  s_instance = this;
  utNoise::SetSeedSource(&shRandom_Seed);
  gmSoundSystem3::Hooks().randomSeed = &shRandom_Seed;
  SetRandomSeedWord(&shRandom_Seed);
}

shRandom::~shRandom() {
  if (s_instance == this) {
    s_instance = nullptr;
  }
  delete m_generator;
}
