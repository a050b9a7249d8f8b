// The running state of one dilate particle component: its manager and the launch drawn at its begin.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/particles/GM_ParticleManager_Dilate.h"

#include <memory>

class gmComponent_ParticleDilateInstance : public gmDataDrivenEffectComponentInstance {
 public:
  explicit gmComponent_ParticleDilateInstance(gmParticleManager_Dilate* manager) : m_manager(manager) {}
  // A buffer still borrowed (the instance deleted during a run) goes back to the pool.
  ~gmComponent_ParticleDilateInstance() override {
    while (m_manager->IsInTemporaryUse()) m_manager->EndTemporaryUse();
  }

  std::unique_ptr<gmParticleManager_Dilate> m_manager;
  mlVector3D m_launchVelocity{0.0f, 0.0f, 0.0f};
};
