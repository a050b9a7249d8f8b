// The weather's typed settings records: one record kind each for blur, fog, lens filter, ground mist, mist,
// rain, sky, snow and wind, each with a fixed table of entries indexed by its own enumeration, and the four
// global records (snow, rain, mist, ground mist) whose values do not change with the weather. The weather
// types database fills them; the weather manager blends them; the mist, snow, rain and lens filters read them.
// Colours are gxColor (alpha, red, green, blue); the defaults below are written (red, green, blue, alpha).
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

// Each enumeration is an index into its table; its count is the default of the table's ID key, so that an
// object without an ID is ignored.
enum gmBlurType : int { gmBlurType_Count = 17 };
enum gmFogType : int { gmFogType_Count = 4 };
enum gmGroundMistType : int { gmGroundMistType_Count = 4 };
enum gmLensFilterType : int { gmLensFilterType_Count = 6 };
enum gmMistType : int { gmMistType_Count = 7 };
enum gmRainType : int { gmRainType_Count = 4 };
enum gmSkyType : int { gmSkyType_Count = 9 };
enum gmSnowType : int { gmSnowType_Count = 4 };
enum gmWindType : int { gmWindType_Count = 4 };

// Reading or writing a weather database; every caller reads.
enum ReadOrWriteBrindleDatabase : int { ReadBrindleDatabase = 0, WriteBrindleDatabase = 1 };

struct gmBlurSettings {
  float automaticTreeEffectWeightMin = 0.0f;
  float automaticTreeEffectWeightMax = 0.0f;
  bool automaticTreeEffectWeighting = false;
  bool automaticTreeEffectDirectionLighting = false;
  float backgroundSceneBrightness = 1.0f;
  int blurCoordinateSystem = 1;
  // Read as floats; they become integers when handed to the blur effect.
  float blurLevelCount = 0.0f;
  int blurPassCount = 4;
  float feedbackEffectWeight = 0.0f;
  gxColor highlightLevel = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  bool resampleBothWays = false;
  bool rotate90BeforeBlur = false;
  float spectrumLevel = 0.0f;
};

struct gmFogSettings {};

struct gmGroundMistSettings {
  float opacity = 0.0f;
  float animationSpeed = 0.0f;
};

struct gmLensFilterSettings {
  // Transparent white.
  gxColor color = gxColor(1.0f, 1.0f, 1.0f, 0.0f);
  float contrast = 1.0f;
};

struct gmMistSettings {
  int particleCount = 0;
  float alpha = 0.0f;
  gxColor color = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  float verticalDriftSpeed = 0.0f;
};

struct gmRainSettings {
  gxColor color = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  float fallSpeed = 0.0f;
  int particleCount = 0;
};

struct gmSkySettings {
  float exposure = 1.0f;
  float gamma = 1.0f;
  float turbidity = 3.0f;
  float sunHeading = 90.0f;
  float sunElevation = 45.0f;
  float fogPickerHeadingOffset = 0.0f;
  float fogPickerElevation = 25.0f;
  mlVector3D lightDirection2 = mlVector3D(0.0f, 0.0f, 1.0f);
  gxColor lightColor2 = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  float ambientIntensity = 0.35f;
  float diffuseIntensity = 1.0f;
  float shadowAmbientIntensity = 0.35f;
  float shadowDiffuseIntensity = 0.4f;
  gxColor diffuseLightColor = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gxColor backlightColor = gxColor(0.6f, 0.6f, 0.68f, 1.0f);
  float reflectiveAmbientIntensity = 0.35f;
  float reflectiveDiffuseIntensity = 1.0f;
  float reflectiveIntensity = 0.75f;
  float reflectiveShadowAmbientIntensity = 0.35f;
  float reflectiveShadowDiffuseIntensity = 0.4f;
  float reflectiveShadowReflectiveIntensity = 0.4f;
  gxColor reflectiveDiffuseLightColor = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gxColor reflectiveBacklightColor = gxColor(0.6f, 0.6f, 0.68f, 1.0f);
};

struct gmSnowSettings {
  float density = 0.5f;
  float descentSpeed = 1.0f;
  float gustAmplitude = 0.3f;
  float focusDistance = 40.0f;
  float focusZOffset = 0.0f;
};

struct gmWindSettings {
  float directionVarianceDegrees = 0.0f;
  float directionChangeTime = 0.0f;
  float speedMinKmh = 0.0f;
  float speedMaxKmh = 0.0f;
  float speedChangeTime = 0.0f;
};

struct gmSnowGlobals {
  float windSpeedScale = 1.0f;
  float brushScale = 1.0f;
  float repeatDistance = 50.0f;
};

struct gmRainGlobals {
  float alphaClampMax = 0.65f;
  float brushHeight = 40.0f;
  float brushWidth = 40.0f;
  float cubeSize = 80.0f;
  float drawDistance = 100.0f;
  float fadeDistance = 120.0f;
  float windSpeedScale = 1.0f;
};

struct gmMistGlobals {
  float farAlphaDistance = 0.85f;
  float nearAlpha0Distance = 0.2f;
  float nearAlpha1Distance = 0.4f;
  float sectorSize = 75.0f;
  float spriteScale = 50.0f;
  float windSpeedScale = 1.0f;
};

struct gmGroundMistGlobals {
  float windSpeedScale = 1.0f;
};

// The default record of each kind: what a missing key gives.
inline constexpr gmBlurSettings c_defaultBlurType{};
inline constexpr gmGroundMistSettings c_defaultGroundMistType{};
inline constexpr gmLensFilterSettings c_defaultLensFilterType{};
inline constexpr gmMistSettings c_defaultMistType{};
inline constexpr gmRainSettings c_defaultRainType{};
inline constexpr gmSkySettings c_defaultSkyType{};
inline constexpr gmSnowSettings c_defaultSnowType{};
inline constexpr gmWindSettings c_defaultWindType{};

// The tables, and the global records.
extern gmBlurSettings s_weatherSettings_BlurType[gmBlurType_Count];
extern gmFogSettings s_weatherSettings_FogType[gmFogType_Count];
extern gmGroundMistSettings s_weatherSettings_GroundMistType[gmGroundMistType_Count];
extern gmLensFilterSettings s_weatherSettings_LensFilterType[gmLensFilterType_Count];
extern gmMistSettings s_weatherSettings_MistType[gmMistType_Count];
extern gmRainSettings s_weatherSettings_RainType[gmRainType_Count];
extern gmSkySettings s_weatherSettings_SkyType[gmSkyType_Count];
extern gmSnowSettings s_weatherSettings_SnowType[gmSnowType_Count];
extern gmWindSettings s_weatherSettings_WindType[gmWindType_Count];
extern gmSnowGlobals s_weatherSettings_SnowGlobals;
extern gmRainGlobals s_weatherSettings_RainGlobals;
extern gmMistGlobals s_weatherSettings_MistGlobals;
extern gmGroundMistGlobals s_weatherSettings_GroundMistGlobals;

// Every table and global record back to its contents before any database is read: the first entries of each
// table are the kind's default record (blur 0-2, lens filter 0-1, mist 0-3, sky 0-7, all of the others), the
// rest all zero; the globals their defaults.
void gmWeatherTypes_ResetTables();
