// Point sprites or textured quads around each vertex.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_TransformSprite : public gxShader {
 public:
  static constexpr int kContextSize = 9;

  gxShader_TransformSprite();
  ~gxShader_TransformSprite() override;
};
