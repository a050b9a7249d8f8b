/*
 * Sends a global colour multiplier as one quadword, again whenever its source is marked changed.
 */
#include "graphics/device/GX_Shader_DualTexture.h"

#include "graphics/device/GX_PS2ContextTransfer.h"

gxColor g_dualTextureColorMultiplier(1.0f, 1.0f, 1.0f, 1.0f);
gxShaderContextSource<gxColor> g_materialStateSource_dualTextureColorMultiplier(&g_dualTextureColorMultiplier);

gxShader_DualTexture::gxShader_DualTexture() {
  SetName("DualTexture");
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_dualTextureColorMultiplier);
}

gxShader_DualTexture::~gxShader_DualTexture() = default;

void gxShader_DualTexture::LoadContext() {
  WriteMultiplier(static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot())));
}

// Static and given its destination, so another context can embed the same colour; the caller
// provides room for four floats. The values go out unscaled, so 1.0 stays 1.0.
void gxShader_DualTexture::WriteMultiplier(float* destination) {
  const gxColor& c = *g_materialStateSource_dualTextureColorMultiplier.GetData();
  destination[0] = c.r;
  destination[1] = c.g;
  destination[2] = c.b;
  destination[3] = c.a;
}
