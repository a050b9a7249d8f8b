/*
 * Builds a two-row question on each move-in and turns the answer into a navigation step. Yes
 * returns its own result at once and so bypasses the base menu's input handling, while the other
 * inputs end there.
 */
#include "game/ui/screens/GM_ScreenExit.h"

#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/framework/FE_System.h"

void gmScreenExit::ExecTransition_MoveIn() {
  SetTitle("KEY_EXITMENU");
  SetRowCount(Row_Count);
  SetRowLabel(Row_Yes, "KEY_YES");
  SetRowLabel(Row_No, "KEY_NO");
  // Set on each entry, so an earlier Yes is not still selected when the screen comes back.
  SetCurrentRow(Row_No);
  gmScreenInGMenu::ExecTransition_MoveIn();
}

const char* gmScreenExit::ProcessInput(feInput input, fePlayer player) {
  feSystem* system = GetParentSystem();
  switch (input) {
    case feInput_Select:
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
      if (GetCurrentRow() == Row_Yes) {
        gmUIPreGame::s_RunIntro = true;
        return "@exit";
      }
      // Reached for No alone, since the Yes branch has already returned.
      if (system != nullptr) system->GoToScreen("MainMenuRing", true);
      break;
    case feInput_Cancel:
      if (system != nullptr) system->GoToScreen("MainMenuRing", true);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
      break;
    case feInput_Up:
    case feInput_Down:
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
      break;
    default:
      break;
  }
  return gmScreenInGMenu::ProcessInput(input, player);
}
