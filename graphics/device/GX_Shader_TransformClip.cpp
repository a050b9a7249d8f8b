/*
 * Sends the clip matrices and a clip flag to a fixed context address; the matrices go out only
 * while the clip status is non-zero.
 */
#include "graphics/device/GX_Shader_TransformClip.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <cstdint>

gxShader_TransformClip::gxShader_TransformClip() {
  SetName("TransformClip");
  SetContextSize(kContextSize);
  SetFixedContextAddress(clipShaderContextAddress);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_cameraToDevice);
  AddContextSource(&g_transformStateSource_clipStatus);
}

gxShader_TransformClip::~gxShader_TransformClip() = default;

void gxShader_TransformClip::LoadContext() {
  if (g_clipStatus != 0) LoadClipContext();
  // The flag is sent even when it is zero; otherwise the value from an earlier clipped draw would
  // stay at this fixed address.
  auto* flag = static_cast<std::uint32_t*>(gxPS2Internal_SetupContextTransferPacket(16, gxPS2_vu1ClipFlagAddress));
  flag[0] = static_cast<std::uint32_t>(g_clipStatus);
  flag[1] = flag[2] = flag[3] = 0;
}
