// Steps: the value of the last key at or before the time (the first key's before it).
#pragma once
#include "animation/AN_AnimationSplineKeyed.h"

template <class T>
struct anAnimationSplineConstantKey {
  float time;
  T data;
};

template <class T>
class anAnimationSplineConstant
    : public anAnimationSplineKeyed<T, anAnimationSplineConstantKey<T>, anAnimationSplineConstant<T>> {
  using Base = anAnimationSplineKeyed<T, anAnimationSplineConstantKey<T>, anAnimationSplineConstant<T>>;

 public:
  anAnimationSplineConstant() = default;
  anAnimationSplineConstant(const anAnimationSplineConstant& other) : Base(other) {}
  // Copies `count` keys from parallel arrays of times and values.
  anAnimationSplineConstant(int count, const float* times, const T* values);
  void GetData(T& out, float time) const override;
  void GetData(T& out, float time, float weight) const override;
  const qorString& GetSplineType() const override;
  void SerialiseData(pkSerialiser& s) override;
  void SerialiseData2(pkSerialiser& s) override;
};
