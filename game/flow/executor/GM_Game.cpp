/*
 * Builds a level with all its systems, runs its frames and takes it down again. Startup goes
 * through Startup1, Startup2 and Startup3 behind a transition picture, and Shutdown releases what
 * they made, dependants before what they depend on. The inherited loop calls Render and then
 * Update, which takes over pending pause and time-scale requests, steps the systems and handles
 * hub visits and the exit fade. RunHQ suspends the level, runs the registered pre-game and either
 * resumes the level or leaves it to end. Many systems are reached through static instances, so the
 * order of creation and deletion matters.
 */
#include "game/flow/executor/GM_Game.h"

#include "animation/AN_AnimationManager.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/UT_Noise.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "foundation/util/UT_Localisation.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/GM_FMVSystem.h"
#include "game/effects/GM_WarpTransitionEffect.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/environment/GM_BirdieManager.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ui/GM_VibrationManager.h"
#include "game/flow/level/GM_DemoDiscSegmentManager.h"
#include "game/flow/executor/GM_DependancyManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/collision/GM_EcoCollisionSystem.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/player/GM_Player.h"
#include "game/flow/level/GM_LevelManager.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/level/GM_LevelWorldObjects.h"
#include "game/flow/level/GM_LoadingBar.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/flow/level/GM_UberZipCommonManager.h"
#include "game/ui/ingame/GM_UIInGame.h"
#include "game/effects/GM_DetailTextureManager.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_EffectSystem.h"
#include "game/effects/GM_EffectsManager.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffects.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/environment/GM_EcosystemManager.h"
#include "foundation/util/UT_PerformanceCounterManager.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/player/abilities/GM_GizmiteFactory.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_CameraRegionManager.h"
#include "game/render/GM_Immediate.h"
#include "game/render/cameras/GM_CameraScriptOptions.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/render/scenes/GM_DetailLevels.h"
#include "game/render/cameras/GM_ObserverVolumeManager.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/shadows/GM_ShadowManager.h"
#include "game/render/lighting/GM_Sun.h"
#include "game/render/lighting/GM_SunLensFlare.h"
#include "game/flow/UT_DirectoryContext.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/renderstates/GM_RenderStateManager.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/scenes/GM_SubScene.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_Shader.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/device/GX_SimulationFrameCounter.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/effects/GX_WaterEffect.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_DisplayList.h"
#include "collision/PL_CollisionProfiler.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_VisibilityManager.h"
#include "sound/game/GM_AmbienceManager.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "vehicle/RE_CarPhysicsManager.h"
#include "vehicle/RE_GameServices.h"

#include <cmath>

namespace gmGameImpl {

// What the cars ask of the game. A creature travels through the car model as its gmCreatureBase address.
mlVector3D CarUpVector(const mlVector3D& position) {
  const gmGame* game = gmGame::GetInstance();
  return game != nullptr ? game->GetUpVector(position) : mlVector3D(0.0f, 0.0f, 1.0f);
}

// The result is written only when a height is found; on false the caller's struct keeps what it
// held.
bool CarGroundHeight(reGroundHeightResult& result, const mlVector3D& point, const mlVector3D& direction) {
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  gmCollisionSceneHeightResult height;
  if (scene == nullptr || !scene->GetHeightAtPoint(height, point, direction, 0.0f)) return false;
  result.height = height.height;
  result.normal = height.normal;
  return true;
}

gmPlayer* CarFirstPlayer() {
  return gmPlayerManager::IsStarted() ? gmPlayerManager::GetFirstPlayer() : nullptr;
}

void* CarFirstPlayerCreature() {
  gmPlayer* player = CarFirstPlayer();
  // The conversion to gmCreatureBase* has to happen before the pointer becomes void*.
  // CarTakeDamage and CarViewIndex cast back from or compare with exactly that type, and a derived
  // class's own address may differ from its base's.
  gmCreatureBase* creature = player != nullptr ? player->GetCreature() : nullptr;
  return creature;
}

// The figures are those of the first player's character, whichever car asks. With no player, no
// static data or no entry for the character the answer is false and both outputs stay unwritten.
bool CarLandingDamage(float& threshold, float& factor) {
  const gmPlayer* player = CarFirstPlayer();
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* character =
      player != nullptr && data != nullptr ? data->GetHeliantStaticData(player->GetHeliantID()) : nullptr;
  if (character == nullptr) return false;
  threshold = character->m_fallDamageHeight;
  factor = character->m_fallDamageValue;
  return true;
}

void CarTakeDamage(void* creature, const reDamage& damage) {
  if (creature == nullptr) return;
  gmCreatureBase* target = static_cast<gmCreatureBase*>(creature);
  gmDamageDetails details;
  // The source comes as void* like the victim, so whoever fills in the damage must store a
  // gmCreatureBase address there, or null for no attacker.
  details.attacker = static_cast<gmCreatureBase*>(damage.source);
  details.victim = target;
  details.hitType = damage.type;
  details.weaponType = damage.code;
  details.position = damage.position;
  details.amount = damage.amount;
  details.direction = damage.direction;
  details.pushStrength = damage.speed;
  // Read before the damage is applied, so that the trace below can show the health on both sides
  // of the call.
  const float before = target->GetCurrentHealth();
  target->TakeDamage(details);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmGame: the car hands %.2f damage of type 0x%X to creature type 0x%llX, health %.2f -> %.2f\n",
      static_cast<double>(damage.amount), static_cast<unsigned int>(damage.type),
      static_cast<unsigned long long>(target->GetCreatureType()), static_cast<double>(before),
      static_cast<double>(target->GetCurrentHealth())));
}

int CarViewIndex(void* owner) {
  if (!gmPlayerManager::IsStarted()) return 0;
  // GetNextPlayer takes no cursor, so the player manager itself holds the position of this walk;
  // starting another walk inside the loop would disturb it. An owner that no player controls ends
  // up with view 0.
  for (gmPlayer* player = gmPlayerManager::GetFirstPlayer(); player != nullptr; player = gmPlayerManager::GetNextPlayer()) {
    if (static_cast<gmCreatureBase*>(player->GetCreature()) == owner) return player->GetViewIndex();
  }
  return 0;
}

// The entries are matched by position, so their order must follow the members of reGameServices.
// The table is static, which keeps the address given to reSetGameServices valid for as long as the
// cars use it.
const reGameServices s_carServices{&CarUpVector,      &CarGroundHeight, &CarFirstPlayerCreature,
                                   &CarLandingDamage, &CarTakeDamage,   &CarViewIndex};

// The performance manager's modes: loading (start-up, shutdown and the hub) and play.
constexpr qorPerformanceMode kPerformanceModePlay = 0;
constexpr qorPerformanceMode kPerformanceModeLoading = 1;
// The hub suspends every creature type but bit 0's.
constexpr std::uint64_t c_hubSuspendedCreatureTypes = 0x7FFFFFFFEull;

