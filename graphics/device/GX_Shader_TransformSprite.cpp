#include "graphics/device/GX_Shader_TransformSprite.h"

#include "graphics/device/GX_PS2CameraContext.h"

gxShader_TransformSprite::gxShader_TransformSprite() {
  SetName("TransformSprite");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_cameraToDevice);
}

gxShader_TransformSprite::~gxShader_TransformSprite() = default;
