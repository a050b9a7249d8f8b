// The shell's random source: owns the one shared generator and publishes itself as s_instance while it
// lives. Every random number of the game is drawn from that generator's seed word.
#pragma once
#include "foundation/maths/ML_RandomGeneratorRange.h"

class shRandomGenerator;

class shRandom {
 public:
  // 1/65535: scales a 16-bit draw to [0, 1] with both ends reachable.
  static constexpr float s_reciprocalMax = mlRandomGeneratorRange::s_reciprocalMax;

  // Creates the generator (seed 1234), becomes s_instance and the source the noise table and the sound
  // layer draw from, and the generator the game seeds at each level start.
  shRandom();
  // Clears s_instance and deletes the generator.
  ~shRandom();

  shRandom(const shRandom&) = delete;
  shRandom& operator=(const shRandom&) = delete;

  static shRandom* s_instance;

  // The first member: the generator whose first word is the seed.
  shRandomGenerator* m_generator;
};