// Entries the default display list holds room for in a level.
constexpr int kDefaultDisplayListEntries = 300;

// The render device's flush kinds the game asks for.
constexpr unsigned int kFlushFrame = 1;
// The kinds are separate bits and can be joined: ShowBlackUntilTheFirstFrame passes 1 | 2, which
// is 3.
constexpr unsigned int kFlushTwoFrames = 2;
constexpr unsigned int kFlushLoading = 4;
// The meta game's state while an episode is played, as the music hears it.
constexpr int kEpisodeState = 1;
// The sky behind the sample level.
constexpr unsigned int kSkyColour = 0xFF4D7399;
constexpr unsigned int kBlack = 0xFF000000;
// The UI data of the game's screens.
constexpr int kUIDataType = 2;
// The input command modes of the front end, the game, and movies and cut scenes.
constexpr int kCommandModeUI = 1;
constexpr int kCommandModeGame = 2;
constexpr int kCommandModeMovie = 3;
constexpr int kEpisodeWithLargeDisplayLists = 7;

// The fallback covers two cases, a configuration that is not started and a label that is missing,
// which shows as a negative index. The integer and enum helpers below treat both cases alike too.
bool ConfigBool(const char* label, bool fallback) {
  if (!utGameConfig::IsStarted()) return fallback;
  const int index = utGameConfig::GetIndexForLabel(label);
  return index < 0 ? fallback : utGameConfig::GetBoolean(index);
}

// Tells a missing label from one that is set to false, which ConfigBool alone cannot do.
bool ConfigHas(const char* label) {
  return utGameConfig::IsStarted() && utGameConfig::GetIndexForLabel(label) >= 0;
}

int ConfigInteger(const char* label, int absent) {
  if (!utGameConfig::IsStarted()) return absent;
  const int index = utGameConfig::GetIndexForLabel(label);
  return index < 0 ? absent : utGameConfig::GetInteger(index);
}

int ConfigEnum(const char* label) {
  if (!utGameConfig::IsStarted()) return 0;
  const int index = utGameConfig::GetIndexForLabel(label);
  return index < 0 ? 0 : utGameConfig::GetEnum(index);
}

// A flush of the render device while it runs.
void Flush(unsigned int flags) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device != nullptr && device->IsRunning()) device->Flush(flags);
}

bool SoundStarted() {
  return gmSoundSystem3::Instance() != nullptr;
}

// A sound frame opened here has to be closed with EndSoundFrame on the same path. Update holds one
// open through most of its work, so code it calls that opens its own frames, as RunHQ does, needs
// Update's frame closed first.
void BeginSoundFrame() {
  if (SoundStarted()) gmSoundSystem3::BeginFrame();
}

void EndSoundFrame() {
  if (SoundStarted()) gmSoundSystem3::EndFrame();
}

// The music's threat scan hears player 0 where it walks.
bool MusicPlayer(mlVector3D& position, float& vehicleSpeed, float& rangeScale) {
  // Without a creature for player 0 the outputs are left unwritten. Otherwise the position is
  // live, while the speed and the range scale are fixed at 0 and 1.
  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  if (player == nullptr) return false;
  position = player->GetPosition();
  vehicleSpeed = 0.0f;
  rangeScale = 1.0f;
  return true;
}

// The glare follows the sun: a level with trees has their collision system publish its direction each frame,
// one without gets it here, or the glare would keep the direction it starts with, straight up the picture.
void PublishSunWithoutTrees() {
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  const gmEcoCollisionSystem* trees = scene != nullptr ? scene->GetEcoCollisionSystem() : nullptr;
  // A tree system that exists but has not been started counts as no trees, since it would not
  // publish the direction either.
  if (trees == nullptr || !trees->IsStarted()) gmEcoCollisionSystem::PublishSunDirection();
}

// The loading screen gives the display back to the device, whose buffers still hold what was cleared there
// under it (the sky's plain blue): the flush after it clears them to black, where the level's fade-in begins,
// and the sky colour comes back for the level's own frames.
void ShowBlackUntilTheFirstFrame() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) {
    Flush(kFlushFrame);
    return;
  }
  // The cast passes the same 32 bits as a signed value, because the render state takes an int and
  // the colour's top bit is set.
  device->SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(kBlack));
  Flush(kFlushFrame | kFlushTwoFrames);
  device->SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(kSkyColour));
}

}  // namespace gmGameImpl

gmGame* gmGame::s_instance = nullptr;
gmGame::PreGame gmGame::s_preGame;
bool gmGame::s_warpGateTransitionRunning = false;
float gmGame::s_elapsedTimePlaying = 0.0f;

// The half frame rate is chosen here because Startup reads the time step from utLocalisation later
// and keeps it for the whole level. Vertex and face sets may be deleted unless the configuration
// enables wireframe.
gmGame::gmGame() {
  s_instance = this;
  utLocalisation::SetHalfFrameRate(true);
  g_gxInternal_allowDeletionOfVertexSetsAndFaceSets = !gmGameImpl::ConfigBool("enableWireframe", false);
}

gmGame::~gmGame() {
  // Cleared only if it still points here: a game constructed before this one is destroyed has
  // already put its own address in s_instance.
  if (s_instance == this) s_instance = nullptr;
}

void gmGame::SetPreGame(const PreGame& preGame) {
  // The struct is copied. RunHQ uses it only when start, execute and finish are all set; a partly
  // filled one counts as none.
  s_preGame = preGame;
}

void gmGame::StartWarpGateTransition() {
  // The flag makes repeated starts harmless, so RunHQ and Shutdown can both ask for the picture
  // without knowing whether it is already up.
  if (s_warpGateTransitionRunning) return;
  if (gmGameImpl::ConfigBool("warpGateTransition", false)) {
    // The DMA buffers are taken before the effect starts and, in StopWarpGateTransition, given
    // back only after it has shut down. Keep the two sequences mirrored.
    uberZipCommonManager::StealDMABuffers();
    gmWarpTransitionEffect::Startup();
    gmWarpTransitionEffect::Start(c_warpEffectArena);
    uberZipCommonManager::LoadMemoryZips();
  } else {
    gmLoadingBar::Startup(1);
  }
  s_warpGateTransitionRunning = true;
}

void gmGame::StopWarpGateTransition() {
  if (!s_warpGateTransitionRunning) return;
  // The setting is read again here rather than remembered from the start, so it must not change
  // while a transition runs, or the wrong one of the two pictures would be shut down.
  if (gmGameImpl::ConfigBool("warpGateTransition", false)) {
    gmWarpTransitionEffect::Stop();
    gmWarpTransitionEffect::Shutdown();
    uberZipCommonManager::RestoreDMABuffers();
  } else {
    gmLoadingBar::Shutdown(false);
  }
  s_warpGateTransitionRunning = false;
}

