// A two-float vector (no spare lane) for screen, texture and ground-plane quantities.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class mlVector2D {
 public:
  mlVector2D() = default;
  constexpr mlVector2D(float px, float py) : x(px), y(py) {}

  void Set(float px, float py) {
    x = px;
    y = py;
  }
  void SetZero() {
    x = 0.0f;
    y = 0.0f;
  }
  mlVector2D& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }

  float MagnitudeSquared() const { return x * x + y * y; }
  float Magnitude() const;
  // Divides by the length; a zero vector gives non-finite values.
  void Normalise();
  // Refuses (false, vector unchanged) when |x| + |y| is at most 2e-18 or not below 1e18.
  bool NormaliseSafe();

  float x;
  float y;
};

static_assert(sizeof(mlVector2D) == 8);

inline mlVector2D operator*(const mlVector2D& v, float s) {
  return mlVector2D(v.x * s, v.y * s);
}
inline mlVector2D operator*(float s, const mlVector2D& v) {
  return mlVector2D(v.x * s, v.y * s);
}
// Dot product.
inline float operator*(const mlVector2D& a, const mlVector2D& b) {
  return a.x * b.x + a.y * b.y;
}

inline float mlVectorCross2D(const mlVector2D& a, const mlVector2D& b) {
  return a.x * b.y - a.y * b.x;
}

// a*(1 - t) + b*t, t not clamped.
inline mlVector2D mlInterpolate(float t, const mlVector2D& a, const mlVector2D& b) {
  const float u = 1.0f - t;
  return mlVector2D(a.x * u + b.x * t, a.y * u + b.y * t);
}

inline mlVector3D mlVectorConvertTo3D(const mlVector2D& v) {
  return mlVector3D(v.x, v.y, 0.0f);
}
inline mlVector2D mlVectorConvertTo2D(const mlVector3D& v) {
  return mlVector2D(v.x, v.y);
}

inline constexpr mlVector2D mlVector2DZero(0.0f, 0.0f);
inline constexpr mlVector2D mlVector2DOne(1.0f, 1.0f);
