/*
 * Runs the front end: a 3-D room with the three heroes, the UI screens drawn into a texture and
 * over the picture, movies and sound. It works stand-alone, building and owning its scene, or
 * inside a running game on a borrowed scene and display; both ways share StartupCommon and
 * ShutdownCommon, which also save and restore the global settings they change. Each frame Update
 * moves animation, UI, models, scene, camera and sound in that order, and Render draws the UI's
 * surface before the scene, and the overlay last.
 */
#include "game/ui/frontend/GM_UIPreGame.h"

#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/level/GM_DemoDiscSegmentManager.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/level/GM_LoadingBar.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/scenes/GM_DetailLevels.h"
#include "game/render/displaylists/GM_DisplayListManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/textures/GM_RenderSurfaceUtil.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shadows/GM_ShadowManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "game/render/textures/GM_TextureRenderSurface.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/room/GM_UICharacterLightSetupBehaviour.h"
#include "game/ui/room/GM_UIEffectSystem.h"
#include "game/ui/room/GM_UIModel.h"
#include "game/ui/room/GM_UIModelHandler.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/room/GM_Visitor_ApplyReflectionTexture.h"
#include "game/ui/room/GM_Visitor_ApplyRenderBehaviour.h"
#include "graphics/device/GX_DefaultTextureRegion.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_TextureRenderSurface.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TextureRegion.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFog.h"
#include "graphics/scene/GX_SceneLighting.h"
#include "graphics/scene/GX_VisitorApplyDisplayListIndex.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"

#include "foundation/util/UT_Localisation.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/ui/GM_FixSlashes.h"
#include "game/movie/FMV_Stream.h"
#include "game/movie/FMV_System.h"
#include "game/flow/GM_FMVSystem.h"
#include "game/ui/frontend/GM_UIPopUpOverlay.h"
#include "game/ui/system/GM_TextFormat.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "foundation/util/UT_Localisation.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/device/GX_VideoMemoryPartition.h"

// These statics outlive the instance, so they carry requests from one front end to the next.
// s_nextScreen names the screen the next start-up opens, unless s_playHQComm asks for the other
// first screen.
bool gmUIPreGame::s_RunIntro = false;
bool gmUIPreGame::s_ReloadLevel = false;
bool gmUIPreGame::s_playHQComm = false;
std::string gmUIPreGame::s_nextScreen = "MainMenuRing";
gmUIPreGame* gmUIPreGame::s_instance = nullptr;

namespace {

constexpr int kPreGameRenderValue19 = 19;
constexpr int kPreGameBackgroundState = 14;
constexpr int kPreGameWriteMaskState = 15;
constexpr std::uint32_t kPreGameOpaqueBlack = 0xFF000000u;
constexpr std::uint32_t kPreGameSurfaceWriteMask = 0x00FFFFFFu;
constexpr int kPreGameDepthTestOption = 6;
constexpr int kPreGameMusicState = 0;
constexpr float kPreGameLightAmbient = 0.2f;
constexpr float kPreGameLightScale = 1.0f;
constexpr int kPreGameLoopingPlayback = 2;
constexpr int kPreGameTweenType = 2;
// The tween time fits the stepping: four steps of 0.033 s make 0.132 s, more than the 0.1 s a
// tween takes, so tweens started in InitialiseAnimation have run out before its next stage.
constexpr float kPreGameTweenSeconds = 0.1f;
constexpr float kPreGameSettleSeconds = 0.4f;
constexpr float kPreGameStepSeconds = 0.033f;
constexpr int kPreGameSteps = 4;
// The scene display's clear: grey, transparent.
constexpr gxColor kPreGameSceneBackground(0.5f, 0.5f, 0.5f, 0.0f);
// The blur effects' settings while the front end runs (switched off all the same).
constexpr gxColor kPreGameHighlightLevel(0.718f, 0.715f, 0.388f, 1.0f);
constexpr int kPreGameBlurPasses = 2;
constexpr int kPreGameBlurLevels = 1;
constexpr float kPreGameFeedbackWeight = 0.788f;
constexpr float kPreGameBackgroundBrightness = 0.998f;

const std::string kPreGameUIDataFiles[] = {gmUIPreGame::c_uiDataFiles[0], gmUIPreGame::c_uiDataFiles[1],
                                    gmUIPreGame::c_uiDataFiles[2]};

// Gives the fallback both when the configuration is not started and when it has no such label.
bool PreGameConfigBoolean(const char* label, bool fallback) {
  if (!utGameConfig::IsStarted()) return fallback;
  const int index = utGameConfig::GetIndexForLabel(label);
  return index >= 0 ? utGameConfig::GetBoolean(index) : fallback;
}

// Goes with PreGameEndSoundFrame: the two stand around sound changes as a pair, and both do
// nothing without a sound system.
void PreGameBeginSoundFrame() {
  if (gmSoundSystem3::Instance() != nullptr) gmSoundSystem3::BeginFrame();
}

void PreGameEndSoundFrame() {
  if (gmSoundSystem3::Instance() != nullptr) gmSoundSystem3::EndFrame();
}

gxDeviceRect PreGameWholeDisplay() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // Without a device the rectangle falls back to 640 by 448.
  if (device == nullptr) return gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f);
  const gxDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
  return gxDeviceRect(0.0f, 0.0f, static_cast<float>(mode.width), static_cast<float>(mode.height));
}

