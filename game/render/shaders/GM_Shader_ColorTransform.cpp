/*
 * Scales and offsets vertex colours from one block of static data that every instance shares.
 * ms_source wraps that block, the constructor registers it, and LoadContext reads it back through
 * the source and writes both quadwords straight into the transfer packet.
 */
#include "game/render/shaders/GM_Shader_ColorTransform.h"

#include "graphics/device/GX_PS2ContextTransfer.h"

gmShader_ColorTransform::gmShaderSource gmShader_ColorTransform::ms_sourceData = {{1.0f, 1.0f, 1.0f, 1.0f},
                                                                                   gxColor(0.0f, 0.0f, 0.0f, 0.0f)};
gxShaderContextSource<gmShader_ColorTransform::gmShaderSource> gmShader_ColorTransform::ms_source(&ms_sourceData);

gmShader_ColorTransform::gmShader_ColorTransform() {
  SetName(ms_name);
  SetContextSize(kContextSize);
  AddContextSource(&ms_source);
}

gmShader_ColorTransform::~gmShader_ColorTransform() = default;

void gmShader_ColorTransform::LoadContext() {
  const gmShaderSource& data = *ms_source.GetData();
  // The packet size is in bytes: two quadwords of 16 make 32, exactly the eight floats written
  // below.
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  for (int i = 0; i < 4; ++i) context[i] = data.scale[i];
  // Only the offset goes to the 0 to 128 range, so 0.5 becomes 64; the scale is a plain factor and
  // stays as it is.
  context[4] = data.offset.r * 128.0f;
  context[5] = data.offset.g * 128.0f;
  context[6] = data.offset.b * 128.0f;
  context[7] = data.offset.a * 128.0f;
}

// Uploads nothing itself: the values reach VU1 with the next LoadContext.
void gmShader_ColorTransform::SetIdentity() {
  for (float& s : ms_sourceData.scale) s = 1.0f;
  ms_sourceData.offset = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
}
