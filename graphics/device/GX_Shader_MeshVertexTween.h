// Blends base and target positions by the tween alpha.
#pragma once
#include "graphics/device/GX_Shader.h"

struct gxShader_MeshVertexTween_Context {
  float tweenAlpha;
};

extern gxShader_MeshVertexTween_Context g_meshVertexTweenShaderContext;
extern gxShaderContextSource<gxShader_MeshVertexTween_Context> g_meshVertexTweenShaderSource;

class gxShader_MeshVertexTween : public gxShader {
 public:
  static constexpr int kContextSize = 1;

  gxShader_MeshVertexTween();
  ~gxShader_MeshVertexTween() override;

  // x = the tween alpha.
  void LoadContext() override;

  static void SetTweenAlpha(float alpha);
};
