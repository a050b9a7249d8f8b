// The channel that drives the shape value of a mesh tweening between key shapes of its own.
#pragma once
#include "animation/AN_AnimationSplineChannel.h"

class anAnimationShape2 : public anAnimationSplineChannel<float> {
 public:
  static const qorString& TypeName();

  anAnimationShape2() = default;

  // The mesh's shape value becomes the spline's value; the weight is not used.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  // Shape value 0.
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform&) override {}
  anMemoryCost GetMemorySize() const override { return GetSplineMemorySize(static_cast<int>(sizeof(*this))); }
  const qorString& GetChannelType() const override { return TypeName(); }
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationShape2)
  // Binds to a node whose prototype node is a tweened mesh and that has a scene node of its own to write
  // (instanced actors have none).
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  // The spline alone.
  void SerialiseData(pkSerialiser& s, int version) override;
};
