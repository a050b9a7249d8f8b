// Vertex colours scaled by the material colour and a multiplier.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_ConstantMaterialWithVertexColor : public gxShader {
 public:
  static constexpr int kContextSize = 1;

  gxShader_ConstantMaterialWithVertexColor();
  ~gxShader_ConstantMaterialWithVertexColor() override;
};
