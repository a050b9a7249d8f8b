/*
 * Stores the weather's type tables and global records and gives them their start contents. A reset
 * fills each table with its kind's default record, in some tables followed by all-zero records,
 * and rebuilds the globals from their member defaults. The same reset runs once at program start
 * through the initialiser of a constant at the bottom. Objects of one source file are initialised
 * in the order they are defined, so the tables have to stay above that constant.
 */
#include "game/environment/weather/GM_WeatherTypes.h"

#include <algorithm>

gmBlurSettings s_weatherSettings_BlurType[gmBlurType_Count];
gmFogSettings s_weatherSettings_FogType[gmFogType_Count];
gmGroundMistSettings s_weatherSettings_GroundMistType[gmGroundMistType_Count];
gmLensFilterSettings s_weatherSettings_LensFilterType[gmLensFilterType_Count];
gmMistSettings s_weatherSettings_MistType[gmMistType_Count];
gmRainSettings s_weatherSettings_RainType[gmRainType_Count];
gmSkySettings s_weatherSettings_SkyType[gmSkyType_Count];
gmSnowSettings s_weatherSettings_SnowType[gmSnowType_Count];
gmWindSettings s_weatherSettings_WindType[gmWindType_Count];
gmSnowGlobals s_weatherSettings_SnowGlobals;
gmRainGlobals s_weatherSettings_RainGlobals;
gmMistGlobals s_weatherSettings_MistGlobals;
gmGroundMistGlobals s_weatherSettings_GroundMistGlobals;

namespace {

constexpr gxColor kZeroColour(0.0f, 0.0f, 0.0f, 0.0f);

// The braces apply the member defaults, so `s` does not start out zero: each field with a non-zero
// default is cleared by hand, and a new field of that sort needs its own line here.
constexpr gmBlurSettings ZeroBlur() {
  gmBlurSettings s{};
  s.backgroundSceneBrightness = 0.0f;
  s.blurCoordinateSystem = 0;
  s.blurPassCount = 0;
  s.highlightLevel = kZeroColour;
  return s;
}

constexpr gmLensFilterSettings ZeroLensFilter() {
  gmLensFilterSettings s{};
  s.color = kZeroColour;
  s.contrast = 0.0f;
  return s;
}

constexpr gmMistSettings ZeroMist() {
  gmMistSettings s{};
  s.color = kZeroColour;
  return s;
}

gmSkySettings ZeroSky() {
  gmSkySettings s;
  s.exposure = s.gamma = s.turbidity = s.sunHeading = s.sunElevation = 0.0f;
  s.fogPickerHeadingOffset = s.fogPickerElevation = 0.0f;
  s.lightDirection2 = mlVector3D(0.0f, 0.0f, 0.0f);
  s.lightColor2 = s.diffuseLightColor = s.backlightColor = kZeroColour;
  s.reflectiveDiffuseLightColor = s.reflectiveBacklightColor = kZeroColour;
  s.ambientIntensity = s.diffuseIntensity = s.shadowAmbientIntensity = s.shadowDiffuseIntensity = 0.0f;
  s.reflectiveAmbientIntensity = s.reflectiveDiffuseIntensity = s.reflectiveIntensity = 0.0f;
  s.reflectiveShadowAmbientIntensity = s.reflectiveShadowDiffuseIntensity = 0.0f;
  s.reflectiveShadowReflectiveIntensity = 0.0f;
  return s;
}

// The first `defaults` entries the default record, the rest `zero`.
template <typename T, int N>
void Fill(T (&table)[N], int defaults, const T& dflt, const T& zero) {
  // `defaults` must lie in 0..N. At N the second range is empty and `zero` goes unused, which is
  // why some calls pass the default record twice.
  std::fill(table, table + defaults, dflt);
  std::fill(table + defaults, table + N, zero);
}

}  // namespace

void gmWeatherTypes_ResetTables() {
  // With 17 blur entries, 0 to 2 get the default record and 3 to 16 the zero one.
  Fill(s_weatherSettings_BlurType, 3, c_defaultBlurType, ZeroBlur());
  Fill(s_weatherSettings_FogType, gmFogType_Count, gmFogSettings{}, gmFogSettings{});
  Fill(s_weatherSettings_GroundMistType, gmGroundMistType_Count, c_defaultGroundMistType, c_defaultGroundMistType);
  Fill(s_weatherSettings_LensFilterType, 2, c_defaultLensFilterType, ZeroLensFilter());
  Fill(s_weatherSettings_MistType, 4, c_defaultMistType, ZeroMist());
  Fill(s_weatherSettings_RainType, gmRainType_Count, c_defaultRainType, c_defaultRainType);
  Fill(s_weatherSettings_SkyType, 8, c_defaultSkyType, ZeroSky());
  Fill(s_weatherSettings_SnowType, gmSnowType_Count, c_defaultSnowType, c_defaultSnowType);
  Fill(s_weatherSettings_WindType, gmWindType_Count, c_defaultWindType, c_defaultWindType);
  // Assigned in place, so pointers the weather manager's getters handed out stay valid across a
  // reset.
  s_weatherSettings_SnowGlobals = gmSnowGlobals{};
  s_weatherSettings_RainGlobals = gmRainGlobals{};
  s_weatherSettings_MistGlobals = gmMistGlobals{};
  s_weatherSettings_GroundMistGlobals = gmGroundMistGlobals{};
}

namespace {

// The tables hold their start contents from program start.
const bool g_tablesReset = (gmWeatherTypes_ResetTables(), true);

}  // namespace
