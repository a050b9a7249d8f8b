// The maths library's scalar helpers: validity and absolute value, the reciprocal square root, angle
// wrapping and interpolation, and the fast polynomial trigonometry that every rotation is built from.
#pragma once
#include <cmath>

// Single-precision forms of pi used throughout the library.
inline constexpr float mlPi = 3.14159265f;
inline constexpr float mlTwoPi = 6.28318531f;
inline constexpr float mlHalfPi = 1.57079633f;

namespace mlInternal {

// Odd degree-9 sine polynomial shared by every fast trigonometric function.
inline constexpr float kSinC0 = 1.00000691f;
inline constexpr float kSinC1 = -0.166667715f;
inline constexpr float kSinC2 = 0.0083330255f;
inline constexpr float kSinC3 = -0.000198075504f;
inline constexpr float kSinC4 = 2.49279992e-6f;

// Arc cosine: sqrt2*sqrt(1 - x) + k*(1 - x)^2 and its mirror image.
inline constexpr float kArcCosK = 0.156582832f;
inline constexpr float kSqrt2 = 1.4142135f;

// Angle wrapping: 1 / (2*pi) and the offset of 100.5 turns that keeps the turn count positive.
inline constexpr float kInvTwoPi = 0.159154937f;
inline constexpr float kWrapOffsetTurns = 100.5f;

// From 2^23 up every float is a whole number.
inline constexpr float kWholeFloats = 8388608.0f;

inline float SinPolynomial(float x) {
  const float x2 = x * x;
  return x * (kSinC0 + x2 * (kSinC1 + x2 * (kSinC2 + x2 * (kSinC3 + x2 * kSinC4))));
}

// The cosine as the sine of x + pi/2, wrapped back by 2*pi when that reaches pi.
inline float CosArgument(float x) {
  const float c = x + mlHalfPi;
  return c >= mlPi ? c - mlTwoPi : c;
}

// trunc() without a library call: a whole-number float is its own integer part.
inline float TruncateTowardZero(float x) {
  return std::fabs(x) < kWholeFloats ? static_cast<float>(static_cast<int>(x)) : x;
}

// NormaliseSafe's test: the sum of the absolute components must lie above 2e-18 and below 1e18.
inline bool NormaliseSafeAccepts(float sumOfAbsolutes) {
  return sumOfAbsolutes > 2.0e-18f && sumOfAbsolutes < 1.0e18f;
}

}  // namespace mlInternal

// True when the value is finite (neither NaN nor infinite).
inline bool mlIsValid(float value) {
  return std::isfinite(value);
}

inline float mlFabs(float value) {
  return std::fabs(value);
}

// 1 / sqrt(x); no guard for 0.
inline float mlInvSqrt(float value) {
  return 1.0f / std::sqrt(value);
}

// The angle wrapped into [-pi, pi); defined for angles above -100.5 turns.
inline float mlAngleNormalise(float angle) {
  const float turns = mlInternal::kWrapOffsetTurns + angle * mlInternal::kInvTwoPi;
  return mlTwoPi * ((turns - mlInternal::TruncateTowardZero(turns)) - 0.5f);
}

// From angle a toward angle b the shorter way round; the result is not wrapped.
float mlAngleInterpolate(float t, float a, float b);

// Polynomial sine for x in [-pi, pi] (absolute error below 5e-4); no range reduction.
inline float mlSinFast(float x) {
  return mlInternal::SinPolynomial(x);
}
inline float mlCosFast(float x) {
  return mlInternal::SinPolynomial(mlInternal::CosArgument(x));
}
inline void mlSinCosFast(float x, float* sine, float* cosine) {
  *sine = mlInternal::SinPolynomial(x);
  *cosine = mlInternal::SinPolynomial(mlInternal::CosArgument(x));
}
// Wraps x first, then sine over cosine.
float mlTanFast(float x);

// Approximations (about 0.008 rad) for x in [-1, 1]; arguments that rounding pushed just past +-1 (the dot
// products of nearly unit vectors) count as +-1 rather than giving the root of a negative number.
inline float mlArcCosFast(float x) {
  x = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
  if (x >= 0.0f) {
    const float u = 1.0f - x;
    return mlInternal::kSqrt2 * std::sqrt(u) + mlInternal::kArcCosK * u * u;
  }
  const float u = 1.0f + x;
  return mlPi - mlInternal::kSqrt2 * std::sqrt(u) - mlInternal::kArcCosK * u * u;
}
inline float mlArcSinFast(float x) {
  return mlHalfPi - mlArcCosFast(x);
}

// y0 + (y1 - y0) * (x - x0) / (x1 - x0), not clamped.
float mlLinearMapping(float x, float x0, float x1, float y0, float y1);
