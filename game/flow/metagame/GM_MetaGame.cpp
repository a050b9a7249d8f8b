/*
 * Runs the game's top-level flow as a state machine, from the start of a mission through play to
 * its end, and on to the credits, the main menu or the last warp gate. Update and SetCurrentState
 * both go through RunState, which acts differently for each: the first mostly sets the next state
 * for a later frame, the second enters it at once. The data lives in static objects that the
 * accessors hand out by pointer. The sound layer reads some of it through hooks that Startup
 * installs and Shutdown clears.
 */
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/ui/hud/GM_PlayerHUD.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGameBonusModifiers.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/metagame/GM_MetaGameStatistics.h"
#include "game/flow/UT_GameConfig.h"
#include "graphics/device/GX_Color.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundSystem3.h"

#include <memory>
#include <string>

bool g_gmResetIncidentals = false;
bool g_hackStartWarpGateOpen = false;

namespace gmMetaGameImpl {

// What lives as long as the program, in the order it is built.
gmMetaGameEpisodeData s_episodeData;
gmMetaGameStatistics s_statistics;
gmMetaGameProgressData s_progressData;
gmMetaGameStaticData s_staticData;
gmMetaGameBonusModifiers s_bonusModifiers;
// The copy that SynchroniseLastSave fills and RestoreLastSave puts back after a lost mission.
gmMetaGameProgressData s_lastSavedProgressData;

// The music waits this many frames when an episode starts, and when its end mutes the sound effects.
constexpr int kHoldFramesStart = 20;
constexpr int kHoldFramesEnd = 50;
constexpr int kMuteFramesEnd = 50;
constexpr float kEndFadeSeconds = 0.2f;
// The HUD components shown while playing.
constexpr unsigned kHUDComponents = 0x37F;
constexpr float kLetterboxOutSeconds = 0.5f;
// The fade in from black after a return to the last warp gate, as long as the level's own.
constexpr float kReturnFadeInSeconds = 0.5f;
constexpr int kVibrationPort = 0;
// Episodes whose music follows their directory rather than the warp gate.
constexpr int kEpisodeMusicByDirectory = 5;
constexpr int kEpisodeMusicByDirectoryWhenCompleted = 3;
constexpr const char* kRestoreVitrionLabel = "restoreVitrionOnDeathMenu";
constexpr const char* kLostScreen = "EpisodeLostScreen";
constexpr const char* kMainMenuScreen = "MainMenuRing";
constexpr const char* kCreditsEvent = "FMV_Credits";
constexpr const char* kBonusEvent = "FMV_Bonus";

// The character numbers of the engine sound: 0 Brisko, 1 Valcor, 2 Medrix, by the meta game's character.
constexpr int kEngineCharacter[] = {1, 0, 2};

gmGame* Game() {
  return gmGame::GetInstance();
}

gmScreenFader* Fader() {
  return gmScreenFader::GetInstance();
}

// With no game object nothing counts as paused, so Update still runs the states.
bool Paused() {
  gmGame* game = Game();
  return game != nullptr && game->GetPauseState() != gmGame::PauseState_None;
}

bool RestoreVitrionOnDeathMenu() {
  // Reads as false when the configuration is not started or lacks the label, which shows as a
  // negative index.
  if (!utGameConfig::IsStarted()) return false;
  const int index = utGameConfig::GetIndexForLabel(kRestoreVitrionLabel);
  return index >= 0 && utGameConfig::GetBoolean(index);
}

gmMetaGameHeliantData& Heliant() {
  return *s_episodeData.GetHeliantData();
}

void SetHoldFrames(int frames) {
  if (gmMusicManager* music = gmMusicManager::Instance()) music->m_holdFrames = frames;
}

// One sound frame around what follows, unless one is open already.
class SoundFrame {
 public:
  // m_opened records whether this object opened the frame, so a nested one leaves the outer frame
  // open when it ends.
  SoundFrame() {
    if (gmSoundSystem3::Instance() != nullptr) m_opened = gmSoundSystem3::BeginFrameIfOutside();
  }
  ~SoundFrame() {
    if (m_opened) gmSoundSystem3::EndFrame();
  }
  // A copy would carry m_opened along and end the same frame twice.
  SoundFrame(const SoundFrame&) = delete;
  SoundFrame& operator=(const SoundFrame&) = delete;

