#include "graphics/device/GX_Shader_DualTextureDualTransform.h"

gxShader_DualTextureDualTransform::gxShader_DualTextureDualTransform() {
  SetName("DualTextureDualTransform");
  SetContextSize(kContextSize);
}

gxShader_DualTextureDualTransform::~gxShader_DualTextureDualTransform() = default;
