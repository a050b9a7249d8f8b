/*
 * Sends the model-to-clip matrix as the whole context, four quadwords.
 */
#include "graphics/device/GX_Shader_LineClip.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"

#include <cstring>

gxShader_LineClip::gxShader_LineClip() {
  SetName("LineClip");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_cameraToDevice);
}

gxShader_LineClip::~gxShader_LineClip() = default;

void gxShader_LineClip::LoadContext() {
  // The shared matrix is brought up to date before it is copied; in the reverse order the packet
  // would carry the previous one.
  UpdateModelToClip();
  void* context = gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot());
  std::memcpy(context, &g_ps2ProjectionMatrices.modelToClip, sizeof(mlMatrix4x4));
}
