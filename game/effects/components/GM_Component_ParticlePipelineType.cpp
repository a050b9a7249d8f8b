/*
 * Builds the parameter list that the components of one pipeline share, then offers the type to the
 * effect system. The sample effect lives only during construction; the finished list serves each
 * component created later and is deleted with the type.
 */
#include "game/effects/components/GM_Component_ParticlePipelineType.h"

#include "game/effects/components/GM_Component_ParticlePipeline.h"
#include "game/effects/components/GM_Component_ParticlePipeline_Parameters.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"

gmComponentType_ParticlePipeline::gmComponentType_ParticlePipeline(const char* displayName, const char* pipeline)
    : gmDataDrivenEffectComponentType(displayName), m_pipeline(pipeline) {
  gmParticlePipelineManager& manager = gmParticlePipelineManager::Require(pipeline, "Particle pipeline type");
  gxxParticleEffect_DataDriven* sample = manager.CreateEffect(pipeline);
  m_parameters = new gmComponent_ParticlePipeline_Parameters(pipeline, sample);
  delete sample;
  // Comes last, so the system receives a type whose parameter list is already built.
  if (gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance()) system->RegisterComponentType(this);
}

gmComponentType_ParticlePipeline::~gmComponentType_ParticlePipeline() {
  delete m_parameters;
}

gmDataDrivenEffectComponent* gmComponentType_ParticlePipeline::CreateComponentInternal() {
  // The count leaves out the list's terminator, and the trailing () value-initialises the slots.
  return new gmComponent_ParticlePipeline(this, new gmParameterSlot[m_parameters->GetCount()](), m_parameters);
}
