/*
 * Loads weather presets and a level's own weather from databases, mixes them by the camera's
 * distance to weather regions, and publishes the result to the wind, shader, blur and sound state.
 * The constructor fills the shared type tables, checks the indices into them, picks the level's
 * default preset and then reads its regions; the order counts, because later steps index or point
 * into what earlier ones loaded. Per frame, Update builds a weighted list of presets, blends their
 * table records into the current settings, and drives the wind noise and blur globals from those.
 * An out-of-range preset index is fatal during construction, so the blending code indexes the
 * tables unchecked.
 */
#include "game/environment/weather/GM_WeatherManager.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/environment/weather/GM_WeatherBrindleData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "sound/game/GM_SoundSystem3.h"

#include <cmath>
#include <cstdio>

// Set by the constructor and cleared by the destructor, so it is null while no manager exists.
gmWeatherManager* gmWeatherManager::s_instance = nullptr;

namespace gmWeatherManagerImpl {

const char* const c_gmWeatherManager_BrindleDatabase = "/WeatherManager.tdb";
const char* const c_localWeatherFile = "LocalWeather.tdb";
const char* const c_defaultLocalWeatherFile = "/DefaultLocalWeather.tdb";
// The databases give angles in degrees, while the direction noise and m_prevailingWindDirection
// work in radians; 90 degrees becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
// This is 1000 / 3600: a wind record's 36 km/h becomes 10 m/s.
constexpr float kKmhToMetresPerSecond = 0.2777778f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Installed as the sound system's getWeather hook, so it is a plain function that finds the
// manager through GetInstance. With no manager it returns early and leaves the struct as its
// caller filled it.
void SoundWeather(gmSoundWeather& weather) {
  const gmWeatherManager* manager = gmWeatherManager::GetInstance();
  if (manager == nullptr) return;
  weather.rainParticleCount = manager->GetRainParticleCount();
  weather.windSpeed = manager->GetWindSpeed();
  weather.windVariationPeriod = manager->GetWindVariationPeriod();
  weather.windVariationAmplitude = manager->GetWindVariationAmplitude();
}

// One debug line naming the file, the object and the key, then the fatal error.
[[noreturn]] void Fatal(const qorString& file, const char* object, const char* key, const char* problem) {
  // A message longer than 511 characters is cut by snprintf but stays terminated. Control must not
  // come back from here: FindSetting has no return statement after its call, and callers of
  // CheckIndex go on to use the index.
  char line[512];
  std::snprintf(line, sizeof line, "gmWeatherManager: \"%s\": %s \"%s\" %s\n", file.c_str(), object, key, problem);
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

// An index of a table of `count` entries, or a fatal error naming where it came from.
void CheckIndex(int index, int count, const qorString& file, const char* object, const char* key) {
  // Indices count from zero: for a table of 4 entries, 3 passes, while 4 and -1 are both fatal.
  if (index >= 0 && index < count) return;
  char problem[96];
  std::snprintf(problem, sizeof problem, "is %d, outside its table of %d entries", index, count);
  Fatal(file, object, key, problem);
}

// Degrees made non-negative by whole turns (the same as adding 360 until it is, without a loop that a huge
// value would never leave).
float NonNegativeDegrees(float degrees) {
  // The negated test lets NaN through unchanged, along with values of 360 and above. -90 gives
  // 270; -450 leaves -90 after fmod and so gives 270 too.
  if (!(degrees < 0.0f)) return degrees;
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Radians wrapped into [-pi, pi) by whole turns.
float WrapRadians(float angle) {
  // fmod of an infinity is NaN, which would then spread into the wind direction, so a non-finite
  // angle becomes 0.
  if (!std::isfinite(angle)) return 0.0f;
  if (angle >= -kPi && angle < kPi) return angle;
  // Shifting by pi first makes the wanted range start at zero. For 4.0: 7.1416 leaves 0.8584,
  // which ends as -2.2832. For -4.0: fmod keeps the sign and gives -0.8584, the next line lifts it
  // to 5.4248, and the result is 2.2832.
  float wrapped = std::fmod(angle + kPi, kTwoPi);
  if (wrapped < 0.0f) wrapped += kTwoPi;
  wrapped -= kPi;
  // A tiny negative remainder plus two pi can round to two pi itself, which would come out as +pi.
  // That end is excluded from the range, so it is mapped to -pi, the same heading.
  return wrapped < kPi ? wrapped : -kPi;
}

// Lets the LoadSave methods list a record as one line per field. T is deduced from both value and
// dflt, so the two must have exactly the same type; that is why the enum defaults are cast at the
// call sites.
template <typename T>
void Read(dbObject* object, T& value, const char* key, const T& dflt, ReadOrWriteBrindleDatabase direction) {
  ReadWriteBrindleData(object, value, qorString(key), dflt, direction);
}

// The ID of a type object, the table's count when it has none.
template <typename T>
int ReadId(dbObject* object, const char* key, int count) {
  // The count is one past the last valid index, so an object without an ID fails the range check
  // in the LoadSave methods and is skipped, instead of overwriting record 0.
  T id = static_cast<T>(count);
  GetBrindleData(object, id, qorString(key), static_cast<T>(count));
  return static_cast<int>(id);
}

}  // namespace gmWeatherManagerImpl

// The noise arguments are starting values: the UpdateWindSettings call near the end of the body
// sets period, bounds, amplitude and centre again from currentWind.
gmWeatherManager::gmWeatherManager()
    : m_speedNoise(5.0f, 0.0f, 50.0f, 25.0f, 25.0f),
      m_directionNoise(5.0f, -1.5707964f, 1.5707964f, 1.5707964f, 0.0f) {
  using namespace gmWeatherManagerImpl;
  s_instance = this;
  // The list is cleared and refilled per frame, and clear keeps the capacity, so up to eight
  // entries need no further allocation.
  m_blends.reserve(8);
  gmSoundSystem3::Hooks().getWeather = &SoundWeather;
  // Every level reads the tables from their start contents.
  gmWeatherTypes_ResetTables();
  const qorString types(c_gmWeatherManager_BrindleDatabase);
  if (!LoadSaveAllWeatherSettings(types, ReadBrindleDatabase)) {
    char problem[64];
    std::snprintf(problem, sizeof problem, "cannot be read (load error %d)", g_lastBrindleErrorType);
    Fatal(types, "the weather types database", "", problem);
  }
  // SetupDefaultWeatherSettings takes front() of this list, which is undefined on an empty vector,
  // so an empty database has to stop here.
  if (m_namedSettings.empty()) Fatal(types, "the weather types database", "WeatherSetting", "objects: there are none");
  // This has to come after the whole database is read, since a WeatherSetting may refer to a type
  // object that stands later in the file, and before a setting is used to index a table.
  CheckTypes(types);
  SetupDefaultWeatherSettings();
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Without episode data the directory is empty and the path becomes "/LocalWeather.tdb". No
  // separator is put between the directory and the file name here.
  const qorString directory = episode != nullptr ? episode->GetEpisodeDirectoryName() : qorString();
  const qorString local = "/" + directory + c_localWeatherFile;
  const bool own = LoadLevelSettings(local);
  // Reached when the level's file can't be opened or holds no DefaultWeather object. The result is
  // ignored: if this file gives no default either, the setting chosen by
  // SetupDefaultWeatherSettings stays in force.
  if (!own) LoadLevelSettings(c_defaultLocalWeatherFile);
  // The level's own sky from the start, not the default record's until the first frame: what the level
  // bakes while it loads (its state blocks, its marks) takes the lighting it will be drawn with.
  currentSky = s_weatherSettings_SkyType[m_defaultSettings.skyType];
  InitialiseSky();
  // The wind the sound hears before the first frame: the level's (the blend has not run, so calm), not the
  // noise's values at construction.
  UpdateWindSettings(0.0f);
  char line[512];
  std::snprintf(line, sizeof line, "gmWeatherManager: %d weather settings; \"%s\" by default, %d regions, from \"%s\"\n",
                static_cast<int>(m_namedSettings.size()), m_defaultSettings.name.c_str(),
                static_cast<int>(m_regions.size()), own ? local.c_str() : c_defaultLocalWeatherFile);
  qorPlatformOutputDebugString(line);
}

gmWeatherManager::~gmWeatherManager() {
  // The hook is cleared only while it still points at SoundWeather, so a different function
  // installed in the meantime keeps working.
  if (gmSoundSystem3::Hooks().getWeather == &gmWeatherManagerImpl::SoundWeather)
    gmSoundSystem3::Hooks().getWeather = nullptr;
  // A manager constructed later has taken over s_instance, and destroying the earlier one must not
  // clear it.
  if (s_instance == this) s_instance = nullptr;
}

// The names are matched, ignoring case, against the WeatherSetting names in
// SetupDefaultWeatherSettings, so renaming one here breaks the link to its record. The strings are
// literals and stay valid for the whole run.
const char* gmWeatherManager::LevelNameForEpisode(int episode) {
  static const char* const kNames[] = {"01_Amazon_1",   "02_Antarctica",   "03_Amazon_2",
                                       "04_AircraftCarrier", "05_Greenland", "06_Spaceship",
                                       "07_EasterIsland", "08_Ferronis",    "00_Testbed"};
  // The 9 must follow the length of kNames. Episode 8 gives "00_Testbed", while -1, which
  // SetupDefaultWeatherSettings passes when there is no episode data, gives "00_None".
  return episode >= 0 && episode < 9 ? kNames[episode] : "00_None";
}

// ---- the weather types database ----

bool gmWeatherManager::LoadSaveAllWeatherSettings(const qorString& path, ReadOrWriteBrindleDatabase direction) {
  // Walks the objects once and dispatches on the type name. WeatherSetting objects are appended to
  // m_namedSettings; typed records go into the shared table slot that their ID selects, so if two
  // objects carry the same ID, the later one is read over the same slot.
  dbDatabase database;
  if (!database.Open(path, false)) return false;
  for (dbObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject()) {
    const qorString& type = object->GetTypeName();
    if (type == "WeatherSetting") {
      // The entry is added first and filled in place. The reference from back() is used just for
      // this one call, because the next emplace_back may move the elements.
      m_namedSettings.emplace_back();
      LoadSaveWeatherSetting(object, m_namedSettings.back(), direction);
    } else if (type == "BlurType") {
      LoadSaveBlurType(object, direction);
    } else if (type == "FogType") {
      (void)gmWeatherManagerImpl::ReadId<gmFogType>(object, "FogType ID", gmFogType_Count);
    } else if (type == "GroundMistType") {
      LoadSaveGroundMistType(object, direction);
    } else if (type == "LensFilterType") {
      LoadSaveLensFilterType(object, direction);
    } else if (type == "MistType") {
      LoadSaveMistType(object, direction);
    } else if (type == "RainType") {
      LoadSaveRainType(object, direction);
    } else if (type == "SkyType") {
      LoadSaveSkyType(object, direction);
    } else if (type == "SnowType") {
      LoadSaveSnowType(object, direction);
    } else if (type == "WindType") {
      LoadSaveWindType(object, direction);
    } else if (type == "GroundMistGlobals") {
      LoadSaveGroundMistGlobals(object, direction);
    } else if (type == "MistGlobals") {
      LoadSaveMistGlobals(object, direction);
    } else if (type == "RainGlobals") {
      LoadSaveRainGlobals(object, direction);
    } else if (type == "SnowGlobals") {
      LoadSaveSnowGlobals(object, direction);
    }
    // "BlurGlobals", "FogGlobals", "LensFilterGlobals" and "WindGlobals" hold no fields; other types are not
    // the weather's.
  }
  // True means that the file was opened, not that it held anything useful; the constructor tests
  // for an empty settings list itself.
  return true;
}

// The type fields are indices into the settings tables and are stored here as read. CheckTypes
// tests their ranges once the whole file is loaded.
void gmWeatherManager::LoadSaveWeatherSetting(dbObject* object, gmWeatherSettings& s,
                                              ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  Read(object, s.name, "Name", qorString(), d);
  Read(object, s.fogType, "Fog Type", static_cast<gmFogType>(0), d);
  Read(object, s.fogSky, "FogSky", false, d);
  Read(object, s.lensFilterType, "Lens Filter Type", static_cast<gmLensFilterType>(0), d);
  Read(object, s.skyType, "Sky Type", static_cast<gmSkyType>(0), d);
  Read(object, s.snowType, "Snow Type", static_cast<gmSnowType>(0), d);
  Read(object, s.mistType, "Mist Type", static_cast<gmMistType>(0), d);
  Read(object, s.rainType, "Rain Type", static_cast<gmRainType>(0), d);
  Read(object, s.groundMistType, "Ground Mist Type", static_cast<gmGroundMistType>(0), d);
  Read(object, s.windType, "Wind Type", static_cast<gmWindType>(0), d);
}

// The typed loaders share this pattern: read the ID, leave if it is outside the table, then read
// the fields into that slot with the matching default record supplying the fallback values. An
// unknown ID is skipped quietly here, unlike an out-of-range reference from a WeatherSetting,
// which CheckTypes makes fatal.
void gmWeatherManager::LoadSaveBlurType(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  const int id = gmWeatherManagerImpl::ReadId<gmBlurType>(object, "BlurType ID", gmBlurType_Count);
  // This must come before the table access below, because ReadId hands back the count itself for
  // an object without an ID.
  if (id < 0 || id >= gmBlurType_Count) return;
  gmBlurSettings& s = s_weatherSettings_BlurType[id];
  const gmBlurSettings& f = c_defaultBlurType;
  Read(object, s.automaticTreeEffectWeightMin, "Automatic Tree Effect Weight Min", f.automaticTreeEffectWeightMin, d);
  Read(object, s.automaticTreeEffectWeightMax, "Automatic Tree Effect Weight Max", f.automaticTreeEffectWeightMax, d);
  Read(object, s.automaticTreeEffectWeighting, "Automatic Tree Effect Weighting", f.automaticTreeEffectWeighting, d);
  Read(object, s.automaticTreeEffectDirectionLighting, "Automatic Tree Effect Direction Lighting",
       f.automaticTreeEffectDirectionLighting, d);
  Read(object, s.backgroundSceneBrightness, "Background Scene Brightness", f.backgroundSceneBrightness, d);
  Read(object, s.blurCoordinateSystem, "Blur Coordinate System", f.blurCoordinateSystem, d);
  Read(object, s.blurLevelCount, "Blur Level Count", f.blurLevelCount, d);
  Read(object, s.blurPassCount, "Blur Pass Count", f.blurPassCount, d);
  Read(object, s.feedbackEffectWeight, "Feedback Effect Weight", f.feedbackEffectWeight, d);
  Read(object, s.highlightLevel, "Highlight Level", f.highlightLevel, d);
  Read(object, s.resampleBothWays, "Resample Both Ways", f.resampleBothWays, d);
  Read(object, s.rotate90BeforeBlur, "Rotate 90 Before Blur", f.rotate90BeforeBlur, d);
  Read(object, s.spectrumLevel, "Spectrum Level", f.spectrumLevel, d);
}

void gmWeatherManager::LoadSaveGroundMistType(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  const int id = gmWeatherManagerImpl::ReadId<gmGroundMistType>(object, "GroundMistType ID", gmGroundMistType_Count);
  if (id < 0 || id >= gmGroundMistType_Count) return;
  gmGroundMistSettings& s = s_weatherSettings_GroundMistType[id];
  Read(object, s.opacity, "Opacity", c_defaultGroundMistType.opacity, d);
  Read(object, s.animationSpeed, "AnimationSpeed", c_defaultGroundMistType.animationSpeed, d);
}

void gmWeatherManager::LoadSaveLensFilterType(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  const int id = gmWeatherManagerImpl::ReadId<gmLensFilterType>(object, "LensFilterType ID", gmLensFilterType_Count);
  if (id < 0 || id >= gmLensFilterType_Count) return;
  gmLensFilterSettings& s = s_weatherSettings_LensFilterType[id];
  Read(object, s.color, "Color", c_defaultLensFilterType.color, d);
  Read(object, s.contrast, "Contrast", c_defaultLensFilterType.contrast, d);
}

void gmWeatherManager::LoadSaveMistType(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  const int id = gmWeatherManagerImpl::ReadId<gmMistType>(object, "MistType ID", gmMistType_Count);
  if (id < 0 || id >= gmMistType_Count) return;
  gmMistSettings& s = s_weatherSettings_MistType[id];
  const gmMistSettings& f = c_defaultMistType;
  Read(object, s.particleCount, "Particle Count", f.particleCount, d);
  Read(object, s.alpha, "Alpha", f.alpha, d);
  Read(object, s.color, "Color", f.color, d);
  Read(object, s.verticalDriftSpeed, "Vertical Drift Speed", f.verticalDriftSpeed, d);
}

// The particle count is taken as read; CheckTypes later holds it to the range from 0 to
// c_maxRainParticleCount.
void gmWeatherManager::LoadSaveRainType(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  const int id = gmWeatherManagerImpl::ReadId<gmRainType>(object, "RainType ID", gmRainType_Count);
  if (id < 0 || id >= gmRainType_Count) return;
  gmRainSettings& s = s_weatherSettings_RainType[id];
  Read(object, s.color, "Color", c_defaultRainType.color, d);
  Read(object, s.fallSpeed, "FallSpeed", c_defaultRainType.fallSpeed, d);
  Read(object, s.particleCount, "ParticleCount", c_defaultRainType.particleCount, d);
}

// Fills the table slot only. The values reach the shaders when the chosen record is copied to
// currentSky and InitialiseSky runs.
void gmWeatherManager::LoadSaveSkyType(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  const int id = gmWeatherManagerImpl::ReadId<gmSkyType>(object, "Sky Type ID", gmSkyType_Count);
  if (id < 0 || id >= gmSkyType_Count) return;
  gmSkySettings& s = s_weatherSettings_SkyType[id];
  const gmSkySettings& f = c_defaultSkyType;
  Read(object, s.exposure, "Exposure", f.exposure, d);
  Read(object, s.gamma, "Gamma", f.gamma, d);
  Read(object, s.turbidity, "Turbidity", f.turbidity, d);
  Read(object, s.sunHeading, "Sun Heading", f.sunHeading, d);
  Read(object, s.sunElevation, "Sun Elevation", f.sunElevation, d);
  Read(object, s.fogPickerHeadingOffset, "Fog Picker Heading Offset", f.fogPickerHeadingOffset, d);
  Read(object, s.fogPickerElevation, "Fog Picker Elevation", f.fogPickerElevation, d);
  Read(object, s.lightDirection2, "Light Direction 2", f.lightDirection2, d);
  Read(object, s.lightColor2, "Light Color 2", f.lightColor2, d);
  Read(object, s.ambientIntensity, "Ambient Intensity", f.ambientIntensity, d);
  Read(object, s.diffuseIntensity, "Diffuse Intensity", f.diffuseIntensity, d);
  Read(object, s.shadowAmbientIntensity, "Shadow Ambient Intensity", f.shadowAmbientIntensity, d);
  Read(object, s.shadowDiffuseIntensity, "Shadow Diffuse Intensity", f.shadowDiffuseIntensity, d);
  Read(object, s.diffuseLightColor, "Diffuse Light Color", f.diffuseLightColor, d);
  Read(object, s.backlightColor, "Backlight Color", f.backlightColor, d);
  Read(object, s.reflectiveAmbientIntensity, "Reflective Ambient Intensity", f.reflectiveAmbientIntensity, d);
  Read(object, s.reflectiveDiffuseIntensity, "Reflective Diffuse Intensity", f.reflectiveDiffuseIntensity, d);
  Read(object, s.reflectiveIntensity, "Reflective Intensity", f.reflectiveIntensity, d);
  Read(object, s.reflectiveShadowAmbientIntensity, "Reflective Shadow Ambient Intensity",
       f.reflectiveShadowAmbientIntensity, d);
  Read(object, s.reflectiveShadowDiffuseIntensity, "Reflective Shadow Diffuse Intensity",
       f.reflectiveShadowDiffuseIntensity, d);
  Read(object, s.reflectiveShadowReflectiveIntensity, "Reflective Shadow Reflective Intensity",
       f.reflectiveShadowReflectiveIntensity, d);
  Read(object, s.reflectiveDiffuseLightColor, "Reflective Diffuse Light Color", f.reflectiveDiffuseLightColor, d);
  Read(object, s.reflectiveBacklightColor, "Reflective Backlight Color", f.reflectiveBacklightColor, d);
}

void gmWeatherManager::LoadSaveSnowType(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  const int id = gmWeatherManagerImpl::ReadId<gmSnowType>(object, "SnowType ID", gmSnowType_Count);
  if (id < 0 || id >= gmSnowType_Count) return;
  gmSnowSettings& s = s_weatherSettings_SnowType[id];
  const gmSnowSettings& f = c_defaultSnowType;
  Read(object, s.density, "Density", f.density, d);
  Read(object, s.descentSpeed, "Descent Speed", f.descentSpeed, d);
  Read(object, s.gustAmplitude, "Gust Amplitude", f.gustAmplitude, d);
  Read(object, s.focusDistance, "Focus Distance", f.focusDistance, d);
  Read(object, s.focusZOffset, "Focus Z Offset", f.focusZOffset, d);
}

// Angles stay in degrees and speeds in km/h in the table and through the blending;
// UpdateWindSettings converts them when it sets up the noise.
void gmWeatherManager::LoadSaveWindType(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  const int id = gmWeatherManagerImpl::ReadId<gmWindType>(object, "WindType ID", gmWindType_Count);
  if (id < 0 || id >= gmWindType_Count) return;
  gmWindSettings& s = s_weatherSettings_WindType[id];
  const gmWindSettings& f = c_defaultWindType;
  Read(object, s.directionVarianceDegrees, "Direction Variance (deg)", f.directionVarianceDegrees, d);
  Read(object, s.directionChangeTime, "Direction Change Time (sec)", f.directionChangeTime, d);
  Read(object, s.speedMinKmh, "Speed Min (km/h)", f.speedMinKmh, d);
  Read(object, s.speedMaxKmh, "Speed Max (km/h)", f.speedMaxKmh, d);
  Read(object, s.speedChangeTime, "Speed Change Time (sec)", f.speedChangeTime, d);
}

// The globals loaders read into a single shared record, so there is no ID to look up. Fallback
// values come from a freshly constructed struct, that is, from its member initialisers, and not
// from the record's present contents.
void gmWeatherManager::LoadSaveMistGlobals(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  gmMistGlobals& s = s_weatherSettings_MistGlobals;
  const gmMistGlobals f;
  Read(object, s.farAlphaDistance, "Far Alpha Distance", f.farAlphaDistance, d);
  Read(object, s.nearAlpha0Distance, "Near Alpha 0 Distance", f.nearAlpha0Distance, d);
  Read(object, s.nearAlpha1Distance, "Near Alpha 1 Distance", f.nearAlpha1Distance, d);
  Read(object, s.sectorSize, "Sector Size", f.sectorSize, d);
  Read(object, s.spriteScale, "Sprite Scale", f.spriteScale, d);
  Read(object, s.windSpeedScale, "Wind Speed Scale", f.windSpeedScale, d);
}

void gmWeatherManager::LoadSaveRainGlobals(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  gmRainGlobals& s = s_weatherSettings_RainGlobals;
  const gmRainGlobals f;
  Read(object, s.alphaClampMax, "AlphaClampMax", f.alphaClampMax, d);
  Read(object, s.brushHeight, "BrushHeight", f.brushHeight, d);
  Read(object, s.brushWidth, "BrushWidth", f.brushWidth, d);
  Read(object, s.cubeSize, "CubeSize", f.cubeSize, d);
  Read(object, s.drawDistance, "DrawDistance", f.drawDistance, d);
  Read(object, s.fadeDistance, "FadeDistance", f.fadeDistance, d);
  Read(object, s.windSpeedScale, "Wind Speed Scale", f.windSpeedScale, d);
}

void gmWeatherManager::LoadSaveSnowGlobals(dbObject* object, ReadOrWriteBrindleDatabase d) {
  using gmWeatherManagerImpl::Read;
  gmSnowGlobals& s = s_weatherSettings_SnowGlobals;
  const gmSnowGlobals f;
  Read(object, s.windSpeedScale, "Wind Speed Scale", f.windSpeedScale, d);
  Read(object, s.brushScale, "Brush Scale", f.brushScale, d);
  Read(object, s.repeatDistance, "Repeat Distance", f.repeatDistance, d);
}

// With just one field, the fallback is written out here: a missing key leaves the wind scale at 1.
void gmWeatherManager::LoadSaveGroundMistGlobals(dbObject* object, ReadOrWriteBrindleDatabase d) {
  gmWeatherManagerImpl::Read(object, s_weatherSettings_GroundMistGlobals.windSpeedScale, "Wind Speed Scale", 1.0f, d);
}

// Guards the unchecked table lookups in BlendCurrentSettings. Region and default settings are
// taken from m_namedSettings, so checking that list covers them as well; the level's blur type
// comes from another file and is checked in LoadLevelSettings.
void gmWeatherManager::CheckTypes(const qorString& file) const {
  using gmWeatherManagerImpl::CheckIndex;
  using gmWeatherManagerImpl::Fatal;
  char object[160];
  for (const gmWeatherSettings& s : m_namedSettings) {
    // The setting's name goes into the label so that a fatal message points at the record to
    // correct.
    std::snprintf(object, sizeof object, "WeatherSetting \"%s\"", s.name.c_str());
    CheckIndex(s.fogType, gmFogType_Count, file, object, "Fog Type");
    CheckIndex(s.lensFilterType, gmLensFilterType_Count, file, object, "Lens Filter Type");
    CheckIndex(s.skyType, gmSkyType_Count, file, object, "Sky Type");
    CheckIndex(s.snowType, gmSnowType_Count, file, object, "Snow Type");
    CheckIndex(s.mistType, gmMistType_Count, file, object, "Mist Type");
    CheckIndex(s.rainType, gmRainType_Count, file, object, "Rain Type");
    CheckIndex(s.groundMistType, gmGroundMistType_Count, file, object, "Ground Mist Type");
    CheckIndex(s.windType, gmWindType_Count, file, object, "Wind Type");
  }
  // Goes over the whole rain table, not just the records that a setting refers to, so an
  // out-of-range count in an unused record is fatal too.
  for (int i = 0; i < gmRainType_Count; ++i) {
    const int count = s_weatherSettings_RainType[i].particleCount;
    if (count >= 0 && count <= c_maxRainParticleCount) continue;
    std::snprintf(object, sizeof object, "RainType %d", i);
    char problem[96];
    std::snprintf(problem, sizeof problem, "is %d; the rain holds 0 to %d patches", count, c_maxRainParticleCount);
    Fatal(file, object, "ParticleCount", problem);
  }
  // The negated comparison also catches NaN, which would slip past a test for <= 0; isfinite then
  // rejects infinity.
  if (!(s_weatherSettings_RainGlobals.cubeSize > 0.0f) || !std::isfinite(s_weatherSettings_RainGlobals.cubeSize))
    Fatal(file, "RainGlobals", "CubeSize", "is not above 0");
}

// ---- the level's weather ----

void gmWeatherManager::SetupDefaultWeatherSettings() {
  // The first setting in the database is the fallback, kept when no setting bears the level's
  // name. The caller has already made sure that the list is not empty.
  m_defaultSettings = m_namedSettings.front();
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const qorString level(LevelNameForEpisode(episode != nullptr ? episode->GetEpisode() : -1));
  for (const gmWeatherSettings& s : m_namedSettings) {
    // The first match wins, so a later setting with the same name in another case is ignored.
    if (qorStringEqualsNoCase(s.name, level)) {
      m_defaultSettings = s;
      break;
    }
  }
  // Gives the current records defined values before the first blend. The constructor replaces
  // currentSky soon after, and its UpdateWindSettings call reads the currentWind set here.
  currentBlur = c_defaultBlurType;
  currentLensFilter = c_defaultLensFilterType;
  currentGroundMist = c_defaultGroundMistType;
  currentMist = c_defaultMistType;
  currentRain = c_defaultRainType;
  currentSky = c_defaultSkyType;
  currentSnow = c_defaultSnowType;
  currentWind = c_defaultWindType;
  currentFogSky = m_defaultSettings.fogSky;
}

// The returned pointer goes straight into m_namedSettings and is kept by the regions, so that
// vector must not grow or be reordered after the level's weather is loaded. An unknown name is
// fatal, so callers need no null test.
const gmWeatherSettings* gmWeatherManager::FindSetting(const qorString& name, const qorString& file,
                                                       const char* object) const {
  for (const gmWeatherSettings& s : m_namedSettings)
    if (qorStringEqualsNoCase(s.name, name)) return &s;
  char problem[320];
  std::snprintf(problem, sizeof problem, "names \"%s\", which no weather setting is", name.c_str());
  gmWeatherManagerImpl::Fatal(file, object, "Weather Setting", problem);
}

// Reads one level file: the last DefaultWeather object sets the level's base weather, wind and
// blur, and WeatherRegion objects are added to m_regions. It needs m_namedSettings loaded and
// m_defaultSettings already chosen, because it keeps the latter's sky.
bool gmWeatherManager::LoadLevelSettings(const qorString& path) {
  using namespace gmWeatherManagerImpl;
  dbDatabase database;
  if (!database.Open(path, false)) {
    char line[320];
    std::snprintf(line, sizeof line, "gmWeatherManager: no level weather \"%s\" (load error %d)\n", path.c_str(),
                  g_lastBrindleErrorType);
    qorPlatformOutputDebugString(line);
    return false;
  }
  // The assignment from a DefaultWeather object below replaces the whole record, including the
  // sky, so the sky chosen by level name is saved here and put back at the end.
  const gmSkyType sky = m_defaultSettings.skyType;
  bool found = false;
  for (dbObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject()) {
    const qorString& type = object->GetTypeName();
    if (type == "DefaultWeather") {
      qorString name;
      // A missing name reads as "(unnamed)", which FindSetting then looks up like any other name
      // and reports as fatal if no setting is called that.
      Read(object, name, "Weather Setting", qorString("(unnamed)"), ReadBrindleDatabase);
      m_defaultSettings = *FindSetting(name, path, "DefaultWeather");
      Read(object, m_defaultWindDirection, "Prevailing Wind Direction", 0.0f, ReadBrindleDatabase);
      // The direction is kept twice: in degrees for the blend list, and in radians as the starting
      // heading. 270 degrees is about 4.712 and wraps to about -1.571.
      m_prevailingWindDirection = WrapRadians(m_defaultWindDirection * kDegreesToRadians);
      Read(object, m_levelBlurType, "Blur Type", static_cast<gmBlurType>(0), ReadBrindleDatabase);
      CheckIndex(m_levelBlurType, gmBlurType_Count, path, "DefaultWeather", "Blur Type");
      found = true;
    } else if (type == "WeatherRegion") {
      gmWeatherRegion region;
      Read(object, region.settingName, "Weather Setting", qorString("(unnamed)"), ReadBrindleDatabase);
      region.setting = FindSetting(region.settingName, path, "WeatherRegion");
      Read(object, region.innerRadius, "Inner Radius", 100.0f, ReadBrindleDatabase);
      Read(object, region.falloffDistance, "Falloff Distance", 100.0f, ReadBrindleDatabase);
      Read(object, region.prevailingWindDirection, "Prevailing Wind Direction", 0.0f, ReadBrindleDatabase);
      // Read as a 3D vector, but ComputeBlendList uses only x and y.
      Read(object, region.centre, "Location 2D", mlVector3D(0.0f, 0.0f, 0.0f), ReadBrindleDatabase);
      m_regions.push_back(region);
    }
  }
  // As a result the sky does not depend on which setting DefaultWeather names, nor on the regions,
  // whose sky type the blend does not read.
  m_defaultSettings.skyType = sky;
  // A file that opens but has no DefaultWeather object also counts as not found, which sends the
  // constructor on to the default file.
  return found;
}

// ---- every frame ----

void gmWeatherManager::Update(float timeStep) {
  // The blend has to run first: it produces the currentWind and m_prevailingWindDirection that the
  // wind step reads and the currentBlur that the blur step copies out.
  UpdateCurrentWeatherRegion();
  UpdateWindSettings(timeStep);
  UpdateBlurSettings();
}

void gmWeatherManager::UpdateCurrentWeatherRegion() {
  // ComputeBlendList only appends, so without this the previous frame's entries would stay and
  // distort the weights.
  m_blends.clear();
  const mlVector3D camera = gmCameraScriptUtil::View0CameraPosition();
  ComputeBlendList(camera, m_blends);
  BlendCurrentSettings(m_blends);
  ReportRegions(camera);
  // The record is copied from the table again per frame, so a change made to the table shows up at
  // once, while a change made directly to currentSky is overwritten.
  currentSky = s_weatherSettings_SkyType[m_defaultSettings.skyType];
  InitialiseSky();
  // The wind the sound hears before the first frame: the level's (the blend has not run, so calm), not the
  // noise's values at construction.
  UpdateWindSettings(0.0f);
}

// Keeps one bit per region, so being inside regions 0 and 2 gives 1 + 4 = 5. Comparing that with
// the last reported mask limits the output to changes of the set; a mere change of weight prints
// nothing.
void gmWeatherManager::ReportRegions(const mlVector3D& camera) {
  // One line whenever the camera comes into a region or leaves one: the settings it blends and their weights.
  unsigned int inside = 0;
  for (const gmWeatherRegionBlend& blend : m_blends) {
    // Blend entries do not carry a region index, so they are matched by setting pointer and wind
    // direction. The exact float comparison works because the direction was copied from the
    // region. The default entry matches no region, since it points at m_defaultSettings and not
    // into m_namedSettings. Regions past the first 32 have no bit.
    for (std::size_t i = 0; i < m_regions.size() && i < 32; ++i)
      if (blend.setting == m_regions[i].setting && blend.prevailingWindDirection == m_regions[i].prevailingWindDirection)
        inside |= 1u << i;
  }
  if (inside == m_reportedRegions) return;
  m_reportedRegions = inside;
  char line[512];
  int at = std::snprintf(line, sizeof line, "gmWeatherManager: camera at (%.1f, %.1f):", camera.x, camera.y);
  for (const gmWeatherRegionBlend& blend : m_blends) {
    // snprintf returns the length it would have needed, so after a cut `at` can pass the end of
    // the buffer. Stopping here keeps the subtraction below from wrapping round to a huge size.
    if (at < 0 || at >= static_cast<int>(sizeof line)) break;
    at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), " \"%s\" %.2f", blend.setting->name.c_str(),
                        blend.weight);
  }
  // The newline is sent on its own, so it survives even when the line was cut to the buffer size.
  qorPlatformOutputDebugString(line);
  qorPlatformOutputDebugString("\n");
}

