#include "graphics/device/GX_Shader_ConstantMaterialWithVertexColor.h"

#include "graphics/device/GX_PS2ShaderSources.h"

gxShader_ConstantMaterialWithVertexColor::gxShader_ConstantMaterialWithVertexColor() {
  SetName("ConstantMaterialWithVertexColor");
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_materialDiffuse);
}

gxShader_ConstantMaterialWithVertexColor::~gxShader_ConstantMaterialWithVertexColor() = default;
