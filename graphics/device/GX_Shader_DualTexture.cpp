#include "graphics/device/GX_Shader_DualTexture.h"

gxShader_DualTexture::gxShader_DualTexture() {
  SetName("DualTexture");
  SetContextSize(kContextSize);
}

gxShader_DualTexture::~gxShader_DualTexture() = default;
