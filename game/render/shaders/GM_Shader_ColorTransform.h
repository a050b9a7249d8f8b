// The effects' colour transform: each vertex colour times a scale plus an offset, on VU1 before the
// transform. Its one context source holds the scale (red, green, blue, alpha) and the offset as a colour
// (alpha, red, green, blue, each 0 to 1); the context is two quadwords: the scale, then the offset times 128
// in the order red, green, blue, alpha.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Shader.h"

class gmShader_ColorTransform : public gxShader {
 public:
  static constexpr int kContextSize = 2;
  static constexpr const char* ms_name = "ColorTransform";

  struct gmShaderSource {
    float scale[4];
    gxColor offset;
  };
  static gmShaderSource ms_sourceData;
  static gxShaderContextSource<gmShaderSource> ms_source;

  gmShader_ColorTransform();
  ~gmShader_ColorTransform() override;

  void LoadContext() override;
  // The neutral transform: scale 1, offset 0.
  static void SetIdentity();
};
