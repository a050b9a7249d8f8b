// One smoothly wandering value of the wind: six summed octaves of noise about a centre, within bounds.
// A period that is not above 0 or an amplitude of 0 (a calm wind: its change time or variance 0) holds the
// value at the centre and leaves the noise where it is; a period below 0.01 s is stepped as 0.01 s.
#pragma once
#include "foundation/maths/ML_PerlinNoise.h"

class gmWeatherNoise {
 public:
  gmWeatherNoise(float period, float lower, float upper, float amplitude, float centre);
  gmWeatherNoise(const gmWeatherNoise&) = delete;
  gmWeatherNoise& operator=(const gmWeatherNoise&) = delete;

  void SetPeriod(float period);
  void SetAmplitude(float amplitude);
  void SetBounds(float lower, float upper) {
    m_lower = lower;
    m_upper = upper;
  }
  void SetCentre(float centre) { m_centre = centre; }

  // The noise's offset from the centre after advancing it by dt.
  float Advance(float dt);

  float GetLower() const { return m_lower; }
  float GetUpper() const { return m_upper; }
  float GetPeriod() const { return m_period; }
  float GetAmplitude() const { return m_amplitude; }
  float GetCentre() const { return m_centre; }

 private:
  mlxPerlinNoise m_noise;
  float m_lower;
  float m_upper;
  float m_period;
  float m_amplitude;
  float m_centre;
};
