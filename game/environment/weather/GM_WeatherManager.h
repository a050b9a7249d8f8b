// The level's weather. At level start it reads the weather types database "/WeatherManager.tdb" (the tables,
// the global records and the named settings) and the level's own weather database ("LocalWeather.tdb" in the
// level's folder, else "/DefaultLocalWeather.tdb"): its default setting and the circular weather regions of its
// ground. Every frame it blends the settings of the regions around player 0's camera by weight into the current
// settings, pushes the sky's lighting to the game shaders, runs the wind (a noise about the blended wind into
// g_gmWeatherManager_windVelocity) and hands the level's blur to the full-screen blur effect. The mist, snow,
// rain, the lens filters and the sound read the current settings.
//
// Checked at load, each a fatal error naming the file, the object and the key: an empty or unreadable types
// database, a setting's type index outside its table, the level's "Blur Type" outside the blur table, a rain
// "ParticleCount" above 50 or negative, a "CubeSize" not above 0, and a "Weather Setting" no setting is named.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "game/environment/weather/GM_WeatherNoise.h"
#include "game/environment/weather/GM_WeatherRegion.h"
#include "game/environment/weather/GM_WeatherSettings.h"
#include "game/environment/weather/GM_WeatherTypes.h"

#include <vector>

class dbObject;

class gmWeatherManager {
 public:
  // The rain's patch arrays hold this many patches: a rain type may ask for no more.
  static constexpr int c_maxRainParticleCount = 50;

  gmWeatherManager();
  ~gmWeatherManager();
  gmWeatherManager(const gmWeatherManager&) = delete;
  gmWeatherManager& operator=(const gmWeatherManager&) = delete;

  static gmWeatherManager* GetInstance() { return s_instance; }

  // The frame's update: regions, wind, blur.
  void Update(float timeStep);

  // Reads the weather types database at `path` into the tables, the global records and the named settings;
  // false when it cannot be opened (nothing changes then).
  bool LoadSaveAllWeatherSettings(const qorString& path, ReadOrWriteBrindleDatabase direction);
  void LoadSaveBlurType(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveGroundMistType(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveLensFilterType(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveMistType(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveRainType(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveSkyType(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveSnowType(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveWindType(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveMistGlobals(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveRainGlobals(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveSnowGlobals(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveGroundMistGlobals(dbObject* object, ReadOrWriteBrindleDatabase direction);
  void LoadSaveWeatherSetting(dbObject* object, gmWeatherSettings& setting, ReadOrWriteBrindleDatabase direction);

  // Reads a level weather database: its "DefaultWeather" and "WeatherRegion" objects. False when it cannot be
  // opened or holds no "DefaultWeather".
  bool LoadLevelSettings(const qorString& path);

  // The regions around `position` (x and y) with their weights, the default setting taking what is left.
  void ComputeBlendList(const mlVector3D& position, std::vector<gmWeatherRegionBlend>& blends) const;
  void BlendCurrentSettings(const std::vector<gmWeatherRegionBlend>& blends);
  void UpdateCurrentWeatherRegion();
  void UpdateWindSettings(float timeStep);
  void UpdateBlurSettings();
  void InitialiseSky();

  mlVector3D GetWindVelocity() const;
  mlVector3D GetWindDirection() const;
  float GetWindSpeed() const { return m_windSpeed; }
  float GetWindAngle() const { return m_windAngle; }
  float GetPrevailingWindDirection() const { return m_prevailingWindDirection; }

  // The shared global records; no manager is needed.
  static gmSnowGlobals* GetSnowGlobals() { return &s_weatherSettings_SnowGlobals; }
  static gmRainGlobals* GetRainGlobals() { return &s_weatherSettings_RainGlobals; }
  static gmMistGlobals* GetMistGlobals() { return &s_weatherSettings_MistGlobals; }
  static gmGroundMistGlobals* GetGroundMistGlobals() { return &s_weatherSettings_GroundMistGlobals; }

  const std::vector<gmWeatherSettings>& GetNamedSettings() const { return m_namedSettings; }
  const gmWeatherSettings& GetDefaultSettings() const { return m_defaultSettings; }
  const std::vector<gmWeatherRegion>& GetRegions() const { return m_regions; }
  const std::vector<gmWeatherRegionBlend>& GetBlendList() const { return m_blends; }
  gmBlurType GetLevelBlurType() const { return m_levelBlurType; }
  float GetDefaultWindDirection() const { return m_defaultWindDirection; }

  // The level's name by the episode number ("01_Amazon_1" ... "00_Testbed", else "00_None").
  static const char* LevelNameForEpisode(int episode);

  // The sound's view of the weather: the current rain's patch count, and the wind's direction noise.
  int GetRainParticleCount() const { return currentRain.particleCount; }
  // A wind whose direction does not vary has no period of change: the longest one.
  float GetWindVariationPeriod() const {
    return m_directionNoise.GetUpper() != 0.0f ? m_directionNoise.GetPeriod() : 3.4e37f;
  }
  float GetWindVariationAmplitude() const { return m_directionNoise.GetUpper(); }

  // The current settings, blended every frame (the blur and the sky are the level's and not blended).
  gmBlurSettings currentBlur;
  gmFogSettings currentFog;
  gmLensFilterSettings currentLensFilter;
  gmGroundMistSettings currentGroundMist;
  gmMistSettings currentMist;
  gmRainSettings currentRain;
  gmSkySettings currentSky;
  gmSnowSettings currentSnow;
  gmWindSettings currentWind;
  bool currentFogSky = false;
  // Set while a sensor ability drives the blur itself: the blur globals are left alone and the current lens
  // filter is the default record.
  bool blurSuspended = false;

 private:
  void SetupDefaultWeatherSettings();
  // The named setting of that name (case ignored); a name no setting has is a fatal error naming the file.
  const gmWeatherSettings* FindSetting(const qorString& name, const qorString& file, const char* object) const;
  // The checks of the tables and the settings once the types database is read.
  void CheckTypes(const qorString& file) const;
  void ReportRegions(const mlVector3D& camera);

  static gmWeatherManager* s_instance;

  std::vector<gmWeatherSettings> m_namedSettings;
  gmWeatherSettings m_defaultSettings;
  float m_defaultWindDirection = 0.0f;
  gmWeatherNoise m_speedNoise;
  gmWeatherNoise m_directionNoise;
  std::vector<gmWeatherRegionBlend> m_blends;
  std::vector<gmWeatherRegion> m_regions;
  float m_windAngle = 0.0f;
  float m_prevailingWindDirection = 0.0f;
  float m_windSpeed = 5.5555556f;
  gmBlurType m_levelBlurType = static_cast<gmBlurType>(0);
  // The regions the camera was in at the last report (bit i region i); the first update reports.
  unsigned int m_reportedRegions = ~0u;
};
