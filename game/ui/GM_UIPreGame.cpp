/*
 * Runs the front end as an executor that holds a pop-up, a movie stream and, when none exists yet,
 * the creature effects manager. Each update advances the clock, checks player 0's controller,
 * follows the movie and then finishes. Shutdown releases what was started here.
 */
#include "game/ui/GM_UIPreGame.h"

#include "foundation/util/UT_Localisation.h"
#include "game/flow/GM_InputManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/ui/GM_FixSlashes.h"
#include "game/ui/GM_FmvStream.h"
#include "game/ui/GM_FmvSystem.h"
#include "game/ui/GM_GameFMVSystem.h"
#include "game/ui/GM_UIPopUpOverlay.h"
#include "game/ui/system/GM_TextFormat.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/device/GX_VideoMemoryPartition.h"

bool gmUIPreGame::s_RunIntro = false;
bool gmUIPreGame::s_ReloadLevel = false;
bool gmUIPreGame::s_playHQComm = false;
std::string gmUIPreGame::s_nextScreen = "MainMenuRing";
gmUIPreGame* gmUIPreGame::s_instance = nullptr;

gmUIPreGame::gmUIPreGame() {
  s_instance = this;
  utLocalisation::SetHalfFrameRate(true);
}

gmUIPreGame::~gmUIPreGame() {
  // Covers a movie still held when Shutdown did not run; Shutdown nulls the pointer, so the stream
  // is not deleted twice.
  if (m_movieStream != nullptr) fmvSystem::DeleteStream(m_movieStream);
  if (s_instance == this) s_instance = nullptr;
}

void gmUIPreGame::Startup(int) {
  gmExecutor::Startup();
  m_worldName = c_worldName;
  StartCreatureEffects();
  // Only this start-up makes the pop-up, which is why Update tests for it.
  m_popUp = std::make_unique<gmUIPopUpOverlay>();
}

void gmUIPreGame::Startup() {
  gmExecutor::Startup();
  StartCreatureEffects();
}

void gmUIPreGame::StartCreatureEffects() {
  // Inside the game (the hub) the game's manager stays; the game remakes its surfaces afterwards.
  if (gmCreatureEffectsManager::s_instance != nullptr) return;
  gmCreatureEffectsManager::Startup();
  // Remembers that the manager was started here, so that Shutdown does not take down one that
  // belongs to the game.
  m_startedCreatureEffects = true;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderScheme* scheme = device != nullptr ? device->GetRenderScheme() : nullptr;
  gxVideoObjectAllocationContext context{scheme != nullptr ? scheme->GetVideoPartition() : nullptr,
                                         gxVideoObjectPlacement_PlaceAfter, 4};
  gmCreatureEffectsManager::s_instance->CreateDownsampleSurface(256, 16, context);
}

void gmUIPreGame::Shutdown() {
  m_popUp.reset();
  if (m_movieStream != nullptr) fmvSystem::DeleteStream(m_movieStream);
  m_movieStream = nullptr;
  m_movieFinished = true;
  if (m_startedCreatureEffects) gmCreatureEffectsManager::Shutdown();
  m_startedCreatureEffects = false;
  gmExecutor::Shutdown();
}

bool gmUIPreGame::Update() {
  const bool running = gmExecutor::Update();
  // The clock advances even while the base executor is not yet running.
  m_clock += utLocalisation::GetTimeStep();
  // Subtracting the wrap instead of setting 0 keeps the time that ran past it.
  if (m_clock > c_clockWrap) m_clock -= c_clockWrap;
  if (!running) return false;
  const gmInputManager* input = gmInputManager::GetInstance();
  m_controllerConnected = input != nullptr && input->IsControllerConnected(0);
  if (m_popUp != nullptr) {
    if (!m_controllerConnected) {
      // Controller index 0 is shown to the player as number 1.
      m_popUp->SetMessage(gmTextFormat::FormatKey(c_controllerMissingKey, {1}));
    } else {
      m_popUp->ClearMessage();
    }
  }
  if (m_movieStream != nullptr && !m_movieFinished) {
    fmvSystem::Update();
    if (!m_movieStream->IsPlaying()) m_movieFinished = true;
  }
  // The front end's menus do not run yet: it ends in its first frame.
  SetExecutionState(State_Finished);
  // The stream is deleted only once finished, whether it ended by itself or through StopFMV.
  if (m_movieStream != nullptr && m_movieFinished) {
    fmvSystem::DeleteStream(m_movieStream);
    m_movieStream = nullptr;
  }
  return true;
}

void gmUIPreGame::PlayFMV(std::string name, std::string directory, bool withSound, bool loop) {
  const int runFMV = utGameConfig::GetIndexForLabel("runFMV");
  // A missing label and a false setting both mean that no movie starts, and the movie state stays
  // as it was.
  if (runFMV < 0 || !utGameConfig::GetBoolean(runFMV)) return;
  m_movieRegion = c_FMVRegionNtscDir;
  // The name and directory come from UI data: the movie system refuses a path that leaves the disc's root.
  m_movieFileName = FixSlashes(std::string(c_FMVDir) + directory + m_movieRegion + name +
                               (withSound ? c_FMVSuffix : c_FMVNoAudioSuffix));
  m_movieStream = fmvSystem::CreateStream(m_movieFileName, c_FMVFramesPerSecond, gmFMVSystem::GetVolume(),
                                          c_FMVReadBufferBytes, 0);
  if (m_movieStream != nullptr) m_movieStream->Play(loop);
  // A stream that could not be made counts as finished at once, so nothing waits for it.
  m_movieFinished = m_movieStream == nullptr;
}

void gmUIPreGame::StopFMV() {
  if (m_movieStream == nullptr) return;
  m_movieStream->Stop();
  // The stream is only marked here; Update or Shutdown deletes it, and until then GetFMVTexture
  // still asks it for its texture.
  m_movieFinished = true;
}

gxTexture* gmUIPreGame::GetFMVTexture() const {
  return m_movieStream != nullptr ? m_movieStream->GetTexture() : nullptr;
}

void gmUIPreGame_SetClockForTesting(gmUIPreGame& preGame, float clock) {
  preGame.m_clock = clock;
}
