/*
 * Ties the in-game menus to the game's pause state and the input command mode. Opening a screen
 * switches input to menu mode and pauses with PauseState_InGameScreen; a later Update that finds
 * the UI system inactive switches back and lifts that pause. A missing controller uses a separate
 * state, PauseState_UI, with a pop-up message, so the two causes are released independently.
 * Startup must come before the pop-up can be shown, and Shutdown removes it again.
 */
#include "game/ui/ingame/GM_UIInGame.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/frontend/GM_UIPopUpOverlay.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/GM_VibrationManager.h"
#include "game/ui/system/GM_TextFormat.h"
#include "sound/game/GM_MusicManager.h"

namespace {

// The menus behind which the music goes on playing.
bool KeepsMusic(const std::string& name) {
  return name == "GizmiteExchangeMenu" || name == "GizmitePickupMenu";
}

// With no game the state reads as PauseState_None.
gmGame::PauseState GamePause() {
  const gmGame* game = gmGame::GetInstance();
  return game != nullptr ? game->GetPauseState() : gmGame::PauseState_None;
}

}  // namespace

gmUIInGame* gmUIInGame::s_instance = nullptr;

gmUIInGame::gmUIInGame() {
  s_instance = this;
}

gmUIInGame::~gmUIInGame() {
  if (m_started) Shutdown(false);
  // The pointer is cleared only if it still refers to this object, so destroying an older instance
  // leaves a newer one registered.
  if (s_instance == this) s_instance = nullptr;
}

void gmUIInGame::Startup(int dataType, bool keepResources) {
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->SetDirForModelTextures("");
  // Both dictionaries are held just for the length of the UI system's startup and released
  // straight after it. Either may be null, and the startup goes on without it.
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary(qorString(c_dataDirectory) + c_dictionary);
  dbDictionary* common = dbDictionaryManager::LoadDictionary(qorString(c_commonDirectory) + c_commonDictionary);
  const std::string files[] = {c_uiData, ""};
  gmUISystem::Startup(files, static_cast<gmUISystemBase::DataType>(dataType), "", !keepResources);
  if (dictionary != nullptr) dbDictionaryManager::ReleaseDictionary(dictionary);
  if (common != nullptr) dbDictionaryManager::ReleaseDictionary(common);
  m_popUp = std::make_unique<gmUIPopUpOverlay>();
  m_started = true;
}

void gmUIInGame::Shutdown(bool keepResources) {
  m_popUp.reset();
  gmUISystem::Shutdown(!keepResources);
  // The UI textures go last, after the pop-up and the UI system have been shut down. This happens
  // whatever keepResources says.
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->DeleteTexturesByClass(c_textureClassUI);
  m_started = false;
}

void gmUIInGame::GoToScreen(const std::string& name) {
  if (gmInputManager* input = gmInputManager::GetInstance()) {
    input->SetCommandMode(c_commandModeMenu);
    input->StopAllVibrating();
  }
  gmGame* game = gmGame::GetInstance();
  // A pause already in force is left as it is. Update resumes the game for a closed menu only from
  // PauseState_InGameScreen, so a screen opened under another state does not end that pause when
  // it closes.
  if (game != nullptr && game->GetPauseState() == gmGame::PauseState_None) game->Pause(gmGame::PauseState_InGameScreen);
  if (gmUISystem* ui = gmUISystem::GetInstance()) ui->GoToScreen(name, false);
  if (KeepsMusic(name)) {
    if (gmMusicManager* music = gmMusicManager::Instance()) music->PauseMusic(false, 3, -1);
  }
}

void gmUIInGame::Update() {
  // Sampled before the UI runs, because the code below can change the state. A pause begun during
  // this pass is therefore not lifted until a later one.
  const gmGame::PauseState atStart = GamePause();
  gmInputManager* input = gmInputManager::GetInstance();
  // Without an input manager there is no port to watch.
  m_controllerConnected = input == nullptr || input->IsControllerConnected(0);
  gmUISystem* ui = gmUISystem::GetInstance();
  if (ui != nullptr) ui->Update(utLocalisation::GetTimeStep());
  gmGame* game = gmGame::GetInstance();
  if (!m_controllerConnected) {
    // If a menu already has the game paused, only the message is added. On reconnection the
    // message goes but the menu's pause stays, since the state at the start was not PauseState_UI.
    if (game != nullptr && game->GetPauseState() == gmGame::PauseState_None) game->Pause(gmGame::PauseState_UI);
    if (m_popUp != nullptr) m_popUp->SetMessage(gmTextFormat::FormatKey(c_controllerMissingKey, {1}));
  }
  if (game == nullptr) return;
  if (game->GetPauseState() != gmGame::PauseState_None) {
    if (atStart == gmGame::PauseState_InGameScreen && (ui == nullptr || !ui->IsActive())) {
      if (input != nullptr) input->SetCommandMode(c_commandModeGame);
      game->UnPause(gmGame::PauseState_InGameScreen);
    }
    if (m_controllerConnected) {
      if (m_popUp != nullptr) m_popUp->ClearMessage();
      if (atStart == gmGame::PauseState_UI) game->UnPause(gmGame::PauseState_UI);
    }
    // A pass that reaches this point never looks at the pause button, even if the game has just
    // been resumed, so a menu cannot close and reopen within one Update.
    return;
  }
  if (gmMetaGame::GetCurrentState() != 1) return;
  if (gmMetaGame::GetEpisodeData()->GetMissionStatus() == gmMetaGameEpisodeData::c_statusOutOfEnergy) return;
  if (input == nullptr || !input->WasPressed(-1, c_commandPause)) return;
  // A press that arrives while input is off or its mode is changing is dropped, not kept for
  // later.
  if (input->GetCommandMode() == c_commandModeNone || input->IsCommandModeChangePending()) return;
  input->SetCommandMode(c_commandModeMenu);
  gmVibrationManager::Kill();
  // This must be the state that the release above tests for, or the game would stay paused after
  // the menu closes. If there is no UI system, the next Update finds nothing active and resumes
  // the game.
  game->Pause(gmGame::PauseState_InGameScreen);
  if (ui != nullptr) ui->GoToScreen(c_pauseScreen, false);
}

void gmUIInGame::Render() {
  if (gmUISystem* ui = gmUISystem::GetInstance()) ui->Render();
}

void gmUIInGame::RenderPopUpOverlay() {
  if (m_popUp != nullptr) m_popUp->RenderMessage();
}

bool gmUIInGame::IsActive() const {
  gmUISystem* ui = gmUISystem::GetInstance();
  return ui != nullptr && ui->IsActive();
}

void gmUIInGame::SetTransitionOut() {
  // This only asks the UI to leave; the game stays paused until an Update sees the system
  // inactive.
  if (gmUISystem* ui = gmUISystem::GetInstance()) ui->SetTransitionOut();
}
