// Transforms texture coordinates by the texture matrix.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_TextureTransform : public gxShader {
 public:
  static constexpr int kContextSize = 3;

  gxShader_TextureTransform();
  ~gxShader_TextureTransform() override;
};
