// Straight segments between keys.
#pragma once
#include "animation/AN_AnimationSplineKeyed.h"

template <class T>
struct anAnimationSplineLinearKey {
  float time;
  T data;
};

template <class T>
class anAnimationSplineLinear
    : public anAnimationSplineKeyed<T, anAnimationSplineLinearKey<T>, anAnimationSplineLinear<T>> {
  using Base = anAnimationSplineKeyed<T, anAnimationSplineLinearKey<T>, anAnimationSplineLinear<T>>;

 public:
  anAnimationSplineLinear() = default;
  anAnimationSplineLinear(const anAnimationSplineLinear& other) : Base(other) {}
  anAnimationSplineLinear(int count, const float* times, const T* values);
  // Fits a Linear spline to `source` within `tolerance`, sampled every `step`.
  anAnimationSplineLinear(const anAnimationSpline<T>* source, float tolerance, float step);
  // Largest distance between this spline and the samples over [t0, t1].
  float GetMaxDiff2(float t0, float t1, const T* samples, float step) const;
  // Local search on the values of the keys after `first` (-1: all keys).
  void Jiggle(int first, const T* samples, float tolerance, float step);
  void GetData(T& out, float time) const override;
  void GetData(T& out, float time, float weight) const override;
  void GetVelocity(T& out, float time) const override;
  const qorString& GetSplineType() const override;
  void SerialiseData(pkSerialiser& s) override;
  void SerialiseData2(pkSerialiser& s) override;
};
