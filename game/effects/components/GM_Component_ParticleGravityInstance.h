// The running state of one gravity particle component: its manager and the launch drawn at its begin.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/particles/GM_ParticleManager_Gravity.h"

#include <memory>

class gmComponent_ParticleGravityInstance : public gmDataDrivenEffectComponentInstance {
 public:
  explicit gmComponent_ParticleGravityInstance(gmParticleManager_Gravity* manager) : m_manager(manager) {}
  // A buffer still borrowed (the instance deleted during a run) goes back to the pool.
  ~gmComponent_ParticleGravityInstance() override {
    while (m_manager->IsInTemporaryUse()) m_manager->EndTemporaryUse();
  }

  std::unique_ptr<gmParticleManager_Gravity> m_manager;
  mlVector3D m_launchVelocity{0.0f, 0.0f, 0.0f};
};