void gmGame::Startup() {
  using namespace gmGameImpl;
  StartConstructionPhase("Construction Begun");
  // The base class goes first because it creates the texture archive and the font manager;
  // Startup2, for one, sets the archive's class for new textures.
  gmExecutor::Startup();
  // The level's meshes build their shader blocks in the group that draws them.
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_StaticScene);
  m_gameClock = new gmGameTime;
  m_timeStep = utLocalisation::GetTimeStep();
  m_gameClock->SetTickDuration(m_timeStep);
  m_simulationFrameCounter = 0;
  g_gmHackSimulationFrameCounter = 0;
  // The source is given the counter's address, not its value, so the counter has to outlive it.
  // Shutdown deletes the source while this object still exists.
  m_shaderContextSource = new gxShaderContextSource<int>(&m_simulationFrameCounter);
  // Seeding comes before the three start-up stages because the noise table built in Startup2 draws
  // from the generator. Moving it later would change the random sequence of the whole level.
  SeedRandomGenerator();
  if (gmMetaGame::GetGameMode() == 0) gmMetaGame::SetGameMode(1);
  StartConstructionPhase("Loading bar");
  StartWarpGateTransition();
  Startup1();
  Startup2();
  // The views are created in Startup2, so they can be activated no earlier than this.
  if (m_viewManager != nullptr) m_viewManager->ActivateAllViews();
  Startup3();
  if (ConfigEnum("attractMode") != 0) {
    if (gmInputManager* input = gmInputManager::GetInstance()) input->StartAttractMode();
  }
  m_started = true;
  StartConstructionPhase("User Interface.");
  m_ui = new gmUIInGame;
  m_ui->Startup(kUIDataType, false);
  m_fader = new gmScreenFader;
  // The picture starts fully faded and clears over c_entryFadeSeconds. Setting the target only
  // starts the fade; the fader's update in each frame carries it on.
  m_fader->SetFadeLevel(1.0f);
  m_fader->SetFadeTarget(0.0f, c_entryFadeSeconds);
  m_letterbox = new gmLetterboxBars;
  m_letterbox->SetLetterboxLevel(0.0f);
  // The transition ends only once the UI, the fader and the bars exist, so the first frames after
  // it already have the fade over them.
  StopWarpGateTransition();
  ShowBlackUntilTheFirstFrame();
  // Both tests are needed: a missing label leaves the detail steps as they are, and only a label
  // present and set to false turns them to 0.
  if (ConfigHas("enableLoadBalancing") && !ConfigBool("enableLoadBalancing", true)) {
    g_gxPS2_loadBalancingDetailStepDown = 0.0f;
    g_gxPS2_loadBalancingDetailStepUp = 0.0f;
  }
  // Kept once for the level, after Startup2 has loaded the environment state. GetUpVector reads
  // this copy, so a later change in the environment state would not reach it.
  m_planetaryGravity = gmVisualEnvironmentState::s_instance != nullptr &&
                       gmVisualEnvironmentState::s_instance->HasPlanetaryGravity();
  qorPerformanceManagerSetMode(kPerformanceModePlay);
  StartConstructionPhase("Construction Complete");
  // The default result of the level. EndDemo and EndPlay replace it with State_Quit, and Update
  // hands it over when the exit fade is done.
  m_exitState = State_Finished;
}

void gmGame::Startup1() {
  using namespace gmGameImpl;
  const qorString directory = gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName();
  Flush(kFlushLoading);
  // Set before the sound subsystems are activated, and cleared in Shutdown after they are
  // deactivated. The function is static and copes with a missing player, so it may be called
  // before the creatures exist.
  gmSoundSystem3::Hooks().getMusicPlayer = &MusicPlayer;
  if (SoundStarted()) {
    gmSoundList::LoadSoundLevel(directory.c_str(), true);
    gmSoundList::LoadBatch(0, true, false);
  }
  Flush(kFlushLoading);
  StartConstructionPhase("Sound system in-game components");
  BeginSoundFrame();
  if (SoundStarted()) gmSoundSystem3::ActivateSubSystems(c_levelSoundSubSystems);
  EndSoundFrame();
  Flush(kFlushLoading);
  gmEventSystem::Startup();
  Flush(kFlushLoading);
  StartConstructionPhase("Dependancy manager");
  // The new object is not stored here because it is reached through s_instance from now on.
  // Shutdown deletes it through the same pointer.
  if (gmDependancyManager::s_instance == nullptr) new gmDependancyManager;
  Flush(kFlushLoading);
  StartConstructionPhase("gxxEffectManager");
  gxxEffectManager::Startup();
  gmOcclusionManager::Startup();
  gmObserverVolumeManager::Startup();
  if (gmDetailTextureManager::s_instance == nullptr) new gmDetailTextureManager;
  Flush(kFlushLoading);
  StartConstructionPhase("Creating scene/viewport/camera/display");
  // The scene tree, the views, the camera regions, the animations and the level manager are all
  // given this scene later, so it must exist before Startup2. Shutdown deletes it after them.
  m_scene = new gxScene;
  gmDetailLevels::Startup();
  gmLevelStream::Startup();
  gmGizmiteFactory::Startup();
  Flush(kFlushLoading);
}

