/*
 * Holds the level's environment settings in a single instance and fills them in two passes:
 * SetDefaults writes every member, then LoadState reads the database objects over them, choosing a
 * reader by object type. Detail level distances are not kept here but go straight to the
 * gmDetailLevels holder and the scene nodes. Clip range and fog reach the camera and scene only
 * through ApplyClipRange and ApplyFog, so those must be called again after a load or a reset.
 */
#include "game/render/lighting/GM_VisualEnvironmentState.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/flow/UT_Gather.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/shadows/GM_CompressedShadowMap.h"
#include "game/render/scenes/GM_DetailLevels.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFog.h"
#include "graphics/scene/GX_SceneFogPS2.h"
#include "graphics/scene/GX_SceneNode.h"

#include <string>

gmVisualEnvironmentState* gmVisualEnvironmentState::s_instance = nullptr;

namespace gmVisualEnvironmentStateImpl {

const gxColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const gxColor kGrey(0.5f, 0.5f, 0.5f, 1.0f);
const gxColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// An unlimited detail level: no distance in the holder, a tenth of the largest float in the scene.
void SetDetailLevel(int level, bool unlimited, float distance) {
  if (gmDetailLevels* levels = gmDetailLevels::GetInstance()) {
    gmDetailLevels::ViewDistance& entry = levels->GetViewDistance(static_cast<unsigned int>(level));
    entry.unlimited = unlimited;
    entry.distance = unlimited ? 0.0f : distance;
  }
  // The scene nodes get their distance even when there is no gmDetailLevels holder.
  gxSceneNode::SetDetailLevelViewDistance(level,
                                          unlimited ? gmVisualEnvironmentState::c_unlimitedViewDistance : distance);
}

}  // namespace gmVisualEnvironmentStateImpl

gmVisualEnvironmentState::gmVisualEnvironmentState() {
  SetDefaults();
}

void gmVisualEnvironmentState::Startup() {
  // Deleting first lets Startup be called again for a fresh state; pointers to the old instance
  // are invalid afterwards.
  delete s_instance;
  s_instance = new gmVisualEnvironmentState;
}

void gmVisualEnvironmentState::Shutdown() {
  delete s_instance;
  // Without the null, a later Startup or second Shutdown would delete the same object twice.
  s_instance = nullptr;
}

// The members have no initialisers in the class, so the constructor relies on this to give each
// one a value. A new member needs its default here.
void gmVisualEnvironmentState::SetDefaults() {
  using namespace gmVisualEnvironmentStateImpl;
  m_snowDensity = 0.0f;
  m_hasMist = false;
  m_hasRain = false;
  m_shadowColor = kBlack;
  m_skyColor = kGrey;
  m_sunHeading = 3.1415927f;
  m_sunPitch = 0.7853982f;
  // The direction is the X axis turned by the heading and pitch, here pi and pi / 4, that is half
  // a turn and 45 degrees. It has to follow the two angles it is computed from.
  m_sunDirection = mlQuaternionFromHeadingPitchBank(m_sunHeading, m_sunPitch, 0.0f).TransformVectorX();
  m_fogType = 0;
  m_fogColor = kGrey;
  m_fogVisibility = 0.0f;
  m_fogNearRatio = 0.5f;
  m_fogMinTransparency = 0.0f;
  m_fogMaxTransparency = 1.0f;
  m_smoothFogTable = true;
  m_smoothFogEntryCount = 50;
  m_smoothFogZeroCount = 0;
  m_drawSun = false;
  m_sunCoreColor = kWhite;
  m_sunGlareColor = kWhite;
  m_sunSpikeColor = kWhite;
  m_hasEcoSystem = false;
  m_hasGrassShader = true;
  m_hasPlanetaryGravity = false;
  m_nearClip = 0.5f;
  m_farClip = 20000.0f;
  // These distances live outside this object, so without the loop the limits of an earlier level
  // would stay in force.
  for (int level = 0; level < gxSceneNode::GetDetailLevelCount(); ++level) SetDetailLevel(level, true, 0.0f);
}

bool gmVisualEnvironmentState::LoadState(const qorString& directory) {
  // The schema lies at the data root: loaded first, the database's include finds it.
  dbDictionaryManager::LoadDictionary(c_dictionaryFile);
  dbDatabase database;
  if (!utLoadDatabase(&database, directory + c_BrindleFile_Environment, false, false)) return true;
  for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr;
       object = database.GetNextObjectNI(object)) {
    // Objects of other types are skipped. Several objects of one type are read in turn into the
    // same members.
    const qorString& type = object->GetTypeName();
    if (type == c_BrindleType_Weather)
      ReadWeather(*object);
    else if (type == c_BrindleType_Misc)
      ReadMisc(*object);
    else if (qorStringCompare(type, c_brindleTypeName_LODInfo) == 0)
      ReadDetailLevels(*object);
  }
  return true;
}

