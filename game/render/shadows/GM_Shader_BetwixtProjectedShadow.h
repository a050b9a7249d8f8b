// The game's two projected shadows at once: each vertex gets the texture coordinates of both shadow projections: the shader object of its VU1 program, filling 9 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_BetwixtProjectedShadow : public gxShader {
 public:
  static constexpr int kContextSize = 9;

  gmShader_BetwixtProjectedShadow();
  ~gmShader_BetwixtProjectedShadow() override;

  void LoadContext() override;
};
