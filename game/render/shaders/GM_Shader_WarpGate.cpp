/*
 * Builds the warp gate's eight context rows from the two shared water harmonics and the texture
 * transform. The constructor registers these and the model-to-camera transform as sources, and
 * LoadContext sends a fresh set of rows on each call.
 */
#include "game/render/shaders/GM_Shader_WarpGate.h"

#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

gmShader_WarpGate::gmShader_WarpGate() {
  SetContextSize(kContextSize);
  AddContextSource(&gmShaderContextSource::WaterHarmonic1);
  AddContextSource(&gmShaderContextSource::WaterHarmonic2);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_texture);
}

gmShader_WarpGate::~gmShader_WarpGate() = default;

void gmShader_WarpGate::LoadContext() {
  gmShaderRows rows(kContextSize);
  const float* h1 = g_gmWaterHarmonic1.values;
  const float* h2 = g_gmWaterHarmonic2.values;
  rows.Set(0, gmShaderRows::Multiply(gmShaderRows::ScreenMap(), gmShaderRows::Multiply(gmShaderRows::ScreenProjection(),
                                                                                       gmShaderRows::ModelToWorld())));
  // The frequencies sit in y and w, the same places as in the translucent water's row 5; x and z
  // are zero here.
  rows.Set(4, 0.0f, h1[gmWaterHarmonic::kFrequency], 0.0f, h2[gmWaterHarmonic::kFrequency]);
  rows.Set(5, h1[0], h1[1], h1[gmWaterHarmonic::kAmplitude], h1[gmWaterHarmonic::kPhase]);
  rows.Set(6, h2[0], h2[1], h2[gmWaterHarmonic::kAmplitude], h2[gmWaterHarmonic::kPhase]);
  // Only x and y of the transform's fourth row are sent, so a scale or rotation in its other rows
  // has no effect here.
  const mlVector4D& t = g_textureTransform.row3;
  rows.Set(7, t.x, t.y, 0.0f, 0.0f);
  rows.Send(*this);
}
