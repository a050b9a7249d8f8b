/*
 * Sums several random signals, each half as strong and half as long in period as the last, and
 * scales the sum back toward the first amplitude. Construction allocates the octaves before
 * SetAmplitude and SetPeriod fill them in. Both setters reach every octave, active or not, while
 * GetValue reads and advances just the active ones.
 */
#include "foundation/maths/ML_PerlinNoise.h"

#include "foundation/support/QOR_FatalError.h"

namespace {

// Each octave has this fraction of the amplitude and period of the one before.
constexpr float kPerlinOctaveFactor = 0.5f;

}  // namespace

mlxPerlinNoise::mlxPerlinNoise(int octaves, int activeOctaves, float amplitude, float period)
    : m_octaveCount(octaves), m_activeOctaveCount(activeOctaves), m_normalisation(0.0f), m_octaves(nullptr) {
  // Checked before the allocation, where the unsigned cast would turn -1 into 4294967295 elements.
  if (octaves < 0) {
    qorFatalErrorMinimal();
  }
  if (m_activeOctaveCount < 0) {
    m_activeOctaveCount = 0;
  }
  if (m_activeOctaveCount > m_octaveCount) {
    m_activeOctaveCount = m_octaveCount;
  }
  m_octaves = new mlxInterpolatedRandom[static_cast<unsigned>(octaves)];
  SetAmplitude(amplitude);
  SetPeriod(period);
}

mlxPerlinNoise::~mlxPerlinNoise() {
  delete[] m_octaves;
}

float mlxPerlinNoise::GetValue(float dt) {
  float sum = 0.0f;
  for (int i = 0; i < m_activeOctaveCount; ++i) {
    sum += m_octaves[i].GetValue(dt);
  }
  return m_normalisation * sum;
}

void mlxPerlinNoise::SetPeriod(float period) {
  float octavePeriod = period;
  for (int i = 0; i < m_octaveCount; ++i) {
    m_octaves[i].SetPeriod(octavePeriod);
    octavePeriod *= kPerlinOctaveFactor;
  }
}

void mlxPerlinNoise::SetAmplitude(float amplitude) {
  float octaveAmplitude = amplitude;
  float sum = 0.0f;
  for (int i = 0; i < m_octaveCount; ++i) {
    m_octaves[i].SetAmplitude(octaveAmplitude);
    sum += octaveAmplitude;
    octaveAmplitude *= kPerlinOctaveFactor;
  }
  // The sum covers all octaves, not just the active ones: amplitude 1 with 3 octaves gives 1 /
  // 1.75, about 0.571.
  m_normalisation = amplitude / sum;
}
