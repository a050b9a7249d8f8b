// The game's heat haze: the screen copy sampled with coordinates rippled by two harmonics, fading in with distance (also the shield wobble): the shader object of its VU1 program, filling 9 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_HeatHaze : public gxShader {
 public:
  static constexpr int kContextSize = 9;

  gmShader_HeatHaze();
  ~gmShader_HeatHaze() override;

  void LoadContext() override;
  // min(fade constant x squared length of the projection's fourth row, 1).
  static float FadeFactor(const mlMatrix4x4& projection);
};
