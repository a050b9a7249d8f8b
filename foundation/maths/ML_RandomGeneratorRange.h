// A repeatable linear-congruential generator of floats in a range: seed = seed*1664525 + 1013904223
// (32-bit), and a draw is the high 16 bits of the new seed.
#pragma once
#include "foundation/maths/ML_RandomGenerator.h"

#include <cstdint>

class mlRandomGeneratorRange : public mlRandomGenerator {
 public:
  // 1/65535: scales a 16-bit draw to [0, 1] with both ends reachable.
  static constexpr float s_reciprocalMax = 1.0f / 65535.0f;
  static constexpr std::uint32_t kDefaultSeed = 1234;

  constexpr mlRandomGeneratorRange() : m_seed(kDefaultSeed) {}
  constexpr explicit mlRandomGeneratorRange(std::uint32_t seed) : m_seed(seed) {}

  // Steps the seed; lo + s_reciprocalMax*((hi - lo)*r) with r the 16-bit draw. Both ends can come out.
  float GetFloat(float lo, float hi);

  // The step every generator of the program shares.
  static constexpr std::uint32_t NextSeed(std::uint32_t seed) { return seed * 1664525u + 1013904223u; }
  // The 16-bit draw (0 to 65535) of a stepped seed.
  static constexpr std::uint32_t Draw(std::uint32_t seed) { return seed >> 16; }
  // One draw from a shared seed word: steps it in place and gives the 16-bit value. Every draw of the
  // program's shared generator (the shell's, the sound layer's, the noise table's) is this one.
  static constexpr std::uint32_t Step(std::uint32_t& seed) {
    seed = NextSeed(seed);
    return Draw(seed);
  }
  // The same draw scaled to [0, 1].
  static constexpr float StepUnit(std::uint32_t& seed) { return static_cast<float>(Step(seed)) * s_reciprocalMax; }

 private:
  std::uint32_t m_seed;
};
