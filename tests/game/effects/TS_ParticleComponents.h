// Fixtures of the CPU particle component tests: the effect system with its five pools of particle buffers
// (and through it the data-driven effect system with every component type), components made by display name
// with their parameters set by name, and an instance of a component's own kind driven the way an effect scene
// node drives it (begin, updates at local times, end). Header-only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentContext.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_EffectSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tsParticleComponents {

// The level's effect system with pools of 4, 4, 4, 2 and 2 buffers of types 0 to 4.
class ParticlePools {
 public:
  static constexpr int kCounts[5] = {4, 4, 4, 2, 2};
  ParticlePools() {
    system.BeginStartupPhaseOne();
    for (int type = 0; type < 5; ++type) system.InitialiseDynamicParticleBuffers(kCounts[type], type);
    system.EndStartupPhaseOne();
  }
  // How many buffers of the type are lent now: each free one is borrowed and given back to count it.
  int Lent(int type) {
    std::vector<gmEffectSystemParticleBuffer*> taken;
    while (gmEffectSystemParticleBuffer* b = system.AllocateDynamicParticleBuffer(type)) taken.push_back(b);
    for (gmEffectSystemParticleBuffer* b : taken) system.FreeDynamicParticleBuffer(b);
    return kCounts[type] - static_cast<int>(taken.size());
  }
  gmEffectSystem system;
};

// What a component knows of its effect: the effect's name and an actual list of "Position" alone.
class Context : public gmDataDrivenEffectComponentContext {
 public:
  explicit Context(const char* name = "Test Effect") : m_name(name) {}
  const gmParameterDescription* GetActualParameterList() override {
    static const gmParameterDescription list[] = {{ParameterType_Vector3D, "Position", nullptr},
                                                  {ParameterType_None, nullptr, nullptr}};
    return list;
  }
  const char* GetComponentContextName() override { return m_name; }
  bool GetComponentContextLockedForEditing() override { return false; }

 private:
  const char* m_name;
};

using Component = std::unique_ptr<gmDataDrivenEffectComponent>;
using Instance = std::unique_ptr<gmDataDrivenEffectComponentInstance>;

// A new component of a registered type (its initial parameters set), spanning `duration` seconds, under the
// context when one is given.
inline Component Make(const char* type, float duration = 1000.0f, Context* context = nullptr) {
  gmDataDrivenEffectComponentType* t = gmDataDrivenEffectSystem::GetInstance()->GetComponentType(type);
  EXPECT_NE(t, nullptr) << type;
  Component c(t != nullptr ? t->CreateComponent(context, true) : nullptr);
  if (c != nullptr) {
    c->m_startTime = 0.0f;
    c->m_endTime = duration;
    c->m_name = "Test";
  }
  return c;
}

inline int Index(const gmDataDrivenEffectComponent& c, const char* name) {
  const int i = c.FindFormalIndex(name);
  EXPECT_GE(i, 0) << name;
  return i;
}
inline void SetF(gmDataDrivenEffectComponent& c, const char* name, float v) {
  c.SetFloatConstant(Index(c, name), v);
}
inline void SetI(gmDataDrivenEffectComponent& c, const char* name, int v) {
  c.SetIntConstant(Index(c, name), v);
}
inline void SetV(gmDataDrivenEffectComponent& c, const char* name, const mlVector3D& v) {
  const float f[4] = {v.x, v.y, v.z, 0.0f};
  c.SetVector3DConstant(Index(c, name), f);
}

// The component's own instance, active, as an effect instance makes it.
inline Instance MakeInstance(gmDataDrivenEffectComponent& c, gmParameterSlot* actual = nullptr) {
  Instance instance(c.CreateInstance());
  EXPECT_NE(instance, nullptr);
  instance->UpdateComponentPointer(&c);
  instance->m_state = gmDataDrivenEffectComponentInstance::State_Active;
  instance->m_actualParameterValues = actual;
  return instance;
}

// Updates at local times t0, t0 + dt, ... (n of them), resolving the component's parameters first as the
// scene node does (when the instance has actual parameters to resolve them with).
inline void Step(gmDataDrivenEffectComponent& c, gmDataDrivenEffectComponentInstance& instance, float t0, float dt,
                 int n) {
  for (int i = 0; i < n; ++i) {
    const float t = t0 + dt * static_cast<float>(i);
    if (c.GetNeedsResolve() && instance.m_actualParameterValues != nullptr)
      c.ResolveParameters_Internal(ParameterTime_Component, t, instance.m_actualParameterValues);
    c.UpdateComponent(dt, t, &instance);
  }
}

}  // namespace tsParticleComponents
