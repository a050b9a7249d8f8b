/*
 * Shows a single Continue row. Selecting it requests the autosave screen from the parent system,
 * if there is one, and then exits the episode in either case, before the input goes on to the
 * framework's screen.
 */
#include "game/ui/ingame/GM_ScreenInGEpisodeClear.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/ui/framework/FE_System.h"

void gmScreenInGEpisodeClear::ExecTransition_MoveIn() {
  SetTitle("KEY_EPISODECLEAR");
  ShowSubtitleBar(false);
  SetRowCount(1);
  SetRowLabel(0, "KEY_CONTINUE");
  SetCurrentRow(0);
  gmScreenInGMenu::ExecTransition_MoveIn();
}

const char* gmScreenInGEpisodeClear::ProcessInput(feInput input, fePlayer player) {
  if (input == feInput_Select && GetCurrentRow() == 0) {
    if (feSystem* system = GetParentSystem()) system->GoToScreen(c_autosaveScreen, true);
    gmMetaGame::ExitEpisode();
  }
  return feScreen::ProcessInput(input, player);
}
