/*
 * Sends the light and material as three quadwords, or just the material when nothing else has
 * changed. LoadContext tests the change bits of the model-to-camera matrix and the light state to
 * choose between the two, and the full path also refreshes the light direction kept in the shared
 * light state.
 */
#include "graphics/device/GX_Shader_Light.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_ShaderUtility.h"

#include <algorithm>

gxShader_Light::gxShader_Light() {
  SetName("Light");
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_lightState);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_materialStateSource_materialDiffuse);
}

gxShader_Light::~gxShader_Light() = default;

void gxShader_Light::LoadContext() {
  const gxColor& material = g_materialState;
  const unsigned int geometry =
      g_transformStateSource_modelToCamera.GetChangeBit() | g_materialStateSource_lightState.GetChangeBit();
  // With the matrix and the light unchanged, quadwords 0 and 1 in the slot still hold, so only
  // quadword 2 is replaced. Its layout must match the last four values of the full load.
  if ((g_shaderSourceChanges & geometry) == 0) {
    auto* diffuse = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(16, GetContextSlot() + 2));
    diffuse[0] = material.r;
    diffuse[1] = material.g;
    diffuse[2] = material.b;
    diffuse[3] = material.a;
    return;
  }
  // The next line rewrites part of this source's data, so the source is flagged too.
  g_materialStateSource_lightState.MarkChanged();
  g_lightState.modelDirection = gxShaderUtility::GetModelSpaceLightDirection(0);
  const mlVector4D& d = g_lightState.modelDirection;
  const gxColor& light = g_lightState.colour;
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(3 * 16, GetContextSlot()));
  // The light colour carries the factor 128 and the material does not, so their product is scaled
  // just once: light 0.5 is sent as 64, and a material of 0.5 brings that to 32.
  const float values[12] = {d.x * g_lightState.lightScale,
                            d.y * g_lightState.lightScale,
                            d.z * g_lightState.lightScale,
                            g_lightState.ambientScale,
                            128.0f * light.r,
                            128.0f * light.g,
                            128.0f * light.b,
                            128.0f * light.a,
                            material.r,
                            material.g,
                            material.b,
                            material.a};
  std::copy(values, values + 12, context);
}
