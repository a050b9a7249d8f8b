/*
 * Runs a small menu in which Left and Right change the wide-screen choice and apply it at once, so
 * the result is visible while choosing. Opening the screen remembers the value then in force.
 * Select leaves with nothing more to apply, while Cancel first puts the remembered value back if
 * the choice differs from it.
 */
#include "game/ui/screens/GM_ScreenStartVideoOptions.h"

#include "game/flow/metagame/GM_Options.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/framework/FE_System.h"

void gmScreenStartVideoOptions::ExecTransition_MoveIn() {
  SetTitle("KEY_STARTOPTS_VIDEO");
  SetRowCount(Row_Count);
  SetChoiceRow(Row_Widescreen, "KEY_STARTOPTS_WIDESCREEN",
               {"KEY_STARTOPTS_WIDESCREEN_OFF", "KEY_STARTOPTS_WIDESCREEN_ON"});
  SetRowLabel(Row_ScreenPos, "KEY_STARTOPTS_SCREENPOS");
  m_widescreen = gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen);
  SetCurrentChoice(Row_Widescreen, m_widescreen ? 1 : 0);
  SetRowSkipped(Row_ScreenPos, true);
  SetCurrentRow(Row_Widescreen);
  gmScreenInGMenu::ExecTransition_MoveIn();
}

const char* gmScreenStartVideoOptions::ProcessInput(feInput input, fePlayer player) {
  // The base handles the input first, so the row and choice read below are those it leaves behind.
  const char* answer = gmScreenInGMenu::ProcessInput(input, player);
  switch (input) {
    case feInput_Select:
      if (feSystem* system = GetParentSystem()) system->GoToScreen("StartOptions", true);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Select);
      break;
    case feInput_Cancel:
      // Opened with wide screen on and now at choice 0, the two sides differ and the mode is set
      // back; when they agree, no display mode is applied.
      if ((GetCurrentChoice(Row_Widescreen) == 1) != m_widescreen) {
        gmUIFrontEnd::SetWidescreen(m_widescreen);
        gmUIFrontEnd::ApplyDisplayMode();
      }
      if (feSystem* system = GetParentSystem()) system->GoToScreen("StartOptions", true);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Cancel);
      break;
    case feInput_Left:
    case feInput_Right:
      if (GetCurrentRow() == Row_Widescreen) {
        gmUIFrontEnd::SetWidescreen(GetCurrentChoice(Row_Widescreen) == 1);
        gmUIFrontEnd::ApplyDisplayMode();
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Scroll);
      }
      break;
    default:
      break;
  }
  return answer;
}