// The loading bar shows only when no warp gate transition is configured or running, so the two
// never share the screen. Startup begins the transition before it reaches StartupCommon, where
// this is asked.
bool PreGameLoadingBarStep(bool enabled) {
  return enabled && !PreGameConfigBoolean("warpGateTransition", false) && !gmGame::IsWarpGateTransitionRunning();
}

}  // namespace

gmUIPreGame::gmUIPreGame() {
  s_instance = this;
  utLocalisation::SetHalfFrameRate(true);
}

// Covers an instance destroyed with a movie or saved shader lighting still held. After
// ShutdownCommon both pointers are null.
gmUIPreGame::~gmUIPreGame() {
  if (m_movieStream != nullptr) fmvSystem::DeleteStream(m_movieStream);
  gmShaderLighting::Restore(m_savedShaderLighting);
  if (s_instance == this) s_instance = nullptr;
}

// Does nothing: the stand-alone start-up needs a UI data type and is the overload below.
void gmUIPreGame::Startup() {}

// Builds what the front end needs when no game is running, then hands over to StartupCommon. The
// scene, the scene display and the animation manager must exist by then, because the camera
// handler, the model handler and the embedded actors are built on them. The warp gate transition
// spans the whole load and is stopped only after StartupCommon has returned.
void gmUIPreGame::Startup(int uiDataType) {
  m_uiDataType = uiDataType;
  m_standAlone = true;
  gmMetaGame::SetGameMode(1);
  gmExecutor::Startup();
  gmGame::StartWarpGateTransition();
  m_scene = new gxScene;
  m_sceneTreeManager = new gmSceneTreeManager(m_scene, true, false);
  gmParticlePipelineManager::Startup();
  anAnimationManager::Startup(0, 0, 0);
  // An instance may already exist, and is then kept.
  if (gmCreatureEffectsManager::s_instance == nullptr) gmCreatureEffectsManager::Startup();
  if (g_gxPS2_easyDualFieldEnabled) g_waitForEvenVsync = true;

  StartConstructionPhase("Creating scene/viewport/camera/display");
  m_sceneDisplay = new gxSceneDisplay;
  m_displayListManager = new gmDisplayListManager(m_sceneDisplay, gmDisplayListManager::Layout_Main, nullptr);

  StartConstructionPhase("Startup model archive...");
  m_modelArchive = new gmModelArchive;
  if (gxDisplayList* list = m_sceneDisplay->GetDefaultDisplayList()) list->Reserve(c_displayListEntries);
  gmDetailLevels::Startup();
  gmVisualEnvironmentState::Startup();
  // The state is loaded through s_instance, so this has to come after the manager's Startup.
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData())
    gmVisualEnvironmentState::s_instance->LoadState(episode->GetEpisodeDirectoryName());

  StartConstructionPhase("Startup shadow manager...");
  (new gmShadowManager)->Startup();

  {
    // The screen copies go after the scene's texture region, which is itself placed after the render scheme's
    // memory: placed after the scheme's memory too, they would lie over the room's textures.
    gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
    gxRenderScheme* scheme = device != nullptr ? device->GetRenderScheme() : nullptr;
    gxVideoMemoryObject* textures = m_sceneTreeManager->GetTextureRegion();
    // With no texture region in the scene, the surface is placed after the render scheme's own
    // partition instead.
    gxVideoObjectAllocationContext context{
        textures != nullptr ? textures : (scheme != nullptr ? scheme->GetVideoPartition() : nullptr),
        gxVideoObjectPlacement_PlaceAfter, 4};
    if (gmCreatureEffectsManager::s_instance != nullptr)
      gmCreatureEffectsManager::s_instance->CreateDownsampleSurface(256, 16, context);
  }
  if (gmTextureArchive* textures = gmTextureArchive::GetInstance()) {
    // The directory context is local to this block, so it is gone again before StartupCommon
    // fetches its own textures.
    gmTextureArchiveDirectoryContext directory(c_warpTubeDirectory);
    textures->GetTexture(c_warpTubeTexture);
  }
  gmDisplayListMemoryManager::Startup(c_displayListMemoryBytes);

  StartupCommon(true);

  gmGame::StopWarpGateTransition();
  fmvSystem::Startup(false);
  // -1 stands for a configuration that is not started or lacks the label; attract mode then stays
  // off, as it does for the enum value 0.
  const int attract = utGameConfig::IsStarted() ? utGameConfig::GetIndexForLabel("attractMode") : -1;
  if (attract >= 0 && utGameConfig::GetEnum(attract) != 0) {
    if (gmInputManager* input = gmInputManager::GetInstance()) input->StartAttractMode();
  }
}

