/*
 * Builds the ice shader's context, filling all 12 rows from the transform, the eye, the light and
 * the material. LoadContext computes model to world once and uses it both inside the screen
 * projection and as a matrix of its own.
 */
#include "game/render/shaders/GM_Shader_Ice.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_Ice::gmShader_Ice() {
  SetContextSize(kContextSize);
  AddContextSource(&g_materialStateSource_materialDiffuse);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gmShader_Ice::~gmShader_Ice() = default;

void gmShader_Ice::LoadContext() {
  gmShaderRows rows(kContextSize);
  const mlMatrix4x4 toWorld = gmShaderRows::ModelToWorld();
  rows.Set(0, gmShaderRows::Multiply(gmShaderRows::FlipY(),
                                     gmShaderRows::Multiply(gmShaderRows::ScreenProjection(), toWorld)));
  rows.Set(4, toWorld);
  const gxColor& m = g_materialState;
  // The material's channels travel apart rather than as one colour: red goes here, in the eye's w.
  rows.Set(8, gmShaderRows::Eye(), m.r);
  rows.SetColour(9, gmShaderWhite, 128.0f);
  rows.Set(10, gmShaderRows::LightDirection(), 1.0f);
  // Blue comes before green, and only alpha is scaled, so an alpha of 0.5 is sent as 64.
  rows.Set(11, m.b, m.g, 0.0f, 128.0f * m.a);
  rows.Send(*this);
}
