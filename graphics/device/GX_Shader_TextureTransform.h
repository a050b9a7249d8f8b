// Transforms texture coordinates by the texture matrix.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_TextureTransform : public gxShader {
 public:
  static constexpr int kContextSize = 3;

  gxShader_TextureTransform();
  ~gxShader_TextureTransform() override;

  // Only when the texture transform changed (always after a list change): its rows 0 and 1 with w = 0,
  // then its translation row with w = 1.
  void LoadContext() override;
};