void gmGame::Startup2() {
  using namespace gmGameImpl;
  const qorString directory = gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName();
  StartConstructionPhase("Startup scene tree Manager...");
  m_sceneTreeManager = new gmSceneTreeManager(m_scene, true, false);
  gmVisualEnvironmentState::Startup();
  // Loaded early because the sun further down asks GetDrawSun, and Startup3 applies the fog, from
  // this state.
  gmVisualEnvironmentState::s_instance->LoadState(directory);
  StartConstructionPhase("Startup shadow manager...");
  (new gmShadowManager)->Startup();
  StartConstructionPhase("Startup ecosystem manager...");
  gmEcosystemManager_Startup();
  m_modelArchive = new gmModelArchive;
  StartConstructionPhase("Startup Particle Pipeline Manager...");
  Flush(kFlushLoading);
  gmParticlePipelineManager::Startup();
  Flush(kFlushLoading);
  StartConstructionPhase("Startup view manager...");
  m_viewManager = new gmViewManager;
  // One view is made for each player in the configuration, or a single view when numPlayers is
  // missing. Startup3 scales the display-list memory by the view count.
  m_viewManager->CreateView(ConfigInteger("numPlayers", 1), m_scene);
  Flush(kFlushLoading);
  gmCameraScriptOptions::Startup();
  Flush(kFlushLoading);
  {
    // The regions are read from the level's own folder.
    const utDirectoryContext level(utDirectoryContext::Context_Episode, directory);
    (new gmCameraRegionManager)->Startup(m_scene);
  }
  if (gxDisplayList* list = gxSceneDisplay::GetDefaultDisplayList()) list->Reserve(kDefaultDisplayListEntries);
  StartConstructionPhase("Startup Collision Manager...");
  gmCollisionManager::Startup();
  Flush(kFlushLoading);
  gmFMVSystem::Startup();
  Flush(kFlushLoading);
  StartConstructionPhase("Startup Effects management phase one...");
  Startup_EffectsManagementPhaseOne();
  StartConstructionPhase("Startup RE Car Physics Manager...");
  m_carPhysicsManager = new reCarPhysicsManager;
  m_carPhysicsManager->Startup(1, true);
  // The cars get their access to the game only after their manager has started. Shutdown withdraws
  // it once the manager is deleted.
  reSetGameServices(&gmGameImpl::s_carServices);
  if (SoundStarted()) {
    BeginSoundFrame();
    gmSoundLevelInfo::Instance()->LoadSoundLevelInfo(directory.c_str());
    gmSoundZoneManager_PS2::Instance()->Initialise();
    gmLoopingSoundPlayer::Instance()->Initialise();
    EndSoundFrame();
    gmMusicManager::Instance()->Initialise(kEpisodeState);
    BeginSoundFrame();
    gmAmbienceManager::Instance()->Initialise();
    gmSoundList::InitialiseLoadSoundTrigger();
    EndSoundFrame();
  }
  Flush(kFlushLoading);
  {
    // The occlusion buffer of the sun's visibility test, after the creature effects' surfaces.
    gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
    gxRenderSurface* after = effects != nullptr ? effects->GetDownsampledScreen(1) : nullptr;
    // When the creature effects have a down-sampled screen, the buffer is placed after it in video
    // memory. Without one, null is passed below and the context goes unused.
    gxVideoObjectAllocationContext context{after, gxVideoObjectPlacement_PlaceAfter, 2};
    gxVisibilityManager::Startup(after != nullptr ? &context : nullptr);
  }
  Flush(kFlushLoading);
  {
    // The sun's and the flare's textures are effect textures.
    gmTextureArchive* textures = gmTextureArchive::GetInstance();
    // The class is a setting of the archive that applies to textures created from then on. It is
    // saved and put back, or the weapon and level textures loaded later would be filed as effects
    // too.
    const int savedClass = textures != nullptr ? textures->GetClassForNewTextures() : 0;
    if (textures != nullptr) textures->SetClassForNewTextures(gmTextureArchive::FX);
    // A level without an environment state still gets a sun; only a state that says otherwise
    // leaves it out.
    if ((gmVisualEnvironmentState::s_instance == nullptr || gmVisualEnvironmentState::s_instance->GetDrawSun()) &&
        m_sceneTreeManager != nullptr) {
      m_sceneTreeManager->AttachNode(new gmSun, gmManagedNodeType_Effects);
      m_sceneTreeManager->AttachNode(new gmSunLensFlare, gmManagedNodeType_Effects);
    }
    if (textures != nullptr) textures->SetClassForNewTextures(savedClass);
  }
  anAnimationManager::Startup(500, 50, 50);
  StartConstructionPhase("Startup Weapons...");
  if (gmWeaponSystem2::s_instance == nullptr) new gmWeaponSystem2;
  gmWeaponSystem2::s_instance->Startup();
  StartConstructionPhase("Resolving level dependancies...");
  // The weapon system and the model archive are in place by now, and the level manager starts only
  // after the level's dependencies are resolved.
  gmDependancyManager::s_instance->ResolveLevelDependancies();
  StartConstructionPhase("Startup Level Manager...");
  // Startup3 uses this pointer without a null test, so it must be set by the end of this stage.
  m_levelManager = new gmLevelManager;
  m_levelManager->Startup(m_scene);
}

// Called at level start-up and again in RunHQ after the hub has run. The surface goes after the
// scene tree's texture region; without a scene tree manager the context names no object to follow.
void gmGame::CreateDownsampleSurfaces() {
  gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
  if (effects == nullptr) return;
  gxVideoObjectAllocationContext context{m_sceneTreeManager != nullptr ? m_sceneTreeManager->GetTextureRegion() : nullptr,
                                         gxVideoObjectPlacement_PlaceAfter, 4};
  effects->CreateDownsampleSurface(256, 16, context);
}

void gmGame::Startup_EffectsManagementPhaseOne() {
  using namespace gmGameImpl;
  gmImmediate::Startup();
  // CreateDownsampleSurfaces quietly returns when this manager is missing, so swapping the two
  // calls would leave the level without its surface and report nothing.
  gmCreatureEffectsManager::Startup();
  CreateDownsampleSurfaces();
  gmFullScreenEffectsManager::Startup();
  gmEffectsManager::StartupForLevel();
  gmEffectSystem::StartupForLevel();
  // The noise table takes 256 draws of the shared generator, seeded for the level by now: every later draw of
  // the level (the soldiers' choices among them) follows them.
  utNoise::Startup();
}

