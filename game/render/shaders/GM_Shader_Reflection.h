// The game's the first reflection pass: the reflection light, the eye for the reflection vector, a back light: the shader object of its VU1 program, filling 11 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_Reflection : public gxShader {
 public:
  static constexpr int kContextSize = 11;

  gmShader_Reflection();
  ~gmShader_Reflection() override;

  void LoadContext() override;
};
