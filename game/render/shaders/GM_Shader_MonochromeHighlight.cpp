/*
 * Builds the context for diffuse light with a highlight and a back light. LoadContext takes the
 * eye and the light into model space, then pairs each direction with a scale in w and follows it
 * with its colour.
 */
#include "game/render/shaders/GM_Shader_MonochromeHighlight.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_MonochromeHighlight::gmShader_MonochromeHighlight() {
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_materialStateSource_materialDiffuse);
  AddContextSource(&g_materialStateSource_lightState);
  AddContextSource(&gmShaderContextSource::SpecularPower);
  AddContextSource(&gmShaderContextSource::SpecularIntensity);
}

gmShader_MonochromeHighlight::~gmShader_MonochromeHighlight() = default;

void gmShader_MonochromeHighlight::LoadContext() {
  gmShaderRows rows(kContextSize);
  const float scale = gmShaderRows::ScaleSquared();
  const mlVector3D eye = gmShaderRows::Eye();
  // Dividing by the squared scale allows for a scaled model: at scale 2 the divisor is 4, so an
  // eye at x = 8 gives 2 and w is 0.25. The matrix's first row stands for all axes and must not be
  // zero.
  rows.Set(0, eye.x / scale, eye.y / scale, eye.z / scale, 1.0f / scale);
  const mlVector3D light = gmShaderRows::LightDirection();
  rows.Set(1, light, g_lightState.lightScale);
  rows.SetColour(2, g_lightState.colour, 1.0f);
  rows.SetColour(3, g_materialState, 1.0f);
  const float power = g_gmSpecularPower;
  // A power of 1 makes the first value 0, and a power of 3 makes it minus twice the constant. Only
  // the intensity is scaled by 128.
  rows.Set(4, 1065353216.0f * (1.0f - power), power, 0.0f, 128.0f * g_gmSpecularIntensityFactor);
  // The back light shines from the opposite side, so it reuses the light's direction negated.
  rows.Set(5, -light.x, -light.y, -light.z, g_lightState.ambientScale);
  rows.SetColour(6, g_gmShader_backlightColor, 1.0f);
  rows.Send(*this);
}
