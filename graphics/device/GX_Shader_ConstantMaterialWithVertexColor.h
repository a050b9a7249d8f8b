// Vertex colours scaled by the material colour and a multiplier.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Shader.h"

// White after the shader is constructed.
extern gxColor g_constantMaterialMultiplier;
extern gxShaderContextSource<gxColor> g_constantMaterialMultiplierSource;

class gxShader_ConstantMaterialWithVertexColor : public gxShader {
 public:
  static constexpr int kContextSize = 1;

  gxShader_ConstantMaterialWithVertexColor();
  ~gxShader_ConstantMaterialWithVertexColor() override;

  // Material colour times the multiplier per component (r, g, b, a).
  void LoadContext() override;

  // Stores the colour and marks the source changed, only when a component differs.
  static void SetColorMultiplier(const gxColor& colour);
};