// Appends one entry per region in reach and brings the weights to a sum of 1, which the blend
// relies on. Distance is horizontal; the camera's height plays no part.
void gmWeatherManager::ComputeBlendList(const mlVector3D& position, std::vector<gmWeatherRegionBlend>& blends) const {
  float total = 0.0f;
  for (const gmWeatherRegion& region : m_regions) {
    const float dx = region.centre.x - position.x;
    const float dy = region.centre.y - position.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The negated form also skips a region whose distance or radii are NaN.
    if (!(d < region.innerRadius + region.falloffDistance)) continue;
    // Full weight inside the inner radius, then a straight line down to 0. With an inner radius
    // and falloff of 100 each, a camera 150 away gets 1 - 50 / 100 = 0.5. With a falloff of 0,
    // whatever passes the test above lies within the inner radius, so the division is not reached.
    const float weight = d <= region.innerRadius ? 1.0f : 1.0f - (d - region.innerRadius) / region.falloffDistance;
    blends.push_back({region.setting, weight, region.prevailingWindDirection});
    total += weight;
  }
  // The level's default fills what the regions leave over: a single region at 0.5 leaves it the
  // other 0.5, and with no region in reach it gets 1.
  if (total < 1.0f) {
    blends.push_back({&m_defaultSettings, 1.0f - total, m_defaultWindDirection});
  } else {
    // Overlapping regions share the total, so weights of 1 and 0.5 become about 0.67 and 0.33. The
    // total is at least 1 here, so the division is well defined.
    for (gmWeatherRegionBlend& blend : blends) blend.weight /= total;
  }
}

