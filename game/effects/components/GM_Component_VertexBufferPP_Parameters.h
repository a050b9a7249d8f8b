// The formal parameter list of the vertex-buffer pipeline type: the standard head with the trail's density
// and drift, the variables of every context but the colour table, and last the particles' "Color".
#pragma once
#include "game/effects/components/GM_Component_ParticlePipeline_Parameters.h"

class gmComponent_VertexBufferPP_Parameters : public gmComponent_ParticlePipeline_Parameters {
 public:
  gmComponent_VertexBufferPP_Parameters(const char* pipeline, gxxParticleEffect* sample);

  int GetColorIndex() const { return m_colorIndex; }
  int GetParticlesPerMeterIndex() const { return 4; }
  int GetDriftIndex() const { return 5; }

 protected:
  void UpdateHead(gxxParticleEffect* effect, const gmParameterSlot* values) const override;
  gxxParticleEffect* CreateSample() const override;

 private:
  int m_colorIndex = 0;
};
