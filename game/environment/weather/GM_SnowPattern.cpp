/*
 * Supplies the arithmetic that places clusters in repeating cells and shapes their gusts, all
 * built on gmSnowFloor.
 */
#include "game/environment/weather/GM_SnowPattern.h"

float g_snowPatternRepeatDistance = 50.0f;
mlVector3D g_snowPatternRepeatBias(0.0f, 0.0f, 0.0f);

float gmSnowFloor(float value) {
  // Plain truncation would take -0.25 to 0; subtracting first gives about -1.25, which truncates
  // to -1.
  if (value < 0.0f) return static_cast<float>(static_cast<long long>(value - 0.99999994f));
  return static_cast<float>(static_cast<long long>(value));
}

float FastNormalisedSin(float phase, int harmonic) {
  const float x = phase * static_cast<float>(harmonic);
  // Phase 0.25 with harmonic 2 gives f = 0.5, the crest: 8 x 0.5 x 0.5 - 1 = 1.
  const float f = x - gmSnowFloor(x);
  return 8.0f * f * (1.0f - f) - 1.0f;
}

mlVector3D FindPatternFraction(const mlVector3D& p) {
  const float r = g_snowPatternRepeatDistance;
  auto one = [r](float v) {
    float q = v / r;
    // For v = 30 and r = 50, q goes from 0.6 to -0.4 and the result is 0.1; v = 0 gives 0.5.
    q -= gmSnowFloor(q + 0.5f);
    return q + 0.5f;
  };
  return mlVector3D(one(p.x), one(p.y), one(p.z));
}

mlVector3D FindNearestInPattern(float r, const mlVector3D& p, const mlVector3D& target) {
  const mlVector3D& b = g_snowPatternRepeatBias;
  auto one = [r](float pk, float tk, float bk) { return r * gmSnowFloor(0.5f + (tk + bk) / r - pk / r); };
  return mlVector3D(one(p.x, target.x, b.x), one(p.y, target.y, b.y), one(p.z, target.z, b.z));
}
