// A rotation channel that sets the node's rotation to the spline's normalised rotation outright, whatever
// the weight; its reset leaves the node at the last value applied.
#pragma once
#include "animation/AN_AnimationRotation.h"

class anAnimationAbsoluteRotation : public anAnimationRotation {
 public:
  static const qorString& TypeName();

  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance*) override {}
  const qorString& GetChannelType() const override { return TypeName(); }
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationAbsoluteRotation)
};