// Mixes the table records that the listed settings point to, weight by weight, into the current
// records, then works out the prevailing wind heading. It needs weights that sum to 1, as
// ComputeBlendList leaves them.
void gmWeatherManager::BlendCurrentSettings(const std::vector<gmWeatherRegionBlend>& blends) {
  using namespace gmWeatherManagerImpl;
  const gxColor opaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);
  const gxColor zero(0.0f, 0.0f, 0.0f, 0.0f);
  // The resets from here on clear last frame's values, since the loop below builds the mixture up
  // inside these same records.
  currentFog = gmFogSettings{};
  currentGroundMist = gmGroundMistSettings{0.0f, 0.0f};
  currentLensFilter.color = zero;
  currentLensFilter.contrast = 0.0f;
  currentSnow = gmSnowSettings{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  currentWind = gmWindSettings{};
  currentMist.particleCount = 0;
  currentMist.alpha = 0.0f;
  currentMist.color = opaqueBlack;
  currentMist.verticalDriftSpeed = 0.0f;
  currentRain.color = opaqueBlack;
  currentRain.fallSpeed = 0.0f;
  currentRain.particleCount = 0;
  mlVector3D direction(0.0f, 0.0f, 0.0f);
  // Blur is one record for the whole level and is not mixed by region. LoadLevelSettings checks
  // the index when it reads one.
  currentBlur = s_weatherSettings_BlurType[m_levelBlurType];

  for (const gmWeatherRegionBlend& blend : blends) {
    const float w = blend.weight;
    const gmWeatherSettings& s = *blend.setting;
    const gmGroundMistSettings& groundMist = s_weatherSettings_GroundMistType[s.groundMistType];
    Blend<float>(w, currentGroundMist.opacity, groundMist.opacity);
    Blend<float>(w, currentGroundMist.animationSpeed, groundMist.animationSpeed);
    const gmLensFilterSettings& lens = s_weatherSettings_LensFilterType[s.lensFilterType];
    Blend<gxColor>(w, currentLensFilter.color, lens.color);
    Blend<float>(w, currentLensFilter.contrast, lens.contrast);
    const gmMistSettings& mist = s_weatherSettings_MistType[s.mistType];
    Blend<int>(w, currentMist.particleCount, mist.particleCount);
    Blend<float>(w, currentMist.alpha, mist.alpha);
    Blend<float>(w, currentMist.verticalDriftSpeed, mist.verticalDriftSpeed);
    Blend<gxColor>(w, currentMist.color, mist.color);
    const gmRainSettings& rain = s_weatherSettings_RainType[s.rainType];
    Blend<int>(w, currentRain.particleCount, rain.particleCount);
    Blend<float>(w, currentRain.fallSpeed, rain.fallSpeed);
    Blend<gxColor>(w, currentRain.color, rain.color);
    const gmSnowSettings& snow = s_weatherSettings_SnowType[s.snowType];
    Blend<float>(w, currentSnow.density, snow.density);
    Blend<float>(w, currentSnow.descentSpeed, snow.descentSpeed);
    Blend<float>(w, currentSnow.gustAmplitude, snow.gustAmplitude);
    Blend<float>(w, currentSnow.focusDistance, snow.focusDistance);
    Blend<float>(w, currentSnow.focusZOffset, snow.focusZOffset);
    const gmWindSettings& wind = s_weatherSettings_WindType[s.windType];
    Blend<float>(w, currentWind.directionVarianceDegrees, wind.directionVarianceDegrees);
    Blend<float>(w, currentWind.directionChangeTime, wind.directionChangeTime);
    Blend<float>(w, currentWind.speedMinKmh, wind.speedMinKmh);
    Blend<float>(w, currentWind.speedMaxKmh, wind.speedMaxKmh);
    Blend<float>(w, currentWind.speedChangeTime, wind.speedChangeTime);
    const float a = blend.prevailingWindDirection * kDegreesToRadians;
    // Headings are averaged as vectors, because averaging the degrees fails across north: 350 and
    // 10 would give 180, while the vectors give 0. Sine goes to x and cosine to y, so 0 points
    // along +y and 90 along +x.
    direction.x += w * std::sin(a);
    direction.y += w * std::cos(a);
  }

  bool opposite = false;
  // Two exactly opposite winds are a special case: their vectors cancel at equal weights, and at
  // other weights the sum would just snap to the stronger one instead of turning gradually.
  if (blends.size() == 2) {
    const float first = NonNegativeDegrees(blends[0].prevailingWindDirection);
    const float second = NonNegativeDegrees(blends[1].prevailingWindDirection);
    const float difference = first - second;
    if (difference == 180.0f || difference == -180.0f) {
      // Slides from the second heading to the first as the first one's weight grows. With 270 at
      // weight 0.25 and 90 at 0.75, the difference is 180 and the result is 90 + 45 = 135 degrees.
      m_prevailingWindDirection = kDegreesToRadians * (second + blends[0].weight * difference);
      opposite = true;
    }
  }
  // atan2 takes x first to match the sine and cosine layout above, so (1, 0) gives 90 degrees. If
  // the sum can't be normalised, the heading from before is kept.
  if (!opposite && direction.NormaliseSafe()) m_prevailingWindDirection = std::atan2(direction.x, direction.y);
  m_prevailingWindDirection = WrapRadians(m_prevailingWindDirection);

  // A camera far from every region, or a fuzzed weight, must not leave the particle count out of range.
  if (currentRain.particleCount < 0) currentRain.particleCount = 0;
  if (currentRain.particleCount > c_maxRainParticleCount) currentRain.particleCount = c_maxRainParticleCount;

  // This comes last because the loop has just written the blended lens filter; while blur is
  // suspended, the default filter replaces it.
  if (blurSuspended) currentLensFilter = c_defaultLensFilterType;
}

