// The game's an electric shock: vertices pushed out along their normals round a centre, in the shock colour: the shader object of its VU1 program, filling 3 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_ElectricShock : public gxShader {
 public:
  static constexpr int kContextSize = 3;

  gmShader_ElectricShock();
  ~gmShader_ElectricShock() override;

  void LoadContext() override;
};
