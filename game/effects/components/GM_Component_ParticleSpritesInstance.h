// The running state of one sprite particle component: its manager, which keeps its buffer and particles from
// run to run, and the emission clock of the run. It answers the manager's question before each particle is
// drawn: the component's per-particle parameters resolved for that particle's age.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/particles/GM_ParticleManager_Sprites.h"
#include "game/effects/particles/GM_ParticleManager_SpritesContext.h"
#include "game/effects/particles/GM_ParticleManager_Sprites_ParticleData.h"

#include <memory>

class gmComponent_ParticleSpritesInstance : public gmDataDrivenEffectComponentInstance,
                                            public gmParticleManager_SpritesContext {
 public:
  gmComponent_ParticleSpritesInstance();
  // The buffer kept over runs goes back to the pool with the instance (deleted, or its effect rebuilt).
  ~gmComponent_ParticleSpritesInstance() override;

  // Also points the manager at the new component's render-state block.
  void UpdateComponentPointer(gmDataDrivenEffectComponent* component) override;
  // Resolves the component's per-particle parameters for the age and leaves the particle's opacity, size and
  // colour in the particle data.
  void DoParticle(float age) override;

  // The values the manager draws the current particle with. The component's three per-particle slots are
  // pointer-wide here, so they are copied in rather than pointed at.
  gmParticleManager_Sprites_ParticleData m_particleData{1.0f, 1.0f, 0xFFFFFFFFu};
  std::unique_ptr<gmParticleManager_Sprites> m_manager;
  float m_emissionClock = 0.0f;
};
