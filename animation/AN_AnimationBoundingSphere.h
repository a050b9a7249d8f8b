// The channel that drives the bounding sphere of the actor being updated, in the actor's space: two such
// channels in one frame leave the sphere that encloses both; the reset puts the prototype's sphere back.
#pragma once
#include "animation/AN_AnimationSplineChannel.h"

class mlVector4D;

class anAnimationBoundingSphere : public anAnimationSplineChannel<mlVector4D> {
 public:
  static const qorString& TypeName();

  anAnimationBoundingSphere() = default;

  // The spline gives the centre (x, y, z) and the radius (w); the weight is not used.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform&) override {}
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationBoundingSphere)
  // Accepts any call: the first binds it to the actor as a whole.
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s, int version) override;
};
