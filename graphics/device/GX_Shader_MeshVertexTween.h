// Blends base and target positions by the tween alpha.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_MeshVertexTween : public gxShader {
 public:
  static constexpr int kContextSize = 1;

  gxShader_MeshVertexTween();
  ~gxShader_MeshVertexTween() override;
};
