// The component type of the vertex-buffer pipeline: it registers itself with the data-driven effect system
// under its display name and builds its formal list once from a sample effect of its pipeline with no points.
// Fatal, naming the pipeline, when the particle pipeline manager is not running.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"

class gmComponent_VertexBufferPP_Parameters;

class gmComponentType_VertexBufferPP : public gmDataDrivenEffectComponentType {
 public:
  gmComponentType_VertexBufferPP(const char* displayName, const char* pipeline);
  ~gmComponentType_VertexBufferPP() override;

  const char* GetPipelineName() const { return m_pipeline; }
  const gmComponent_VertexBufferPP_Parameters* GetParameters() const { return m_parameters; }

 protected:
  gmDataDrivenEffectComponent* CreateComponentInternal() override;

 private:
  const char* m_pipeline;
  gmComponent_VertexBufferPP_Parameters* m_parameters;
};