void gmGame::Startup3() {
  using namespace gmGameImpl;
  // The incidentals are optional, but the level manager is not: Startup2 has created it, and it is
  // used here without a test.
  if (gmIncidentalSceneInGame* incidentals = m_levelManager->GetIncidentalSceneInGame())
    gmLevelWorldObjects::Get()->StartIncidentals3(*incidentals);
  StartConstructionPhase("Startup animation manager/animation events");
  gmAnimationManager::Startup(m_scene);
  StartConstructionPhase("Resolving actor dependancies...");
  // The actors' dependencies are resolved before the creature system starts. The pickup weapons'
  // dependencies form a second pass further down, because they are resolved after the creatures
  // have started.
  gmDependancyManager::s_instance->ResolveActorDependancies();
  m_levelManager->Startup_InitWeapons();
  m_levelManager->Startup_CreatureSystem();
  StartConstructionPhase("Startup birdies ...");
  gmBirdies_Startup(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName().c_str());
  StartConstructionPhase("Resolving gizmite pickup weapon depenancies...");
  gmDependancyManager::s_instance->ResolvePostCreatureStartupGizmiteDependancies();
  gmWeaponSystem2::s_instance->CreateWeaponGroup(1);
  m_levelManager->Startup_CutSceneSystem();
  m_levelManager->CompileIncidentalStateBlocks();
  // Checked once the creature and cut-scene systems have started, when the player should exist.
  // Stopping here gives a clear message instead of a failure somewhere later in the level.
  if (gmPlayerManager::GetPlayerCreature(0) == nullptr) {
    qorPlatformOutputDebugString("gmGame: the level has no player 0\n");
    qorFatalErrorMinimal();
  }
  StartConstructionPhase("Startup Effects management : Phase 2");
  if (gmEffectsManager* effects = gmEffectsManager::GetInstance()) effects->StartupPhaseTwo();
  // The level's glare starts from the effect's own settings, whatever the screens before it left in force.
  gxRenderSurfaceBlurEffects::RestoreDefaultSettings();
  // The sun glare stays off unless the configuration turns it on.
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = ConfigBool("sunGlareEffectsEnabled", false);
  StartConstructionPhase("Startup Surface Impacts...");
  if (gmSurfaceImpactManager::s_instance == nullptr) new gmSurfaceImpactManager;
  StartConstructionPhase("Startup DDFX : Phase 2");
  if (gmEffectSystem* effects = gmEffectSystem::GetInstance()) effects->StartupPhaseTwo();
  if (gmVisualEnvironmentState::s_instance != nullptr) gmVisualEnvironmentState::s_instance->ApplyFog(m_scene);
  int displayListMemory = gmMetaGame::GetEpisodeData()->GetEpisode() == kEpisodeWithLargeDisplayLists
                              ? c_displayListMemoryEpisode7
                              : c_displayListMemory;
  // The budget is one view's: every view's lists hold their blocks at once, and each list that draws anything
  // holds at least one, so a split screen gets the budget once per view (one view of the sample level holds
  // 22 of its 75 blocks; four held 88 and stopped the first frame).
  if (m_viewManager != nullptr)
    displayListMemory *= std::clamp(m_viewManager->GetViewCount(), 1, gmViewManager::c_maxViews);
  // The budget could be worked out only now, after the views were created. Four views get four
  // times the figure, provided c_maxViews allows it, and a count of 0 is raised to 1 so that the
  // memory never shrinks to nothing.
  gmDisplayListMemoryManager::Startup(static_cast<unsigned int>(displayListMemory));
  // Both callbacks hold this object's address. Shutdown stops them waiting before it closes the
  // event system, so no event can call into a game that is gone.
  m_autosaveCallback.Initialise("GM_AUTOSAVE", this, &gmGame::AutosaveCallback);
  m_autosaveCallback.Wait(true);
  m_demoEndCallback.Initialise("DEMO_END", this, &gmGame::EndDemo);
  m_demoEndCallback.Wait(true);
}

// Takes the level down roughly in the reverse of the start-up order, with a system stopped before
// the scene, textures or sound it uses. Owned pointers are set to null after deletion, so that the
// null tests in Update, Render and GoToScreen still hold. Before moving a step, check which later
// step still needs what it releases.
void gmGame::Shutdown() {
  using namespace gmGameImpl;
  if (SoundStarted()) {
    BeginSoundFrame();
    gmSoundSystem3::Instance()->ResetCoreSoundSystemComponents();
    EndSoundFrame();
    gmSoundList::UnloadAllBatches();
  }
  BeginSoundFrame();
  EndSoundFrame();
  BeginSoundFrame();
  EndSoundFrame();
  // A movie still playing gives the device's memory back before the loading screen borrows it.
  gmFMVSystem::StopMovie();
  if (!s_warpGateTransitionRunning) {
    Flush(kFlushTwoFrames);
    Flush(kFlushTwoFrames);
  } else {
    Flush(kFlushLoading);
  }
  // This does nothing when a transition is already up, as after a hub visit that ended the
  // episode. Either way the StopWarpGateTransition near the end closes it.
  StartWarpGateTransition();
  qorPerformanceManagerSetMode(kPerformanceModeLoading);
  StartDestructionPhase("Destruction Begun");
  gmFMVSystem::Shutdown();
  delete m_fader;
  m_fader = nullptr;
  delete m_letterbox;
  m_letterbox = nullptr;
  StartDestructionPhase("User Interface.");
  if (m_ui != nullptr) m_ui->Shutdown(false);
  gmImmediate::Shutdown();
  gmGizmiteFactory::Shutdown();
  delete m_ui;
  m_ui = nullptr;
  gxVisibilityManager::Shutdown();
  if (SoundStarted()) gmSoundList::UninitialiseLoadSoundTrigger();
  StartDestructionPhase("Destroying Level Manager...");
  // The level manager is shut down before the birdies but deleted after them.
  if (m_levelManager != nullptr) m_levelManager->Shutdown();
  gmBirdies_Shutdown();
  delete m_levelManager;
  m_levelManager = nullptr;
  StartDestructionPhase("Destroying Animation Manager");
  gmAnimationManager::Shutdown();
  StartDestructionPhase("Destroying Weapon System...");
  if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->Shutdown();
  // Startup2 creates a weapon system only while s_instance is null, so the destructor has to clear
  // that pointer for the next level to get a new one. The other managers deleted through
  // s_instance follow the same rule.
  delete gmWeaponSystem2::s_instance;
  StartDestructionPhase("Destroying Surface Impacts...");
  delete gmSurfaceImpactManager::s_instance;
  StartDestructionPhase("Destroying Effects / managers");
  utNoise::Shutdown();
  gmEffectSystem::ShutdownForLevel();
  gmEffectsManager::ShutdownForLevel();
  gmFullScreenEffectsManager::Shutdown();
  gmCreatureEffectsManager::Shutdown();
  StartDestructionPhase("Destroying RE Car Physics Manager...");
  if (m_carPhysicsManager != nullptr) m_carPhysicsManager->Shutdown();
  delete m_carPhysicsManager;
  m_carPhysicsManager = nullptr;
  // Withdrawn after the car manager is deleted, so the cars can still reach the game during their
  // own shutdown.
  reSetGameServices(nullptr);
  StartDestructionPhase("Destroying collision Manager...");
  if (gmCollisionManager::IsStartedUp()) gmCollisionManager::Shutdown();
  StartDestructionPhase("Destroying Scene Tree Manager");
  gmLevelStream::Shutdown();
  delete m_modelArchive;
  m_modelArchive = nullptr;
  // The scene tree manager was built on m_scene, so it goes first; the scene itself is deleted
  // further down, after the views.
  delete m_sceneTreeManager;
  m_sceneTreeManager = nullptr;
  StartDestructionPhase("Destroying shadow and ecosystem managers");
  gmEcosystemManager_Shutdown();
  if (gmShadowManager* shadows = gmShadowManager::s_instance) {
    shadows->Shutdown();
    delete shadows;
  }
  gmVisualEnvironmentState::Shutdown();
  StartDestructionPhase("Destroying camera/display/viewport/scene");
  if (gmCameraScriptOptions::GetInstance() != nullptr) gmCameraScriptOptions::Shutdown();
  if (gmCameraRegionManager* regions = gmCameraRegionManager::GetInstance()) {
    regions->Shutdown();
    delete regions;
  }
  StartDestructionPhase("Destroying view manager..");
  delete m_viewManager;
  m_viewManager = nullptr;
  delete m_shaderContextSource;
  m_shaderContextSource = nullptr;
  delete m_scene;
  m_scene = nullptr;
  gmDetailLevels::Shutdown();
  gmOcclusionManager::Shutdown();
  gmObserverVolumeManager::Shutdown();
  delete gmDetailTextureManager::s_instance;
  anAnimationManager::Shutdown();
  gxxEffectManager::Shutdown();
  gmParticlePipelineManager::Shutdown();
  StartDestructionPhase("Destroying Dependancy manager");
  delete gmDependancyManager::s_instance;
  StartDestructionPhase("Destroying Sound system in-game components");
  if (SoundStarted()) {
    BeginSoundFrame();
    // This mask is a different constant from the one Startup1 activates with, so a change to one
    // calls for a look at the other.
    gmSoundSystem3::DeactivateSubSystems(c_levelSoundSubSystemsCleared);
    EndSoundFrame();
  }
  gmSoundSystem3::Hooks().getMusicPlayer = nullptr;
  StartDestructionPhase("Destroying Event system");
  // The callbacks let go while the event system they are registered with still exists.
  m_autosaveCallback.Wait(false);
  m_demoEndCallback.Wait(false);
  gmEventSystem::Shutdown();
  gmMetaGame::ResetEpisode(false);
  delete m_gameClock;
  m_gameClock = nullptr;
  m_started = false;
  // The loading bar draws its corner pictures from the executor's texture archive: it ends before they go.
  StopWarpGateTransition();
  gmExecutor::Shutdown();
  gmDisplayListMemoryManager::Shutdown();
  StartDestructionPhase("Destruction Complete");
}

