// The channel that turns a node with another node of the actor: each frame the master's orientation, seen
// from the constrained node, is composed onto the node's rotation, blended from the identity by the weight.
#pragma once
#include "animation/AN_AnimationChannel.h"

class anAnimationRotationConstraint : public anAnimationChannel {
 public:
  static const qorString& TypeName();

  anAnimationRotationConstraint() = default;

  float GetLength() const override { return 0.0f; }
  // The time is not used.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform&) override {}
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  void CloneData(anAnimationChannel* target) const override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationRotationConstraint)
  // Binds by name only when the actor also has the master node, kept as the binding's extra data.
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s, int version) override;

  template <class F>
  void VisitSplines(F&&) {}
  const anNodeName& GetMasterNodeName() const { return masterNodeName; }
  void SetMasterNodeName(const qorString& text) { masterNodeName.SetString(text); }

 private:
  anNodeName masterNodeName;
};
