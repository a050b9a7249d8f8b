/*
 * Building the type creates a sample effect, has the parameter list read its formals from it, and
 * registers the type last, once that list exists. Each component then gets a slot array of its
 * own, sized by the list's count, and a pointer to the one list that the type owns and deletes.
 */
#include "game/effects/components/GM_Component_VertexBufferPPType.h"

#include "game/effects/components/GM_Component_VertexBufferPP.h"
#include "game/effects/components/GM_Component_VertexBufferPP_Parameters.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "graphics/effects/GX_ParticleEffect_VertexBuffer.h"

gmComponentType_VertexBufferPP::gmComponentType_VertexBufferPP(const char* displayName, const char* pipeline)
    : gmDataDrivenEffectComponentType(displayName), m_pipeline(pipeline) {
  gmParticlePipelineManager& manager = gmParticlePipelineManager::Require(pipeline, "Particle pipeline type");
  gxxParticleEffect_VertexBuffer* sample = manager.CreateVertexBufferEffect(pipeline, nullptr);
  m_parameters = new gmComponent_VertexBufferPP_Parameters(pipeline, sample);
  delete sample;
  // Without a running effect system the type is still complete, only not registered.
  if (gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance()) system->RegisterComponentType(this);
}

gmComponentType_VertexBufferPP::~gmComponentType_VertexBufferPP() {
  delete m_parameters;
}

gmDataDrivenEffectComponent* gmComponentType_VertexBufferPP::CreateComponentInternal() {
  // The trailing parentheses value-initialise the slots, so that a new component does not start
  // from stray memory.
  return new gmComponent_VertexBufferPP(this, new gmParameterSlot[m_parameters->GetCount()](), m_parameters);
}
