/*
 * Builds the chrome shader's context from the current transform and light. The constructor sets
 * the row count and registers the model-to-camera matrix as the source it depends on; LoadContext
 * works the rows out afresh and sends them.
 */
#include "game/render/shaders/GM_Shader_Chrome.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_Chrome::gmShader_Chrome() {
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gmShader_Chrome::~gmShader_Chrome() = default;

void gmShader_Chrome::LoadContext() {
  gmShaderRows rows(kContextSize);
  // The innermost product applies first: model to world, then the screen projection, then the
  // flip. The matrix fills rows 0 to 3, so the colour starts at row 4.
  rows.Set(0, gmShaderRows::Multiply(gmShaderRows::FlipY(), gmShaderRows::Multiply(gmShaderRows::ScreenProjection(),
                                                                                 gmShaderRows::ModelToWorld())));
  rows.SetColour(4, gmShaderWhite, 128.0f);
  rows.Set(5, gmShaderRows::Eye(), 1.0f);
  rows.Set(6, gmShaderRows::LightDirection(), 1.0f);
  rows.Send(*this);
}
