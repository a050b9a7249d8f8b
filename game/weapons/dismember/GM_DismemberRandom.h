// The draws of the dismemberment and the gibs from the game's shared random generator: a unit fraction (the
// next 16-bit value over 65535), a uniform value in a range and a random sign. Callers draw in a fixed order:
// the generator is shared.
#pragma once
#include "game/flow/UT_RandomSeed.h"

struct gmDismemberRandom {
  static float Unit() { return static_cast<float>(StepRandomSeed() >> 16) / 65535.0f; }
  // a + (b - a) u.
  static float Uniform(float a, float b) { return a + (b - a) * Unit(); }
  // -1 or +1, an integer draw over two values.
  static float Sign() { return ((StepRandomSeed() >> 16) & 1u) != 0 ? 1.0f : -1.0f; }
};
