// Fog as vertex alpha from the camera depth: linear between two distances, or exponential to 1/128 at the
// far distance.
#pragma once
#include "graphics/device/GX_Shader.h"

// Set by the scene fog.
extern bool g_fogTypeLinear;
extern float g_alphaShaderFogNear;
extern float g_alphaShaderFogFar;

class gxShader_AlphaFog : public gxShader {
 public:
  static constexpr int kContextSize = 2;

  gxShader_AlphaFog();
  ~gxShader_AlphaFog() override;

  // qw 0 the model-space plane giving 128 (a depth + b), qw 1 x the linear-fog flag.
  void LoadContext() override;
};
