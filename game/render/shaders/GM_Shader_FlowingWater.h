// The game's flowing (and ocean) water: two harmonics move the surface; reflection by the eye, constant alpha: the shader object of its VU1 program, filling 5 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_FlowingWater : public gxShader {
 public:
  static constexpr int kContextSize = 5;

  gmShader_FlowingWater();
  ~gmShader_FlowingWater() override;

  void LoadContext() override;
};
