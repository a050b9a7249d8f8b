/*
 * Produces smooth noise by sliding a four-point window over smoothed random draws and evaluating a
 * cubic between the middle two points. Construction fills the three-draw window first, because
 * each control point is a weighted mean of it.
 */
#include "foundation/maths/ML_InterpolatedRandom.h"

#include "foundation/support/QOR_FatalError.h"

namespace {

// One draw in [-1, 1]: -1 + s_reciprocalMax*(2*r).
constexpr float kNoiseDrawLow = -1.0f;
constexpr float kNoiseDrawHigh = 1.0f;

// Constant initialisation makes the generator ready before any constructor of a static object can
// draw from it.
constinit mlRandomGeneratorRange s_random(mlRandomGeneratorRange::kDefaultSeed);

float InterpolatedRandomDraw() {
  return s_random.GetFloat(kNoiseDrawLow, kNoiseDrawHigh);
}

}  // namespace

mlRandomGeneratorRange& mlxInterpolatedRandom::GetSharedGenerator() {
  return s_random;
}

mlxInterpolatedRandom::mlxInterpolatedRandom() : m_time(0.0f), m_period(1.0f), m_amplitude(1.0f) {
  m_r0 = InterpolatedRandomDraw();
  m_r1 = InterpolatedRandomDraw();
  m_r2 = InterpolatedRandomDraw();
  m_p0 = NextControlPoint();
  m_p1 = NextControlPoint();
  m_p2 = NextControlPoint();
  m_p3 = NextControlPoint();
}

float mlxInterpolatedRandom::NextControlPoint() {
  const float point = 0.25f * m_r0 + 0.5f * m_r1 + 0.25f * m_r2;
  m_r0 = m_r1;
  m_r1 = m_r2;
  m_r2 = InterpolatedRandomDraw();
  return point;
}

float mlxInterpolatedRandom::GetValue(float dt) {
  if (!(m_period > 0.0f)) {
    qorFatalErrorMinimal();
  }
  m_time += dt;
  // One control point is consumed per whole period: time 2.5 with period 1 shifts twice and leaves
  // 0.5.
  while (m_time >= m_period) {
    const float remaining = m_time - m_period;
    if (remaining == m_time) {
      // The time is too large for the period to make a difference (or infinite).
      qorFatalErrorMinimal();
    }
    m_time = remaining;
    m_p0 = m_p1;
    m_p1 = m_p2;
    m_p2 = m_p3;
    m_p3 = NextControlPoint();
  }
  const float u = m_time / m_period;
  // The cubic equals p1 at u = 0 and p2 at u = 1, with slopes p2 - p0 and p3 - p1, so value and
  // slope carry over when the window shifts.
  const float a0 = m_p3 - m_p2 - m_p0 + m_p1;
  const float a1 = m_p0 - m_p1 - a0;
  const float a2 = m_p2 - m_p0;
  return m_amplitude * (a0 * u * u * u + a1 * u * u + a2 * u + m_p1);
}
