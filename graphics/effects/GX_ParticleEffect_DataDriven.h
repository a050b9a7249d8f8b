// A particle effect that makes its own stage contexts from its pipeline and plans VU1 memory for them.
#pragma once
#include "graphics/effects/GX_ParticleEffect.h"

class gxxParticleEffect_DataDriven : public gxxParticleEffect {
 public:
  // An unregistered pipeline makes no stages (the effect draws nothing).
  explicit gxxParticleEffect_DataDriven(const char* pipelineName);
  ~gxxParticleEffect_DataDriven() override;
};
