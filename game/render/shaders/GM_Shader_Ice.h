// The game's ice: the screen copy refracted through the surface, lit, tinted by the material: the shader object of its VU1 program, filling 12 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_Ice : public gxShader {
 public:
  static constexpr int kContextSize = 12;

  gmShader_Ice();
  ~gmShader_Ice() override;

  void LoadContext() override;
};
