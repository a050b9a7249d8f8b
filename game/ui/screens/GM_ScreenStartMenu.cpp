/*
 * Runs the start menu's rows, its idle timer and its visibility. Update adds to m_idleTime while a
 * controller counts as connected; ProcessInput clears it on input or, once the limit is reached,
 * answers with the title screen. LoadResources picks the first row and MoveIn normally leaves the
 * selection alone, so coming back finds the row last used.
 */
#include "game/ui/screens/GM_ScreenStartMenu.h"

#include "game/flow/executor/GM_Game.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/frontend/GM_UIIntro.h"
#include "game/ui/frontend/GM_UIIntroBackdropSystem.h"
#include "game/ui/framework/FE_Item.h"
#include "game/ui/framework/FE_System.h"
#include "sound/game/GM_MusicManager.h"

namespace {

constexpr int kMenuMusicTrack = 1;
constexpr int kShownLayer = 3;
constexpr int kHiddenLayer = 1;

// Without an intro (the screen shown on its own) there is no controller check to follow.
bool ControllerConnected() {
  const gmUIIntro* intro = gmUIIntro::GetInstance();
  return intro == nullptr || intro->IsControllerConnected();
}

}  // namespace

void gmScreenStartMenu::setRows() {
  SetTitle("KEY_NULL");
  SetRowCount(Row_Count);
  SetRowLabel(Row_NewGame, "KEY_NEW_GAME");
  SetRowLabel(Row_Continue, "KEY_STARTMENU_CONTINUE");
  SetRowLabel(Row_Options, "KEY_STARTMENU_OPTIONS");
  SetRowLabel(Row_Extras, "KEY_STARTMENU_EXTRAS");
}

void gmScreenStartMenu::LoadResources() {
  gmScreenInGMenu::LoadResources();
  setRows();
  SetCurrentRow(Row_NewGame);
}

void gmScreenStartMenu::ExecTransition_MoveIn() {
  // Rebuilds the rows only if their count no longer fits; otherwise the labels stay as
  // LoadResources set them.
  if (GetRowCount() != Row_Count) setRows();
  // Continue is there once a game has been played in this run of the program.
  SetRowSkipped(Row_Continue, !gmUIIntro::s_gameStarted);
  // A selection left on Continue would sit on a skipped row, so it moves to New Game.
  if (!gmUIIntro::s_gameStarted && GetCurrentRow() == Row_Continue) SetCurrentRow(Row_NewGame);
  SetRowSkipped(Row_Extras, true);
  m_idleTime = 0.0f;
  m_message = GetItem(c_message);
  if (gmUIIntroBackdropSystem* backdrop = gmUIIntroBackdropSystem::GetInstance()) {
    backdrop->SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, kShownLayer, true);
    backdrop->SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, kHiddenLayer, false);
  }
  if (gmMusicManager* music = gmMusicManager::Instance()) music->SwitchToTrack(kMenuMusicTrack);
  gmScreenInGMenu::ExecTransition_MoveIn();
}

void gmScreenStartMenu::Update(float dt) {
  const bool connected = ControllerConnected();
  // Without a controller the timer pauses; it is not reset.
  if (connected) m_idleTime += dt;
  if (m_message != nullptr) m_message->SetFlags(connected ? 1 : 0);
  SetDrawEnabled(connected);
  gmScreenInGMenu::Update(dt);
}

const char* gmScreenStartMenu::ProcessInput(feInput input, fePlayer player) {
  const char* answer = gmScreenInGMenu::ProcessInput(input, player);
  if (input == feInput_Up || input == feInput_Down) gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Scroll);
  if (input == feInput_Select) gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Select);
  if (input != feInput_None) m_idleTime = 0.0f;
  // Input has just cleared the timer, so this answer can come only from a call with feInput_None;
  // the base class's answer is then dropped.
  if (m_idleTime >= c_idleTimeOut) return c_titleScreenResponse;
  if (input == feInput_Select) {
    switch (GetCurrentRow()) {
      case Row_NewGame:
        gmGame::SetElapsedTimePlaying(0.0f);
        if (feSystem* system = GetParentSystem()) system->GoToScreen("StartDifficulty", true);
        return nullptr;
      case Row_Continue:
        // Continue leaves with the data as it is, whereas New Game leads to the difficulty screen,
        // whose Select clears it.
        return "@exit";
      case Row_Options:
        if (feSystem* system = GetParentSystem()) system->GoToScreen("StartOptions", true);
        return nullptr;
      default:
        break;
    }
  }
  return answer;
}
