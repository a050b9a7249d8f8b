#include "graphics/device/GX_Shader_ParticlePhysics.h"

gxShader_ParticlePhysics::gxShader_ParticlePhysics() {
  SetName("ParticlePhysics");
  SetContextSize(kContextSize);
}

gxShader_ParticlePhysics::~gxShader_ParticlePhysics() = default;
