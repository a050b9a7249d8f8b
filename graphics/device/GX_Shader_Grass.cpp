/*
 * Scatters grass from a fixed table of points plus five tunable globals. The constructor builds
 * the table, SetParameters changes the globals, and LoadContext packs both into one context behind
 * a head that carries the scale.
 */
#include "graphics/device/GX_Shader_Grass.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_ScatterContext.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "platform/vu/VU_ShaderContextFormat.h"

mlVector2D gxShader_Grass::s_uv_table[gxScatterTable_size];

mlVector2D g_grassScale(1.2f, 1.2f);
float g_grassDensity = 10.0f;
gxShaderContextSource<float> g_grassDensitySource(&g_grassDensity);
float g_grassMinRadius = 5.0f;
float g_grassMaxDensity = 0.026f;
float g_grassFallOff = 8.0f;

gxShader_Grass::gxShader_Grass() {
  SetName("Grass");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_secondFieldModelToScreen);
  AddContextSource(&g_transformStateSource_cameraToDevice);
  AddContextSource(&g_grassDensitySource);
  // The table is static, so each construction rebuilds the same shared copy. It has to be built
  // before LoadContext or a caller of GetScatterTable uses it.
  gxPS2Internal_BuildScatterTable(s_uv_table);
}

gxShader_Grass::~gxShader_Grass() = default;

void gxShader_Grass::LoadContext() {
  namespace ctx = platform::vu::context;
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  gxPS2Internal_WriteScatterContextHead(context, g_grassScale.x, g_grassScale.y);
  float* parameters = context + 4 * ctx::kScatterParameters;
  // The packed order differs from the argument order of SetParameters: density comes third here,
  // after the minimum radius and the maximum density.
  parameters[0] = g_grassMinRadius;
  parameters[1] = g_grassMaxDensity;
  parameters[2] = *g_grassDensitySource.GetData();
  parameters[3] = g_grassFallOff;
  gxPS2Internal_WriteScatterPoints(context + 4 * ctx::kGrassPoints, s_uv_table);
}

void gxShader_Grass::SetParameters(const mlVector2D& scale, float density, float minRadius, float maxDensity,
                                   float fallOff) {
  g_grassScale = scale;
  *g_grassDensitySource.GetData() = density;
  g_grassMinRadius = minRadius;
  g_grassMaxDensity = maxDensity;
  g_grassFallOff = fallOff;
  // Density is the only one of the five with a source, so its mark stands for all of them. Writing
  // another of these globals directly flags nothing.
  g_grassDensitySource.MarkChanged();
}

const mlVector2D* gxShader_Grass::GetScatterTable() {
  return s_uv_table;
}
