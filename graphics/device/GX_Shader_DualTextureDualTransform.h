// Dual-field drawing of geometry with two texture sets.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_DualTextureDualTransform : public gxShader {
 public:
  static constexpr int kContextSize = 17;

  gxShader_DualTextureDualTransform();
  ~gxShader_DualTextureDualTransform() override;
};