// Records a request that the next Update puts into force, so the simulation does not stop halfway
// through a frame. The sound and, for a movie, the input mode change at once. The answer is false
// while another pause holds or a change is still waiting, so of two calls in the same frame the
// second is refused.
bool gmGame::Pause(PauseState kind) {
  if (m_pauseState != PauseState_None || m_pauseChangePending) return false;
  m_pauseChangePending = true;
  m_requestedPauseState = kind;
  if (kind == PauseState_Movie) {
    if (gmInputManager* input = gmInputManager::GetInstance()) input->SetCommandMode(gmGameImpl::kCommandModeMovie);
  }
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance())
    sound->Pause(kind == PauseState_Movie ? gmSoundSystem3::SoundPauseState_Movie : gmSoundSystem3::SoundPauseState_Game);
  return true;
}

bool gmGame::UnPause(PauseState kind) {
  // The kind must match the pause in force, so ending a game pause cannot lift a movie's. An
  // UnPause in the same frame as its Pause is refused too, because that change is still pending.
  if (m_pauseChangePending || m_pauseState != kind) return false;
  m_pauseChangePending = true;
  m_requestedPauseState = PauseState_None;
  // A movie a cut scene played hands the controls back to that scene (the movie's mode is the cut scenes'),
  // not to the game: the scene's end gives them to the game.
  if (kind == PauseState_Movie && !gmCutSceneSystem::IsCutSceneActive()) {
    if (gmInputManager* input = gmInputManager::GetInstance()) input->SetCommandMode(gmGameImpl::kCommandModeGame);
  }
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance())
    sound->UnPause(kind == PauseState_Movie ? gmSoundSystem3::SoundPauseState_Movie : gmSoundSystem3::SoundPauseState_Game);
  return true;
}

void gmGame::RequestAutosave() {
  gmMetaGame::SynchroniseLastSave();
}

void gmGame::AutosaveCallback(gmEvent*) {
  RequestAutosave();
}

void gmGame::EndDemo(gmEvent*) {
  // This only chooses the result; the loop goes on until Update passes the value to
  // SetExecutionState after the fade-out.
  m_exitState = State_Quit;
  gmMetaGame::ExitEpisode();
}

// With planetary gravity, up points away from the origin: position (0, 3, 4) has length 5 and
// gives (0, 0.6, 0.8). Otherwise it is the z axis.
mlVector3D gmGame::GetUpVector(const mlVector3D& position) const {
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  if (!m_planetaryGravity) return up;
  const float length = std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
  // Written as a negated comparison so that a NaN length is caught along with 0. The second test
  // catches a length that overflowed to infinity, which would turn the direction into zeros.
  if (!(length > 0.0f) || !std::isfinite(length)) return up;
  return mlVector3D(position.x / length, position.y / length, position.z / length);
}

void gmGame::GoToScreen(const std::string& name) {
  if (m_ui != nullptr) m_ui->GoToScreen(name);
}

void gmGame::EndPlay() {
  m_exitState = State_Quit;
  gmMetaGame::ExitEpisode();
}

void gmGame::DemoLimits(float soundTime) {
  // Once an exit is under way the limits are no longer checked, so EndPlay is not called again
  // during the fade.
  if (m_exitRequested || m_exiting) return;
  const gmInputManager* input = gmInputManager::GetInstance();
  const float idle = input != nullptr ? input->GetTimeWithoutInput() : 0.0f;
  // Idle time is tested before IsRunning, so a game left alone in a pause still ends. The playing
  // time below counts only while the game runs.
  if (idle >= gmDemoDiscSegmentManager::GetTimeLimitForInactivity()) {
    if (m_ui != nullptr) m_ui->SetTransitionOut();
    EndPlay();
    return;
  }
  if (!IsRunning()) return;
  // The total is static and so carries over from one gmGame to the next. It grows by scaled sound
  // time: a step of 1/30 s at sound scale 0.5 adds 1/60 s.
  s_elapsedTimePlaying += soundTime;
  if (s_elapsedTimePlaying >= gmDemoDiscSegmentManager::GetTimeLimitForGamePlay()) EndPlay();
}

