#include "graphics/device/GX_Shader_AlphaFog.h"

#include "graphics/device/GX_PS2CameraContext.h"

gxShader_AlphaFog::gxShader_AlphaFog() {
  SetName("AlphaFog");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gxShader_AlphaFog::~gxShader_AlphaFog() = default;