// Borrows the caller's display and scene. ShutdownInGame is the matching end, since ShutdownCommon
// deletes neither of them; Shutdown would delete both.
void gmUIPreGame::StartupInGame(gxSceneDisplay* display, gxScene* scene) {
  m_standAlone = false;
  m_sceneDisplay = display;
  m_scene = scene;
  m_uiDataType = c_inGameDataType;
  StartupCommon(true);
}

// The half of the start-up shared by both modes. It first saves the settings it is about to
// change, then builds camera, models, surface, effects and UI, and last sets animation and light.
// Several steps lean on earlier ones: InitialiseAnimation needs the models, the reflection texture
// and the chosen hero, and SetSceneLight needs the camera handler and must not run before the
// scene's own light has been saved.
void gmUIPreGame::StartupCommon(bool loadingBar) {
  s_ReloadLevel = false;
  m_worldName = c_worldName;
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = false;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device != nullptr) device->SetRenderValue(static_cast<gxRenderValue>(kPreGameRenderValue19), 0.0f);
  // Kept so that ShutdownCommon can put the switch back as it was.
  m_savedLoadBalancing = g_gxPS2_loadBalancingAndFrameTearingEnabled ? 1 : 0;
  g_gxPS2_loadBalancingAndFrameTearingEnabled = false;
  gxSceneEnvironment* environment = m_scene != nullptr ? m_scene->GetEnvironment() : nullptr;
  if (environment != nullptr) {
    // The scene may belong to a running game, so its fog type is kept for ShutdownCommon before it
    // is replaced.
    m_savedFogType = environment->GetFog()->GetType();
    environment->GetFog()->SetType(static_cast<gxFogType>(0));
  }
  // Decided once and kept: the bar's Shutdown at the end must match its Startup even if the
  // transition's state changes in between.
  const bool bar = PreGameLoadingBarStep(loadingBar);
  if (bar) gmLoadingBar::Startup(0);

  m_cameraHandler = new gmUICameraHandler(m_sceneDisplay, m_scene);
  m_viewport = new gxViewport(PreGameWholeDisplay());
  if (m_sceneDisplay != nullptr) {
    m_sceneDisplay->SetBackgroundColor(kPreGameSceneBackground);
    m_sceneDisplay->SetViewport(m_viewport);
  }
  if (environment != nullptr) {
    // This must be read before SetSceneLight overwrites it. m_savedLight records that there is
    // something to restore, so ShutdownCommon never writes back values that were not read.
    environment->GetLighting()->GetLightState(m_savedLightDirection, m_savedLightColour, m_savedLightValues[0],
                                              m_savedLightValues[1]);
    m_savedLight = true;
    if (device != nullptr) environment->ApplyRenderState();
  }
  // The heroes' and the companions' studio lights take the scene's light while they draw.
  gmShaderLighting::Restore(m_savedShaderLighting);
  // Any state kept by an earlier start-up was put back on the line above, so what is saved here is
  // not the front end's own lighting.
  m_savedShaderLighting = gmShaderLighting::Save();
  gmUICharacterLightSetupBehaviour::SetEnvironment(environment);

  gmUIModelHandler::Startup(m_scene);
  // The room goes into a display list of its own; the heroes get theirs in InitialiseAnimation.
  if (gmUIModel* world = gmUIModelHandler::GetInstance()->GetModel(m_worldName)) {
    if (gxSceneNode* tree = world->GetDisplayModel())
      gxVisitor_ForEachNodeInTree(gxVisitor_ApplyDisplayListIndex(c_worldDisplayList)).Visit(*tree);
  }
  // Comes after the model handler has started, so that the models are there.
  anAnimationManager::BuildEmbeddedActors();

  gxPS2Internal_SetDefaultTextureRegionSize(c_textureRegionBytes / gxTextureRegionBlockBytes);
  // Made only once: a surface left from before is used again. Render draws the UI's surface part
  // into it.
  if (m_screenTextureSurface == nullptr && device != nullptr) {
    gxVideoObjectAllocationContext context{gxDefaultTextureRegion::GetInstance(), gxVideoObjectPlacement_PlaceBefore, 4};
    m_screenTextureSurface =
        new gmTextureRenderSurface(c_screenTextureName, c_screenTextureSize, c_screenTextureFormat, &context);
    m_screenTextureSurface->SetOwnSurface();
  }

  m_effectSystem = new gmUIEffectSystem;
  m_effectSystem->StartUp();
  // Fetched before InitialiseAnimation, which puts it on the heroes' surfaces.
  if (gmTextureArchive* textures = gmTextureArchive::GetInstance())
    m_reflectionTexture = textures->GetTexture(c_HQReflectionMapName);

  std::string dictionaryPath = c_uiDataDirectory;
  dictionaryPath.append(c_uiDictionary);
  // Held while the UI system loads its data and released right after. A missing dictionary is not
  // fatal here; the start-up goes on without it.
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary(dictionaryPath.c_str());
  std::string firstScreen = s_nextScreen;
  // The request is used up as it is read, so only one start-up opens with this screen.
  if (s_playHQComm) {
    s_playHQComm = false;
    firstScreen = c_firstScreenHQComm;
  }
  gmUISystem::Startup(&kPreGameUIDataFiles[0], static_cast<gmUISystemBase::DataType>(m_uiDataType), firstScreen, true);
  if (dictionary != nullptr) dbDictionaryManager::ReleaseDictionary(dictionary);

  m_popUp = std::make_unique<gmUIPopUpOverlay>();
  // Fills in a choice where none has been made yet: episode 0 and the default hero.
  // InitialiseAnimation reads the hero further down, so this must come first.
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) {
    if (episode->GetEpisode() == gmMetaGameEpisodeData::c_noEpisode) episode->SetEpisode(0);
    gmMetaGameHeliantData* heliant = episode->GetHeliantData();
    if (heliant != nullptr && heliant->GetHeliant() == gmMetaGameHeliantData::c_noHeliant)
      heliant->SetHeliant(c_defaultCharacter);
  }

  StartConstructionPhase("Sound system UI components");
  if (gmSoundSystem3::Instance() != nullptr) {
    // Switching the sound subsystems on stands inside a sound frame; the loading that follows
    // stands outside it.
    PreGameBeginSoundFrame();
    gmSoundSystem3::ActivateSubSystems(c_soundSubSystems);
    PreGameEndSoundFrame();
    gmSoundSystem3::ResetMicrophone(0);
    gmSoundList::LoadSoundLevel(c_soundLevel, false);
    gmSoundList::LoadBatch(0, true, false);
  }
  if (gmMusicManager* music = gmMusicManager::Instance()) music->Initialise(kPreGameMusicState);

  InitialiseAnimation();
  SetSceneLight();

  // ShutdownCommon returns these blur settings to their defaults.
  gxRenderSurfaceBlurEffects::g_highlightLevel = kPreGameHighlightLevel;
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = false;
  gxRenderSurfaceBlurEffects::g_blurPassCount = kPreGameBlurPasses;
  gxRenderSurfaceBlurEffects::g_blurLevelCount = kPreGameBlurLevels;
  gxRenderSurfaceBlurEffects::g_feedbackEffectWeight = kPreGameFeedbackWeight;
  gxRenderSurfaceBlurEffects::g_backgroundSceneBrightness = kPreGameBackgroundBrightness;
  gxRenderSurfaceBlurEffects::g_spectrumLevel = 0;
  gxRenderSurfaceBlurEffects::g_blurCoordinateSystem = 1;
  gxRenderSurfaceBlurEffects::g_resampleBothWays = true;
  gxRenderSurfaceBlurEffects::g_rotate90BeforeBlur = true;
  g_automaticTreeEffectWeighting = false;
  g_automaticTreeEffectDirectionLighting = false;
  g_automaticTreeEffectWeightMin = 0.0f;
  g_automaticTreeEffectWeightMax = 1.0f;

  if (bar) gmLoadingBar::Shutdown(false);
}

