// The game's a shield impact: the material colour, its alpha falling off away from the impact direction: the shader object of its VU1 program, filling 3 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_ShieldImpact : public gxShader {
 public:
  static constexpr int kContextSize = 3;

  gmShader_ShieldImpact();
  ~gmShader_ShieldImpact() override;

  void LoadContext() override;
};
