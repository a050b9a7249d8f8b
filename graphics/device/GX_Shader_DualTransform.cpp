/*
 * Holds the second field's matrix and writes the context block that other dual-field stages reuse.
 * SetTransformModelToScreen stores the matrix and flags its source; a later LoadContext opens a
 * packet and WriteContext fills it from that matrix, the camera 2 globals and the field register
 * blocks.
 */
#include "graphics/device/GX_Shader_DualTransform.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "platform/vu/VU_ShaderContextFormat.h"

#include <cstring>

namespace ctx = platform::vu::context;

mlMatrix4x4 g_secondFieldModelToScreen = mlMatrix4x4Identity;
gxShaderContextSource<mlMatrix4x4> g_transformStateSource_secondFieldModelToScreen(&g_secondFieldModelToScreen);

gxShader_DualTransform::gxShader_DualTransform() {
  SetName("DualTransform");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_secondFieldModelToScreen);
}

gxShader_DualTransform::~gxShader_DualTransform() = default;

void gxShader_DualTransform::LoadContext() {
  WriteContext(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
}

void gxShader_DualTransform::WriteContext(void* context) {
  auto* qw = static_cast<float*>(context);
  std::memcpy(qw + 4 * ctx::kDualSecondFieldModelToScreen, g_transformStateSource_secondFieldModelToScreen.GetData(),
              sizeof(mlMatrix4x4));
  mlMatrix4x4 modelToClip2;
  // The clip matrix is rebuilt at each write from globals that the constructor does not register
  // as sources; only the screen matrix is registered.
  mlMatrixMultiply(modelToClip2, g_ps2ProjectionMatrices.camera2ViewToClip, g_model2ToCamera2);
  std::memcpy(qw + 4 * ctx::kDualSecondFieldModelToClip, &modelToClip2, sizeof modelToClip2);
  gxPS2Internal_WriteFieldRegisterBlocks(context, ctx::kDualFirstFieldBlock, ctx::kDualSecondFieldBlock, true);
}

void gxShader_DualTransform::SetTransformModelToScreen(const mlMatrix4x4& modelToScreen) {
  g_secondFieldModelToScreen = modelToScreen;
  // The source merely points at the global, so the assignment alone flags nothing.
  g_transformStateSource_secondFieldModelToScreen.MarkChanged();
}
