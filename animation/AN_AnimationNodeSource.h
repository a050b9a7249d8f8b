// The base of sources that only act on named nodes of an actor every frame (aiming, constraints, IK): they
// have no length, no memory of their own to count, nothing to move, and clone as their own type.
#pragma once
#include "animation/AN_AnimationSource.h"

template <class Source>
class anAnimationNodeSource : public anAnimationSource {
 public:
  void TransformCoordinates(const mlTransform&) override {}
  float GetLength() const override { return 0.0f; }
  const qorString& GetSourceType() const override { return Source::TypeName(); }
  anMemoryCost GetMemorySize() const override { return anMemoryCostZero; }
  anAnimationSource* Clone() const override { return new Source(static_cast<const Source&>(*this)); }
};
