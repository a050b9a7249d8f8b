/*
 * Gives one draw two shadow projections by loading a model-to-texture matrix for each, plus an
 * intensity row. The constructor registers the matrices and the intensity as context sources;
 * LoadContext combines them with the current model transform.
 */
#include "game/render/shadows/GM_Shader_BetwixtProjectedShadow.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_BetwixtProjectedShadow::gmShader_BetwixtProjectedShadow() {
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&gmShaderContextSource::BetwixtShadow_ProjectionMatrix1);
  AddContextSource(&gmShaderContextSource::BetwixtShadow_ProjectionMatrix2);
  AddContextSource(&gmShaderContextSource::BetwixtShadow_Intensity);
}

gmShader_BetwixtProjectedShadow::~gmShader_BetwixtProjectedShadow() = default;

void gmShader_BetwixtProjectedShadow::LoadContext() {
  gmShaderRows rows(kContextSize);
  const mlMatrix4x4 toWorld = gmShaderRows::ModelToWorld();
  // Both projections share one range matrix and so the same depth tolerance.
  const mlMatrix4x4 range = gmShaderRows::ShadowRange(g_gmShader_BetwixtProjectedShadow_toleranceZ);
  // Model-to-world is applied first, then the shadow projection, then the range. Each product
  // fills four rows, so the second starts at row 4 and the intensity follows at row 8.
  rows.Set(0, gmShaderRows::Multiply(range, gmShaderRows::Multiply(g_gmBetwixtShadow_ProjectionMatrix1, toWorld)));
  rows.Set(4, gmShaderRows::Multiply(range, gmShaderRows::Multiply(g_gmBetwixtShadow_ProjectionMatrix2, toWorld)));
  rows.Set(8, 128.0f, 128.0f, 128.0f, g_gmBetwixtShadow_Intensity);
  rows.Send(*this);
}
