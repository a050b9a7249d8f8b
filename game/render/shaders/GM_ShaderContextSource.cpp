/*
 * Defines the values the game's shaders read and wraps part of them in context sources. A source
 * is built on the address of its global, so writers assign the global and then mark the source
 * changed, as gmShaderLighting does for the specular intensity. The remaining globals have no
 * source and are simply assigned. ResetDefaults brings both kinds back to the values they are
 * defined with here.
 */
#include "game/render/shaders/GM_ShaderContextSource.h"

namespace gmShaderContextSourceImpl {

// Being constexpr, both constants are ready before the initialisers below copy them.
constexpr gxColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// Multiplying a point by this gives (0, 0, 0, 0), w included, so the shadow matrices start as no
// usable projection. The texture projection starts as the identity instead and leaves coordinates
// as they are.
constexpr mlMatrix4x4 kZero(mlVector4D(0, 0, 0, 0), mlVector4D(0, 0, 0, 0), mlVector4D(0, 0, 0, 0),
                            mlVector4D(0, 0, 0, 0));

}  // namespace gmShaderContextSourceImpl

using namespace gmShaderContextSourceImpl;

// The initial values from here on are repeated in ResetDefaults. Change both places together, or
// the state after a reset will differ from the state at program start.
float g_gmReflectiveFalloff = 1.0f;
float g_gmSpecularPower = 8.0f;
float g_gmSpecularIntensityFactor = 1.5f;
gmWaterHarmonic g_gmWaterHarmonic1;
gmWaterHarmonic g_gmWaterHarmonic2;
float g_gmWaterReflectionScale = 0.4f;
float g_gmWaterConstantAlpha = 1.0f;
float g_gmRefractionCoefficient = -2.0f;
gxColor g_gmCrystal_MaterialColor = kWhite;
gmWaterHarmonic g_gmHazeHarmonic1;
gmWaterHarmonic g_gmHazeHarmonic2;
// The four motion blur values have external linkage in spite of their s_ prefix, and the header
// declares them for other files.
float s_gmMotionBlur_MaxTrailLength = 2.0f;
gxColor s_gmMotionBlur_StartColor = kWhite;
gxColor s_gmMotionBlur_EndColor = kWhite;
mlVector3D s_gmMotionBlur_Vector(0.0f, 0.0f, 0.0f);
mlMatrix4x4 g_gmEcoShadowProjectionMatrix = kZero;
mlMatrix4x4 g_gmBetwixtShadow_ProjectionMatrix1 = kZero;
mlMatrix4x4 g_gmBetwixtShadow_ProjectionMatrix2 = kZero;
float g_gmBetwixtShadow_Intensity = 0.0f;
float g_gmMembraneOffset = 0.0f;
mlMatrix4x4 g_gmTextureProjectionMatrix = mlMatrix4x4Identity;

gxPS2Internal_LightState g_refl_lightState;
// RefreshLightStateBlocks fills g_refl_lightState in place and then marks this source changed.
gxShaderContextSource<gxPS2Internal_LightState> g_materialStateSource_refl_lightState(&g_refl_lightState);

float g_gmElectricShockOffset[2] = {0.0f, 0.0f};
float g_gmElectricShockExpansion = 0.5f;
gxColor g_gmElectricShockColor = kWhite;
mlVector3D g_gmElectricShockCentre(0.0f, 0.0f, 0.0f);
mlVector3D g_gmShieldImpactDirection(0.0f, 0.0f, 1.0f);
float g_gmShieldImpactAlphaFalloff = 10.0f;
float g_gmShieldImpactAlphaMinimum = 0.0f;
float g_gmShieldImpactAlphaMaximum = 2.0f;
// Set separately, not derived from the two limits: by default they lie 2.0 apart while this is
// 1.0.
float g_gmShieldImpactAlphaRange = 1.0f;
float g_gmShader_BetwixtProjectedShadow_toleranceZ = -1.1f;
float g_gmHeatHazeFadeSquared = 0.0025f;
float g_gmShader_currentReflectiveIntensity = 0.0f;
gxColor g_gmShader_diffuseLightColor = kWhite;
gxColor g_gmShader_backlightColor = kWhite;
gxColor g_gmShader_refl_diffuseLightColor = kWhite;
gxColor g_gmShader_refl_backlightColor = kWhite;
mlVector3D g_gm_lightDirection2(0.0f, 0.0f, 1.0f);

