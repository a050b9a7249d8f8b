/*
 * Builds one context per pipeline stage, makes this effect their parent, and initialises the
 * effect once they exist.
 */
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"

#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_ParticleEffectContext.h"

gxxParticleEffect_DataDriven::gxxParticleEffect_DataDriven(const char* pipelineName) : gxxParticleEffect(pipelineName) {
  if (m_pipelineIndex >= 0) {
    for (int stage = 0; stage < gxxParticleManager::c_stageCount; ++stage) {
      m_stages[stage] =
          gxxParticleManager::s_instance->CreateContext(static_cast<unsigned int>(m_pipelineIndex), stage);
      if (m_stages[stage]) m_stages[stage]->SetParent(this);
    }
  }
  m_effectContext->SetParent(this);
  Initialise();
}

gxxParticleEffect_DataDriven::~gxxParticleEffect_DataDriven() {
  // Looping by reference clears the member itself, so the base destructor, which runs next, finds
  // no dangling stage pointer.
  for (gxxParticleContext*& stage : m_stages) {
    gxxContextManager::DeleteContext(stage);
    stage = nullptr;
  }
}
