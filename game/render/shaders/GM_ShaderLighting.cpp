/*
 * Mixes the plain and shadow lighting values and copies the results to the globals and light-state
 * blocks the shaders read. One global object holds the values. ApplyParameters and
 * RefreshLightStateBlocks cover different outputs, so a change to the values reaches the shaders
 * in full once both have run. Save and Restore bracket a stretch of drawing that sets lighting of
 * its own.
 */
#include "game/render/shaders/GM_ShaderLighting.h"

#include "game/render/shaders/GM_ShaderContextSource.h"

// Keeps the shader-side globals beside the values, because the two are updated at different times
// and the globals could not be rebuilt from the values with certainty.
struct gmShaderLighting::Saved {
  gmShaderLighting values;
  gxPS2Internal_LightState normalBlock;
  gxPS2Internal_LightState reflectiveBlock;
  gxColor diffuseLightColor;
  gxColor backlightColor;
  gxColor reflectiveDiffuseLightColor;
  gxColor reflectiveBacklightColor;
  mlVector3D lightDirection2;
  float currentReflectiveIntensity = 0.0f;
  float specularIntensityFactor = 0.0f;
};

namespace gmShaderLightingImpl {

gmShaderLighting g_shaderLighting;

// A straight line with no clamping: plain 1.0, shadow 0.4 and factor 0.5 give 0.7. A factor
// outside 0 to 1 runs past the two ends.
float Blend(float plain, float shadow, float factor) {
  return plain + (shadow - plain) * factor;
}

// Alpha is carried over unscaled.
gxColor Scaled(const gxColor& colour, float factor) {
  return gxColor(colour.r * factor, colour.g * factor, colour.b * factor, colour.a);
}

void Refresh(gxPS2Internal_LightState& block, const gxColor& diffuse, float diffuseIntensity, float ambient,
             const gxColor& ambientColour) {
  // The diffuse colour goes in unscaled with its intensity beside it, while the ambient colour is
  // multiplied first: white at 0.5 is stored as (0.5, 0.5, 0.5) with an ambientScale of 0.5.
  block.colour = diffuse;
  block.lightScale = diffuseIntensity;
  block.ambient = Scaled(ambientColour, ambient);
  block.ambientScale = ambient;
}

}  // namespace gmShaderLightingImpl

gmShaderLighting& gmShaderLighting::Get() {
  return gmShaderLightingImpl::g_shaderLighting;
}

void gmShaderLighting::Reset() {
  // Resets the values alone; the globals and blocks keep their contents until the next apply and
  // refresh.
  gmShaderLightingImpl::g_shaderLighting = gmShaderLighting();
}

void gmShaderLighting::ApplyParameters() const {
  g_gmShader_diffuseLightColor = diffuseColour;
  g_gmShader_backlightColor = backLightColour;
  g_gmShader_refl_diffuseLightColor = reflectiveDiffuseColour;
  g_gmShader_refl_backlightColor = reflectiveBackLightColour;
  g_gm_lightDirection2 = secondLightDirection;
  // Passed on as it stands. It is not worked out here from reflectiveIntensity and
  // shadowReflectiveIntensity.
  g_gmShader_currentReflectiveIntensity = currentReflectiveIntensity;
  g_gmSpecularIntensityFactor = specularIntensity;
  // Of the globals written here, this one has a context source, so it is the one to mark.
  gmShaderContextSource::SpecularIntensity.MarkChanged();
}

void gmShaderLighting::RefreshLightStateBlocks() const {
  using namespace gmShaderLightingImpl;
  // Both passes share shadowFactor but blend their own pairs: with a diffuse intensity of 1.0, a
  // shadow value of 0.0 and a factor of 0.25, the block gets 0.75.
  Refresh(g_lightState, diffuseColour, Blend(diffuseIntensity, shadowDiffuse, shadowFactor),
          Blend(ambientIntensity, shadowAmbient, shadowFactor), ambientColour);
  g_materialStateSource_lightState.MarkChanged();
  Refresh(g_refl_lightState, reflectiveDiffuseColour,
          Blend(reflectiveDiffuseIntensity, reflectiveShadowDiffuse, shadowFactor),
          Blend(reflectiveAmbientIntensity, reflectiveShadowAmbient, shadowFactor), ambientColour);
  g_materialStateSource_refl_lightState.MarkChanged();
}

// The caller owns the result and hands it to Restore, which frees it.
gmShaderLighting::Saved* gmShaderLighting::Save() {
  auto* saved = new Saved;
  saved->values = Get();
  saved->normalBlock = g_lightState;
  saved->reflectiveBlock = g_refl_lightState;
  saved->diffuseLightColor = g_gmShader_diffuseLightColor;
  saved->backlightColor = g_gmShader_backlightColor;
  saved->reflectiveDiffuseLightColor = g_gmShader_refl_diffuseLightColor;
  saved->reflectiveBacklightColor = g_gmShader_refl_backlightColor;
  saved->lightDirection2 = g_gm_lightDirection2;
  saved->currentReflectiveIntensity = g_gmShader_currentReflectiveIntensity;
  saved->specularIntensityFactor = g_gmSpecularIntensityFactor;
  return saved;
}

void gmShaderLighting::Restore(Saved* saved) {
  if (saved == nullptr) return;
  Get() = saved->values;
  g_lightState = saved->normalBlock;
  g_refl_lightState = saved->reflectiveBlock;
  g_gmShader_diffuseLightColor = saved->diffuseLightColor;
  g_gmShader_backlightColor = saved->backlightColor;
  g_gmShader_refl_diffuseLightColor = saved->reflectiveDiffuseLightColor;
  g_gmShader_refl_backlightColor = saved->reflectiveBacklightColor;
  g_gm_lightDirection2 = saved->lightDirection2;
  g_gmShader_currentReflectiveIntensity = saved->currentReflectiveIntensity;
  g_gmSpecularIntensityFactor = saved->specularIntensityFactor;
  // The blocks were overwritten directly, so without these marks the shaders could go on using
  // what they loaded before.
  g_materialStateSource_lightState.MarkChanged();
  g_materialStateSource_refl_lightState.MarkChanged();
  gmShaderContextSource::SpecularIntensity.MarkChanged();
  delete saved;
}
