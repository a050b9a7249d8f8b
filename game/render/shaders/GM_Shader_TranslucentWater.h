// The game's translucent water: the screen copy seen through two moving harmonics: the shader object of its VU1 program, filling 8 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_TranslucentWater : public gxShader {
 public:
  static constexpr int kContextSize = 8;

  gmShader_TranslucentWater();
  ~gmShader_TranslucentWater() override;

  void LoadContext() override;
};
