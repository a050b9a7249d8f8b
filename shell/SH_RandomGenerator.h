// The state of the program's shared random source: one 32-bit seed word, advanced at each call site as
// seed = seed*1664525 + 1013904223, the draw being its high 16 bits.
#pragma once
#include "foundation/maths/ML_RandomGeneratorRange.h"

#include <cstdint>

class shRandomGenerator {
 public:
  static constexpr std::uint32_t kInitialSeed = 1234;

  shRandomGenerator() : m_seed(kInitialSeed) {}

  void SetSeed(std::uint32_t seed) { m_seed = seed; }
  // One draw: 0 to 65535, and the same in [0, 1].
  std::uint32_t Draw() { return mlRandomGeneratorRange::Step(m_seed); }
  float DrawUnit() { return mlRandomGeneratorRange::StepUnit(m_seed); }

  // The first and only word: callers step it in place.
  std::uint32_t m_seed;
};
