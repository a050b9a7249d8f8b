// The channel that scales a node: the node's uniform scale times the spline's factor, blended from 1 by the
// controller's weight; the reset puts the neutral scale back.
#pragma once
#include "animation/AN_AnimationSplineChannel.h"

class anAnimationScale : public anAnimationSplineChannel<float> {
 public:
  static const qorString& TypeName();

  anAnimationScale() = default;

  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform&) override {}
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  bool Reduce(const anAnimationStream_ReductionParameters& parameters) override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationScale)
  // Also marks the node's scale as animated (0x100).
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s, int version) override;
};
