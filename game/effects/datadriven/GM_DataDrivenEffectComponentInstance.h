// The per-instance state of one component in one running effect instance: its times in the host's clock,
// its state and whether it has been begun in this run. Components that keep more derive from it.
#pragma once
#include "game/effects/parameters/GM_ParameterTypes.h"

class gmDataDrivenEffectComponent;

class gmDataDrivenEffectComponentInstance {
 public:
  enum State { State_Active = 0, State_Killing = 1, State_Finished = 2 };

  gmDataDrivenEffectComponentInstance() = default;
  virtual ~gmDataDrivenEffectComponentInstance() = default;
  gmDataDrivenEffectComponentInstance(const gmDataDrivenEffectComponentInstance&) = delete;
  gmDataDrivenEffectComponentInstance& operator=(const gmDataDrivenEffectComponentInstance&) = delete;

  virtual void UpdateComponentPointer(gmDataDrivenEffectComponent* component) { m_component = component; }
  // Instances that own drawable objects show or hide them.
  virtual void SetVisible(bool) {}

  gmDataDrivenEffectComponent* m_component = nullptr;
  gmParameterSlot* m_actualParameterValues = nullptr;
  int m_state = State_Finished;
  bool m_begun = false;
  float m_endTime = 0.0f;
  float m_startTime = 0.0f;
};
