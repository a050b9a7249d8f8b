/*
 * Builds the context of the first reflection pass. The light's direction comes from the ordinary
 * light state, but its scale, colour and ambient scale come from the reflection light state. The
 * constructor registers both states along with the transform, material and falloff sources.
 */
#include "game/render/shaders/GM_Shader_Reflection.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_Reflection::gmShader_Reflection() {
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_materialStateSource_materialDiffuse);
  AddContextSource(&g_materialStateSource_refl_lightState);
  AddContextSource(&g_materialStateSource_lightState);
  AddContextSource(&gmShaderContextSource::ReflectiveFalloff);
}

gmShader_Reflection::~gmShader_Reflection() = default;

void gmShader_Reflection::LoadContext() {
  gmShaderRows rows(kContextSize);
  rows.Set(0, gmShaderRows::ModelToWorld());
  const float scale = gmShaderRows::ScaleSquared();
  const mlVector3D eye = gmShaderRows::Eye();
  // Same form as a unit-scale eye: at scale 2 the eye is divided by 4 and w is 0.25. The squared
  // scale must not be zero.
  rows.Set(4, eye.x / scale, eye.y / scale, eye.z / scale, 1.0f / scale);
  const mlVector3D light = gmShaderRows::LightDirection();
  // LightDirection sets the change bit of the ordinary light state only, so the reflection state
  // is marked separately.
  g_materialStateSource_refl_lightState.MarkChanged();
  rows.Set(5, light, g_refl_lightState.lightScale);
  rows.SetColour(6, g_refl_lightState.colour, 1.0f);
  rows.SetColour(7, g_materialState, 1.0f);
  rows.Set(8, g_gmShader_currentReflectiveIntensity, g_gmReflectiveFalloff, 0.0f, 0.0f);
  // The negated direction serves the back light, whose colour follows in the last row.
  rows.Set(9, -light.x, -light.y, -light.z, g_refl_lightState.ambientScale);
  rows.SetColour(10, g_gmShader_refl_backlightColor, 1.0f);
  rows.Send(*this);
}
