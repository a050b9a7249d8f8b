// Plays an IK source: finds the limb's records once, measures its bones in the pose the actor has then,
// and solves the limb every frame with the controller's weight as the blend.
#pragma once
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationIK.h"

class anAnimationIKController : public anAnimationController {
 public:
  // The template data: upper and lower length, ten signed 16-bit record indices (base, root, child,
  // subchild, effector, up-vector constraint, subchild constraint and the three overrides), the side byte.
  static constexpr int kTemplateDataSize = 32;

  // Records by name (the last of equal names), bone lengths measured, side detected.
  anAnimationIKController(anAnimationActor* actor, anAnimationIK* ik);
  // From template data.
  anAnimationIKController(anAnimationActor* actor, anAnimationIK* ik, const char* templateData);

  int GetTemplateStateSize() const override { return static_cast<int>(sizeof(anAnimationIKController)); }
  int GetTemplateDataSize() const override { return kTemplateDataSize; }
  void GetTemplateData(char* out) const override;
  // The weight tween only; the weight becomes the solve's blend.
  void Update(float dt) override;
  void Apply() override;

  // Every record the solve needs was found (the subchild constraint is optional).
  void EvaluateDataOkay();
  bool IsDataOkay() const { return m_dataOkay; }
  const anAnimationIK::anIKData& GetIKData() const { return m_data; }

 private:
  anAnimationIK::anIKData m_data;
  bool m_dataOkay = false;
};
