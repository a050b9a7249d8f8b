#include "graphics/device/GX_Shader_TextureTransform.h"

gxShader_TextureTransform::gxShader_TextureTransform() {
  SetName("TextureTransform");
  SetContextSize(kContextSize);
}

gxShader_TextureTransform::~gxShader_TextureTransform() = default;
