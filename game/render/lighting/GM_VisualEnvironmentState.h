// The look of the current level: weather, shadow and sky colours, the sun, the fog, the camera's clip range,
// the ecosystem and gravity switches and the view distance of every scene detail level. Defaults at level
// start, then the level's "environment" database.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_Color.h"

class dbObject;
class gxCamera;
class gxScene;

class gmVisualEnvironmentState {
 public:
  static void Startup();
  static void Shutdown();
  static gmVisualEnvironmentState* s_instance;

  void SetDefaults();
  // Reads directory + "environment"; true also when there is no such database (the defaults stay).
  bool LoadState(const qorString& directory);
  void ApplyClipRange(gxCamera* camera) const;
  void ApplyFog(gxScene* scene) const;

  // The level shadow map's sun direction when the level has one, else the state's.
  mlVector3D GetSunDirection() const;
  bool HasEcoSystem() const { return m_hasEcoSystem; }
  bool HasGrassShader() const { return m_hasGrassShader; }
  // Also true whenever the game configuration's "forcePlanetaryGravity" is set.
  bool HasPlanetaryGravity() const;

  float GetSnowDensity() const { return m_snowDensity; }
  bool HasMist() const { return m_hasMist; }
  bool HasRain() const { return m_hasRain; }
  const gxColor& GetShadowColor() const { return m_shadowColor; }
  const gxColor& GetSkyColor() const { return m_skyColor; }
  int GetFogType() const { return m_fogType; }
  const gxColor& GetFogColor() const { return m_fogColor; }
  float GetFogVisibility() const { return m_fogVisibility; }
  float GetFogNearRatio() const { return m_fogNearRatio; }
  float GetFogMinTransparency() const { return m_fogMinTransparency; }
  float GetFogMaxTransparency() const { return m_fogMaxTransparency; }
  bool GetDrawSun() const { return m_drawSun; }
  const gxColor& GetSunCoreColor() const { return m_sunCoreColor; }
  const gxColor& GetSunGlareColor() const { return m_sunGlareColor; }
  const gxColor& GetSunSpikeColor() const { return m_sunSpikeColor; }
  float GetNearClip() const { return m_nearClip; }
  float GetFarClip() const { return m_farClip; }
  // Tests and tools place the sun by hand.
  void SetSunDirection(const mlVector3D& direction) { m_sunDirection = direction; }
  void SetPlanetaryGravity(bool on) { m_hasPlanetaryGravity = on; }

  static constexpr const char* c_BrindleFile_Environment = "environment";
  static constexpr const char* c_dictionaryFile = "environment.tmd";
  static constexpr const char* c_BrindleType_Weather = "Weather";
  static constexpr const char* c_BrindleType_Misc = "Misc";
  static constexpr const char* c_brindleTypeName_LODInfo = "LODInfo";
  static constexpr const char* c_brindleDataNamePrefix_DetailLevel = "DetailLevelViewDistance_";
  // A tenth of the largest float: the scene's view distance of an unlimited detail level.
  static constexpr float c_unlimitedViewDistance = 3.4028235e37f;

 private:
  gmVisualEnvironmentState();
  void ReadWeather(const dbObject& object);
  void ReadMisc(const dbObject& object);
  void ReadDetailLevels(const dbObject& object);

  float m_snowDensity;
  bool m_hasMist;
  bool m_hasRain;
  gxColor m_shadowColor;
  gxColor m_skyColor;
  float m_sunHeading;
  float m_sunPitch;
  mlVector3D m_sunDirection;
  int m_fogType;
  gxColor m_fogColor;
  float m_fogVisibility;
  float m_fogNearRatio;
  float m_fogMinTransparency;
  float m_fogMaxTransparency;
  bool m_smoothFogTable;
  int m_smoothFogEntryCount;
  int m_smoothFogZeroCount;
  bool m_drawSun;
  gxColor m_sunCoreColor;
  gxColor m_sunGlareColor;
  gxColor m_sunSpikeColor;
  bool m_hasEcoSystem;
  bool m_hasGrassShader;
  bool m_hasPlanetaryGravity;
  float m_nearClip;
  float m_farClip;
};
