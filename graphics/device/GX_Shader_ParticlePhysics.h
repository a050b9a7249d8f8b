// Particle motion on VU1 from the physics context (colour scale, forces, time step).
#pragma once
#include "graphics/device/GX_Shader.h"

// Float 0 the drag, 1 the time step T, 4-7 the force (x, y, z, w), 8 the lifetime scale; the others are
// not sent.
struct gxShader_ParticlePhysics_ContextSource {
  float values[12];
};

extern gxShader_ParticlePhysics_ContextSource g_particlePhysicsContext;
extern gxShaderContextSource<gxShader_ParticlePhysics_ContextSource> g_particlePhysicsSource;

class gxShader_ParticlePhysics : public gxShader {
 public:
  static constexpr int kContextSize = 4;

  gxShader_ParticlePhysics();
  ~gxShader_ParticlePhysics() override;

  // 0: (128, 128, 128, 128); 1: floats 4-7; 2: (float 0, 12582912, -2^23 / (ln 2 x T), 1065353216);
  // 3: (T, 1 / T, float 8, 0).
  void LoadContext() override;
};
