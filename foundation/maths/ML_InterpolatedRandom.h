// Smooth one-dimensional noise over time: a cubic through control points that are themselves smoothed
// random values, one new point per elapsed period. Every object draws from the noise module's one shared
// generator (seed 1234), so the values an object sees depend on the order objects are made and advanced.
#pragma once
#include "foundation/maths/ML_RandomGeneratorRange.h"

class mlxInterpolatedRandom {
 public:
  // Draws its first window and four control points; period and amplitude 1.
  mlxInterpolatedRandom();

  // Advances by dt and returns the current value. The period must be above 0 and the time must advance by
  // whole periods: anything else is a fatal error rather than an endless loop.
  float GetValue(float dt);

  void SetPeriod(float period) { m_period = period; }
  float GetPeriod() const { return m_period; }
  void SetAmplitude(float amplitude) { m_amplitude = amplitude; }
  float GetAmplitude() const { return m_amplitude; }

  // The noise module's shared generator.
  static mlRandomGeneratorRange& GetSharedGenerator();

 private:
  // The next control point, 0.25*r0 + 0.5*r1 + 0.25*r2, after which the window takes a new draw.
  float NextControlPoint();

  float m_r0;
  float m_r1;
  float m_r2;
  float m_p0;
  float m_p1;
  float m_p2;
  float m_p3;
  float m_time;
  float m_period;
  float m_amplitude;
};
