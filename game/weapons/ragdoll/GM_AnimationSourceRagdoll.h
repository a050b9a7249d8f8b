// The one animation source "ragdoll" the ragdoll manager owns: registering it with an actor gives the actor a
// ragdoll controller. It holds no animation data; it is never saved, loaded or cloned.
#pragma once
#include "animation/AN_AnimationSource.h"

#include <vector>

class gmAnimationControllerRagdoll;

class gmAnimationSourceRagdoll : public anAnimationSource {
 public:
  explicit gmAnimationSourceRagdoll(const qorString& name);
  // The controllers it made that still live play nothing from then on, and hold no ragdoll.
  ~gmAnimationSourceRagdoll() override;

  void TransformCoordinates(const mlTransform&) override {}
  // Endless.
  float GetLength() const override { return 3.4028234e37f; }
  const qorString& GetSourceType() const override;
  anMemoryCost GetMemorySize() const override { return anMemoryCost(-1); }
  anAnimationSource* Clone() const override { return nullptr; }
  int GetAnimatedNodeNameCount() const override { return 0; }
  qorString GetAnimatedNodeName(int) const override { return GetSourceType(); }
  anAnimationController* GetController(anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser&) override {}
  using anAnimationSource::GetController;

  // A controller going away forgets its source.
  void Forget(gmAnimationControllerRagdoll* controller);

 private:
  std::vector<gmAnimationControllerRagdoll*> m_controllers;
};
