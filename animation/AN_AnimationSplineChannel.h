// What the channel types driven by one spline share: the owned spline (destroyed in place when it lives in a
// stream's block), its length, its copy and its memory cost.
#pragma once
#include "animation/AN_AnimationChannel.h"

template <class T>
class anAnimationSplineChannel : public anAnimationChannel {
 public:
  ~anAnimationSplineChannel() override { DestroySpline(spline); }

  // The spline's length; 0 without a spline.
  float GetLength() const override { return spline != nullptr ? spline->GetLength() : 0.0f; }
  // The base part, then a copy of the spline.
  void CloneData(anAnimationChannel* target) const override {
    anAnimationChannel::CloneData(target);
    static_cast<anAnimationSplineChannel*>(target)->SetSpline(spline != nullptr ? spline->Clone() : nullptr);
  }

  template <class F>
  void VisitSplines(F&& f) {
    f(spline);
  }
  const anAnimationSpline<T>* GetSpline() const { return spline; }
  // Takes ownership.
  void SetSpline(anAnimationSpline<T>* newSpline) {
    DestroySpline(spline);
    spline = newSpline;
  }

 protected:
  // The concrete object (type 5) and the spline's cost.
  anMemoryCost GetSplineMemorySize(int objectSize) const {
    anMemoryCost cost = GetBaseMemorySize(objectSize);
    if (spline != nullptr) cost += spline->GetMemorySize();
    return cost;
  }

  anAnimationSpline<T>* spline = nullptr;
};
