// The sprite stage of dual-field drawing: both fields' sprites with their scan-line register blocks.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_DualTransformSprite : public gxShader {
 public:
  static constexpr int kContextSize = 19;

  gxShader_DualTransformSprite();
  ~gxShader_DualTransformSprite() override;
};
