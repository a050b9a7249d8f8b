/*
 * Evaluates and stores curves that run straight from key to key. GetKeyAndTween finds the segment
 * and leaves its first key in keyIndexCache, from which both evaluators take their two keys. Times
 * outside the keys give the nearest end key's value.
 */
#include "animation/AN_AnimationSplineLinear.h"

#include "animation/AN_PackedSplines.h"

template <class T>
anAnimationSplineLinear<T>::anAnimationSplineLinear(int count, const float* times, const T* values) {
  this->keyFrameCount = count;
  this->keys = count > 0 ? new anAnimationSplineLinearKey<T>[static_cast<std::size_t>(count)] : nullptr;
  for (int i = 0; i < count; ++i) this->keys[i] = {times[i], values[i]};
}

template <class T>
void anAnimationSplineLinear<T>::GetData(T& out, float time) const {
  if (this->keyFrameCount == 0) {
    out = T{};
    return;
  }
  // With value 2 at time 1 and value 6 at time 3, time 1.5 gives u = 0.25 and so 0.75 * 2 + 0.25 *
  // 6 = 3.
  const float u = this->GetKeyAndTween(time);
  const int i = this->keyIndexCache;
  // Also covers the last key, which has no keys[i + 1] to blend with.
  if (u == 0.0f) {
    out = this->keys[i].data;
    return;
  }
  out = anSplineValue::Mix(this->keys[i].data, 1.0f - u, this->keys[i + 1].data, u);
}

template <class T>
void anAnimationSplineLinear<T>::GetData(T& out, float time, float weight) const {
  GetData(out, time);
  out = anSplineValue::Scale(out, weight);
}

template <class T>
void anAnimationSplineLinear<T>::GetVelocity(T& out, float time) const {
  out = T{};
  if (this->keyFrameCount == 0) return;
  // Called only to set keyIndexCache; the slope is the same all along a segment, so the tween is
  // not needed.
  this->GetKeyAndTween(time);
  const int i = this->keyIndexCache;
  if (i >= this->keyFrameCount - 1) return;
  const float duration = this->keys[i + 1].time - this->keys[i].time;
  // A segment that holds `time` has a positive duration; only a time before the first key can meet
  // two first keys at one time, and the division must not run then.
  if (duration == 0.0f) return;
  out = anSplineValue::Mix(this->keys[i + 1].data, 1.0f / duration, this->keys[i].data, -1.0f / duration);
}

template <class T>
const qorString& anAnimationSplineLinear<T>::GetSplineType() const {
  return anAnimationSplineLinear_TypeName;
}

template <class T>
void anAnimationSplineLinear<T>::SerialiseData(pkSerialiser& s) {
  // The times must come first, since reading them makes the keys whose values follow.
  this->SerialiseTimes1(s);
  this->SerialiseArray1(s, "keyDataArray:", [](auto& key) -> T& { return key.data; });
}

template <class T>
void anAnimationSplineLinear<T>::SerialiseData2(pkSerialiser& s) {
  this->SerialiseKeys2(s, 1, [](pkSerialiser& ser, auto& key) {
    anSplineValue::Serialise(ser, key.time);
    anSplineValue::Serialise(ser, key.data);
  });
}

template class anAnimationSplineLinear<float>;
template class anAnimationSplineLinear<mlVector3D>;
template class anAnimationSplineLinear<mlVector4D>;
template class anAnimationSplineLinear<anPackedQuaternion>;
