/*
 * Sets up a list of two rows and sends the player on to the screen of the current one, or back to
 * the main menu ring on cancel. The title and rows are set before the base loads, and every input
 * still reaches the base after it is handled here.
 */
#include "game/ui/screens/GM_ScreenOptions.h"

#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/framework/FE_System.h"

void gmScreenOptions::LoadResources() {
  SetTitle("KEY_OPTIONS");
  SetRowCount(Row_Count);
  SetRowLabel(Row_Audio, "KEY_AUDIOSETTINGS");
  SetRowLabel(Row_Controller, "KEY_CONTROLLERSETTINGS");
  SetCurrentRow(Row_Audio);
  gmScreenInGMenu::LoadResources();
}

const char* gmScreenOptions::ProcessInput(feInput input, fePlayer player) {
  feSystem* system = GetParentSystem();
  switch (input) {
    case feInput_Select:
      // Any row other than Row_Audio leads to the controller settings. Without a parent system the
      // sound still plays.
      if (system != nullptr)
        system->GoToScreen(GetCurrentRow() == Row_Audio ? "AudioSettings" : "ControllerSettings", true);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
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
