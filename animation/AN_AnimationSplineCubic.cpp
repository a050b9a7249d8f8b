/*
 * Evaluates a cubic through four points per segment: the key's value, two inner points at one
 * third and two thirds of the way, and the next key's value. Both evaluators have the base find
 * the key and the fraction u, then weight the four points by polynomials in u. Older data holds
 * start and end velocities in the inner-point fields, so it must pass through
 * ConvertTangentsToPoints before it is evaluated.
 */
#include "animation/AN_AnimationSplineCubic.h"

#include "animation/AN_PackedSplines.h"

namespace {
// Sub-version written: the keys hold the points themselves.
constexpr int kCubicSubVersion = 2;
}  // namespace

template <class T>
anAnimationSplineCubic<T>::anAnimationSplineCubic(int count, const float* times, const T* points) {
  this->keyFrameCount = count;
  this->keys = count > 0 ? new anAnimationSplineCubicKey<T>[static_cast<std::size_t>(count)] : nullptr;
  // Three points per key, the last included: key 1 takes points[3] to points[5], and 2 keys need 6
  // points.
  for (int i = 0; i < count; ++i) this->keys[i] = {times[i], points[3 * i], points[3 * i + 1], points[3 * i + 2]};
}

template <class T>
void anAnimationSplineCubic<T>::GetData(T& out, float time) const {
  if (this->keyFrameCount == 0) {
    out = T{};
    return;
  }
  const float u = this->GetKeyAndTween(time);
  const int i = this->keyIndexCache;
  const auto& k = this->keys[i];
  // The last key has no successor to read, so its value holds from there on; at u = 0 the key's
  // value is returned exactly.
  if (i == this->keyFrameCount - 1 || u == 0.0f) {
    out = k.data;
    return;
  }
  const float u2 = u * u, u3 = u2 * u;
  // Lagrange weights for the positions 0, 1/3, 2/3 and 1. Each is 1 at its own position and 0 at
  // the other three, and they sum to 1: at u = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
  const float l0 = 1.0f - 5.5f * u + 9.0f * u2 - 4.5f * u3;
  const float l1 = 9.0f * u - 22.5f * u2 + 13.5f * u3;
  const float l2 = -4.5f * u + 18.0f * u2 - 13.5f * u3;
  const float l3 = u - 4.5f * u2 + 4.5f * u3;
  out = anSplineValue::Mix(anSplineValue::Mix(k.data, l0, k.thirdPoint, l1), 1.0f,
                           anSplineValue::Mix(k.twoThirdsPoint, l2, this->keys[i + 1].data, l3), 1.0f);
}

template <class T>
void anAnimationSplineCubic<T>::GetData(T& out, float time, float weight) const {
  GetData(out, time);
  out = anSplineValue::Scale(out, weight);
}

template <class T>
void anAnimationSplineCubic<T>::GetVelocity(T& out, float time) const {
  out = T{};
  if (this->keyFrameCount == 0) return;
  const float u = this->GetKeyAndTween(time);
  const int i = this->keyIndexCache;
  // The value is held from the last key on, so the velocity stays zero.
  if (i == this->keyFrameCount - 1) return;
  const auto& k = this->keys[i];
  const float duration = this->keys[i + 1].time - k.time;
  // Two keys at one time: only reachable before the first key.
  if (duration == 0.0f) return;
  const float u2 = u * u;
  // Derivatives of GetData's four weights with respect to u. Dividing by the segment's duration
  // below turns the result into change per unit of time, so both sets of weights must be changed
  // together.
  const float d0 = -5.5f + 18.0f * u - 13.5f * u2;
  const float d1 = 9.0f - 45.0f * u + 40.5f * u2;
  const float d2 = -4.5f + 36.0f * u - 40.5f * u2;
  const float d3 = 1.0f - 9.0f * u + 13.5f * u2;
  const T sum = anSplineValue::Mix(anSplineValue::Mix(k.data, d0, k.thirdPoint, d1), 1.0f,
                                   anSplineValue::Mix(k.twoThirdsPoint, d2, this->keys[i + 1].data, d3), 1.0f);
  out = anSplineValue::Scale(sum, 1.0f / duration);
}

// Replaces the velocities of each segment by the points its Hermite curve passes through at 1/3
// and 2/3, in place. Running it twice would take points for velocities and spoil the keys.
template <class T>
void anAnimationSplineCubic<T>::ConvertTangentsToPoints(bool) {
  const int n = this->keyFrameCount;
  const float third = 1.0f / 27.0f;
  for (int i = 0; i + 1 < n; ++i) {
    auto& k = this->keys[i];
    const T p0 = k.data, p1 = this->keys[i + 1].data;
    // Copied first, because both results need both velocities and are written over them.
    const T start = k.thirdPoint, end = k.twoThirdsPoint;
    const float d = this->keys[i + 1].time - k.time;
    // Hermite weights in 27ths. From 0 to 3 in time 1 with both velocities 3, a is 21 + 6 = 27 and
    // b is 60 - 6 = 54, giving the points 1 and 2.
    T a = anSplineValue::Mix(p0, 20.0f, p1, 7.0f);
    a = anSplineValue::AddScaled(a, anSplineValue::Mix(start, 4.0f, end, -2.0f), d);
    T b = anSplineValue::Mix(p0, 7.0f, p1, 20.0f);
    b = anSplineValue::AddScaled(b, anSplineValue::Mix(start, 2.0f, end, -4.0f), d);
    k.thirdPoint = anSplineValue::Scale(a, third);
    k.twoThirdsPoint = anSplineValue::Scale(b, third);
  }
  // The last key starts no segment, so its inner points simply repeat its value.
  if (n > 0) this->keys[n - 1].thirdPoint = this->keys[n - 1].twoThirdsPoint = this->keys[n - 1].data;
}

template <class T>
const qorString& anAnimationSplineCubic<T>::GetSplineType() const {
  return anAnimationSplineCubic_TypeName;
}

template <class T>
void anAnimationSplineCubic<T>::SerialiseData(pkSerialiser& s) {
  this->SerialiseTimes1(s);
  this->SerialiseArray1(s, "keyDataArray:", [](auto& key) -> T& { return key.data; });
  this->SerialiseArray1(s, "keyVelocityStartArray:", [](auto& key) -> T& { return key.thirdPoint; });
  this->SerialiseArray1(s, "keyVelocityEndArray:", [](auto& key) -> T& { return key.twoThirdsPoint; });
  if (s.Input()) ConvertTangentsToPoints(true);
}

template <class T>
void anAnimationSplineCubic<T>::SerialiseData2(pkSerialiser& s) {
  const int subVersion = this->SerialiseKeys2(s, kCubicSubVersion, [](pkSerialiser& ser, auto& key) {
    anSplineValue::Serialise(ser, key.time);
    anSplineValue::Serialise(ser, key.data);
    anSplineValue::Serialise(ser, key.thirdPoint);
    anSplineValue::Serialise(ser, key.twoThirdsPoint);
  });
  // Sub-version 1 still holds velocities; sub-version 2 already holds points and must not be
  // converted.
  if (s.Input() && subVersion == 1) ConvertTangentsToPoints(false);
}

template class anAnimationSplineCubic<float>;
template class anAnimationSplineCubic<mlVector3D>;
template class anAnimationSplineCubic<mlVector4D>;
template class anAnimationSplineCubic<anPackedQuaternion>;