// Turns the light with the camera: the x axis (1, 0, 0) is rotated by the current camera's
// rotation and becomes the direction of a white light. Without a camera the axis is used as it is.
// Update calls this before it moves the camera, so the light follows the camera position reached
// in the previous frame.
void gmUIPreGame::SetSceneLight() {
  gxSceneEnvironment* environment = m_scene != nullptr ? m_scene->GetEnvironment() : nullptr;
  if (environment == nullptr) return;
  mlVector3D direction(1.0f, 0.0f, 0.0f);
  gmUICamera* camera = m_cameraHandler != nullptr ? m_cameraHandler->GetCurrentCamera() : nullptr;
  if (camera != nullptr && camera->GetLocalToParentTransform() != nullptr)
    direction = camera->GetLocalToParentTransform()->GetRotation().TransformVector(direction);
  environment->GetLighting()->SetLightState(direction, gxColor(1.0f, 1.0f, 1.0f, 1.0f), kPreGameLightAmbient, kPreGameLightScale);
  if (gxRenderDeviceBase::GetInstance() != nullptr) environment->ApplyRenderState();
}

// Puts the three heroes into the room and brings their animations to a settled first pose before
// anything is shown. It runs in stages, with the animation manager stepped between them: fade all
// controllers to 0, stop and rewind them, then blend in one of the first two animations for each
// hero. Heroes, attachment nodes and controllers that cannot be found are skipped.
void gmUIPreGame::InitialiseAnimation() {
  gmUIModelHandler* handler = gmUIModelHandler::GetInstance();
  if (handler == nullptr) return;
  gmUIModel* world = handler->GetModel(m_worldName);
  gxSceneNode* worldTree = world != nullptr ? world->GetDisplayModel() : nullptr;
  gmUIModel* heroes[3] = {};
  for (int character = 0; character < 3; ++character) {
    heroes[character] = handler->GetModel(c_HeliantNames[character]);
    gxSceneNode* model = heroes[character] != nullptr ? heroes[character]->GetDisplayModel() : nullptr;
    if (model == nullptr) continue;
    auto same = [](const qorString& nodeName, const char* name) { return nodeName == name; };
    gxSceneNode* attachment = worldTree != nullptr ? worldTree->FindNode(c_attachmentNames[character], same) : nullptr;
    // Once attached, the hero follows its place in the room. Without such a node it keeps the
    // parent it has.
    if (attachment != nullptr) model->SetParent(attachment, 0);
    // A whole turn about Z is the same orientation as no turn, so the hero stands as its
    // attachment node does.
    model->SetOrientation(mlQuaternion(mlAxis::Z, mlTwoPi));
    gxVisitor_ForEachNodeInTree(gxVisitor_ApplyDisplayListIndex(c_heroDisplayList)).Visit(*model);
    const gmUICharacterLightSetupBehaviour light;
    gxVisitor_ForEachNodeInTree(gmVisitor_ApplyRenderBehaviour(&light)).Visit(*model);
    const gmVisitor_ApplyReflectionTexture reflection(m_reflectionTexture);
    const gxVisitor_ForEachElement elements(reflection);
    // Three visitors nested: each node of the tree, each mesh surface of the node, each element of
    // the surface, where the reflection texture is applied.
    gxVisitor_ForEachNodeInTree(gxVisitor_ForEachMeshSurface(elements)).Visit(*model);
    for (int anim = 0; anim < 5; ++anim) {
      anAnimationController* controller = heroes[character]->GetModelAnimController(c_AnimationNames[anim]);
      if (controller == nullptr) continue;
      // Brings the controller to a known start: enabled, stopped, at time 0, and fading to 0. Only
      // the first two animations are then set playing and looping; the other three stay stopped.
      controller->SetDisable(false);
      controller->SetPlaying(false);
      controller->SetTime(0.0f);
      controller->StartTween(static_cast<anAnimationTweenType>(kPreGameTweenType), 0.0f, kPreGameTweenSeconds);
      if (anim < 2) {
        controller->SetPlaying(true);
        controller->SetPlaybackType(static_cast<anAnimationPlaybackType>(kPreGameLoopingPlayback));
      }
    }
  }
  // Runs a function over the controllers that exist, leaving out heroes without a model and
  // animations a hero does not have.
  auto forEachController = [&](auto&& apply) {
    for (int character = 0; character < 3; ++character) {
      if (heroes[character] == nullptr) continue;
      for (int anim = 0; anim < 5; ++anim)
        if (anAnimationController* c = heroes[character]->GetModelAnimController(c_AnimationNames[anim])) apply(character, anim, c);
    }
  };
  // One step of 0.4 s, longer than the 0.1 s tweens, finishes the fades to 0 before everything is
  // stopped and rewound.
  anAnimationManager::Update(kPreGameSettleSeconds);
  forEachController([](int, int, anAnimationController* c) {
    c->SetPlaying(false);
    c->SetTime(0.0f);
    c->StartTween(static_cast<anAnimationTweenType>(kPreGameTweenType), 0.0f, kPreGameTweenSeconds);
  });
  for (int i = 0; i < kPreGameSteps; ++i) anAnimationManager::Update(kPreGameStepSeconds);
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Falls back to the default hero when there is no episode or hero data.
  const unsigned short current = episode != nullptr && episode->GetHeliantData() != nullptr
                                     ? episode->GetHeliantData()->GetHeliant()
                                     : c_defaultCharacter;
  forEachController([current](int character, int anim, anAnimationController* c) {
    if (anim > 1) return;
    const bool mine = character == current;
    // The current hero gets animation 1, the others animation 0. With hero 1 current, hero 1
    // tweens animation 1 to 1 and animation 0 to 0, while heroes 0 and 2 do the opposite.
    const bool on = (anim == 1) == mine;
    if (on) c->SetPlaying(true);
    c->StartTween(static_cast<anAnimationTweenType>(kPreGameTweenType), on ? 1.0f : 0.0f, kPreGameTweenSeconds);
  });
  for (int i = 0; i < kPreGameSteps; ++i) anAnimationManager::Update(kPreGameStepSeconds);
  // The steps above moved the playing animations on; this starts them from their first frame with
  // the blends already complete.
  forEachController([](int, int, anAnimationController* c) { c->SetTime(0.0f); });
}

