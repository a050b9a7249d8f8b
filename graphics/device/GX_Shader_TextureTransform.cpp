/*
 * Packs the current texture matrix into three quadwords of the shader's context slot, and returns
 * early while the matrix's change bit is clear.
 */
#include "graphics/device/GX_Shader_TextureTransform.h"

#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_ShaderManager.h"

gxShader_TextureTransform::gxShader_TextureTransform() {
  SetName("TextureTransform");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_texture);
}

gxShader_TextureTransform::~gxShader_TextureTransform() = default;

void gxShader_TextureTransform::LoadContext() {
  if ((g_shaderSourceChanges & g_transformStateSource_texture.GetChangeBit()) == 0) return;
  const mlMatrix4x4& m = *g_transformStateSource_texture.GetData();
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  // Row 2 is left out. The 12 floats fill exactly the 3 * 16 = 48 bytes requested above, so the
  // array and kContextSize must change together.
  const float values[12] = {m.row0.x, m.row0.y, m.row0.z, 0.0f,     m.row1.x, m.row1.y,
                            m.row1.z, 0.0f,     m.row3.x, m.row3.y, m.row3.z, 1.0f};
  for (int i = 0; i < 12; ++i) context[i] = values[i];
}
