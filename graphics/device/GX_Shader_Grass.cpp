#include "graphics/device/GX_Shader_Grass.h"

#include "graphics/device/GX_PS2CameraContext.h"

gxShader_Grass::gxShader_Grass() {
  SetName("Grass");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_cameraToDevice);
}

gxShader_Grass::~gxShader_Grass() = default;
