// The game's a creature membrane: the material colour thinning towards the silhouette by an offset: the shader object of its VU1 program, filling 2 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_Membrane : public gxShader {
 public:
  static constexpr int kContextSize = 2;

  gmShader_Membrane();
  ~gmShader_Membrane() override;

  void LoadContext() override;
};