 private:
  bool m_opened = false;
};

void TriggerEvent(const char* name) {
  if (!gmEventSystem::IsStarted()) return;
  if (gmEvent* event = gmEventSystem::RegisterEvent(name)) event->Trigger();
}

// The mission starts: music held, status playing, the Vitrion gauge full.
void StartPlaying() {
  SetHoldFrames(kHoldFramesStart);
  s_episodeData.SetMissionStatus(gmMetaGameEpisodeData::c_statusPlaying);
  Heliant().IncrementVitrionLevel(Heliant().GetVitrionMaximum());
}

// The fade to black that ends a mission.
void FadeOut() {
  if (gmScreenFader* fader = Fader()) {
    fader->SetFadeTarget(1.0f, kEndFadeSeconds);
    fader->m_colour = gxColorBlack;
  }
}

void StopVibrating() {
  if (gmInputManager* input = gmInputManager::GetInstance()) input->StopVibrating(kVibrationPort);
}

void ShowLostScreen() {
  {
    SoundFrame frame;
    if (gmGame* game = Game()) game->GoToScreen(kLostScreen);
  }
}

void SetFadeLevel(float level) {
  if (gmScreenFader* fader = Fader()) fader->SetFadeLevel(level);
}

void RequestExit() {
  if (gmGame* game = Game()) game->RequestExit();
}

// The music of the last warp gate used, opened again.
int WarpGateMusicTrack(int episode, int gate) {
  // Episode 5 plays track 1 when it uses its alternative directory and 0 otherwise; episode 3 must
  // also be completed to get 1. Other episodes look the gate up in their static record, and one
  // without a record gets track 0.
  if (episode == kEpisodeMusicByDirectory) return s_progressData.GetUseAlternativeEpisodeDirectory(episode) ? 1 : 0;
  if (episode == kEpisodeMusicByDirectoryWhenCompleted)
    return s_progressData.GetUseAlternativeEpisodeDirectory(episode) && s_progressData.IsEpisodeCompleted(episode) ? 1
                                                                                                                   : 0;
  const gmMetaGameEpisodeStaticData* record = s_staticData.GetEpisodeStaticData(episode);
  return record != nullptr ? record->GetWarpGateMusicTrack(gate) : 0;
}

// Expects any RestoreLastSave to have been done already, since the gate is read from the current
// progress data. The caller still has to move the state on to State_StartPlaying.
void ReturnToWarpGate(bool withSoundFrame) {
  g_hackStartWarpGateOpen = true;
  g_gmResetIncidentals = true;
  int episode = 0;
  int gate = 0;
  bool used = false;
  s_progressData.GetLastWarpGateUsed(episode, gate, used);
  const int track = WarpGateMusicTrack(episode, gate);
  {
    // Held by pointer so that the frame is optional; it closes at the end of this block, before
    // the cut scenes resume.
    std::unique_ptr<SoundFrame> frame(withSoundFrame ? new SoundFrame : nullptr);
    if (gmMusicManager* music = gmMusicManager::Instance()) {
      // The old music is closed before the streams of the new track are opened.
      music->SetMusicMode(gmMusicManager::Auto);
      music->CloseMusicForEEAccess();
      music->OpenStreams(track);
    }
  }
  gmCutSceneSystem::Resume();
  // The loss faded the picture to black and the death left the bars in and the HUD cut down: the robot plays on
  // from here, so the picture comes back as at the level's start, with the whole HUD and the bars out.
  if (gmScreenFader* fader = Fader()) {
    fader->m_colour = gxColorBlack;
    // The level is set to black at once and the target then brings it down to 0 over half a
    // second, whatever the fade was doing before.
    fader->SetFadeLevel(1.0f);
    fader->SetFadeTarget(0.0f, kReturnFadeInSeconds);
  }
  if (gmPlayerHUD* hud = gmPlayerHUD::GetMain()) hud->SetComponentsVisible(kHUDComponents);
  if (gmLetterboxBars* bars = gmLetterboxBars::GetInstance()) bars->SetLetterbox(false, kLetterboxOutSeconds, false);
}

// The sound layer's hooks.
int HookState() {
  return gmMetaGame::GetCurrentState();
}
int HookMissionStatus() {
  return s_episodeData.GetMissionStatus();
}
qorString HookEpisodeDirectory() {
  return s_episodeData.GetEpisodeDirectoryName();
}
int HookEpisode() {
  return s_episodeData.GetEpisode();
}
// Lets the hooks below answer false for an episode number outside the progress table instead of
// passing it on.
bool InEpisodeTable(int episode) {
  return episode >= 0 && episode < gmMetaGameProgressData::c_episodeCount;
}
bool HookEpisodeCompleted(int episode) {
  return InEpisodeTable(episode) && s_progressData.IsEpisodeCompleted(episode);
}
bool HookAlternativeDirectory(int episode) {
  return InEpisodeTable(episode) && s_progressData.GetUseAlternativeEpisodeDirectory(episode);
}
qorString HookCharacterToneLibrary() {
  const gmMetaGameHeliantStaticData* tuning = s_staticData.GetHeliantStaticData(Heliant().GetHeliant());
  return tuning != nullptr ? tuning->GetToneLibrary() : qorString();
}
bool HookGizmiteToneLibrary(int slot, qorString& toneLibrary) {
  // On a false return `toneLibrary` is left as the caller had it, both for a slot out of range and
  // for a gizmite without static data.
  if (slot < 0 || slot >= gmMetaGameHeliantData::c_slotCount) return false;
  const gmMetaGameGizmiteStaticData* tuning = s_staticData.GetGizmiteStaticData(Heliant().GetAttachedGizmite(slot));
  if (tuning == nullptr) return false;
  toneLibrary = tuning->GetToneLibrary();
  return true;
}
int HookWarpGateMusicTrack() {
  int episode = 0;
  int gate = 0;
  bool used = false;
  s_progressData.GetLastWarpGateUsed(episode, gate, used);
  const gmMetaGameEpisodeStaticData* record = s_staticData.GetEpisodeStaticData(s_episodeData.GetEpisode());
  return record != nullptr ? record->GetWarpGateMusicTrack(gate) : 0;
}
int HookEngineCharacter() {
  const unsigned short heliant = Heliant().GetHeliant();
  // Character 0 gives 1, 1 gives 0 and 2 gives 2; anything past the count gives -1.
  // kEngineCharacter needs an entry for each of the c_heliantCount characters.
  return heliant < gmMetaGameHeliantData::c_heliantCount ? kEngineCharacter[heliant] : -1;
}

// Sets or clears the whole group of hooks together. A hook added here needs the null branch too,
// or it would go on being called after Shutdown.
void SetSoundHooks(bool on) {
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.getMetaGameState = on ? &HookState : nullptr;
  hooks.getMissionStatus = on ? &HookMissionStatus : nullptr;
  hooks.getEpisodeDirectoryName = on ? &HookEpisodeDirectory : nullptr;
  hooks.getCurrentEpisode = on ? &HookEpisode : nullptr;
  hooks.isEpisodeCompleted = on ? &HookEpisodeCompleted : nullptr;
  hooks.getCharacterToneLibrary = on ? &HookCharacterToneLibrary : nullptr;
  hooks.getAttachedGizmiteToneLibrary = on ? &HookGizmiteToneLibrary : nullptr;
  hooks.usesAlternativeDirectory = on ? &HookAlternativeDirectory : nullptr;
  hooks.getWarpGateMusicTrack = on ? &HookWarpGateMusicTrack : nullptr;
  hooks.getEngineCharacter = on ? &HookEngineCharacter : nullptr;
}

}  // namespace gmMetaGameImpl

