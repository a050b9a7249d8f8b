// The sound layer's draws from the game's shared random generator (reached through the sound system's
// hook): state = state x 1664525 + 1013904223, the draw being the state's upper 16 bits.
#pragma once
#include "foundation/maths/ML_RandomGeneratorRange.h"

#include <cstdint>

class gmSoundRandom {
 public:
  static constexpr float kReciprocalMax = mlRandomGeneratorRange::s_reciprocalMax;
  static constexpr std::uint32_t kInitialSeed = 1234;

  // Advances the generator once and returns 0..65535.
  static unsigned int Draw();
  // The same draw in [0, 1].
  static float DrawUnit();
  // The word the draws step while the game gives none (tests set it).
  static std::uint32_t& OwnSeed();

 private:
  // The shared word, or the own one without it.
  static std::uint32_t& Seed();
};
