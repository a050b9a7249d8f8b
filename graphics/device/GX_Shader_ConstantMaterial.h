// One colour for every vertex: the material's diffuse colour and opacity.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_ConstantMaterial : public gxShader {
 public:
  static constexpr int kContextSize = 1;

  gxShader_ConstantMaterial();
  ~gxShader_ConstantMaterial() override;

  void LoadContext() override;
};
