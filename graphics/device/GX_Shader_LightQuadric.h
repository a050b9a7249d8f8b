// Lighting by a quadric response of the normal: ten colour coefficients rotated from world into model space
// for each draw, tinted by the material colour.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_LightQuadric : public gxShader {
 public:
  static constexpr int kContextSize = 10;

  gxShader_LightQuadric();
  ~gxShader_LightQuadric() override;

  void LoadContext() override;
};
