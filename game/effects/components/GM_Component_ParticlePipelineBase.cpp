/*
 * Takes over the slot array and frees it with delete[], so it must come from new[]; the parameters
 * object is only borrowed. Defaults are set last, once the base and m_values are in place.
 */
#include "game/effects/components/GM_Component_ParticlePipelineBase.h"

#include "game/effects/components/GM_Component_ParticlePipeline_Parameters.h"

gmComponent_ParticlePipelineBase::gmComponent_ParticlePipelineBase(
    gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
    const gmComponent_ParticlePipeline_Parameters* parameters)
    : gmDataDrivenEffectComponentSingleStateBlock(type, slots, parameters->GetFormalList()),
      m_values(slots),
      m_parameters(parameters),
      m_pipelineName(parameters->GetPipelineName()) {
  SetFadesOnKill(true);
  parameters->SetDefaults(this);
}

gmComponent_ParticlePipelineBase::~gmComponent_ParticlePipelineBase() {
  delete[] m_values;
}
