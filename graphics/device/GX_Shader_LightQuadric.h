// Lighting by a quadric response of the normal: ten colour coefficients rotated into model space.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_LightQuadric : public gxShader {
 public:
  static constexpr int kContextSize = 10;

  gxShader_LightQuadric();
  ~gxShader_LightQuadric() override;
};
