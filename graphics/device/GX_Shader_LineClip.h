// Lines transformed and clipped through model to clip space.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_LineClip : public gxShader {
 public:
  static constexpr int kContextSize = 4;

  gxShader_LineClip();
  ~gxShader_LineClip() override;
};
