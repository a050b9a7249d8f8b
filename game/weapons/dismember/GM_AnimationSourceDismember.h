// The animation source "EXPLODE" of an enemy type that can be blown apart: its dismemberment description and
// the effects of the blast and of each limb. It is never stored in a file and cannot be cloned; each actor
// that plays it gets its own dismemberment controller.
#pragma once
#include "animation/AN_AnimationSource.h"

class gmAnimationSourceDismember_Template;
class gmDataDrivenEffectHandle;

class gmAnimationSourceDismember : public anAnimationSource {
 public:
  static constexpr const char* c_name = "EXPLODE";
  static constexpr float c_length = 10.0f;
  // The source-type name of this kind of source.
  static const qorString gmDismember;

  // Takes the description; either effect may be null.
  gmAnimationSourceDismember(gmAnimationSourceDismember_Template* description,
                             const gmDataDrivenEffectHandle* explosionEffect,
                             const gmDataDrivenEffectHandle* limbEffect);
  ~gmAnimationSourceDismember() override;

  void TransformCoordinates(const mlTransform&) override {}
  float GetLength() const override { return c_length; }
  const qorString& GetSourceType() const override { return gmDismember; }
  anMemoryCost GetMemorySize() const override { return anMemoryCost(-1); }
  anAnimationSource* Clone() const override { return nullptr; }
  int GetAnimatedNodeNameCount() const override { return 0; }
  qorString GetAnimatedNodeName(int) const override { return gmDismember; }
  anAnimationController* GetController(anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser&) override {}
  using anAnimationSource::GetController;

  const gmAnimationSourceDismember_Template* GetTemplate() const { return m_template; }
  const gmDataDrivenEffectHandle* GetExplosionEffect() const { return m_explosionEffect; }
  const gmDataDrivenEffectHandle* GetLimbEffect() const { return m_limbEffect; }

 private:
  gmAnimationSourceDismember_Template* m_template;
  const gmDataDrivenEffectHandle* m_explosionEffect;
  const gmDataDrivenEffectHandle* m_limbEffect;
};