// Advances one frame. False comes back only when the base stops the frame; a frame in which the UI
// finishes or the time without input runs out still runs to its end and returns true, with the new
// state set. The early return stands before the sound frame begins, so begin and end stay paired.
bool gmUIPreGame::Update() {
  SetSceneLight();
  const bool running = gmExecutor::Update();
  m_clock += utLocalisation::GetTimeStep();
  // Subtracts one wrap at most, which is enough as long as a time step is shorter than
  // c_clockWrap. The clock also runs in a frame the base stops.
  if (m_clock > c_clockWrap) m_clock -= c_clockWrap;
  if (!running) return false;
  const gmInputManager* input = gmInputManager::GetInstance();
  m_controllerConnected = input != nullptr && input->IsControllerConnected(0);
  if (m_popUp != nullptr) {
    // Decided anew each frame, so the message disappears in the first update that sees the
    // controller again.
    if (!m_controllerConnected) {
      m_popUp->SetMessage(gmTextFormat::FormatKey(c_controllerMissingKey, {1}));
    } else {
      m_popUp->ClearMessage();
    }
  }
  const float dt = utLocalisation::GetTimeStep();
  // Once started: before it, no animation library may be running.
  if (m_cameraHandler != nullptr) anAnimationManager::Update(dt);
  PreGameBeginSoundFrame();
  // A movie that ends is only marked here. Its stream lives on until the UI has had its update, so
  // a screen can see the end while the texture is still there.
  if (m_movieStream != nullptr && !m_movieFinished) {
    fmvSystem::Update();
    if (!m_movieStream->IsPlaying()) m_movieFinished = true;
  }
  if (m_effectSystem != nullptr) m_effectSystem->Update(dt);
  gmUISystem* ui = gmUISystem::GetInstance();
  if (ui != nullptr) {
    const bool finished = ui->Update(dt);
    ui->SetPlayer(0);
    if (finished) SetExecutionState(State_Finished);
  } else {
    // No UI system means there is nothing left to show, so the mode ends.
    SetExecutionState(State_Finished);
  }
  // Checked after the UI, so in a frame where both happen the quit is the last state set.
  if (input != nullptr && input->GetTimeWithoutInput() >= gmDemoDiscSegmentManager::GetTimeLimitForInactivity())
    SetExecutionState(State_Quit);
  if (gmUIModelHandler* models = gmUIModelHandler::GetInstance()) models->Update(dt);
  if (m_scene != nullptr) m_scene->Update();
  if (m_cameraHandler != nullptr) m_cameraHandler->doUpdate(dt);
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) sound->Update(dt);
  // The one place where a running front end deletes a finished or stopped stream. Render comes
  // after it and finds either a live stream or null.
  if (m_movieStream != nullptr && m_movieFinished) {
    fmvSystem::DeleteStream(m_movieStream);
    m_movieStream = nullptr;
  }
  PreGameEndSoundFrame();
  return true;
}

