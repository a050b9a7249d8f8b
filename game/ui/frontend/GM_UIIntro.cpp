/*
 * Runs the intro front end as one executor: Startup builds the scene, sound, backdrop, movie
 * system and UI, Update steps them, Render draws them in layers and Shutdown takes them down. The
 * UI's own update decides when the intro is finished, while a long spell without input makes it
 * quit. A movie passes through several methods: PlayFMV opens the stream, Update steps it, and the
 * end of play or StopFMV only marks it finished, leaving the deletion to the next Update. Sound
 * work is bracketed by begin and end calls that must stay paired.
 */
#include "game/ui/frontend/GM_UIIntro.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/level/GM_DemoDiscSegmentManager.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/level/GM_LoadingBar.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/level/GM_UberZipCommonManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/ui/GM_FixSlashes.h"
#include "game/movie/FMV_Stream.h"
#include "game/movie/FMV_System.h"
#include "game/flow/GM_FMVSystem.h"
#include "game/ui/frontend/GM_UIIntroBackdropSystem.h"
#include "game/ui/frontend/GM_UIPopUpOverlay.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/system/GM_TextFormat.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/device/GX_TextureRegion.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"

#include <strings.h>

gmUIIntro* gmUIIntro::s_instance = nullptr;
// Set by the first Shutdown and not cleared here, so it tells a later intro from the first.
bool gmUIIntro::s_gameStarted = false;
// The display refresh at which the movie was last stepped.
unsigned gmUIIntro::s_lastMovieRefresh = 0;

namespace {

constexpr int kIntroRenderValue19 = 19;
constexpr int kIntroBackgroundState = 14;
constexpr std::uint32_t kIntroBackgroundBlack = 0xFF000000u;
constexpr int kIntroDepthTestOption = 6;
constexpr int kIntroMusicState = -1;
constexpr int kIntroFlushFrame = 1;

// The scene display's clear: grey, left transparent so that the backdrops drawn before it stay.
constexpr gxColor kIntroSceneBackground(0.5f, 0.5f, 0.5f, 0.0f);

// The UI data list, ended by an empty name.
const std::string kIntroUIDataFiles[] = {gmUIIntro::c_uiDataIntro, gmUIIntro::c_uiDataDemo, ""};

// The frame calls are static, so the instance is tested here to leave them out when there is no
// sound system.
void IntroBeginSoundFrame() {
  if (gmSoundSystem3::Instance() != nullptr) gmSoundSystem3::BeginFrame();
}

void IntroEndSoundFrame() {
  if (gmSoundSystem3::Instance() != nullptr) gmSoundSystem3::EndFrame();
}

unsigned IntroRefreshCount() {
  return gxPerformanceManager::GetDisplayRefreshCount();
}

}  // namespace

gmUIIntro::gmUIIntro() {
  s_instance = this;
  utLocalisation::SetHalfFrameRate(true);
}

gmUIIntro::~gmUIIntro() {
  // An intro deleted without its shut-down still leaves no scene behind.
  DestroyScene();
  // Only if still registered: a newer intro may have taken the place already.
  if (s_instance == this) s_instance = nullptr;
}

bool gmUIIntro::isQuietScreen(const std::string& name) {
  for (const char* quiet : c_quietScreens) {
    // The comparison ignores case, so a screen's name matches however its data spells it in
    // capitals.
    if (strcasecmp(name.c_str(), quiet) == 0) return true;
  }
  return false;
}

