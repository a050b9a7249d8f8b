#include "graphics/device/GX_Shader_MeshEnvelope.h"

gxShader_MeshEnvelope::gxShader_MeshEnvelope() {
  SetName("MeshEnvelope");
  SetContextSize(kContextSize);
}

gxShader_MeshEnvelope::~gxShader_MeshEnvelope() = default;
