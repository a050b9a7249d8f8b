/*
 * Evaluates and stores cubic Hermite curves whose keys carry a value and a velocity. Both
 * evaluators first call GetKeyAndTween, which returns the tween u and leaves the segment's first
 * key in keyIndexCache, so the cache is read after that call. They then blend the keys on both
 * sides with the Hermite weights, or with their derivatives for the velocity. The two serialise
 * methods pass the same three key fields, once as separate arrays and once key by key.
 */
#include "animation/AN_AnimationSplineCubicC2.h"

#include "animation/AN_PackedSplines.h"

template <class T>
anAnimationSplineCubicC2<T>::anAnimationSplineCubicC2(int count, const float* times, const T* values,
                                                      const T* velocities) {
  this->keyFrameCount = count;
  this->keys = count > 0 ? new anAnimationSplineCubicC2Key<T>[static_cast<std::size_t>(count)] : nullptr;
  for (int i = 0; i < count; ++i) this->keys[i] = {times[i], values[i], velocities[i]};
}

// Outside the keys the curve holds the first or last value, and a spline without keys gives T{}.
// Inside, with values 0 and 10, velocities 4 and 0 and keys 2 apart, u = 0.5 gives weights 0.5,
// 0.125, 0.5 and -0.125, so the result is 5 + 0.125 * 4 * 2 = 6.
template <class T>
void anAnimationSplineCubicC2<T>::GetData(T& out, float time) const {
  if (this->keyFrameCount == 0) {
    out = T{};
    return;
  }
  const float u = this->GetKeyAndTween(time);
  const int i = this->keyIndexCache;
  const auto& k = this->keys[i];
  // A tween of 0 also stands for times at or past the last key, where keys[i + 1] does not exist,
  // so this return must come before the next key is read.
  if (u == 0.0f) {
    out = k.data;
    return;
  }
  const auto& next = this->keys[i + 1];
  // Velocities are per unit of time while the weights work on u, which runs from 0 to 1, so each
  // velocity is multiplied by the segment's duration.
  const float d = next.time - k.time;
  const float u2 = u * u, u3 = u2 * u;
  const float h00 = 1.0f - 3.0f * u2 + 2.0f * u3;
  const float h10 = u - 2.0f * u2 + u3;
  const float h01 = 3.0f * u2 - 2.0f * u3;
  const float h11 = u3 - u2;
  out = anSplineValue::Mix(anSplineValue::Mix(k.data, h00, k.velocity, h10 * d), 1.0f,
                           anSplineValue::Mix(next.data, h01, next.velocity, h11 * d), 1.0f);
}

template <class T>
void anAnimationSplineCubicC2<T>::GetData(T& out, float time, float weight) const {
  GetData(out, time);
  out = anSplineValue::Scale(out, weight);
}

template <class T>
void anAnimationSplineCubicC2<T>::GetVelocity(T& out, float time) const {
  out = T{};
  if (this->keyFrameCount == 0) return;
  const float u = this->GetKeyAndTween(time);
  const int i = this->keyIndexCache;
  // From the last key on there is no next key to read, and the velocity stays zero.
  if (i == this->keyFrameCount - 1) return;
  const auto& k = this->keys[i];
  const auto& next = this->keys[i + 1];
  const float d = next.time - k.time;
  // Two keys at one time: only reachable before the first key.
  if (d == 0.0f) return;
  const float u2 = u * u;
  const float h00 = 6.0f * u2 - 6.0f * u;
  const float h10 = 1.0f - 4.0f * u + 3.0f * u2;
  const float h01 = 6.0f * u - 6.0f * u2;
  const float h11 = 3.0f * u2 - 2.0f * u;
  const T sum = anSplineValue::Mix(anSplineValue::Mix(k.data, h00, k.velocity, h10 * d), 1.0f,
                                   anSplineValue::Mix(next.data, h01, next.velocity, h11 * d), 1.0f);
  // The weights above are derivatives by u; dividing by d turns the sum into a rate per unit of
  // time. At u = 0 only h10 is left, so d cancels and the key's own velocity comes out.
  out = anSplineValue::Scale(sum, 1.0f / d);
}

template <class T>
anMemoryCost anAnimationSplineCubicC2<T>::GetMemorySize() const {
  anMemoryCost cost = Base::GetMemorySize();
  cost.AddCost(14, this->keyFrameCount * static_cast<int>(sizeof(float)));
  return cost;
}

template <class T>
const qorString& anAnimationSplineCubicC2<T>::GetSplineType() const {
  return anAnimationSplineCubicC2_TypeName;
}

template <class T>
void anAnimationSplineCubicC2<T>::SerialiseData(pkSerialiser& s) {
  // The times go first: when reading, this call takes in the key count and makes the key array
  // that the two calls below fill in place.
  this->SerialiseTimes1(s);
  this->SerialiseArray1(s, "keyDataArray:", [](auto& key) -> T& { return key.data; });
  this->SerialiseArray1(s, "keyVelocityArray:", [](auto& key) -> T& { return key.velocity; });
}

template <class T>
void anAnimationSplineCubicC2<T>::SerialiseData2(pkSerialiser& s) {
  this->SerialiseKeys2(s, 1, [](pkSerialiser& ser, auto& key) {
    anSplineValue::Serialise(ser, key.time);
    anSplineValue::Serialise(ser, key.data);
    anSplineValue::Serialise(ser, key.velocity);
  });
}

// The member definitions sit in this file, so a further value type needs its own line here to
// link.
template class anAnimationSplineCubicC2<float>;
template class anAnimationSplineCubicC2<mlVector3D>;
template class anAnimationSplineCubicC2<mlVector4D>;
template class anAnimationSplineCubicC2<anPackedQuaternion>;
