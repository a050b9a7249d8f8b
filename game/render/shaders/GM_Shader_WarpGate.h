// The front end's warp gate: the screen copy seen through the two water harmonics in the first pass, the
// gate's own texture moved by the texture transform in the second: the shader object of its VU1 program,
// filling 8 context rows.
#pragma once
#include "graphics/device/GX_Shader.h"

class gmShader_WarpGate : public gxShader {
 public:
  static constexpr int kContextSize = 8;

  gmShader_WarpGate();
  ~gmShader_WarpGate() override;

  void LoadContext() override;
};