bool gmGame::Update() {
  using namespace gmGameImpl;
  // The scales are taken over once at the top, so a change requested during the frame takes effect
  // in the next one and the systems below all work with the same values.
  m_viewTimeScale = m_pendingViewTimeScale;
  m_simulationTimeScale = m_pendingSimulationTimeScale;
  m_soundTimeScale = m_pendingSoundTimeScale;
  const float dt = m_timeStep;
  const float viewTime = dt * m_viewTimeScale;
  const float simulationTime = dt * m_simulationTimeScale;
  const float soundTime = dt * m_soundTimeScale;
  // Done before the shared update, so a pause asked for later in this frame first shows in the
  // next Update. Clearing the pending flag lets Pause and UnPause accept requests again.
  if (m_pauseChangePending) {
    m_pauseState = m_requestedPauseState;
    m_requestedPauseState = PauseState_None;
    m_pauseChangePending = false;
  }
  const bool ok = gmExecutor::Update();
  // The meta game gets its step even in the frame in which a quit is seen. The early return after
  // it comes before BeginSoundFrame, so it leaves no sound frame open.
  if (!m_exitRequested && !m_exiting) gmMetaGame::Update(dt * m_simulationTimeScale);
  if (!ok) return false;
  utPerformanceCounterManager::ResetSimulationCounters();
  BeginSoundFrame();
  if (IsRunning()) {
    // The counter stands still while the game is not running, and the shader context source reads
    // it through its address. The global copy has to follow every change.
    ++m_simulationFrameCounter;
    g_gmHackSimulationFrameCounter = m_simulationFrameCounter;
    plCollisionProfiler::BeginFrame();
  }
  gmFMVSystem::Update();
  if (IsRunning()) {
    gxxEffectManager::Update(simulationTime);
    if (gmEffectsManager* effects = gmEffectsManager::GetInstance()) effects->Update();
    gmAnimationManager::Update(simulationTime);
    if (m_levelManager != nullptr) m_levelManager->Update(simulationTime);
    if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->Update(simulationTime);
    if (m_gameClock != nullptr) m_gameClock->Tick();
    gmLevelStream::Update();
  }
  // The sound sits between the two blocks that depend on IsRunning, so it is updated during a
  // pause as well. It comes after the level and the animations have moved, and before the physics.
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) sound->Update(soundTime);
  if (IsRunning()) {
    // The order counts here: the cars move, collisions are resolved, the weapons' effects and area
    // damage follow, and PostCollisionUpdate closes the cars' step once the collision results are
    // there.
    if (m_carPhysicsManager != nullptr) m_carPhysicsManager->Update(simulationTime);
    if (gmCollisionManager::IsStartedUp()) gmCollisionManager::Update(simulationTime);
    if (gmWeaponSystem2* weapons = gmWeaponSystem2::s_instance) {
      weapons->UpdateEffects();
      if (gmAreaDamageSystem* areas = weapons->GetAreaDamageSystem()) areas->CleanupAfterCallbacks();
    }
    if (gmDataDrivenEffectSystem* effects = gmDataDrivenEffectSystem::GetInstance()) effects->Update(simulationTime);
    // The level's decal sets age in the effects manager's update; the surface impacts follow the effects.
    if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance) impacts->Update(simulationTime);
    if (m_carPhysicsManager != nullptr) m_carPhysicsManager->PostCollisionUpdate();
  }
  // Uses its own time scale and runs during a pause, so the cameras can move at another speed than
  // the simulation.
  if (m_viewManager != nullptr) m_viewManager->Update(viewTime);
  if (!gmFMVSystem::RequestsToHide()) {
    if (gmEcosystemManager* ecosystem = gmEcosystemManager::s_instance) {
      ecosystem->UpdateShadowProjection();
      ecosystem->UpdatePrimaryFade();
    }
  }
  PublishSunWithoutTrees();
  // The water keeps the step it was last given, so a pause has to set it to 0 explicitly.
  if (gxxWaterEffect* water = gxxWaterEffect::s_instance)
    water->SetTimeStep(m_pauseState == PauseState_None ? simulationTime : 0.0f);
  if (m_ui != nullptr) m_ui->Update();
  DemoLimits(soundTime);
  // The fader, the bars and the full-screen effects get the unscaled step, so slow motion does not
  // stretch them and a pause does not stop them.
  if (m_fader != nullptr) m_fader->Update(dt);
  if (m_letterbox != nullptr) m_letterbox->Update(dt);
  if (gmFullScreenEffectsManager* filters = gmFullScreenEffectsManager::s_instance) filters->Update(dt);
  if (IsRunning()) plCollisionProfiler::EndFrame();
  // The hub waits until the UI has finished its own transition, with the picture held fully faded
  // meanwhile. RunHQ then runs to its end inside this call, so the loop draws no level frame
  // during the visit.
  if (m_hubRequested) {
    if (m_ui != nullptr && m_ui->IsActive()) {
      if (m_fader != nullptr) m_fader->SetFadeLevel(1.0f);
    } else {
      // RunHQ opens and closes sound frames of its own, so this frame's is closed before it and
      // opened again after it, to match the EndSoundFrame at the end.
      EndSoundFrame();
      RunHQ();
      BeginSoundFrame();
      if (m_hubEndedEpisode) {
        gmMetaGame::ExitEpisode();
        // Marking the exit as begun makes the block below skip the UI wait and the start of a
        // fade-out, and go straight to the test for its end.
        m_exiting = true;
      }
    }
  }
  // The exit takes at least two frames. In the first one with an inactive UI the fade to 1 starts
  // and m_exiting is set; in a later one, when the fader reports a duration of 0, the result is
  // set and the loop ends. Without a fader the second step does not wait.
  if (m_exitRequested) {
    if (!m_exiting) {
      if (m_ui == nullptr || !m_ui->IsActive()) {
        if (m_fader != nullptr) m_fader->SetFadeTarget(1.0f, c_exitFadeSeconds);
        m_exiting = true;
      }
    } else if (m_fader == nullptr || m_fader->GetFadeDuration() == 0.0f) {
      m_exitRequested = false;
      m_exiting = false;
      SetExecutionState(m_exitState);
    }
  }
  EndSoundFrame();
  return true;
}

void gmGame::Render() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // The device's frame encloses the render states' frame, and both are closed in reverse order at
  // the end.
  if (device != nullptr) device->BeginFrame();
  gmRenderStateManager* states = gmRenderStateManager::GetInstance();
  if (states != nullptr) states->BeginFrame();
  utPerformanceCounterManager::ResetRenderCounters();
  // The sub-scenes' surfaces first, so that the views can draw what they hold this frame.
  for (gmSubScene* subScene : m_subScenes)
    if (subScene != nullptr) subScene->UpdateRenderSurface(true);
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_StaticScene);
  // The tree shadows' texture, which the views project onto the ground.
  if (gmEcosystemManager* ecosystem = gmEcosystemManager::s_instance; ecosystem != nullptr && !gmFMVSystem::RequestsToHide())
    ecosystem->RenderShadowTexture();
  // The views cull between the world-placed effects' brackets: the placements seen this frame are placed and
  // shown, the others hidden.
  gmWorldPlacedEffects* placed = gmWorldPlacedEffects::GetInstance();
  if (placed != nullptr) placed->SceneCullStart();
  if (m_viewManager != nullptr) m_viewManager->Render();
  if (placed != nullptr) placed->SceneCullEnd();
  // The 2-D overlays go over the finished picture, at the display's resolution, not into a field.
  if (device != nullptr) {
    // Once a frame: the views' HUDs may have down-sampled already, and drawn over the result.
    gxRenderScheme* scheme = device->GetRenderScheme();
    // The cast gives null for any other kind of scheme, which is then down-sampled here without
    // further question.
    const auto* supersampling = dynamic_cast<const gxSupersamplingRenderScheme*>(scheme);
    if (scheme != nullptr && (supersampling == nullptr || !supersampling->IsDownsampled()))
      scheme->DownsampleToFrontBuffer();
  }
  // While the hub is awaited the fader is held at 1, so the UI is drawn after it to keep its
  // closing transition visible. Otherwise the fader and the bars cover the UI.
  if (m_hubRequested) {
    if (m_fader != nullptr) m_fader->Render();
    if (m_letterbox != nullptr) m_letterbox->Render();
    if (m_ui != nullptr) m_ui->Render();
  } else {
    if (m_ui != nullptr) m_ui->Render();
    if (m_fader != nullptr) m_fader->Render();
    if (m_letterbox != nullptr) m_letterbox->Render();
  }
  // The movie's picture last, over the UI, the fader and the bars: the whole frame shows where it is placed.
  gmFMVSystem::Render();
  if (m_ui != nullptr) m_ui->RenderPopUpOverlay();
  if (states != nullptr) {
    states->ApplyBaseState();
    states->EndFrame();
  }
  if (device != nullptr) device->EndFrame();
}

