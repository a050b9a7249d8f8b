// The directional-plus-ambient lighting stage: the light in model space, its colour and the material colour.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_Light : public gxShader {
 public:
  static constexpr int kContextSize = 3;

  gxShader_Light();
  ~gxShader_Light() override;

  void LoadContext() override;
};
