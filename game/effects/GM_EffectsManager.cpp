#include "game/effects/GM_EffectsManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/environment/GM_Mist.h"
#include "game/environment/weather/GM_Rain.h"
#include "game/environment/weather/GM_SnowEffect.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/render/renderstates/GM_RenderStateBlockArchive.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/effects/GX_ParticleEmitterBase.h"

gmEffectsManager* gmEffectsManager::s_instance = nullptr;

gmEffectsManager::gmEffectsManager() { s_instance = this; }

gmEffectsManager::~gmEffectsManager() {
  Shutdown();
  if (s_instance == this) s_instance = nullptr;
}

void gmEffectsManager::StartupForLevel() {
  delete s_instance;
  (new gmEffectsManager)->StartupPhaseOne();
}

void gmEffectsManager::ShutdownForLevel() {
  if (s_instance == nullptr) return;
  s_instance->Shutdown();
  delete s_instance;
}

void gmEffectsManager::StartupPhaseOne() {
  // Particle emitters step by the game's fixed frame.
  gxxParticleEmitterBase::SetTimeStep(utLocalisation::GetTimeStep());
  if (m_renderStateBlocks == nullptr) m_renderStateBlocks = new gmRenderStateBlockArchive;
  qorPlatformOutputDebugString("Effects manager: phase one\n");
}

void gmEffectsManager::StartupPhaseTwo() {
  // The level's scheduled objects, made once by the distribution table for the level's episode and drawn by
  // the scene traversal among the effects.
  if (m_scheduledObjects == nullptr) {
    m_scheduledObjects = new gmScheduledObjectArchive;
    if (gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance())
      trees->AttachNode(m_scheduledObjects, gmScheduledObjectArchive::c_managedNodeType);
  }
  // The weather's effect nodes the level's look asks for, drawn among the effects.
  const gmVisualEnvironmentState* look = gmVisualEnvironmentState::s_instance;
  if (m_rain == nullptr && look != nullptr && look->HasRain()) {
    m_rain = new gmRain;
    const gmRainGlobals& g = *gmWeatherManager::GetRainGlobals();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Effects manager: rain, %d patches in a cube of %g, drawn to %g\n", gmRain::c_patchCount,
        static_cast<double>(g.cubeSize), static_cast<double>(g.drawDistance)));
    if (gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance()) trees->AttachNode(m_rain, gmRain::c_managedNodeType);
  }
  if (m_mist == nullptr && look != nullptr && look->HasMist()) {
    m_mist = new gmMist;
    if (gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance()) trees->AttachNode(m_mist, gmMist::c_managedNodeType);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Effects manager: mist, %d particles in a box of %g%s\n", gmMist::c_particleCount,
        static_cast<double>(gmMist::c_boxSize), m_mist->GetTexture() != nullptr ? "" : ", no texture"));
  }
  if (m_snow == nullptr && look != nullptr && look->GetSnowDensity() > 0.0f) {
    m_snow = new gmSnowEffect;
    if (gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance()) trees->AttachNode(m_snow, gmSnowEffect::c_managedNodeType);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Effects manager: snow, %d clusters of %d flakes%s\n", m_snow->GetMeshCount(), gmSnowEffect::c_flakeCount,
        m_snow->GetTexture() != nullptr ? "" : ", no texture"));
  }
  qorPlatformOutputDebugString("Effects manager: phase two\n");
}

void gmEffectsManager::Update() {
  ++m_updates;
  // The level's scheduled objects (its decal sets) age by the fixed frame, then the particle pipeline
  // manager is stepped (its effects are advanced by the components that own them).
  if (m_scheduledObjects != nullptr) m_scheduledObjects->Update();
  if (m_snow != nullptr) m_snow->Update();
  if (gmParticlePipelineManager* pipelines = gmParticlePipelineManager::GetInstance())
    pipelines->Update(utLocalisation::GetTimeStep());
}

void gmEffectsManager::Shutdown() {
  delete m_renderStateBlocks;
  m_renderStateBlocks = nullptr;
  // Deleting the node takes it out of the scene.
  delete m_scheduledObjects;
  m_scheduledObjects = nullptr;
  delete m_rain;
  m_rain = nullptr;
  delete m_mist;
  m_mist = nullptr;
  delete m_snow;
  m_snow = nullptr;
}
