#include "game/environment/weather/GM_WeatherNoise.h"

#include <algorithm>
#include <cmath>

namespace {

// The shortest period the noise is stepped at: its finest octave is 1/32 of it, and a step walks the octaves
// through every period that passes, so a shorter one would take unbounded work per frame.
constexpr float kShortestPeriod = 0.01f;

}  // namespace

gmWeatherNoise::gmWeatherNoise(float period, float lower, float upper, float amplitude, float centre)
    : m_noise(6, 6, 1.0f, 1.0f), m_lower(lower), m_upper(upper), m_period(1.0f), m_amplitude(1.0f), m_centre(centre) {
  SetPeriod(period);
  SetAmplitude(amplitude);
}

void gmWeatherNoise::SetPeriod(float period) {
  m_period = period;
  if (period > 0.0f && std::isfinite(period)) m_noise.SetPeriod(std::max(period, kShortestPeriod));
}

void gmWeatherNoise::SetAmplitude(float amplitude) {
  m_amplitude = amplitude;
  if (amplitude != 0.0f && std::isfinite(amplitude)) m_noise.SetAmplitude(amplitude);
}

float gmWeatherNoise::Advance(float dt) {
  if (!(m_period > 0.0f) || !std::isfinite(m_period) || m_amplitude == 0.0f || !std::isfinite(m_amplitude))
    return 0.0f;
  // No step longer than a second: a stall does not walk the noise through many periods at once.
  dt = dt > 0.0f ? std::min(dt, 1.0f) : 0.0f;
  return m_noise.GetValue(dt);
}
