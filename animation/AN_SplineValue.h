// The arithmetic the spline templates need of their float and vector value types, in one place: zero,
// sums, scaling, distances, component access and the file form of one value.
#pragma once
#include "animation/AN_PackedQuaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"

class pkSerialiser;

namespace anSplineValue {

// The all-zero value.
template <class T>
inline T Zero() {
  return T{};
}

inline constexpr int Components(const float&) {
  return 1;
}
inline constexpr int Components(const mlVector3D&) {
  return 3;
}
inline constexpr int Components(const mlVector4D&) {
  return 4;
}

inline float& Component(float& v, int) {
  return v;
}
inline float& Component(mlVector3D& v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
inline float& Component(mlVector4D& v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w));
}
inline float Component(const float& v, int) {
  return v;
}
inline float Component(const mlVector3D& v, int i) {
  return v[i];
}
inline float Component(const mlVector4D& v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w));
}

// Packed values scale with their own saturating product.
inline anPackedQuaternion Scale(const anPackedQuaternion& a, float s) {
  return a * s;
}

// a·s + b·t, component by component.
template <class T>
inline T Mix(const T& a, float s, const T& b, float t) {
  T out = a;
  for (int i = 0; i < Components(a); ++i) Component(out, i) = Component(a, i) * s + Component(b, i) * t;
  return out;
}

template <class T>
inline T Scale(const T& a, float s) {
  T out = a;
  for (int i = 0; i < Components(a); ++i) Component(out, i) = Component(a, i) * s;
  return out;
}

// a + b·t.
template <class T>
inline T AddScaled(const T& a, const T& b, float t) {
  T out = a;
  for (int i = 0; i < Components(a); ++i) Component(out, i) = Component(a, i) + Component(b, i) * t;
  return out;
}

template <class T>
inline float Dot(const T& a, const T& b) {
  float sum = 0.0f;
  for (int i = 0; i < Components(a); ++i) sum += Component(a, i) * Component(b, i);
  return sum;
}

template <class T>
inline float Distance2(const T& a, const T& b) {
  float sum = 0.0f;
  for (int i = 0; i < Components(a); ++i) {
    const float d = Component(a, i) - Component(b, i);
    sum += d * d;
  }
  return sum;
}

// Floats: the number and a line end; vectors: "( ", the components, ")\n" (raw bytes in binary).
void Serialise(pkSerialiser& s, float& value);
void Serialise(pkSerialiser& s, mlVector3D& value);
void Serialise(pkSerialiser& s, mlVector4D& value);
void Serialise(pkSerialiser& s, anPackedQuaternion& value);

}  // namespace anSplineValue
