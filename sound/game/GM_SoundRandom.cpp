/*
 * Draws for the sound code by stepping a single generator word in place, so each draw changes what
 * the next user of that word gets.
 */
#include "sound/game/GM_SoundRandom.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "sound/game/GM_SoundSystem3.h"

std::uint32_t& gmSoundRandom::OwnSeed() {
  static std::uint32_t seed = kInitialSeed;
  return seed;
}

std::uint32_t& gmSoundRandom::Seed() {
  auto hook = gmSoundSystem3::Hooks().randomSeed;
  // A missing hook and a null result both fall back to OwnSeed.
  std::uint32_t* seed = hook ? hook() : nullptr;
  return seed ? *seed : OwnSeed();
}

unsigned int gmSoundRandom::Draw() {
  return mlRandomGeneratorRange::Step(Seed());
}

float gmSoundRandom::DrawUnit() {
  return mlRandomGeneratorRange::StepUnit(Seed());
}
