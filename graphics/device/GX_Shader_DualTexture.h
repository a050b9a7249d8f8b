// The second texture pass, scaled by the dual-texture colour multiplier.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Shader.h"

// Colour of the second pass; (1, 1, 1, 1) at start.
extern gxColor g_dualTextureColorMultiplier;
extern gxShaderContextSource<gxColor> g_materialStateSource_dualTextureColorMultiplier;

class gxShader_DualTexture : public gxShader {
 public:
  static constexpr int kContextSize = 1;

  gxShader_DualTexture();
  ~gxShader_DualTexture() override;

  // The multiplier (r, g, b, a).
  void LoadContext() override;

  // The multiplier as a context sends it: (r, g, b, a) at `destination`.
  static void WriteMultiplier(float* destination);
};
