// The game's chrome: the screen copy sampled through the screen projection, lit by the light: the shader object of its VU1 program, filling 7 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_Chrome : public gxShader {
 public:
  static constexpr int kContextSize = 7;

  gmShader_Chrome();
  ~gmShader_Chrome() override;

  void LoadContext() override;
};
