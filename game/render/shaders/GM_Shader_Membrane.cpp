/*
 * Builds the membrane's two-row context from the eye, the material colour and the membrane offset,
 * whose sources the constructor registers.
 */
#include "game/render/shaders/GM_Shader_Membrane.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_Membrane::gmShader_Membrane() {
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_materialDiffuse);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&gmShaderContextSource::MembraneOffset);
}

gmShader_Membrane::~gmShader_Membrane() = default;

void gmShader_Membrane::LoadContext() {
  gmShaderRows rows(kContextSize);
  // The offset rides in the eye's w, which is how everything fits in two rows.
  rows.Set(0, gmShaderRows::Eye(), g_gmMembraneOffset);
  // All four channels are scaled, so a material alpha of 0.25 is sent as 32.
  rows.SetColour(1, g_materialState, 128.0f);
  rows.Send(*this);
}
