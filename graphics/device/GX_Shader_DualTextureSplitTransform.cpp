/*
 * Sends the block that gxShader_DualTransform::WriteContext lays out, under this shader's own name
 * and slot. The packet size has to match what that function fills, and the matrix source is shared
 * with the dual-transform stage.
 */
#include "graphics/device/GX_Shader_DualTextureSplitTransform.h"

#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_Shader_DualTransform.h"

gxShader_DualTextureSplitTransform::gxShader_DualTextureSplitTransform() {
  SetName("DualTextureSplitTransform");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_secondFieldModelToScreen);
}

gxShader_DualTextureSplitTransform::~gxShader_DualTextureSplitTransform() = default;

void gxShader_DualTextureSplitTransform::LoadContext() {
  gxShader_DualTransform::WriteContext(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
}
