// The first stage of a particle pipeline: where particles are born, how fast they start and accelerate and
// how their random variation is seeded, or the input buffer they come from, or the camera-following field.
#pragma once
#include "graphics/effects/GX_ParticleContext.h"

class gxxParticleContext_Emitter : public gxxParticleContext {
 public:
  // Quadwords per input particle; 0 for stages that make their own particles.
  int GetInputParticleSize() const { return m_inputParticleSize; }

 protected:
  int m_inputParticleSize = 0;
};
