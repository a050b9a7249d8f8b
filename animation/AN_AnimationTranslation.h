// The channel that moves a node: the spline's offset, times the controller's weight, added to the node's
// translation; the reset puts the neutral translation back.
#pragma once
#include "animation/AN_AnimationSplineChannel.h"

class mlVector3D;

class anAnimationTranslation : public anAnimationSplineChannel<mlVector3D> {
 public:
  static const qorString& TypeName();

  anAnimationTranslation() = default;

  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform& transform) override;
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  bool Reduce(const anAnimationStream_ReductionParameters& parameters) override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationTranslation)
  // Also marks the node's translation as animated (0x40).
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s, int version) override;
};
