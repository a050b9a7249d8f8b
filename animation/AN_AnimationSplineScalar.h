// A fixed direction scaled over time by a float spline of any key type; its key count and times are those
// of the float spline.
#pragma once
#include "animation/AN_AnimationSpline.h"

template <class T>
class anAnimationSplineScalar : public anAnimationSpline<T> {
 public:
  anAnimationSplineScalar() = default;
  anAnimationSplineScalar(const anAnimationSplineScalar& other);
  // Fits a scalar spline to `source`: the direction is the normalised sum of its key values.
  anAnimationSplineScalar(const anAnimationSpline<T>* source, float tolerance, float step);
  // Takes ownership of `scalar`.
  anAnimationSplineScalar(anAnimationSpline<float>* scalar, const T& direction);
  ~anAnimationSplineScalar() override;

  anAnimationSpline<T>* Clone() const override;
  void GetData(T& out, float time) const override;
  void GetData(T& out, float time, float weight) const override;
  void GetVelocity(T& out, float time) const override;
  float GetLength() const override;
  float GetKeyTime(int index) const override;
  anMemoryCost GetMemorySize() const override;
  int GetClassSize() const override;
  // The block copy takes over the scalar spline (and destroys it with itself); this spline keeps none.
  anAnimationSpline<T>* CopyIntoBlock(char* block) override;
  // A heap copy with its own copy of the scalar spline.
  anAnimationSpline<T>* CopyFromBlock() const override;
  const qorString& GetSplineType() const override;
  void SerialiseData(pkSerialiser& s) override;
  void SerialiseData2(pkSerialiser& s) override;

  const anAnimationSpline<float>* GetScalarSpline() const { return scalarSpline; }
  const T& GetDirection() const { return direction; }

 private:
  anAnimationSpline<float>* scalarSpline = nullptr;
  T direction{};
};
