/*
 * Builds the flowing water's context from two harmonics, the reflection scale, the constant alpha,
 * the eye and the texture transform. The constructor registers the sources behind these values,
 * and LoadContext spreads the harmonics over three rows, which makes the row layout less direct
 * than the source list.
 */
#include "game/render/shaders/GM_Shader_FlowingWater.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_FlowingWater::gmShader_FlowingWater() {
  SetContextSize(kContextSize);
  AddContextSource(&gmShaderContextSource::WaterHarmonic1);
  AddContextSource(&gmShaderContextSource::WaterHarmonic2);
  AddContextSource(&gmShaderContextSource::WaterReflectionScale);
  AddContextSource(&gmShaderContextSource::WaterConstantAlpha);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_texture);
}

gmShader_FlowingWater::~gmShader_FlowingWater() = default;

void gmShader_FlowingWater::LoadContext() {
  gmShaderRows rows(kContextSize);
  const float* h1 = g_gmWaterHarmonic1.values;
  const float* h2 = g_gmWaterHarmonic2.values;
  rows.Set(0, gmShaderRows::Eye(), 1.0f);
  // The two frequencies share this row, in y and w, apart from the rest of their harmonics.
  rows.Set(1, g_gmWaterReflectionScale, h1[gmWaterHarmonic::kFrequency], 0.99f, h2[gmWaterHarmonic::kFrequency]);
  // Each harmonic's first two values are followed by amplitude and phase, in the same order for
  // both rows.
  rows.Set(2, h1[0], h1[1], h1[gmWaterHarmonic::kAmplitude], h1[gmWaterHarmonic::kPhase]);
  rows.Set(3, h2[0], h2[1], h2[gmWaterHarmonic::kAmplitude], h2[gmWaterHarmonic::kPhase]);
  const mlVector4D& t = g_textureTransform.row3;
  // Only the x, y and z of the texture transform's last row are sent; w carries the constant
  // alpha.
  rows.Set(4, t.x, t.y, t.z, g_gmWaterConstantAlpha);
  rows.Send(*this);
}
