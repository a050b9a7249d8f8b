/*
 * Builds the crystal shader's context from the refraction coefficient, the crystal colour, the
 * transform and the light. The constructor registers the first three as sources, and LoadContext
 * packs them with the light's model-space direction.
 */
#include "game/render/shaders/GM_Shader_Crystal.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_Crystal::gmShader_Crystal() {
  SetContextSize(kContextSize);
  AddContextSource(&gmShaderContextSource::RefractionCoefficient);
  AddContextSource(&gmShaderContextSource::Crystal_MaterialColor);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gmShader_Crystal::~gmShader_Crystal() = default;

void gmShader_Crystal::LoadContext() {
  gmShaderRows rows(kContextSize);
  rows.Set(0, gmShaderRows::Multiply(gmShaderRows::FlipY(), gmShaderRows::Multiply(gmShaderRows::ScreenProjection(),
                                                                                 gmShaderRows::ModelToWorld())));
  // Only w of row 4 is written; x, y and z stay at the zeros the rows start with.
  rows.Row(4)[3] = g_gmRefractionCoefficient;
  const gxColor& c = g_gmCrystal_MaterialColor;
  // The colour's alpha is not sent here, where w is fixed at 128.
  rows.Set(5, 128.0f * c.r, 128.0f * c.g, 128.0f * c.b, 128.0f);
  const mlVector3D light = gmShaderRows::LightDirection();
  // Alpha sets the light's strength instead: the direction is normalised, so an alpha of 0.5 sends
  // a vector of length 0.5.
  rows.Set(6, light.x * c.a, light.y * c.a, light.z * c.a, 1.0f);
  rows.Send(*this);
}