// Reshapes both noise sources from currentWind, then advances them by timeStep. The settings go
// first so that the step already uses this frame's values.
void gmWeatherManager::UpdateWindSettings(float timeStep) {
  using namespace gmWeatherManagerImpl;
  m_speedNoise.SetPeriod(currentWind.speedChangeTime);
  const float lower = currentWind.speedMinKmh * kKmhToMetresPerSecond;
  const float upper = currentWind.speedMaxKmh * kKmhToMetresPerSecond;
  m_speedNoise.SetBounds(lower, upper);
  // The range is expressed as a centre and a swing around it: 18 to 54 km/h is about 5 to 15 m/s,
  // giving an amplitude of 5 and a centre of 10.
  m_speedNoise.SetAmplitude((upper - lower) / 2.0f);
  m_speedNoise.SetCentre((upper + lower) / 2.0f);

  m_directionNoise.SetPeriod(currentWind.directionChangeTime);
  const float v = currentWind.directionVarianceDegrees * kDegreesToRadians;
  // The direction noise is symmetric about 0, so a variance of 30 degrees swings the wind up to 30
  // either side of the prevailing heading, which is added below.
  m_directionNoise.SetBounds(-v, v);
  m_directionNoise.SetAmplitude(v);
  m_directionNoise.SetCentre(0.0f);

  m_windSpeed = m_speedNoise.GetCentre() + m_speedNoise.Advance(timeStep);
  m_windAngle = m_directionNoise.GetCentre() + m_directionNoise.Advance(timeStep) + m_prevailingWindDirection;
  // The global copy is written last because GetWindVelocity reads both m_windSpeed and
  // m_windAngle.
  g_gmWeatherManager_windVelocity = GetWindVelocity();
}

