#include "graphics/device/GX_Shader_DualTransformSprite.h"

#include "graphics/device/GX_PS2CameraContext.h"

gxShader_DualTransformSprite::gxShader_DualTransformSprite() {
  SetName("DualTransformSprite");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_cameraToDevice);
}

gxShader_DualTransformSprite::~gxShader_DualTransformSprite() = default;
