// Base of the components that put a VU1 particle pipeline into an effect: the pipeline's name, the value
// slots of the type's formal list (one per parameter, owned) and the type's parameters object.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"

class gmComponent_ParticlePipeline_Parameters;

class gmComponent_ParticlePipelineBase : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  // Takes `slots` (an array of the list's count); sets every pipeline variable's default.
  gmComponent_ParticlePipelineBase(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                                   const gmComponent_ParticlePipeline_Parameters* parameters);
  ~gmComponent_ParticlePipelineBase() override;

  const char* GetPipelineName() const { return m_pipelineName; }
  const gmComponent_ParticlePipeline_Parameters* GetParameters() const { return m_parameters; }
  const gmParameterSlot* GetValues() const { return m_values; }

 protected:
  gmParameterSlot* m_values;
  const gmComponent_ParticlePipeline_Parameters* m_parameters;
  const char* m_pipelineName;
};
