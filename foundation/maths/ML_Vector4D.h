// A four-float vector in one 16-byte aligned quadword: homogeneous points, plane equations, and
// quaternions handled component by component.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class alignas(16) mlVector4D {
 public:
  mlVector4D() = default;
  constexpr mlVector4D(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

  float MagnitudeSquared() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const;
  // Multiplies by the reciprocal square root of the squared length; a zero vector gives non-finite values.
  void Normalise();
  // Refuses (false, vector unchanged) when |x| + |y| + |z| + |w| is at most 2e-18 or not below 1e18.
  bool NormaliseSafe();

  float x;
  float y;
  float z;
  float w;
};

static_assert(sizeof(mlVector4D) == 16);

inline mlVector4D operator*(const mlVector4D& v, float s) {
  return mlVector4D(v.x * s, v.y * s, v.z * s, v.w * s);
}
inline mlVector4D operator*(float s, const mlVector4D& v) {
  return mlVector4D(v.x * s, v.y * s, v.z * s, v.w * s);
}
// Four-component dot product.
inline float operator*(const mlVector4D& a, const mlVector4D& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline mlVector4D mlVectorConvertTo4D(const mlVector3D& v) {
  return mlVector4D(v.x, v.y, v.z, 0.0f);
}
inline mlVector3D mlVectorConvertTo3D(const mlVector4D& v) {
  return mlVector3D(v.x, v.y, v.z);
}

inline constexpr mlVector4D mlVector4DZero(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr mlVector4D mlVector4DOne(1.0f, 1.0f, 1.0f, 1.0f);
