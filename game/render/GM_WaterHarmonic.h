// One harmonic of a water surface's (or a haze's) motion: eight floats that the water and haze shaders read,
// in this order: direction x, y, z and a fourth that no shader reads, amplitude, frequency, phase, period
// (the reciprocal of the frequency).
#pragma once

struct gmWaterHarmonic {
  static constexpr int kDirectionX = 0;
  static constexpr int kDirectionY = 1;
  static constexpr int kDirectionZ = 2;
  static constexpr int kAmplitude = 4;
  static constexpr int kFrequency = 5;
  static constexpr int kPhase = 6;
  static constexpr int kPeriod = 7;

  // The fourth starts at 0 rather than unset.
  float values[8] = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
};
