// Octaves of interpolated random noise summed into one smooth signal (the weather's wind): octave i has
// half the amplitude and half the period of octave i - 1, and only the first active octaves are summed.
#pragma once
#include "foundation/maths/ML_InterpolatedRandom.h"

class mlxPerlinNoise {
 public:
  // A negative octave count is a fatal error; the active count is kept within 0 to the octave count.
  mlxPerlinNoise(int octaves, int activeOctaves, float amplitude, float period);
  ~mlxPerlinNoise();

  mlxPerlinNoise(const mlxPerlinNoise&) = delete;
  mlxPerlinNoise& operator=(const mlxPerlinNoise&) = delete;

  // The normalised sum of the active octaves, each advanced by dt (the others are not advanced).
  float GetValue(float dt);
  // Octave i period p*0.5^i.
  void SetPeriod(float period);
  // Octave i amplitude a*0.5^i; the normalisation becomes a / (sum of the octave amplitudes).
  void SetAmplitude(float amplitude);

  int GetOctaveCount() const { return m_octaveCount; }
  int GetActiveOctaveCount() const { return m_activeOctaveCount; }
  float GetNormalisation() const { return m_normalisation; }
  const mlxInterpolatedRandom& GetOctave(int i) const { return m_octaves[i]; }

 private:
  int m_octaveCount;
  int m_activeOctaveCount;
  float m_normalisation;
  mlxInterpolatedRandom* m_octaves;
};