// Adding the same sub-scene twice changes nothing, and a fifth one is fatal. The pointer is
// borrowed, not owned: Render uses it each frame, so it must be removed before the sub-scene is
// destroyed.
void gmGame::AddSubScene(gmSubScene* subScene) {
  if (subScene == nullptr) return;
  for (gmSubScene* held : m_subScenes)
    if (held == subScene) return;
  for (gmSubScene*& slot : m_subScenes) {
    if (slot == nullptr) {
      slot = subScene;
      return;
    }
  }
  qorPlatformOutputDebugString("gmGame::AddSubScene: four sub-scenes are held already\n");
  qorFatalErrorMinimal();
}

// The slot is emptied without moving the others, and AddSubScene fills the first empty one again.
// Render therefore has to skip null slots.
void gmGame::RemoveSubScene(gmSubScene* subScene) {
  for (gmSubScene*& slot : m_subScenes)
    if (slot == subScene) slot = nullptr;
}

// Visits the hub from within a level. The level's sound, scene, creatures, animations and UI are
// suspended or shut down, the pre-game is started behind a transition, executed in the open and
// finished behind a second transition. Depending on what finish returns, the level is then resumed
// or left suspended for Shutdown. It must be called outside a sound frame.
void gmGame::RunHQ() {
  using namespace gmGameImpl;
  qorPerformanceManagerSetMode(kPerformanceModeLoading);
  // Cleared at the start, so a request made during the visit is kept for a later frame.
  m_hubRequested = false;
  gmVibrationManager::Kill();
  Flush(kFlushFrame);
  if (SoundStarted()) {
    gmSoundSystem3::SuspendSubSystems(c_levelSoundSubSystems);
    gmSoundList::UnloadAllBatches();
  }
  BeginSoundFrame();
  EndSoundFrame();
  BeginSoundFrame();
  EndSoundFrame();
  StartWarpGateTransition();
  if (m_sceneTreeManager != nullptr) {
    // Hides the level's partitions for the visit; the resume branch shows them again.
    for (int type = 0; type < gmSceneTreeManager::c_partitionCount; ++type) m_sceneTreeManager->SetPartitionVisible(type, false);
  }
  // The allocation direction is global state, so it is switched on just around the suspend here
  // and the resume below, and switched off again each time.
  qorMemoryManager::SetAllocateHigh(true);
  if (m_levelManager != nullptr) m_levelManager->Suspend();
  qorMemoryManager::SetAllocateHigh(false);
  if (m_ui != nullptr) m_ui->Shutdown(false);
  BeginSoundFrame();
  // The mask has bits 1 to 30 set, so creatures of bit 0's type stay active through the hub.
  gmCreatureSystem::SuspendAll(c_hubSuspendedCreatureTypes);
  EndSoundFrame();
  gmAnimationManager::Suspend();
  if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->Reset();
  Flush(kFlushLoading);
  // All three functions are needed. If one is missing, the level is still suspended and then
  // resumed directly, with nothing run in between.
  const bool hasPreGame = s_preGame.start != nullptr && s_preGame.execute != nullptr && s_preGame.finish != nullptr;
  if (gmInputManager* input = gmInputManager::GetInstance()) input->SetCommandMode(kCommandModeUI);
  void* preGame = hasPreGame ? s_preGame.start(s_preGame.context) : nullptr;
  // The transition covers the loading done by start and must be gone before execute, which runs
  // the hub with its own picture.
  StopWarpGateTransition();
  if (hasPreGame) s_preGame.execute(preGame);
  BeginSoundFrame();
  if (gmMusicManager* music = gmMusicManager::Instance()) music->CloseMusicForEEAccess();
  EndSoundFrame();
  BeginSoundFrame();
  EndSoundFrame();
  Flush(kFlushFrame);
  StartWarpGateTransition();
  // True means the level will not continue. Without a pre-game the value is false, so the level
  // resumes.
  const bool reloadOrIntro = hasPreGame && s_preGame.finish(preGame);
  m_hubEndedEpisode = reloadOrIntro;
  if (m_viewManager != nullptr) m_viewManager->ResetAllViews();
  // Start switched the controls to the UI's mode; they go back to the game's even when the episode
  // has ended.
  if (gmInputManager* input = gmInputManager::GetInstance()) input->SetCommandMode(kCommandModeGame);
  CreateDownsampleSurfaces();
  if (SoundStarted()) gmSoundSystem3::ResumeSubSystems(c_levelSoundSubSystems, !reloadOrIntro);
  if (m_ui != nullptr) m_ui->Startup(kUIDataType, false);
  // When the episode has ended, this branch is skipped and the transition stays up on purpose:
  // s_warpGateTransitionRunning remains true and Shutdown carries on behind the same picture.
  if (!reloadOrIntro) {
    qorMemoryManager::SetAllocateHigh(true);
    // The weapon is brought into line with what the player chose before the level and its
    // creatures resume, so they start again with the current one.
    if (gmDependancyManager::s_instance != nullptr) gmDependancyManager::s_instance->SynchronisePlayerGizmiteWeapon();
    if (m_levelManager != nullptr) m_levelManager->Resume();
    gmAnimationManager::Resume();
    gmCreatureSystem::ResumeAll();
    gmCutSceneSystem::Resume();
    // The picture comes down only after the level, the animations, the creatures and the cut
    // scenes have resumed; the partitions are shown after that.
    StopWarpGateTransition();
    if (m_sceneTreeManager != nullptr) {
      for (int type = 0; type < gmSceneTreeManager::c_partitionCount; ++type) m_sceneTreeManager->SetPartitionVisible(type, true);
    }
    Flush(kFlushFrame);
    qorMemoryManager::SetAllocateHigh(false);
  }
  qorPerformanceManagerSetMode(kPerformanceModePlay);
}
