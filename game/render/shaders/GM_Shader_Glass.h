// The game's glass: a see-through surface lit by the light, with a Fresnel edge: the shader object of its VU1 program, filling 12 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_Glass : public gxShader {
 public:
  static constexpr int kContextSize = 12;

  gmShader_Glass();
  ~gmShader_Glass() override;

  void LoadContext() override;
};