// Draws in layers: the UI's surface into its texture, the scene, which comes second so that it can
// show this frame's texture, then the effects, the overlay and the controller message. Whatever is
// drawn later lies over what came before.
void gmUIPreGame::Render() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  device->BeginFrame();
  device->SetRenderState(static_cast<gxRenderState>(kPreGameBackgroundState), kPreGameOpaqueBlack);
  gmUISystem* ui = gmUISystem::GetInstance();
  if (m_sceneDisplay != nullptr) {
    gmRenderingInfo info(*m_sceneDisplay, nullptr, 0);
    gmInitialiseShaderContextSourcesForSceneDisplay(*m_sceneDisplay);
    if (gxDefaultTextureRegion* region = gxDefaultTextureRegion::GetInstance()) region->Flush();
    gxRenderSurface* surface = m_screenTextureSurface != nullptr ? static_cast<gxRenderSurface*>(m_screenTextureSurface->GetOwnSurface()) : nullptr;
    if (surface != nullptr) {
      // Render targets do not nest: the current one ends its frame before the surface begins, and
      // begins again once it has been set back. A missing target is passed over both times.
      m_savedRenderTarget = device->GetRenderTarget();
      if (m_savedRenderTarget != nullptr) m_savedRenderTarget->EndFrame();
      surface->BeginFrame();
      gmRenderSurfaceUtil::ClearSurface(surface, 0, kPreGameOpaqueBlack);
    }
    // The mask is read first and put back after the UI has drawn, so the scene is drawn with the
    // mask it had.
    const int mask = device->GetRenderState(static_cast<gxRenderState>(kPreGameWriteMaskState));
    device->SetRenderState(static_cast<gxRenderState>(kPreGameWriteMaskState), static_cast<int>(kPreGameSurfaceWriteMask));
    // Runs with or without a surface; without one the drawing goes to the current target.
    if (ui != nullptr) ui->RenderSurface();
    device->SetRenderState(static_cast<gxRenderState>(kPreGameWriteMaskState), mask);
    if (surface != nullptr) {
      surface->EndFrame();
      device->SetRenderTarget(m_savedRenderTarget);
      if (m_savedRenderTarget != nullptr) m_savedRenderTarget->BeginFrame();
    }
    m_sceneDisplay->Render();
  }
  gxRenderScheme* scheme = device->GetRenderScheme();
  // The scene is brought down to the front buffer before effects and overlay are drawn, so these
  // are not part of the downsampling. With another kind of scheme the cast gives null and the step
  // falls away.
  if (auto* supersampling = dynamic_cast<gxSupersamplingRenderScheme*>(scheme)) supersampling->DownsampleToFrontBuffer();
  if (m_effectSystem != nullptr) m_effectSystem->Render();
  device->SetRenderOption(static_cast<gxRenderOption>(kPreGameDepthTestOption), false);
  if (ui != nullptr) ui->RenderOverlay();
  // Last of all, so that no UI screen can hide the message.
  if (m_popUp != nullptr) m_popUp->RenderMessage();
  device->EndFrame();
}