void gmUIIntro::Startup(int uiDataType) {
  gmExecutor::Startup();
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (g_gxPS2_easyDualFieldEnabled) g_waitForEvenVsync = true;
  // The size is wanted in blocks, hence the division. Shutdown unsets it again.
  gxPS2Internal_SetDefaultTextureRegionSize(c_textureRegionBytes / gxTextureRegionBlockBytes);
  // Read once and kept, since the end of Startup must take the same branch as here: either the
  // loading bar and buffers are set up and later undone, or a running transition is stopped.
  const bool warpGate = gmGame::IsWarpGateTransitionRunning();
  if (!warpGate) {
    // Paired with RestoreDMABuffers near the end of Startup; both sit under the same condition.
    uberZipCommonManager::StealDMABuffers();
    uberZipCommonManager::LoadMemoryZips();
    gmLoadingBar::Startup(0);
  }
  StartConstructionPhase("Creating scene/viewport/camera/display");
  CreateScene();
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = false;
  if (device != nullptr) device->SetRenderValue(static_cast<gxRenderValue>(kIntroRenderValue19), 0.0f);
  StartConstructionPhase("Startup model archive...");
  StartConstructionPhase("Sound system UI components");
  if (gmSoundSystem3::Instance() != nullptr) {
    IntroBeginSoundFrame();
    gmSoundSystem3::ActivateSubSystems(c_introSoundSubSystems);
    IntroEndSoundFrame();
    gmSoundSystem3::ResetMicrophone(0);
  }
  if (gmMusicManager* music = gmMusicManager::Instance()) music->Initialise(kIntroMusicState);
  // Started before the UI, so that the movie system is there for any screen that asks for a movie.
  fmvSystem::Startup(false);
  m_backdrop = std::make_unique<gmUIIntroBackdropSystem>();
  m_backdrop->StartUp();

  std::string dictionaryPath = c_uiDataDirectory;
  dictionaryPath.append(c_uiDictionary);
  // Held across the UI's start-up and released right after it.
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary(dictionaryPath.c_str());
  if (dictionary == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmUIIntro: the dictionary %s is missing\n", dictionaryPath.c_str()));
    qorFatalErrorMinimal();
  }
  gmUISystem::Startup(kIntroUIDataFiles, static_cast<gmUISystemBase::DataType>(uiDataType), c_firstScreen, true);
  dbDictionaryManager::ReleaseDictionary(dictionary);

  m_popUp = std::make_unique<gmUIPopUpOverlay>();
  m_controllerConnected = false;
  if (gmSoundSystem3::Instance() != nullptr) {
    gmSoundList::LoadSoundLevel(c_soundLevel, false);
    gmSoundList::LoadBatch(0, true, false);
  }
  if (!warpGate) {
    gmLoadingBar::Shutdown(false);
    uberZipCommonManager::RestoreDMABuffers();
  } else {
    gmGame::StopWarpGateTransition();
  }
  // An episode number left at the last one goes back to 0; other values are kept.
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
      episode != nullptr && episode->GetEpisode() == c_lastEpisode) {
    episode->SetEpisode(0);
  }
  // A negative index means that the configuration has no such label, and it must not be passed to
  // GetEnum.
  const int attract = utGameConfig::GetIndexForLabel("attractMode");
  if (attract >= 0 && utGameConfig::GetEnum(attract) != 0) {
    if (gmInputManager* input = gmInputManager::GetInstance()) input->StartAttractMode();
  }
  if (device != nullptr) device->Flush(kIntroFlushFrame);
  m_started = true;
}

