// The second texture pass, scaled by the dual-texture colour multiplier.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_DualTexture : public gxShader {
 public:
  static constexpr int kContextSize = 1;

  gxShader_DualTexture();
  ~gxShader_DualTexture() override;
};
