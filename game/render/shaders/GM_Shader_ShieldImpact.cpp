/*
 * Fills the shield impact program's three context rows from global render state. The constructor
 * fixes the row count and registers the state sources the shader depends on; LoadContext builds
 * the rows in a local buffer and sends them together.
 */
#include "game/render/shaders/GM_Shader_ShieldImpact.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_ShieldImpact::gmShader_ShieldImpact() {
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_materialDiffuse);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gmShader_ShieldImpact::~gmShader_ShieldImpact() = default;

void gmShader_ShieldImpact::LoadContext() {
  gmShaderRows rows(kContextSize);
  rows.Set(0, g_gmShieldImpactDirection, 0.0f);
  rows.SetColour(1, g_materialState, 128.0f);
  const float falloff = g_gmShieldImpactAlphaFalloff;
  // The last two values scale alpha by 128, so a minimum of 0.25 goes out as 32.
  rows.Set(2, 1065353216.0f * (1.0f - falloff), falloff, 128.0f * g_gmShieldImpactAlphaMinimum,
           128.0f * g_gmShieldImpactAlphaRange);
  rows.Send(*this);
}
