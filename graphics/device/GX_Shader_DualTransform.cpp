#include "graphics/device/GX_Shader_DualTransform.h"

mlMatrix4x4 g_secondFieldModelToScreen = mlMatrix4x4Identity;
gxShaderContextSource<mlMatrix4x4> g_transformStateSource_secondFieldModelToScreen(&g_secondFieldModelToScreen);

gxShader_DualTransform::gxShader_DualTransform() {
  SetName("DualTransform");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_secondFieldModelToScreen);
}

gxShader_DualTransform::~gxShader_DualTransform() = default;

void gxShader_DualTransform::SetTransformModelToScreen(const mlMatrix4x4& modelToScreen) {
  g_secondFieldModelToScreen = modelToScreen;
  g_transformStateSource_secondFieldModelToScreen.MarkChanged();
}