int gmMetaGame::m_state = gmMetaGame::c_noState;
unsigned int gmMetaGame::m_gameMode = 0;
bool gmMetaGame::s_started = false;
// The front end's callbacks; each may be null and is tested before its call.
gmMetaGame::FrontEnd gmMetaGame::s_frontEnd;

gmMetaGameStaticData* gmMetaGame::GetStaticData() {
  return &gmMetaGameImpl::s_staticData;
}

gmMetaGameProgressData* gmMetaGame::GetProgressData() {
  return &gmMetaGameImpl::s_progressData;
}

gmMetaGameProgressData* gmMetaGame::GetLastSavedProgressData() {
  return &gmMetaGameImpl::s_lastSavedProgressData;
}

gmMetaGameEpisodeData* gmMetaGame::GetEpisodeData() {
  return &gmMetaGameImpl::s_episodeData;
}

gmMetaGameBonusModifiers* gmMetaGame::GetBonusModifiers() {
  return &gmMetaGameImpl::s_bonusModifiers;
}

gmMetaGameStatistics* gmMetaGame::GetStatistics() {
  return &gmMetaGameImpl::s_statistics;
}

void gmMetaGame::FatalIndex(const char* call, const char* what, int value) {
  // The line is written first because the fatal stop itself carries no details.
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmMetaGame: %s: %s %d is outside its table\n", call, what, value));
  qorFatalErrorMinimal();
}

