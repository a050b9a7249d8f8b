#include "graphics/device/GX_Shader_LightQuadric.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

gxShader_LightQuadric::gxShader_LightQuadric() {
  SetName("LightQuadric");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_materialStateSource_materialDiffuse);
}

gxShader_LightQuadric::~gxShader_LightQuadric() = default;
