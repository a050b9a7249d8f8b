// A cubic through four points per segment: the key's value, the values at one and two thirds of the
// segment and the next key's value.
#pragma once
#include "animation/AN_AnimationSplineKeyed.h"

template <class T>
struct anAnimationSplineCubicKey {
  float time;
  T data;
  T thirdPoint;
  T twoThirdsPoint;
};

template <class T>
class anAnimationSplineCubic
    : public anAnimationSplineKeyed<T, anAnimationSplineCubicKey<T>, anAnimationSplineCubic<T>> {
  using Base = anAnimationSplineKeyed<T, anAnimationSplineCubicKey<T>, anAnimationSplineCubic<T>>;

 public:
  anAnimationSplineCubic() = default;
  anAnimationSplineCubic(const anAnimationSplineCubic& other) : Base(other) {}
  // `count` keys; `points` holds per key its value and its points at one and two thirds.
  anAnimationSplineCubic(int count, const float* times, const T* points);
  anAnimationSplineCubic(const anAnimationSpline<T>* source, float tolerance, float step);
  float GetMaxDiff2(float t0, float t1, const T* samples, float step) const;
  void Jiggle(int first, const T* samples, float tolerance, float step);
  // Tries one stored value a step either way per component; keeps what lowers the error. Always true.
  bool JiggleControl(T& control, const T* samples, float t0, float t1, float tolerance, float step, float& best);
  // Turns the stored segment tangents (start, end) into the points at one and two thirds.
  // Sub-version 1 of the second file form stores them too (`fromVersion1` false).
  void ConvertTangentsToPoints(bool fromVersion1);
  void GetData(T& out, float time) const override;
  void GetData(T& out, float time, float weight) const override;
  void GetVelocity(T& out, float time) const override;
  const qorString& GetSplineType() const override;
  void SerialiseData(pkSerialiser& s) override;
  void SerialiseData2(pkSerialiser& s) override;
};
