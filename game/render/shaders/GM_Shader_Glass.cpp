/*
 * Builds the glass shader's context: the model-to-world matrix, the eye, a white colour, the light
 * and a row of fixed lighting factors. The transform and the light are worked out at each load,
 * while the factors are constants in the code.
 */
#include "game/render/shaders/GM_Shader_Glass.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_Glass::gmShader_Glass() {
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_materialDiffuse);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gmShader_Glass::~gmShader_Glass() = default;

void gmShader_Glass::LoadContext() {
  gmShaderRows rows(kContextSize);
  rows.Set(0, gmShaderRows::ModelToWorld());
  rows.Set(4, gmShaderRows::Eye(), 0.0f);
  rows.SetColour(5, gmShaderWhite, 128.0f);
  rows.Set(6, gmShaderRows::LightDirection(), 1.0f);
  // Diffuse factor, ambient factor, Fresnel factor and Fresnel bias.
  rows.Set(7, 0.5f, 0.05f, 0.6f, 0.2f);
  // Rows 0 to 7 are filled; rows 8 to 11 still belong to the 12-row context and go out as zeros.
  rows.Send(*this);
}
