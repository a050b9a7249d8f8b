// An effect for the effect-node tests: a class level of its own (a version line and one value), a
// configurable drawing space, an update hook, and a log of its updates and draws. Registered under the type
// name "TestEffect". Header-only.
#pragma once
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/effects/GX_EffectBase.h"
#include "graphics/effects/GX_EffectFactory.h"

#include <functional>
#include <string>
#include <vector>

namespace ts {

class TestEffect : public gxxEffectBase {
 public:
  inline static const qorString typeName = "TestEffect";
  // "update NAME" and "render NAME" in call order, over every test effect.
  inline static std::vector<std::string> log;

  const qorString& GetEffectType() const override { return typeName; }
  void Render(const mlMatrix3x4& camera) override {
    lastCamera = camera;
    lastRootLevel = s_isRootLevel;
    log.push_back("render " + name);
  }
  void Update() override {
    lastRootLevel = s_isRootLevel;
    log.push_back("update " + name);
    if (onUpdate) onUpdate();
  }
  void Cull() override { ++culls; }
  bool RenderInWorldSpace() const override { return worldSpace; }
  void CloneData(gxxEffectBase& target) const override {
    gxxEffectBase::CloneData(target);
    static_cast<TestEffect&>(target).value = value;
  }
  void SerialiseData(pkSerialiser& s) override {
    gxxEffectBase::SerialiseData(s);
    if (!SerialiseClassVersion(s, "TestEffect")) return;
    s.TextFormatting("Value: ");
    s.Serialise(value);
    s.TextNewLine();
  }

  std::string name;
  float value = 0.0f;
  bool worldSpace = false;
  bool lastRootLevel = false;
  int culls = 0;
  mlMatrix3x4 lastCamera;
  std::function<void()> onUpdate;
};

inline gxxEffectFactoryTemplate<TestEffect> testEffectFactory;

}  // namespace ts
