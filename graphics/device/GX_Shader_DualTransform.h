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

  // 0-3 second-field model-to-screen, 4-7 camera 2's model-to-clip, 8-11 and 12-15 the field blocks each
  // ended by the empty tag.
  void LoadContext() override;

  // Copies the matrix into the second-field source and marks it changed.
  static void SetTransformModelToScreen(const mlMatrix4x4& modelToScreen);
  // The 16 quadwords of the context at `context` (shared by the dual-field stages that extend it).
  static void WriteContext(void* context);
};
