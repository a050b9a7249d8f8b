// The game's a motion trail: vertices facing away from the motion stretched against it, coloured from start to end: the shader object of its VU1 program, filling 3 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_MotionBlur : public gxShader {
 public:
  static constexpr int kContextSize = 3;

  gmShader_MotionBlur();
  ~gmShader_MotionBlur() override;

  void LoadContext() override;
  // -(1/15) of the motion vector, no longer than the maximum trail length (world space).
  static mlVector3D TrailVector();
};
