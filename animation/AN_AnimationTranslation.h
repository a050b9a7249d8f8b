// The channel that moves a node: the spline's offset, times the controller's weight, added to the node's
// translation; the reset puts the neutral translation back.
#pragma once
#include "animation/AN_AnimationChannel.h"

class mlVector3D;

class anAnimationTranslation : public anAnimationChannel {
 public:
  static const qorString& TypeName();

  anAnimationTranslation() = default;
  ~anAnimationTranslation() override;

  float GetLength() const override;
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform& transform) override;
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  void CloneData(anAnimationChannel* target) const override;
  bool Reduce(const anAnimationStream_ReductionParameters& parameters) override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationTranslation)
  // Also marks the node's translation as animated (0x40).
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s, int version) override;

  template <class F>
  void VisitSplines(F&& f) {
    f(spline);
  }
  const anAnimationSpline<mlVector3D>* GetSpline() const { return spline; }
  // Takes ownership.
  void SetSpline(anAnimationSpline<mlVector3D>* newSpline);

 protected:
  anAnimationSpline<mlVector3D>* spline = nullptr;
};