// The sources need just the addresses of the globals, so the two groups of definitions do not
// depend on each other's values. A new source also needs its global defined above and reset below.
gxShaderContextSource<float> gmShaderContextSource::ReflectiveFalloff(&g_gmReflectiveFalloff);
gxShaderContextSource<float> gmShaderContextSource::SpecularPower(&g_gmSpecularPower);
// gmShaderLighting::ApplyParameters and Restore write the value behind this source and mark it
// changed.
gxShaderContextSource<float> gmShaderContextSource::SpecularIntensity(&g_gmSpecularIntensityFactor);
gxShaderContextSource<gmWaterHarmonic> gmShaderContextSource::WaterHarmonic1(&g_gmWaterHarmonic1);
gxShaderContextSource<gmWaterHarmonic> gmShaderContextSource::WaterHarmonic2(&g_gmWaterHarmonic2);
gxShaderContextSource<float> gmShaderContextSource::WaterReflectionScale(&g_gmWaterReflectionScale);
gxShaderContextSource<float> gmShaderContextSource::WaterConstantAlpha(&g_gmWaterConstantAlpha);
gxShaderContextSource<float> gmShaderContextSource::RefractionCoefficient(&g_gmRefractionCoefficient);
gxShaderContextSource<gxColor> gmShaderContextSource::Crystal_MaterialColor(&g_gmCrystal_MaterialColor);
gxShaderContextSource<gmWaterHarmonic> gmShaderContextSource::HazeHarmonic1(&g_gmHazeHarmonic1);
gxShaderContextSource<gmWaterHarmonic> gmShaderContextSource::HazeHarmonic2(&g_gmHazeHarmonic2);
gxShaderContextSource<float> gmShaderContextSource::MotionBlur_MaxTrailLength(&s_gmMotionBlur_MaxTrailLength);
gxShaderContextSource<gxColor> gmShaderContextSource::MotionBlur_StartColor(&s_gmMotionBlur_StartColor);
gxShaderContextSource<gxColor> gmShaderContextSource::MotionBlur_EndColor(&s_gmMotionBlur_EndColor);
gxShaderContextSource<mlVector3D> gmShaderContextSource::MotionBlur_MotionVector(&s_gmMotionBlur_Vector);
gxShaderContextSource<mlMatrix4x4> gmShaderContextSource::EcoShadowProjectionMatrix(&g_gmEcoShadowProjectionMatrix);
gxShaderContextSource<mlMatrix4x4> gmShaderContextSource::BetwixtShadow_ProjectionMatrix1(
    &g_gmBetwixtShadow_ProjectionMatrix1);
gxShaderContextSource<mlMatrix4x4> gmShaderContextSource::BetwixtShadow_ProjectionMatrix2(
    &g_gmBetwixtShadow_ProjectionMatrix2);
gxShaderContextSource<float> gmShaderContextSource::BetwixtShadow_Intensity(&g_gmBetwixtShadow_Intensity);
gxShaderContextSource<float> gmShaderContextSource::MembraneOffset(&g_gmMembraneOffset);
gxShaderContextSource<mlMatrix4x4> gmShaderContextSource::TextureProjectionMatrix(&g_gmTextureProjectionMatrix);

// Writes the values and nothing else; marking a source changed remains a separate call. It must
// cover each global defined above, including those without a source.
void gmShaderContextSource::ResetDefaults() {
  g_gmReflectiveFalloff = 1.0f;
  g_gmSpecularPower = 8.0f;
  g_gmSpecularIntensityFactor = 1.5f;
  // A freshly constructed harmonic equals the state the global had when it was defined without an
  // initialiser.
  g_gmWaterHarmonic1 = gmWaterHarmonic();
  g_gmWaterHarmonic2 = gmWaterHarmonic();
  g_gmWaterReflectionScale = 0.4f;
  g_gmWaterConstantAlpha = 1.0f;
  g_gmRefractionCoefficient = -2.0f;
  g_gmCrystal_MaterialColor = kWhite;
  g_gmHazeHarmonic1 = gmWaterHarmonic();
  g_gmHazeHarmonic2 = gmWaterHarmonic();
  s_gmMotionBlur_MaxTrailLength = 2.0f;
  s_gmMotionBlur_StartColor = kWhite;
  s_gmMotionBlur_EndColor = kWhite;
  s_gmMotionBlur_Vector = mlVector3D(0.0f, 0.0f, 0.0f);
  g_gmEcoShadowProjectionMatrix = kZero;
  g_gmBetwixtShadow_ProjectionMatrix1 = kZero;
  g_gmBetwixtShadow_ProjectionMatrix2 = kZero;
  g_gmBetwixtShadow_Intensity = 0.0f;
  g_gmMembraneOffset = 0.0f;
  g_gmTextureProjectionMatrix = mlMatrix4x4Identity;
  g_refl_lightState = gxPS2Internal_LightState();
  g_gmElectricShockOffset[0] = g_gmElectricShockOffset[1] = 0.0f;
  g_gmElectricShockExpansion = 0.5f;
  g_gmElectricShockColor = kWhite;
  g_gmElectricShockCentre = mlVector3D(0.0f, 0.0f, 0.0f);
  g_gmShieldImpactDirection = mlVector3D(0.0f, 0.0f, 1.0f);
  g_gmShieldImpactAlphaFalloff = 10.0f;
  g_gmShieldImpactAlphaMinimum = 0.0f;
  g_gmShieldImpactAlphaMaximum = 2.0f;
  g_gmShieldImpactAlphaRange = 1.0f;
  g_gmShader_BetwixtProjectedShadow_toleranceZ = -1.1f;
  g_gmHeatHazeFadeSquared = 0.0025f;
  g_gmShader_currentReflectiveIntensity = 0.0f;
  g_gmShader_diffuseLightColor = kWhite;
  g_gmShader_backlightColor = kWhite;
  g_gmShader_refl_diffuseLightColor = kWhite;
  g_gmShader_refl_backlightColor = kWhite;
  g_gm_lightDirection2 = mlVector3D(0.0f, 0.0f, 1.0f);
}

// The sources are bound to their globals at static initialisation, so there is nothing to set up
// for a single display.
void gmInitialiseShaderContextSourcesForSceneDisplay(gxSceneDisplay&) {}
