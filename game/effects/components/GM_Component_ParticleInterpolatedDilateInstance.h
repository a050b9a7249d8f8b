// The running state of one interpolated dilate particle component: its manager, which keeps its buffer and
// particles from run to run, and the launch drawn at its begin.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/particles/GM_ParticleManager_InterpolatedDilate.h"

#include <memory>

class gmComponent_ParticleInterpolatedDilateInstance : public gmDataDrivenEffectComponentInstance {
 public:
  explicit gmComponent_ParticleInterpolatedDilateInstance(gmParticleManager_InterpolatedDilate* manager)
      : m_manager(manager) {}
  // The buffer kept over runs goes back to the pool with the instance (deleted, or its effect rebuilt).
  ~gmComponent_ParticleInterpolatedDilateInstance() override {
    while (m_manager->IsInTemporaryUse()) m_manager->EndTemporaryUse();
  }

  std::unique_ptr<gmParticleManager_InterpolatedDilate> m_manager;
  mlVector3D m_launchVelocity{0.0f, 0.0f, 0.0f};
};
