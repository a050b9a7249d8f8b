// The component type of one particle pipeline: it registers itself with the data-driven effect system under
// its display name and builds its formal list once from a sample effect of its pipeline. Fatal, naming the
// pipeline, when the particle pipeline manager is not running.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"

class gmComponent_ParticlePipeline_Parameters;

class gmComponentType_ParticlePipeline : public gmDataDrivenEffectComponentType {
 public:
  gmComponentType_ParticlePipeline(const char* displayName, const char* pipeline);
  ~gmComponentType_ParticlePipeline() override;

  const char* GetPipelineName() const { return m_pipeline; }
  const gmComponent_ParticlePipeline_Parameters* GetParameters() const { return m_parameters; }

 protected:
  gmDataDrivenEffectComponent* CreateComponentInternal() override;

 private:
  const char* m_pipeline;
  gmComponent_ParticlePipeline_Parameters* m_parameters;
};
