// Dual-field drawing of geometry with two texture sets: the dual-transform context plus the second pass's
// colour multiplier.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_DualTextureDualTransform : public gxShader {
 public:
  static constexpr int kContextSize = 17;

  gxShader_DualTextureDualTransform();
  ~gxShader_DualTextureDualTransform() override;

  void LoadContext() override;
};