// Undoes StartupCommon for both modes. Objects go before the things they use, and the borrowed or
// global state is put back to what was saved. Pointers are cleared as their objects go, so the
// destructor finds nothing left to release.
void gmUIPreGame::ShutdownCommon() {
  gxPS2Internal_UnsetDefaultTextureRegionSize();
  if (gmTextureArchive* textures = gmTextureArchive::GetInstance()) {
    textures->SetClassForNewTextures(gmUIModel::c_textureClass);
    if (m_reflectionTexture != nullptr) textures->DeleteTexture(m_reflectionTexture);
  }
  m_reflectionTexture = nullptr;
  delete m_screenTextureSurface;
  m_screenTextureSurface = nullptr;
  m_popUp.reset();
  gmUISystem::Shutdown(true);
  if (m_effectSystem != nullptr) {
    m_effectSystem->Shutdown();
    delete m_effectSystem;
    m_effectSystem = nullptr;
  }
  gmUIModelHandler::Shutdown(false);
  // In a running game the display outlives the front end, so it must not keep a viewport that is
  // about to be deleted. A viewport set by someone else is left alone.
  if (m_sceneDisplay != nullptr && m_sceneDisplay->GetViewport() == m_viewport) m_sceneDisplay->SetViewport(nullptr);
  delete m_cameraHandler;
  m_cameraHandler = nullptr;
  delete m_viewport;
  m_viewport = nullptr;
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) {
    gmSoundList::UnloadAllBatches();
    PreGameBeginSoundFrame();
    sound->ResetCoreSoundSystemComponents();
    PreGameEndSoundFrame();
  }
  // Comes after the model handler's shutdown, so the models that used these textures are gone.
  if (gmTextureArchive* textures = gmTextureArchive::GetInstance()) textures->DeleteTexturesByClass(gmUIModel::c_textureClass);
  // The behaviour holds the environment in static state, which must not point to a scene that
  // Shutdown goes on to delete.
  gmUICharacterLightSetupBehaviour::SetEnvironment(nullptr);
  gmShaderLighting::Restore(m_savedShaderLighting);
  m_savedShaderLighting = nullptr;
  gxSceneEnvironment* environment = m_scene != nullptr ? m_scene->GetEnvironment() : nullptr;
  if (environment != nullptr) {
    if (m_savedLight)
      environment->GetLighting()->SetLightState(m_savedLightDirection, m_savedLightColour, m_savedLightValues[0],
                                                m_savedLightValues[1]);
    environment->GetFog()->SetType(static_cast<gxFogType>(m_savedFogType));
  }
  m_savedLight = false;
  gxRenderSurfaceBlurEffects::RestoreDefaultSettings();
  // Set after the defaults are restored, so that the configured value is the one that stays.
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = PreGameConfigBoolean("sunGlareEffectsEnabled", false);
  g_gxPS2_loadBalancingAndFrameTearingEnabled = m_savedLoadBalancing != 0;
  if (m_movieStream != nullptr) fmvSystem::DeleteStream(m_movieStream);
  m_movieStream = nullptr;
  m_movieFinished = true;
}

