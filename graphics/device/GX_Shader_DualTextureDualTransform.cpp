/*
 * Combines the context writers of two other stages in one packet, so the dual transform and the
 * texture colour multiplier reach this shader's slot in a single transfer. The constructor
 * registers a source for each of the two parts.
 */
#include "graphics/device/GX_Shader_DualTextureDualTransform.h"

#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "platform/vu/VU_ShaderContextFormat.h"

gxShader_DualTextureDualTransform::gxShader_DualTextureDualTransform() {
  SetName("DualTextureDualTransform");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_secondFieldModelToScreen);
  AddContextSource(&g_materialStateSource_dualTextureColorMultiplier);
}

gxShader_DualTextureDualTransform::~gxShader_DualTextureDualTransform() = default;

void gxShader_DualTextureDualTransform::LoadContext() {
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  gxShader_DualTransform::WriteContext(context);
  // The index counts quadwords while the pointer counts floats, hence the factor of 4.
  gxShader_DualTexture::WriteMultiplier(context + 4 * platform::vu::context::kDualTextureMultiplier);
}