void gmVisualEnvironmentState::ReadWeather(const dbObject& object) {
  using namespace gmVisualEnvironmentStateImpl;
  // Passing the member itself as the fallback keeps its present value when the object has no such
  // entry.
  m_shadowColor = utGather(object, "ShadowColor", m_shadowColor, false);
  m_skyColor = utGather(object, "SkyColor", m_skyColor, false);
  m_snowDensity = utGather(object, "SnowDensity", m_snowDensity);
  m_hasMist = utGather(object, "HasMist", m_hasMist);
  m_hasRain = utGather(object, "HasRain", m_hasRain);
  // The angles are not read from the object, so this yields the direction of the default angles
  // again and replaces one given earlier through SetSunDirection.
  m_sunDirection = mlQuaternionFromHeadingPitchBank(m_sunHeading, m_sunPitch, 0.0f).TransformVectorX();
  // From here to DrawSun the fallbacks are constants, not the members, and some differ from
  // SetDefaults. A weather object without FogVisibility gives 10000 instead of 0, and one without
  // FogStart gives 0.1 instead of 0.5.
  m_fogType = utGatherEnum(object, "FogType", 0);
  m_fogColor = utGather(object, "FogColor", kGrey, false);
  m_fogVisibility = utGather(object, "FogVisibility", 10000.0f);
  m_fogNearRatio = utGather(object, "FogStart", 0.1f);
  m_fogMinTransparency = utGather(object, "FogMinTransparency", 0.0f);
  m_fogMaxTransparency = utGather(object, "FogMaxTransparency", 1.0f);
  m_smoothFogTable = utGather(object, "SmoothFogTable", true);
  m_smoothFogEntryCount = utGather(object, "SmoothFogEntryCount", 50);
  m_smoothFogZeroCount = utGather(object, "SmoothFogZeroCount", 0);
  // A weather object that does not mention the sun turns it on, while a level with no weather
  // object keeps the default of false.
  m_drawSun = utGather(object, "DrawSun", true);
  m_sunCoreColor = utGather(object, "SunCoreColor", m_sunCoreColor, false);
  m_sunGlareColor = utGather(object, "SunGlareColor", m_sunGlareColor, false);
  m_sunSpikeColor = utGather(object, "SunSpikeColor", m_sunSpikeColor, false);
}

// Each value falls back to its member, so an object may give just the entries it wants to change.
void gmVisualEnvironmentState::ReadMisc(const dbObject& object) {
  m_hasEcoSystem = utGather(object, "HasEcoSystem", m_hasEcoSystem);
  m_hasGrassShader = utGather(object, "HasGrassShader", m_hasGrassShader);
  m_hasPlanetaryGravity = utGather(object, "HasPlanetaryGravity", m_hasPlanetaryGravity);
  m_nearClip = utGather(object, "NearClip", m_nearClip);
  m_farClip = utGather(object, "FarClip", m_farClip);
}

void gmVisualEnvironmentState::ReadDetailLevels(const dbObject& object) {
  using namespace gmVisualEnvironmentStateImpl;
  for (int level = 0; level < gxSceneNode::GetDetailLevelCount(); ++level) {
    // The fallback of -1 marks a missing entry. Level 2 reads "DetailLevelViewDistance_2"; if that
    // is absent or negative the level becomes unlimited, while 0 is a real limit of no distance.
    const float distance =
        utGather(object, qorString(c_brindleDataNamePrefix_DetailLevel) + std::to_string(level).c_str(), -1.0f);
    SetDetailLevel(level, distance < 0.0f, distance);
  }
}

void gmVisualEnvironmentState::ApplyClipRange(gxCamera* camera) const {
  if (camera != nullptr) camera->SetClipRange(m_nearClip, m_farClip);
}

void gmVisualEnvironmentState::ApplyFog(gxScene* scene) const {
  if (scene != nullptr) {
    if (gxSceneEnvironment* environment = scene->GetEnvironment()) {
      gxSceneFog* fog = environment->GetFog();
      // A fog type the graphics library does not know draws no fog.
      const bool known = m_fogType >= gxFogType_None && m_fogType <= gxFogType_Exponential2;
      fog->SetType(known ? static_cast<gxFogType>(m_fogType) : gxFogType_None);
      fog->SetColor(m_fogColor);
      fog->SetVisibility(m_fogVisibility);
      fog->SetFogNearRatio(m_fogNearRatio);
      fog->SetMinTransparency(m_fogMinTransparency);
      fog->SetMaxTransparency(m_fogMaxTransparency);
    }
  }
  // These three are statics shared by all scenes, so they are set even when the scene is null or
  // has no environment.
  gxxSceneFog_PS2::s_smoothFogTable = m_smoothFogTable;
  gxxSceneFog_PS2::s_smoothEntryCount = m_smoothFogEntryCount;
  gxxSceneFog_PS2::s_smoothZeroCount = m_smoothFogZeroCount;
}

mlVector3D gmVisualEnvironmentState::GetSunDirection() const {
  // While a shadow map exists its direction wins, and one set through SetSunDirection does not
  // show here.
  if (const gmCompressedShadowMap* map = gmCompressedShadowMap::s_instance) return map->GetDirectionToSun();
  return m_sunDirection;
}

bool gmVisualEnvironmentState::HasPlanetaryGravity() const {
  if (m_hasPlanetaryGravity) return true;
  // IsStarted comes first so that the configuration is not asked for a label before it has
  // started. A forced setting also wins over SetPlanetaryGravity(false).
  return utGameConfig::IsStarted() && utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("forcePlanetaryGravity"));
}