void gmMetaGame::Startup() {
  using namespace gmMetaGameImpl;
  s_started = true;
  // Assigned directly rather than through SetCurrentState, so the mission does not start until the
  // first Update.
  m_state = State_StartPlaying;
  s_episodeData.ClearData();
  s_episodeData.SetEpisode(0);
  s_statistics.ClearData();
  s_progressData.ClearData();
  s_lastSavedProgressData.ClearData();
  s_staticData.BuildData();
  // Installed last, once the data that the hooks read has been cleared and built.
  SetSoundHooks(true);
}

void gmMetaGame::Shutdown() {
  // Only the flag and the hooks change; the static data keeps its contents until the next Startup
  // clears it.
  s_started = false;
  gmMetaGameImpl::SetSoundHooks(false);
}

void gmMetaGame::SynchroniseLastSave() {
  // Copies the whole progress data, so later changes to the current progress do not reach the
  // saved one.
  gmMetaGameImpl::s_lastSavedProgressData = gmMetaGameImpl::s_progressData;
}

void gmMetaGame::RestoreLastSave() {
  gmMetaGameImpl::s_progressData = gmMetaGameImpl::s_lastSavedProgressData;
}

bool gmMetaGame::IsFrontEndRunning() {
  return s_frontEnd.isRunning != nullptr && s_frontEnd.isRunning();
}

void gmMetaGame::PlayHQCommInFrontEnd() {
  if (s_frontEnd.playHQComm != nullptr) s_frontEnd.playHQComm();
}

void gmMetaGame::ResetEpisode(bool restart) {
  using namespace gmMetaGameImpl;
  s_episodeData.ResetData();
  // Without `restart` only the episode data is reset, and the state, HUD and bars stay as they
  // are.
  if (!restart) return;
  // Goes straight to playing, past StartPlaying, so neither the music hold nor the added Vitrion
  // happens here.
  m_state = State_Playing;
  s_episodeData.SetMissionStatus(gmMetaGameEpisodeData::c_statusPlaying);
  if (gmPlayerHUD* hud = gmPlayerHUD::GetMain()) hud->SetComponentsVisible(kHUDComponents);
  if (gmLetterboxBars* bars = gmLetterboxBars::GetInstance()) bars->SetLetterbox(false, kLetterboxOutSeconds, false);
}

void gmMetaGame::ExitEpisode() {
  using namespace gmMetaGameImpl;
  m_gameMode = 0;
  // Left at the start state so that the next Update after the exit begins a mission afresh.
  m_state = State_StartPlaying;
  RequestExit();
}

void gmMetaGame::CheckState(int state, const char* call) {
  // Accepts the range between these two states, so a state added beyond either end needs this test
  // changed.
  if (state < State_StartPlaying || state > State_ReturnToWarpGate) FatalIndex(call, "state", state);
}

void gmMetaGame::Update(float dt) {
  // While paused no state runs, so fades are not waited on and neither the episode data nor the
  // statistics receive the time.
  if (gmMetaGameImpl::Paused()) return;
  CheckState(m_state, "Update");
  RunState(m_state, true, dt);
}

