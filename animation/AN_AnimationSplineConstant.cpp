/*
 * Evaluates a spline that jumps from key to key without blending. The keyed base finds the key and
 * this class returns its stored value, scaled by the weight if one is given.
 */
#include "animation/AN_AnimationSplineConstant.h"

#include "animation/AN_PackedSplines.h"

template <class T>
anAnimationSplineConstant<T>::anAnimationSplineConstant(int count, const float* times, const T* values) {
  this->keyFrameCount = count;
  this->keys = count > 0 ? new anAnimationSplineConstantKey<T>[static_cast<std::size_t>(count)] : nullptr;
  for (int i = 0; i < count; ++i) this->keys[i] = {times[i], values[i]};
}

template <class T>
void anAnimationSplineConstant<T>::GetData(T& out, float time) const {
  if (this->keyFrameCount == 0) {
    out = T{};
    return;
  }
  // Called for the index it leaves in keyIndexCache; the tween is dropped. With keys 5 at time 0
  // and 9 at time 2, time 1.9 gives 5 and time 2 gives 9.
  this->GetKeyAndTween(time);
  out = this->keys[this->keyIndexCache].data;
}

template <class T>
void anAnimationSplineConstant<T>::GetData(T& out, float time, float weight) const {
  GetData(out, time);
  out = anSplineValue::Scale(out, weight);
}

template <class T>
const qorString& anAnimationSplineConstant<T>::GetSplineType() const {
  return anAnimationSplineConstant_TypeName;
}

template <class T>
void anAnimationSplineConstant<T>::SerialiseData(pkSerialiser& s) {
  this->SerialiseTimes1(s);
  this->SerialiseArray1(s, "keyDataArray:", [](auto& key) -> T& { return key.data; });
}

template <class T>
void anAnimationSplineConstant<T>::SerialiseData2(pkSerialiser& s) {
  // Here each key's time sits beside its value, whereas version 1 stores the times first and then
  // the values.
  this->SerialiseKeys2(s, 1, [](pkSerialiser& ser, auto& key) {
    anSplineValue::Serialise(ser, key.time);
    anSplineValue::Serialise(ser, key.data);
  });
}

template class anAnimationSplineConstant<float>;
template class anAnimationSplineConstant<mlVector3D>;
template class anAnimationSplineConstant<mlVector4D>;
template class anAnimationSplineConstant<anPackedQuaternion>;
