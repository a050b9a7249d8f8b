// The sound layer's draws from the game's shared random generator (reached through the sound system's
// hook): state = state x 1664525 + 1013904223, the draw being the state's upper 16 bits.
#pragma once
#include <cstdint>

class gmSoundRandom {
 public:
  static constexpr float kReciprocalMax = 1.0f / 65535.0f;
  static constexpr std::uint32_t kInitialSeed = 1234;

  // Advances the generator once and returns 0..65535.
  static unsigned int Draw();
  // The word the draws step while the game gives none (tests set it).
  static std::uint32_t& OwnSeed();
};