bool gmUIIntro::Update() {
  // The base class decides first; on false nothing below runs, and no sound frame is opened.
  if (!gmExecutor::Update()) return false;
  if (m_backdrop != nullptr) m_backdrop->Update(utLocalisation::GetTimeStep());
  const gmInputManager* input = gmInputManager::GetInstance();
  // Without an input manager the controller counts as missing.
  m_controllerConnected = input != nullptr && input->IsControllerConnected(0);
  gmUISystem* ui = gmUISystem::GetInstance();
  const feScreen* active = ui != nullptr ? ui->GetActiveScreen() : nullptr;
  // A missing or nameless active screen is not quiet, so the message can appear then too.
  const bool quiet = active != nullptr && active->GetName() != nullptr && isQuietScreen(*active->GetName());
  if (m_popUp != nullptr) {
    if (!quiet && !m_controllerConnected) {
      // The 1 is the number put into the text, for the controller tested as port 0 above.
      m_popUp->SetMessage(gmTextFormat::FormatKey(c_controllerMissingKey, {1}));
    } else {
      m_popUp->ClearMessage();
    }
  }
  // First half of clearing up a finished movie: the music resumes before the sound frame opens,
  // and the stream is deleted inside it. A movie found to have ended further down waits for the
  // next Update to come through here.
  if (m_movieStream != nullptr && m_movieFinished) {
    if (gmMusicManager* music = gmMusicManager::Instance()) music->Resume(kIntroMusicState);
  }
  IntroBeginSoundFrame();
  if (m_movieStream != nullptr && m_movieFinished) {
    fmvSystem::DeleteStream(m_movieStream);
    m_movieStream = nullptr;
  }
  if (m_movieStream != nullptr && !m_movieFinished) {
    const unsigned refresh = IntroRefreshCount();
    // Steps the movie at most once per display refresh, however often Update runs: counts of 100,
    // 100 and 101 step it on the first and third call.
    if (refresh != s_lastMovieRefresh) {
      fmvSystem::Update();
      s_lastMovieRefresh = refresh;
    }
    // Asked after the step, so the end is noticed in the same Update that reaches it.
    if (!m_movieStream->IsPlaying()) m_movieFinished = true;
  }
  // A missing UI also finishes the intro, as nothing else would end it. The call lies inside the
  // sound frame, which is what lets a screen's FlushSoundFrame find an open one.
  if (ui == nullptr || ui->Update(utLocalisation::GetTimeStep())) SetExecutionState(State_Finished);
  // Comes after the UI's result, so if both hold in one step Quit is the last state requested.
  if (input != nullptr && input->GetTimeWithoutInput() >= gmDemoDiscSegmentManager::GetTimeLimitForInactivity()) {
    SetExecutionState(State_Quit);
  }
  if (m_scene != nullptr) m_scene->Update();
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) sound->Update(utLocalisation::GetTimeStep());
  IntroEndSoundFrame();
  return true;
}

void gmUIIntro::Render() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  device->BeginFrame();
  // Sets black for the frame before the first layer, the backdrop, is drawn. The scene display
  // follows with its transparent clear, so this order is what keeps the backdrop visible.
  device->SetRenderState(static_cast<gxRenderState>(kIntroBackgroundState), kIntroBackgroundBlack);
  if (m_backdrop != nullptr) m_backdrop->Render();
  if (m_sceneDisplay != nullptr) m_sceneDisplay->Render();
  // Only a supersampling scheme has a larger picture to reduce. It is done before the UI, which is
  // then drawn straight onto the reduced picture.
  if (auto* supersampling = dynamic_cast<gxSupersamplingRenderScheme*>(device->GetRenderScheme())) {
    supersampling->DownsampleToFrontBuffer();
  }
  // From here on drawing order alone decides what is on top: the UI, then the pop-up's message
  // over it.
  device->SetRenderOption(static_cast<gxRenderOption>(kIntroDepthTestOption), false);
  if (gmUISystem* ui = gmUISystem::GetInstance()) ui->Render();
  if (m_popUp != nullptr) m_popUp->RenderMessage();
  device->EndFrame();
}

void gmUIIntro::Shutdown() {
  s_gameStarted = true;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // Empty frames pass through the device before the movie, backdrop and scene that earlier
    // frames used are deleted.
    for (int i = 0; i < 3; ++i) {
      device->BeginFrame();
      device->EndFrame();
    }
  }
  if (m_movieStream != nullptr) {
    // The stream has to go before fmvSystem::Shutdown below, since that system deletes it.
    fmvSystem::DeleteStream(m_movieStream);
    m_movieStream = nullptr;
    m_movieFinished = true;
  }
  if (m_backdrop != nullptr) {
    m_backdrop->Shutdown();
    m_backdrop.reset();
  }
  m_popUp.reset();
  gmUISystem::Shutdown(false);
  fmvSystem::Shutdown();
  StartDestructionPhase("Destroying Model Archive");
  // Leaves the pointers null, so the destructor's second call does nothing.
  DestroyScene();
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) {
    IntroBeginSoundFrame();
    // The components are reset and the batches unloaded while the subsystems still run; they are
    // deactivated further down.
    sound->ResetCoreSoundSystemComponents();
    IntroEndSoundFrame();
    gmSoundList::UnloadAllBatches();
  }
  StartDestructionPhase("Destroying Sound system UI components");
  if (gmSoundSystem3::Instance() != nullptr) {
    IntroBeginSoundFrame();
    gmSoundSystem3::DeactivateSubSystems(0);
    IntroEndSoundFrame();
  }
  // The base class closes last, after the destruction phases above have been reported to it.
  gmExecutor::Shutdown();
  gxPS2Internal_UnsetDefaultTextureRegionSize();
  m_started = false;
}

