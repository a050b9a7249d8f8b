// The game's crystal: the screen copy refracted by the coefficient, in the crystal colour: the shader object of its VU1 program, filling 7 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_Crystal : public gxShader {
 public:
  static constexpr int kContextSize = 7;

  gmShader_Crystal();
  ~gmShader_Crystal() override;

  void LoadContext() override;
};
