// The running state of one plane particle component: its manager and the fraction of a particle owed from
// earlier updates.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/particles/GM_ParticleManager_Plane.h"

#include <memory>

class gmComponent_ParticlePlaneInstance : public gmDataDrivenEffectComponentInstance {
 public:
  explicit gmComponent_ParticlePlaneInstance(gmParticleManager_Plane* manager) : m_manager(manager) {}
  // A buffer still borrowed (the instance deleted during a run) goes back to the pool.
  ~gmComponent_ParticlePlaneInstance() override {
    while (m_manager->IsInTemporaryUse()) m_manager->EndTemporaryUse();
  }

  std::unique_ptr<gmParticleManager_Plane> m_manager;
  float m_emissionCarry = 0.0f;
};
