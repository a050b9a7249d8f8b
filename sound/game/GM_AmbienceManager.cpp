/*
 * Builds a level's ambiences from its sound database and runs them as one group. Initialise only
 * creates them; the first Update that is neither suspended nor paused starts them, and later ones
 * pass the time on, refresh the vegetation figures and move the master volume towards its target.
 * Suspend stops the group and marks it as not started, so it goes through the starting Update
 * again. The manager owns the ambiences and stops each one before deleting it.
 */
#include "sound/game/GM_AmbienceManager.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_AmbienceNoise.h"
#include "sound/game/GM_AmbienceSpline.h"
#include "sound/game/GM_AmbienceUnPhasePL2.h"
#include "sound/game/GM_AmbienceUnPhasePL2Box.h"
#include "sound/game/GM_AreaRandomSequence.h"
#include "sound/game/GM_AreaRandomSound.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_WindGenerator.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"

#include <cmath>

namespace gmAmbienceManagerImpl {

// The level sound database's objects that can carry an ambience.
const char* const kAmbienceObjectTypes[] = {"SoundPoint", "SoundBox", "SoundSpline"};
// The wind's bluster factor and the splines' sphere radii.
constexpr int kWindBluster = 0;
constexpr float kWideSplineRadius = 100.0f;
constexpr float kNarrowSplineRadius = 10.0f;
// The noise clock frequencies of rain (kind 12) and surf (kind 13).
constexpr unsigned int kRainNoiseClock = 48;
constexpr unsigned int kSurfNoiseClock = 47;

bool IsAmbienceObject(const dbObject& object) {
  for (const char* type : kAmbienceObjectTypes)
    if (object.GetTypeName() == type) return true;
  return false;
}

// Callers carry on without a return after this, so qorFatalErrorMinimal must not come back.
[[noreturn]] void Fatal(const char* line) {
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

}  // namespace gmAmbienceManagerImpl

gmAmbienceManager* gmAmbienceManager::s_instance = nullptr;

// Both master volumes begin equal, so no ramp runs until the target changes. With the reciprocal
// at 1, the density is the plain tree count until a start has worked it out from a radius.
gmAmbienceManager::gmAmbienceManager()
    : m_started(false),
      m_suspended(false),
      m_currentMasterVolume(1.0f),
      m_targetMasterVolume(1.0f),
      m_vegetationCount(-1),
      m_previousVegetationCount(-1),
      m_vegetationDensity(0.0f),
      m_reciprocalPromotionRadiusSquared(1.0f) {}

gmAmbienceManager::~gmAmbienceManager() {
  DeleteAmbiences();
}

void gmAmbienceManager::DeleteAmbiences() {
  // Each is stopped first: its voices may still follow its position behaviours.
  for (gmAmbience* ambience : m_ambiences) {
    ambience->Stop();
    delete ambience;
  }
  // The pointers are dangling by now; emptying the list also makes a second call harmless.
  m_ambiences.clear();
}

void gmAmbienceManager::Startup() {
  if (s_instance) gmAmbienceManagerImpl::Fatal("gmAmbienceManager::Startup: the manager exists already\n");
  s_instance = new gmAmbienceManager();
}

void gmAmbienceManager::Shutdown() {
  if (!s_instance) gmAmbienceManagerImpl::Fatal("gmAmbienceManager::Shutdown: the manager was not started\n");
  // The destructor stops and deletes the ambiences, and s_instance still points to the manager
  // while it does.
  delete s_instance;
  s_instance = nullptr;
}

// Makes the ambience for a kind number and hands it to the caller, who owns it. Several kinds
// share a class and differ only in constructor values, as 2, 8 and 10 do. A number without a case,
// such as 1, gives null, and Initialise then skips the object.
gmAmbience* gmAmbienceManager::InitialiseAmbienceType(int kind, const dbObject* object) {
  using namespace gmAmbienceManagerImpl;
  gmAmbience* ambience = nullptr;
  int bluster = kWindBluster;
  float radius = 0.0f;
  void* parameter = nullptr;
  switch (kind) {
    case 0:
      ambience = new gmWindGenerator();
      parameter = &bluster;
      break;
    case 2:
      ambience = new gmAreaRandomSound(5.0f, 100.0f, 0.5f, 5.0f);
      break;
    case 3:
      ambience = new gmAreaRandomSequence(5.0f, 100.0f, 0.5f, 8.0f);
      break;
    case 4:
      ambience = new gmAmbienceUnPhasePL2();
      break;
    case 5:
      ambience = new gmAmbienceUnPhasePL2Box(false);
      break;
    case 6:
    case 7:
      ambience = new gmAmbienceSpline();
      radius = kind == 6 ? kWideSplineRadius : kNarrowSplineRadius;
      parameter = &radius;
      break;
    case 8:
      ambience = new gmAreaRandomSound(25.0f, 100.0f, 2.5f, 5.0f);
      break;
    case 9:
      ambience = new gmAreaRandomSequence(25.0f, 100.0f, 2.5f, 8.0f);
      break;
    case 10:
      ambience = new gmAreaRandomSound(15.0f, 100.0f, 4.0f, 15.0f);
      break;
    case 11:
      ambience = new gmAmbienceUnPhasePL2Box(true);
      break;
    case 12:
    case 13:
      ambience = new gmAmbienceNoise();
      // Both clocks are globals, not settings of one ambience: the last object of kind 12 or 13 to
      // be created decides them for all.
      g_auNoiseClock0Frequency = g_auNoiseClock1Frequency = kind == 12 ? kRainNoiseClock : kSurfNoiseClock;
      break;
    default:
      return nullptr;
  }
  // `parameter` may point at a local of this function, so an ambience has to read the value during
  // this call and not keep the pointer.
  ambience->Initialise(object, parameter);
  ambience->SetKind(kind);
  return ambience;
}

// Adds to the list without emptying it, so a repeated call needs DeleteAmbiences first. A level
// without a sound database simply gets no ambiences.
void gmAmbienceManager::Initialise() {
  const gmSoundLevelInfo* info = gmSoundLevelInfo::Instance();
  dbDatabase* database = info ? info->GetSoundLevelDB() : nullptr;
  if (!database) return;
  for (dbObject* object = database->GetFirstObjectNI(); object; object = database->GetNextObjectNI(object)) {
    if (!gmAmbienceManagerImpl::IsAmbienceObject(*object)) continue;
    const int kind = dbUtil::Get(object, "Ambience", -1);
    if (kind == -1) continue;
    if (gmAmbience* ambience = InitialiseAmbienceType(kind, object)) m_ambiences.push_back(ambience);
  }
}

bool gmAmbienceManager::HasEcosystem() const {
  int trees = 0;
  float radius = 0.0f;
  auto getTrees = gmSoundSystem3::Hooks().getEcosystemTrees;
  return getTrees && getTrees(trees, radius);
}

// A density exactly on a threshold counts as the denser class.
float gmAmbienceManager::GetVegetationFactor() const {
  if (m_vegetationDensity < kSparseDensity) return kSparseFactor;
  if (m_vegetationDensity < kMediumDensity) return kMediumFactor;
  return kDenseFactor;
}

void gmAmbienceManager::Update(float dt) {
  const gmSoundSystem3* system = gmSoundSystem3::Instance();
  if (m_suspended || (system && system->GetPauseState() != gmSoundSystem3::SoundPauseState_None)) return;
  int trees = 0;
  float radius = 0.0f;
  auto getTrees = gmSoundSystem3::Hooks().getEcosystemTrees;
  const bool ecosystem = getTrees && getTrees(trees, radius);
  if (!m_started) {
    // The radius is taken only at a start, and a zero radius keeps the earlier value instead of
    // dividing by zero. A radius of 50 gives 1/2500, so 200 trees make a density of 0.08.
    if (ecosystem && radius > 0.0f) m_reciprocalPromotionRadiusSquared = 1.0f / (radius * radius);
    for (gmAmbience* ambience : m_ambiences) ambience->Start();
    m_started = true;
    return;
  }
  // Without an ecosystem the counts and the density keep their last values.
  if (ecosystem) {
    m_previousVegetationCount = m_vegetationCount;
    m_vegetationCount = trees;
    m_vegetationDensity = static_cast<float>(trees) * m_reciprocalPromotionRadiusSquared;
  }
  for (gmAmbience* ambience : m_ambiences) ambience->Update(dt);

  const float master =
      gmAmbience::StepTowards(m_currentMasterVolume, m_targetMasterVolume, kMasterRampStep, kMasterRampThreshold);
  // The exact comparison works because StepTowards returns `current` untouched once it has
  // settled; the ambiences hear of the volume only when it moves.
  if (master == m_currentMasterVolume) return;
  m_currentMasterVolume = master;
  for (gmAmbience* ambience : m_ambiences) ambience->UpdateMasterVolume(m_currentMasterVolume);
}

void gmAmbienceManager::Suspend() {
  for (gmAmbience* ambience : m_ambiences) ambience->Stop();
  m_suspended = true;
  // Makes the first Update after the suspension call Start again, instead of updating stopped
  // ambiences.
  m_started = false;
}
