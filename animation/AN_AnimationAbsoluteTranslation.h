// A translation channel that sets the node's translation to the spline's value outright, whatever the
// weight; its reset leaves the node at the last value applied.
#pragma once
#include "animation/AN_AnimationTranslation.h"

class anAnimationAbsoluteTranslation : public anAnimationTranslation {
 public:
  static const qorString& TypeName();

  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance*) override {}
  const qorString& GetChannelType() const override { return TypeName(); }
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationAbsoluteTranslation)
};
