// The running state of one suck-in particle component: its manager.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/particles/GM_ParticleManager_SuckIn.h"

#include <memory>

class gmComponent_ParticleSuckInInstance : public gmDataDrivenEffectComponentInstance {
 public:
  explicit gmComponent_ParticleSuckInInstance(gmParticleManager_SuckIn* manager) : m_manager(manager) {}
  // A buffer still borrowed (the instance deleted during a run) goes back to the pool.
  ~gmComponent_ParticleSuckInInstance() override {
    while (m_manager->IsInTemporaryUse()) m_manager->EndTemporaryUse();
  }

  std::unique_ptr<gmParticleManager_SuckIn> m_manager;
};