// The angle is a sum of noise and heading and is stored unwrapped, so it is normalised before it
// goes to the fast sine and cosine. The axes match BlendCurrentSettings: 0 is +y, a quarter turn
// is +x, and z stays 0.
mlVector3D gmWeatherManager::GetWindDirection() const {
  const float a = mlAngleNormalise(m_windAngle);
  return mlVector3D(mlSinFast(a), mlCosFast(a), 0.0f);
}

// Scales the horizontal direction by the speed in metres per second, so the wind has no vertical
// part.
mlVector3D gmWeatherManager::GetWindVelocity() const {
  const mlVector3D d = GetWindDirection();
  return mlVector3D(m_windSpeed * d.x, m_windSpeed * d.y, 0.0f);
}

// Copies currentSky to the shader lighting, so currentSky has to be set before the call; the
// constructor and the per-frame update both do so.
void gmWeatherManager::InitialiseSky() {
  gmShaderLighting& l = gmShaderLighting::Get();
  const gmSkySettings& s = currentSky;
  l.ambientIntensity = s.ambientIntensity;
  l.diffuseIntensity = s.diffuseIntensity;
  l.shadowAmbient = s.shadowAmbientIntensity;
  l.shadowDiffuse = s.shadowDiffuseIntensity;
  l.backLightColour = s.backlightColor;
  l.diffuseColour = s.diffuseLightColor;
  l.reflectiveIntensity = s.reflectiveIntensity;
  l.shadowReflectiveIntensity = s.reflectiveShadowReflectiveIntensity;
  l.reflectiveAmbientIntensity = s.reflectiveAmbientIntensity;
  l.reflectiveDiffuseIntensity = s.reflectiveDiffuseIntensity;
  l.reflectiveShadowAmbient = s.reflectiveShadowAmbientIntensity;
  l.reflectiveShadowDiffuse = s.reflectiveShadowDiffuseIntensity;
  l.reflectiveBackLightColour = s.reflectiveBacklightColor;
  l.reflectiveDiffuseColour = s.reflectiveDiffuseLightColor;
  // The four colours exist both in gmShaderLighting and as separate globals, and have to be
  // written together to stay equal.
  g_gmShader_backlightColor = s.backlightColor;
  g_gmShader_diffuseLightColor = s.diffuseLightColor;
  g_gmShader_refl_backlightColor = s.reflectiveBacklightColor;
  g_gmShader_refl_diffuseLightColor = s.reflectiveDiffuseLightColor;
}

