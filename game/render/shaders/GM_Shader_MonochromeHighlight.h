// The game's diffuse light with a one-colour highlight and a back light: the shader object of its VU1 program,
// filling 7 context rows.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

class gmShader_MonochromeHighlight : public gxShader {
 public:
  static constexpr int kContextSize = 7;

  gmShader_MonochromeHighlight();
  ~gmShader_MonochromeHighlight() override;

  void LoadContext() override;
};
