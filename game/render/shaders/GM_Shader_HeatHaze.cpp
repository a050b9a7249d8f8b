/*
 * Builds the heat haze's context from a screen-mapped projection, two ripple harmonics, the
 * material colour and the eye. LoadContext keeps the projection before screen mapping, because
 * FadeFactor needs it to work out how strongly the haze shows.
 */
#include "game/render/shaders/GM_Shader_HeatHaze.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_HeatHaze::gmShader_HeatHaze() {
  SetContextSize(kContextSize);
  AddContextSource(&gmShaderContextSource::HazeHarmonic1);
  AddContextSource(&gmShaderContextSource::HazeHarmonic2);
  AddContextSource(&g_materialStateSource_materialDiffuse);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gmShader_HeatHaze::~gmShader_HeatHaze() = default;

void gmShader_HeatHaze::LoadContext() {
  gmShaderRows rows(kContextSize);
  // Used twice: mapped to the screen for rows 0 to 3, and unmapped for the fade.
  const mlMatrix4x4 p = gmShaderRows::Multiply(gmShaderRows::ScreenProjection(), gmShaderRows::ModelToWorld());
  rows.Set(0, gmShaderRows::Multiply(gmShaderRows::ScreenMap(), p));
  const float* h1 = g_gmHazeHarmonic1.values;
  const float* h2 = g_gmHazeHarmonic2.values;
  // Both amplitudes and frequencies share row 4; the remaining values of each harmonic follow in
  // rows 5 and 6.
  rows.Set(4, h1[gmWaterHarmonic::kAmplitude], h1[gmWaterHarmonic::kFrequency], h2[gmWaterHarmonic::kAmplitude],
           h2[gmWaterHarmonic::kFrequency]);
  rows.Set(5, h1[0], h1[1], h1[2], h1[gmWaterHarmonic::kPhase]);
  rows.Set(6, h2[0], h2[1], h2[2], h2[gmWaterHarmonic::kPhase]);
  rows.SetColour(7, g_materialState, 128.0f);
  // Must follow SetColour, which writes the alpha being scaled. A material alpha of 1 with a fade
  // of 0.25 ends as 32.
  rows.Row(7)[3] *= FadeFactor(p);
  rows.Set(8, gmShaderRows::Eye(), 1.0f);
  g_materialStateSource_lightState.MarkChanged();
  rows.Send(*this);
}

float gmShader_HeatHaze::FadeFactor(const mlMatrix4x4& projection) {
  // With a constant of 0.01, a squared length of 25 gives 0.25, and 100 or more stays at 1, so the
  // fade never raises the alpha.
  return std::min(g_gmHeatHazeFadeSquared * projection.row3.MagnitudeSquared(), 1.0f);
}
