/*
 * Sends one quadword holding the material colour times a global multiplier. Both are registered as
 * sources, so a change marked on either one makes the manager send the product again.
 */
#include "graphics/device/GX_Shader_ConstantMaterialWithVertexColor.h"

#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2ShaderSources.h"

gxColor g_constantMaterialMultiplier(1.0f, 1.0f, 1.0f, 1.0f);
gxShaderContextSource<gxColor> g_constantMaterialMultiplierSource(&g_constantMaterialMultiplier);

gxShader_ConstantMaterialWithVertexColor::gxShader_ConstantMaterialWithVertexColor() {
  SetName("ConstantMaterialWithVertexColor");
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_materialDiffuse);
  AddContextSource(&g_constantMaterialMultiplierSource);
  g_constantMaterialMultiplier = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
}

gxShader_ConstantMaterialWithVertexColor::~gxShader_ConstantMaterialWithVertexColor() = default;

void gxShader_ConstantMaterialWithVertexColor::LoadContext() {
  const gxColor& material = *g_materialStateSource_materialDiffuse.GetData();
  const gxColor& multiplier = *g_constantMaterialMultiplierSource.GetData();
  auto* colour = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  // No factor of 128 is applied here, unlike in gxShader_ConstantMaterial: 0.5 times 0.5 is sent
  // as 0.25.
  colour[0] = material.r * multiplier.r;
  colour[1] = material.g * multiplier.g;
  colour[2] = material.b * multiplier.b;
  colour[3] = material.a * multiplier.a;
}

void gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(const gxColor& colour) {
  gxColor& multiplier = *g_constantMaterialMultiplierSource.GetData();
  // Setting the same colour for many draws in a row costs no context transfer.
  if (multiplier == colour) return;
  multiplier = colour;
  // Writing g_constantMaterialMultiplier directly skips this mark, and VU1 keeps the old product
  // until something else causes a send.
  g_constantMaterialMultiplierSource.MarkChanged();
}