void gmWeatherManager::UpdateBlurSettings() {
  // While blur is suspended, the blur globals keep whatever values they hold, and the level's
  // settings come back on the first update after it ends.
  if (blurSuspended) return;
  namespace blur = gxRenderSurfaceBlurEffects;
  const gmBlurSettings& s = currentBlur;
  // With automatic weighting on, the weight in use is left alone, so that this per-frame copy does
  // not overwrite it with the fixed value.
  if (!s.automaticTreeEffectWeighting) blur::g_feedbackEffectWeight = s.feedbackEffectWeight;
  blur::g_highlightLevel = s.highlightLevel;
  g_automaticTreeEffectWeightMin = s.automaticTreeEffectWeightMin;
  g_automaticTreeEffectWeightMax = s.automaticTreeEffectWeightMax;
  g_automaticTreeEffectWeighting = s.automaticTreeEffectWeighting;
  g_automaticTreeEffectDirectionLighting = s.automaticTreeEffectDirectionLighting;
  // Converting a float beyond the range of int is undefined, so the value is held to plus or minus
  // one billion first and then cut towards zero: 2.7 becomes 2. NaN needs its own test, because
  // fmin returns the other argument for it and would yield one billion instead of 0.
  blur::g_spectrumLevel = static_cast<int>(std::fmax(-1.0e9f, std::fmin(1.0e9f, std::isnan(s.spectrumLevel) ? 0.0f : s.spectrumLevel)));
  blur::g_blurLevelCount = static_cast<int>(std::fmax(-1.0e9f, std::fmin(1.0e9f, std::isnan(s.blurLevelCount) ? 0.0f : s.blurLevelCount)));
  blur::g_blurPassCount = s.blurPassCount;
  blur::g_backgroundSceneBrightness = s.backgroundSceneBrightness;
  blur::g_blurCoordinateSystem = s.blurCoordinateSystem;
  blur::g_resampleBothWays = s.resampleBothWays;
  blur::g_rotate90BeforeBlur = s.rotate90BeforeBlur;
}
