// The dual-field transform stage: every primitive again for the second video field through camera 2, each
// pass limited to its own scan lines by the register blocks its context carries.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_Shader.h"

// Camera 2's model-to-screen matrix and its source.
extern mlMatrix4x4 g_secondFieldModelToScreen;
extern gxShaderContextSource<mlMatrix4x4> g_transformStateSource_secondFieldModelToScreen;

class gxShader_DualTransform : public gxShader {
 public:
  static constexpr int kContextSize = 16;

  gxShader_DualTransform();
  ~gxShader_DualTransform() override;

  // Copies the matrix into the second-field source and marks it changed.
  static void SetTransformModelToScreen(const mlMatrix4x4& modelToScreen);
};
