// Particle motion on VU1 from the physics context (colour scale, forces, time step).
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_ParticlePhysics : public gxShader {
 public:
  static constexpr int kContextSize = 4;

  gxShader_ParticlePhysics();
  ~gxShader_ParticlePhysics() override;
};
