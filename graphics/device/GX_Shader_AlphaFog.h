// Fog as vertex alpha from the camera depth.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_AlphaFog : public gxShader {
 public:
  static constexpr int kContextSize = 2;

  gxShader_AlphaFog();
  ~gxShader_AlphaFog() override;
};
