// The channel that shows and hides a node, or its whole subtree: visible while the spline's value is above
// 0.5; the reset puts the neutral visibility back.
#pragma once
#include "animation/AN_AnimationSplineChannel.h"

class anAnimationVisibility : public anAnimationSplineChannel<float> {
 public:
  static const qorString& TypeName();

  anAnimationVisibility() = default;

  // The weight is not used.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform&) override {}
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  void CloneData(anAnimationChannel* target) const override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationVisibility)
  void SerialiseData(pkSerialiser& s, int version) override;

  bool GetHideTree() const { return hideTree; }
  void SetHideTree(bool tree) { hideTree = tree; }

 private:
  bool hideTree = false;
};