void gmMetaGame::SetCurrentState(int state) {
  CheckState(state, "SetCurrentState");
  // Stored before it is run, because running it may move on further. After
  // SetCurrentState(State_StartPlaying), for example, the current state is already State_Playing.
  m_state = state;
  RunState(state, false, 0.0f);
}

void gmMetaGame::RunState(int state, bool fromUpdate, float dt) {
  using namespace gmMetaGameImpl;
  // These values are read once, before any case runs, so a RestoreLastSave further down does not
  // change the counts compared in this call.
  const int status = s_episodeData.GetMissionStatus();
  const int placed = s_staticData.GetTotalNumberOfGizmitesPlaced();
  const int found = s_progressData.GetTotalNumberOfGizmitesFound();
  const int episode = s_episodeData.GetEpisode();
  // The next state: set directly from the update, entered (with what entering does) from SetCurrentState.
  const auto next = [fromUpdate](int to) {
    // From Update the new state first runs on a later Update; from SetCurrentState it runs inside
    // this call.
    if (fromUpdate) {
      m_state = to;
    } else {
      SetCurrentState(to);
    }
  };
  switch (state) {
    case State_StartPlaying:
      if (fromUpdate) {
        m_state = State_Playing;
        StartPlaying();
        g_gmResetIncidentals = true;
      } else {
        // Entering State_Playing does nothing more than store the state, so StartPlaying can
        // safely follow it.
        SetCurrentState(State_Playing);
        StartPlaying();
      }
      break;

    case State_Playing:
      if (!fromUpdate) break;
      // A mission that is lost or completed stays in this state, still updating its data, until
      // the active cut scene ends.
      if ((status == gmMetaGameEpisodeData::c_statusLost || status == gmMetaGameEpisodeData::c_statusCompleted) &&
          !gmCutSceneSystem::IsCutSceneActive()) {
        // The effects are muted and the music held for a completed mission or for either outcome
        // of the final episode. Losing any other episode leaves both alone.
        if (status == gmMetaGameEpisodeData::c_statusCompleted || episode == c_finalEpisode) {
          if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) sound->MuteSFX(true, kMuteFramesEnd);
          SetHoldFrames(kHoldFramesEnd);
        }
        m_state = State_MissionOver;
      } else if (status == gmMetaGameEpisodeData::c_statusWarpedOut) {
        // Warping out skips the mission-over state: the picture turns black with no fade, the game
        // is suspended and the next mission is ready to start.
        SetFadeLevel(1.0f);
        if (gmGame* game = Game()) game->Suspend();
        m_state = State_StartPlaying;
      }
      // Also runs in the frame that has just changed the state, so the last slice of time is
      // counted.
      s_episodeData.Update(dt);
      s_statistics.Update(dt);
      break;

    case State_MissionOver:
      // The default way out for the update; the branches below overwrite it when they lead
      // elsewhere. A completed mission with gizmites still to find keeps it.
      if (fromUpdate) m_state = State_FadeToMainMenu;
      FadeOut();
      // On entry this comes ahead of the branches, which run the next state within this same call;
      // from the update it comes after them.
      if (!fromUpdate) StopVibrating();
      if (status == gmMetaGameEpisodeData::c_statusCompleted) {
        // The final episode goes to the credits whatever was found, and the credits then choose
        // the bonus movie themselves. Other episodes reach the bonus movie only when the found
        // count equals the placed count.
        if (episode == c_finalEpisode) {
          next(State_Credits);
        } else if (found == placed) {
          next(State_BonusMovie);
        } else if (!fromUpdate) {
          SetCurrentState(State_FadeToMainMenu);
        }
      } else if (status == gmMetaGameEpisodeData::c_statusLost && episode == c_finalEpisode) {
        // Losing the final episode takes the progress back to the last save and leads to the main
        // menu, not to a warp gate.
        RestoreLastSave();
        next(State_FadeToMainMenu);
      } else if (status == gmMetaGameEpisodeData::c_statusLost && RestoreVitrionOnDeathMenu()) {
        // With the configuration flag set, a loss keeps the current progress: the lost screen is
        // shown and the mission starts again from State_StartPlaying.
        ShowLostScreen();
        if (fromUpdate) {
          m_state = State_StartPlaying;
          // Clears the level after FadeOut above began the fade to black.
          SetFadeLevel(0.0f);
        } else {
          SetFadeLevel(0.0f);
          SetCurrentState(State_StartPlaying);
        }
      } else if (status == gmMetaGameEpisodeData::c_statusLost) {
        // Restored before the next state runs, so State_ReturnToWarpGate reads the last gate from
        // the saved progress.
        RestoreLastSave();
        next(fromUpdate ? State_ReturnToWarpGate : State_FadeToMainMenu);
      } else if (!fromUpdate) {
        SetCurrentState(State_FadeToMainMenu);
      }
      if (fromUpdate) StopVibrating();
      break;

    case State_Credits:
      TriggerEvent(kCreditsEvent);
      // Entered at once even from Update. Both targets wait while a movie is playing, so they hold
      // there until the credits are over.
      SetCurrentState(found == placed ? State_BonusMovie : State_LeaveForIntro);
      break;

    case State_BonusMovie:
      // The state does not change while waiting; each Update tests again, and the bonus event is
      // triggered once the earlier movie has stopped.
      if (gmCutSceneSystem::IsFMVPlaying()) break;
      TriggerEvent(kBonusEvent);
      SetCurrentState(State_LeaveForIntro);
      break;

    case State_FadeToMainMenu: {
      // Entering this state does nothing by itself; the exit is left to Update, which can wait for
      // the fade.
      if (!fromUpdate) break;
      gmScreenFader* fader = Fader();
      // A fade duration other than 0 means the fade is still running. Without a fader the exit
      // follows at once.
      if (fader != nullptr && fader->GetFadeDuration() != 0.0f) break;
      // Stays open to the end of the case, so the exit request and the screen change fall within
      // one sound frame.
      SoundFrame frame;
      m_gameMode = 0;
      m_state = State_StartPlaying;
      RequestExit();
      if (s_frontEnd.setNextScreen != nullptr) s_frontEnd.setNextScreen(kMainMenuScreen);
      break;
    }

    case State_LeaveForIntro:
      // Returns here on each Update until the movie ends, so none of the suspending below starts
      // early.
      if (gmCutSceneSystem::IsFMVPlaying()) break;
      if (gmScreenFader* fader = Fader()) {
        fader->m_colour = gxColorBlack;
        // A duration of 0 asks for black without a fade.
        fader->SetFadeTarget(1.0f, 0.0f);
      }
      {
        SoundFrame frame;
        if (gmOneShotSoundPlayer* oneShot = gmOneShotSoundPlayer::Instance()) oneShot->Suspend();
        if (gmLoopingSoundPlayer* looping = gmLoopingSoundPlayer::Instance()) looping->Suspend();
        if (gmMusicManager* music = gmMusicManager::Instance()) music->Suspend();
        if (gmGame* game = Game()) {
          // With a game the saving is left to its autosave; without one the progress is copied
          // straight into the last-save data.
          game->RequestAutosave();
        } else {
          SynchroniseLastSave();
        }
        RequestExit();
        if (s_frontEnd.runIntro != nullptr) s_frontEnd.runIntro();
      }
      // State_Left does nothing on either path, so the machine rests there until something else
      // sets a state.
      SetCurrentState(State_Left);
      break;

    case State_Left:
      break;

    case State_ReturnToWarpGate:
      // The fade to black of the loss ends first, as the way back to the main menu waits for it.
      if (fromUpdate) {
        // Only the update waits for the fade; entering through SetCurrentState returns to the gate
        // immediately.
        const gmScreenFader* fader = Fader();
        if (fader != nullptr && fader->GetFadeDuration() != 0.0f) break;
      }
      ReturnToWarpGate(fromUpdate);
      if (fromUpdate) {
        // Going back through the start state sets the mission status to playing again; otherwise
        // the old loss would end the mission once more.
        m_state = State_StartPlaying;
      } else {
        SetCurrentState(State_StartPlaying);
      }
      break;

    default:
      // The range is checked before RunState is called, so this catches a state inside the range
      // that has no case of its own.
      FatalIndex(fromUpdate ? "Update" : "SetCurrentState", "state", state);
  }
}
