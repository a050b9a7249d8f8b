#include "graphics/device/GX_Shader_LineClip.h"

#include "graphics/device/GX_PS2CameraContext.h"

gxShader_LineClip::gxShader_LineClip() {
  SetName("LineClip");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_cameraToDevice);
}

gxShader_LineClip::~gxShader_LineClip() = default;
