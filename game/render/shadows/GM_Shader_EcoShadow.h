// The game's the ecosystem's shadow: texture coordinates from the shadow projection: the shader object of its VU1 program, filling 5 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_EcoShadow : public gxShader {
 public:
  static constexpr int kContextSize = 5;

  gmShader_EcoShadow();
  ~gmShader_EcoShadow() override;

  void LoadContext() override;
};
