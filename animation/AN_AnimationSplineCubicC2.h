// Cubic Hermite segments with one velocity per key, shared by the segments on both sides.
#pragma once
#include "animation/AN_AnimationSplineKeyed.h"

// The constructor fills this by position, so the order of the fields matters. The velocity is in
// value units per unit of time, not per segment.
template <class T>
struct anAnimationSplineCubicC2Key {
  float time;
  T data;
  T velocity;
};

// As two neighbouring segments read the same velocity at their common key, the slope does not jump
// there; changing one velocity bends both segments.
template <class T>
class anAnimationSplineCubicC2
    : public anAnimationSplineKeyed<T, anAnimationSplineCubicC2Key<T>, anAnimationSplineCubicC2<T>> {
  using Base = anAnimationSplineKeyed<T, anAnimationSplineCubicC2Key<T>, anAnimationSplineCubicC2<T>>;

 public:
  anAnimationSplineCubicC2() = default;
  anAnimationSplineCubicC2(const anAnimationSplineCubicC2& other) : Base(other) {}
  // Copies the entries; each of the three arrays must hold `count` of them, with times in
  // ascending order for the key lookup.
  anAnimationSplineCubicC2(int count, const float* times, const T* values, const T* velocities);
  anAnimationSplineCubicC2(const anAnimationSpline<T>* source, float tolerance, float step);
  float GetMaxDiff2(float t0, float t1, const T* samples, float step) const;
  void Jiggle(int first, const T* samples, float tolerance, float step);
  // The index is not checked, and the reference ends when a read replaces the key array.
  T& GetKeyVelocity(int index) { return this->keys[index].velocity; }
  void SetKeyVelocity(int index, const T& value) { this->keys[index].velocity = value; }
  anMemoryCost GetMemorySize() const override;
  void GetData(T& out, float time) const override;
  void GetData(T& out, float time, float weight) const override;
  void GetVelocity(T& out, float time) const override;
  const qorString& GetSplineType() const override;
  void SerialiseData(pkSerialiser& s) override;
  void SerialiseData2(pkSerialiser& s) override;
};