void gmUIPreGame::ShutdownInGame() {
  ShutdownCommon();
}

// Ends the stand-alone mode, roughly in the reverse of Startup. Managers built on an object go
// before it: the scene tree manager before the scene, the display list manager before the scene
// display. The executor base goes after them all.
void gmUIPreGame::Shutdown() {
  s_ReloadLevel = false;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // Three empty frames pass before anything is destroyed, so the last frames sent to the device
    // use nothing of the front end.
    for (int i = 0; i < 3; ++i) {
      device->BeginFrame();
      device->EndFrame();
    }
  }
  ShutdownCommon();
  StartDestructionPhase("Destroying Sound system UI components");
  if (gmSoundSystem3::Instance() != nullptr) {
    PreGameBeginSoundFrame();
    gmSoundSystem3::DeactivateSubSystems(0);
    PreGameEndSoundFrame();
  }
  // ShutdownCommon has already deleted the movie's stream, so none of the front end's streams is
  // open here.
  fmvSystem::Shutdown();
  gmCreatureEffectsManager::Shutdown();
  // The manager was made with new in Startup, so it is deleted here as well as shut down; the
  // local pointer serves both calls.
  if (gmShadowManager* shadows = gmShadowManager::s_instance) {
    shadows->Shutdown();
    delete shadows;
  }
  gmVisualEnvironmentState::Shutdown();
  gmDetailLevels::Shutdown();
  anAnimationManager::Shutdown();
  StartDestructionPhase("Destroying Model Archive");
  delete m_modelArchive;
  m_modelArchive = nullptr;
  StartDestructionPhase("Destroying Scene Tree Manager");
  delete m_sceneTreeManager;
  m_sceneTreeManager = nullptr;
  delete m_displayListManager;
  m_displayListManager = nullptr;
  gmDisplayListMemoryManager::Shutdown();
  delete m_sceneDisplay;
  m_sceneDisplay = nullptr;
  delete m_scene;
  m_scene = nullptr;
  gmParticlePipelineManager::Shutdown();
  gmExecutor::Shutdown();
  m_standAlone = false;
}

// Puts the path together as movie directory, given directory, region, name and suffix, in that
// order; withSound only picks the suffix. With runFMV absent or off it returns before touching any
// movie state.
void gmUIPreGame::PlayFMV(std::string name, std::string directory, bool withSound, bool loop) {
  const int runFMV = utGameConfig::GetIndexForLabel("runFMV");
  if (runFMV < 0 || !utGameConfig::GetBoolean(runFMV)) return;
  m_movieRegion = c_FMVRegionNtscDir;
  // The name and directory come from UI data: the movie system refuses a path that leaves the disc's root.
  m_movieFileName = FixSlashes(std::string(c_FMVDir) + directory + m_movieRegion + name +
                               (withSound ? c_FMVSuffix : c_FMVNoAudioSuffix));
  m_movieStream = fmvSystem::CreateStream(m_movieFileName, c_FMVFramesPerSecond, gmFMVSystem::GetVolume(),
                                          c_FMVReadBufferBytes, 0);
  if (m_movieStream != nullptr) m_movieStream->Play(loop);
  // A stream that could not be created counts as finished at once, so nothing waits for a movie
  // that never plays.
  m_movieFinished = m_movieStream == nullptr;
}

// Leaves the stream in place and only marks it; the next running Update deletes it, or
// ShutdownCommon if there is none.
void gmUIPreGame::StopFMV() {
  if (m_movieStream == nullptr) return;
  m_movieStream->Stop();
  m_movieFinished = true;
}

// Can still give a texture just after the movie has finished, until Update deletes the stream.
gxTexture* gmUIPreGame::GetFMVTexture() const {
  return m_movieStream != nullptr ? m_movieStream->GetTexture() : nullptr;
}

// Lets a test start close to the wrap. Update takes off one wrap a frame, so a value of 2.5 wraps
// needs two updates to come back into range.
void gmUIPreGame_SetClockForTesting(gmUIPreGame& preGame, float clock) {
  preGame.m_clock = clock;
}
