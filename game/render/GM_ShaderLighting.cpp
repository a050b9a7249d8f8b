/*
 * Keeps one shared lighting object; Reset assigns over it, so references from Get stay valid.
 */
#include "game/render/GM_ShaderLighting.h"

namespace {
gmShaderLighting g_shaderLighting;
}  // namespace

gmShaderLighting& gmShaderLighting::Get() {
  return g_shaderLighting;
}

void gmShaderLighting::Reset() {
  g_shaderLighting = gmShaderLighting();
}
