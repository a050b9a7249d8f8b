/*
 * Sends the material's diffuse colour and opacity as one quadword; registering the diffuse source
 * lets the manager send it again when the material is marked changed.
 */
#include "graphics/device/GX_Shader_ConstantMaterial.h"

#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2ShaderSources.h"

gxShader_ConstantMaterial::gxShader_ConstantMaterial() {
  SetName("ConstantMaterial");
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_materialDiffuse);
}

gxShader_ConstantMaterial::~gxShader_ConstantMaterial() = default;

void gxShader_ConstantMaterial::LoadContext() {
  auto* colour = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(16, GetContextSlot()));
  // The GS takes 128 as one, so a component of 0.5 is sent as 64.
  colour[0] = 128.0f * g_materialState.r;
  colour[1] = 128.0f * g_materialState.g;
  colour[2] = 128.0f * g_materialState.b;
  colour[3] = 128.0f * g_materialState.a;
}
