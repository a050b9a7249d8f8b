/*
 * Packs two water harmonics, the eye position and a model-to-screen matrix into the water
 * program's eight context rows. The constructor registers the harmonics, the reflection scale and
 * the model-to-camera transform as sources; LoadContext reads the matching globals when it runs.
 */
#include "game/render/shaders/GM_Shader_TranslucentWater.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_TranslucentWater::gmShader_TranslucentWater() {
  SetContextSize(kContextSize);
  AddContextSource(&gmShaderContextSource::WaterHarmonic1);
  AddContextSource(&gmShaderContextSource::WaterHarmonic2);
  AddContextSource(&gmShaderContextSource::WaterReflectionScale);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gmShader_TranslucentWater::~gmShader_TranslucentWater() = default;

void gmShader_TranslucentWater::LoadContext() {
  gmShaderRows rows(kContextSize);
  const float* h1 = g_gmWaterHarmonic1.values;
  const float* h2 = g_gmWaterHarmonic2.values;
  // The matrix takes rows 0 to 3, with model-to-world innermost and the screen map applied last.
  rows.Set(0, gmShaderRows::Multiply(gmShaderRows::ScreenMap(), gmShaderRows::Multiply(gmShaderRows::ScreenProjection(),
                                                                                     gmShaderRows::ModelToWorld())));
  rows.Set(4, gmShaderRows::Eye(), 1.0f);
  // Both frequencies travel here because rows 6 and 7 are already full with four values per
  // harmonic.
  rows.Set(5, g_gmWaterReflectionScale, h1[gmWaterHarmonic::kFrequency], 0.99f, h2[gmWaterHarmonic::kFrequency]);
  rows.Set(6, h1[0], h1[1], h1[gmWaterHarmonic::kAmplitude], h1[gmWaterHarmonic::kPhase]);
  rows.Set(7, h2[0], h2[1], h2[gmWaterHarmonic::kAmplitude], h2[gmWaterHarmonic::kPhase]);
  rows.Send(*this);
}
