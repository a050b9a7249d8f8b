// The library's 3-D vector: x, y, z and one spare lane in a 16-byte aligned quadword, so that a vector or a
// matrix row moves with one 128-bit access. The spare lane carries no meaning.
#pragma once
#include "foundation/maths/ML_Vector3DPacked.h"

class alignas(16) mlVector3D {
 public:
  mlVector3D() = default;
  constexpr mlVector3D(float px, float py, float pz) : x(px), y(py), z(pz), spare(0.0f) {}
  constexpr mlVector3D(const mlVector3DPacked& packed) : x(packed.x), y(packed.y), z(packed.z), spare(0.0f) {}

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  void Set(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
  }
  void SetZero() {
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
  }

  mlVector3D& operator+=(const mlVector3D& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  mlVector3D& operator-=(const mlVector3D& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  mlVector3D& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  float MagnitudeSquared() const { return x * x + y * y + z * z; }
  float Magnitude() const;
  // Multiplies by the reciprocal square root of the squared length; a zero vector gives non-finite values.
  void Normalise();
  // Refuses (false, vector unchanged) when |x| + |y| + |z| is at most 2e-18 or not below 1e18.
  bool NormaliseSafe();

  float x;
  float y;
  float z;
  float spare;
};

static_assert(sizeof(mlVector3D) == 16);

inline mlVector3D operator+(const mlVector3D& a, const mlVector3D& b) {
  return mlVector3D(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline mlVector3D operator-(const mlVector3D& a, const mlVector3D& b) {
  return mlVector3D(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline mlVector3D operator*(const mlVector3D& v, float s) {
  return mlVector3D(v.x * s, v.y * s, v.z * s);
}
inline mlVector3D operator*(float s, const mlVector3D& v) {
  return mlVector3D(v.x * s, v.y * s, v.z * s);
}
// Dot product.
inline float operator*(const mlVector3D& a, const mlVector3D& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline mlVector3D mlVectorCross(const mlVector3D& a, const mlVector3D& b) {
  return mlVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float mlDistanceBetween(const mlVector3D& a, const mlVector3D& b);

// a*(1 - t) + b*t, t not clamped.
inline mlVector3D mlInterpolate(float t, const mlVector3D& a, const mlVector3D& b) {
  const float u = 1.0f - t;
  return mlVector3D(a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t);
}

inline constexpr mlVector3D mlVectorX(1.0f, 0.0f, 0.0f);
inline constexpr mlVector3D mlVectorY(0.0f, 1.0f, 0.0f);
inline constexpr mlVector3D mlVectorZ(0.0f, 0.0f, 1.0f);
inline constexpr mlVector3D mlVector3DZero(0.0f, 0.0f, 0.0f);
inline constexpr mlVector3D mlVector3DOne(1.0f, 1.0f, 1.0f);
