// The game's named shader context sources, each over a global value that other code sets, and the plain
// parameter globals the game's material shaders read. Created with their defaults at static initialisation.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/render/GM_WaterHarmonic.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_Shader.h"

class gxSceneDisplay;

class gmShaderContextSource {
 public:
  static gxShaderContextSource<float> ReflectiveFalloff;
  static gxShaderContextSource<float> SpecularPower;
  static gxShaderContextSource<float> SpecularIntensity;
  static gxShaderContextSource<gmWaterHarmonic> WaterHarmonic1;
  static gxShaderContextSource<gmWaterHarmonic> WaterHarmonic2;
  static gxShaderContextSource<float> WaterReflectionScale;
  static gxShaderContextSource<float> WaterConstantAlpha;
  static gxShaderContextSource<float> RefractionCoefficient;
  static gxShaderContextSource<gxColor> Crystal_MaterialColor;
  static gxShaderContextSource<gmWaterHarmonic> HazeHarmonic1;
  static gxShaderContextSource<gmWaterHarmonic> HazeHarmonic2;
  static gxShaderContextSource<float> MotionBlur_MaxTrailLength;
  static gxShaderContextSource<gxColor> MotionBlur_StartColor;
  static gxShaderContextSource<gxColor> MotionBlur_EndColor;
  static gxShaderContextSource<mlVector3D> MotionBlur_MotionVector;
  static gxShaderContextSource<mlMatrix4x4> EcoShadowProjectionMatrix;
  static gxShaderContextSource<mlMatrix4x4> BetwixtShadow_ProjectionMatrix1;
  static gxShaderContextSource<mlMatrix4x4> BetwixtShadow_ProjectionMatrix2;
  static gxShaderContextSource<float> BetwixtShadow_Intensity;
  static gxShaderContextSource<float> MembraneOffset;
  static gxShaderContextSource<mlMatrix4x4> TextureProjectionMatrix;

  // Puts every value above (and the plain globals below) back to its default.
  static void ResetDefaults();
};

// The values behind the sources.
extern float g_gmReflectiveFalloff;
extern float g_gmSpecularPower;
extern float g_gmSpecularIntensityFactor;
extern gmWaterHarmonic g_gmWaterHarmonic1;
extern gmWaterHarmonic g_gmWaterHarmonic2;
extern float g_gmWaterReflectionScale;
extern float g_gmWaterConstantAlpha;
extern float g_gmRefractionCoefficient;
extern gxColor g_gmCrystal_MaterialColor;
extern gmWaterHarmonic g_gmHazeHarmonic1;
extern gmWaterHarmonic g_gmHazeHarmonic2;
extern float s_gmMotionBlur_MaxTrailLength;
extern gxColor s_gmMotionBlur_StartColor;
extern gxColor s_gmMotionBlur_EndColor;
extern mlVector3D s_gmMotionBlur_Vector;
extern mlMatrix4x4 g_gmEcoShadowProjectionMatrix;
extern mlMatrix4x4 g_gmBetwixtShadow_ProjectionMatrix1;
extern mlMatrix4x4 g_gmBetwixtShadow_ProjectionMatrix2;
extern float g_gmBetwixtShadow_Intensity;
extern float g_gmMembraneOffset;
extern mlMatrix4x4 g_gmTextureProjectionMatrix;

// The second light state (the first reflection pass) and its source.
extern gxPS2Internal_LightState g_refl_lightState;
extern gxShaderContextSource<gxPS2Internal_LightState> g_materialStateSource_refl_lightState;

// Plain parameters, set by their writers before the shader's context is reloaded.
extern float g_gmElectricShockOffset[2];
extern float g_gmElectricShockExpansion;
extern gxColor g_gmElectricShockColor;
extern mlVector3D g_gmElectricShockCentre;
extern mlVector3D g_gmShieldImpactDirection;
extern float g_gmShieldImpactAlphaFalloff;
extern float g_gmShieldImpactAlphaMinimum;
// The top of the range the effects' haze models last set (their "Alpha Max").
extern float g_gmShieldImpactAlphaMaximum;
extern float g_gmShieldImpactAlphaRange;
// Added to the projected shadow's depth (half the caster's clip depth: -0.5 at its near plane, 0.5 at its far
// one): a receiver vertex whose depth so moved is above 0 lies more than -2 x this many widths of the caster's
// frame (2 x its radius + 2) beyond its centre along the light, and takes none of the shadow.
extern float g_gmShader_BetwixtProjectedShadow_toleranceZ;
extern float g_gmHeatHazeFadeSquared;
extern float g_gmShader_currentReflectiveIntensity;
extern gxColor g_gmShader_diffuseLightColor;
extern gxColor g_gmShader_backlightColor;
extern gxColor g_gmShader_refl_diffuseLightColor;
extern gxColor g_gmShader_refl_backlightColor;
extern mlVector3D g_gm_lightDirection2;

// Called by the views and the front end before they render a scene display; it changes no source.
void gmInitialiseShaderContextSourcesForSceneDisplay(gxSceneDisplay& display);
