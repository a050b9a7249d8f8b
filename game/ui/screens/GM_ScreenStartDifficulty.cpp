/*
 * Offers the difficulty rows and, on Select, prepares the metagame data for a new game. MoveIn
 * sets up the rows before running the base class's MoveIn; ProcessInput lets the base class handle
 * the input first, then adds the sounds, the data reset and the screen changes.
 */
#include "game/ui/screens/GM_ScreenStartDifficulty.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/ui/GM_MetaGameStartingProgress.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/framework/FE_System.h"

void gmScreenStartDifficulty::ExecTransition_MoveIn() {
  SetTitle("KEY_STARTMENU_DIFFICULTY");
  SetRowCount(Row_Count);
  SetRowLabel(Row_Normal, "KEY_STARTMENU_NORMAL");
  SetRowLabel(Row_Hard, "KEY_STARTMENU_HARD");
  SetRowLabel(Row_Extreme, "KEY_STARTMENU_EXTREME");
  SetCurrentRow(Row_Normal);
  SetRowSkipped(Row_Hard, true);
  SetRowSkipped(Row_Extreme, true);
  gmScreenInGMenu::ExecTransition_MoveIn();
}

const char* gmScreenStartDifficulty::ProcessInput(feInput input, fePlayer player) {
  const char* answer = gmScreenInGMenu::ProcessInput(input, player);
  switch (input) {
    case feInput_Up:
    case feInput_Down:
      // With the other two rows skipped there is nowhere to move, hence the dead sound.
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Dead);
      return answer;
    case feInput_Select:
      // The row number is stored as the difficulty, so the Row values double as option values:
      // Normal writes 0.
      gmOptions::SetOptionInt(gmOptions::NameInt_Difficulty, GetCurrentRow());
      if (gmMetaGameProgressData* progress = gmMetaGame::GetProgressData()) {
        // Clearing comes first; the other way round it would wipe what ApplyFromDisc has just put
        // in.
        progress->ClearDataExceptExtras();
        gmMetaGameStartingProgress::ApplyFromDisc(*progress);
      }
      if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) {
        episode->ClearData();
        episode->GetHeliantData()->SetHeliant(0);
      }
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Select);
      return "@exit";
    case feInput_Cancel:
      if (feSystem* system = GetParentSystem()) system->GoToScreen("StartMenu", true);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Cancel);
      return nullptr;
    default:
      return answer;
  }
}
