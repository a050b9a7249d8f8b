/*
 * Loads one model-to-shadow-texture matrix and a white colour row for the ecosystem's shadow. The
 * constructor registers the projection and model-to-camera sources whose globals or transforms
 * feed the rows.
 */
#include "game/render/shadows/GM_Shader_EcoShadow.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_EcoShadow::gmShader_EcoShadow() {
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&gmShaderContextSource::EcoShadowProjectionMatrix);
}

gmShader_EcoShadow::~gmShader_EcoShadow() = default;

void gmShader_EcoShadow::LoadContext() {
  gmShaderRows rows(kContextSize);
  // Takes rows 0 to 3: model space goes to world space, through the shadow projection and last
  // through the range matrix.
  rows.Set(0, gmShaderRows::Multiply(gmShaderRows::EcoRange(), gmShaderRows::Multiply(g_gmEcoShadowProjectionMatrix,
                                                                                    gmShaderRows::ModelToWorld())));
  rows.SetColour(4, gmShaderWhite, 128.0f);
  rows.Send(*this);
}