void gmUIIntro::CreateScene() {
  // Stays empty without a device; otherwise the viewport covers the whole display mode, so 640 by
  // 448 gives (0, 0, 640, 448).
  gxDeviceRect whole(0.0f, 0.0f, 0.0f, 0.0f);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    const gxDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    whole = gxDeviceRect(0.0f, 0.0f, static_cast<float>(mode.width), static_cast<float>(mode.height));
  }
  m_scene = new gxScene;
  m_viewport = new gxViewport(whole);
  m_sceneDisplay = new gxSceneDisplay;
  m_camera = new gxCamera;
  // Makes the camera part of the scene's tree, which owns it from here on; deleting it separately
  // would free it twice.
  m_camera->SetParent(m_scene, gxSceneNode::kLastChild);
  m_sceneDisplay->SetCamera(m_camera);
  m_sceneDisplay->SetViewport(m_viewport);
  m_sceneDisplay->SetBackgroundColor(kIntroSceneBackground);
  // Room is reserved up front so that the list need not grow while the scene is being drawn.
  if (gxDisplayList* list = gxSceneDisplay::GetDefaultDisplayList()) list->Reserve(c_displayListEntries);
  if (gxSceneEnvironment* environment = m_scene->GetEnvironment()) {
    environment->GetLighting()->SetLightState(mlVector3D(0.0f, 0.0f, -1.0f), gxColorWhite, c_lightAmbientScale,
                                              c_lightScale);
    // The lighting is set up in any case, but applying it needs a device.
    if (gxRenderDeviceBase::GetInstance() != nullptr) environment->ApplyRenderState();
  }
}

void gmUIIntro::DestroyScene() {
  // The display goes first, because it refers to both the viewport and the camera.
  delete m_sceneDisplay;
  m_sceneDisplay = nullptr;
  delete m_viewport;
  m_viewport = nullptr;
  // The camera goes with the scene's tree.
  delete m_scene;
  m_scene = nullptr;
  m_camera = nullptr;
}

void gmUIIntro::PlayFMV(std::string name, std::string directory, bool withSound) {
  // Silences the music before the movie starts; Update resumes it when the stream is cleared up.
  if (gmMusicManager* music = gmMusicManager::Instance()) music->Suspend();
  const bool pal = utLocalisation::GetBroadcastStandard() == utLocalisation::BroadcastStandard_PAL;
  m_movieRegionPrefix = pal ? c_FMVRegionPalPrefix : c_FMVRegionNtscPrefix;
  const float framesPerSecond = pal ? 25.0f : 30.0f;
  // Joined in this order: movie directory, given directory, region prefix, name, suffix. The
  // prefix therefore belongs to the file name when the given directory ends in a slash, and
  // FixSlashes runs over the whole path.
  m_movieFileName = FixSlashes(std::string(c_FMVDir) + directory + m_movieRegionPrefix + name +
                               (withSound ? c_FMVAudioSuffix : c_FMVMuteSuffix));
  m_movieStream = fmvSystem::CreateStream(m_movieFileName, framesPerSecond, gmFMVSystem::GetVolume(),
                                          c_movieReadBufferBytes, 0);
  if (m_movieStream != nullptr) m_movieStream->Play(false);
  // A stream that could not be made counts as finished at once, so nobody waits for it.
  m_movieFinished = m_movieStream == nullptr;
  // Forgets the last movie's refresh, so that the first Update with a non-zero count steps the new
  // one.
  s_lastMovieRefresh = 0;
}

void gmUIIntro::StopFMV() {
  // Only stops the stream. It is deleted by the next Update or by Shutdown, so this can be called
  // from a screen in the middle of the UI's update.
  if (m_movieStream != nullptr) m_movieStream->Stop();
  m_movieFinished = true;
}

gxTexture* gmUIIntro::GetFMVTexture() const {
  // The finished flag counts as well as the pointer, since a finished stream lives on until the
  // next Update and its texture should no longer be drawn.
  if (m_movieStream == nullptr || m_movieFinished) return nullptr;
  return m_movieStream->GetTexture();
}
