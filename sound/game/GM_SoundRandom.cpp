#include "sound/game/GM_SoundRandom.h"

#include "sound/game/GM_SoundSystem3.h"

namespace gmSoundRandomImpl {

constexpr std::uint32_t kMultiplier = 1664525u;
constexpr std::uint32_t kIncrement = 1013904223u;

}  // namespace gmSoundRandomImpl

std::uint32_t& gmSoundRandom::OwnSeed() {
  static std::uint32_t seed = kInitialSeed;
  return seed;
}

unsigned int gmSoundRandom::Draw() {
  auto hook = gmSoundSystem3::Hooks().randomSeed;
  std::uint32_t* seed = hook ? hook() : nullptr;
  if (!seed) seed = &OwnSeed();
  *seed = *seed * gmSoundRandomImpl::kMultiplier + gmSoundRandomImpl::kIncrement;
  return *seed >> 16;
}
