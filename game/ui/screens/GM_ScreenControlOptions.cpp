/*
 * Fills a four-row menu, copies three stored booleans into its choice rows on move-in, and writes
 * them back when Select is pressed on one of those rows. Until then an edit lives in the menu's
 * rows alone, so Cancel, or Select on the setup row, stores nothing. ProcessInput does its own
 * work first and then hands each input to the base menu, so the row and choices it reads are those
 * from before the base has acted.
 */
#include "game/ui/screens/GM_ScreenControlOptions.h"

#include "game/flow/metagame/GM_Options.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/framework/FE_System.h"

void gmScreenControlOptions::LoadResources() {
  SetTitle("KEY_CONTROLLER_SET");
  SetRowCount(Row_Count);
  SetRowLabel(Row_Setup, "KEY_CTL_SETUP");
  SetChoiceRow(Row_InvertY, "KEY_INVERTYAXIS", {"KEY_YES", "KEY_NO"});
  SetChoiceRow(Row_Vibration, "KEY_VIBRATION", {"KEY_YES", "KEY_NO"});
  SetChoiceRow(Row_LookSpring, "KEY_LOOKSPRING", {"KEY_YES", "KEY_NO"});
  SetCurrentRow(Row_Setup);
  gmScreenInGMenu::LoadResources();
}

void gmScreenControlOptions::ExecTransition_MoveIn() {
  // Choice_Yes is index 0, so a true option maps to 0 and a false one to 1; passing the bool
  // straight through as an index would swap the answers.
  const auto choice = [](gmOptions::NameBool name) { return gmOptions::GetOptionBool(name) ? Choice_Yes : Choice_No; };
  SetCurrentChoice(Row_InvertY, choice(gmOptions::NameBool_InvertYAxis));
  SetCurrentChoice(Row_Vibration, choice(gmOptions::NameBool_Vibration));
  SetCurrentChoice(Row_LookSpring, choice(gmOptions::NameBool_LookSpring));
  gmScreenInGMenu::ExecTransition_MoveIn();
}

void gmScreenControlOptions::fadeHelpText(const char* key) const {
  // The cast gives null when the item is absent or of another type, and the help text then stays
  // as it is.
  if (auto* help = dynamic_cast<gmItemHelpText*>(GetItem(c_helpText))) help->FadeToNewHelpText(key, "");
}

const char* gmScreenControlOptions::ProcessInput(feInput input, fePlayer player) {
  feSystem* system = GetParentSystem();
  const int row = GetCurrentRow();
  switch (input) {
    case feInput_Select:
      if (row == Row_Setup) {
        if (system != nullptr) system->GoToScreen("ControllerConfiguration", true);
      } else {
        // All three options are written whichever choice row is current, because the player may
        // have changed several before pressing Select.
        gmOptions::SetOptionBool(gmOptions::NameBool_InvertYAxis, GetCurrentChoice(Row_InvertY) == Choice_Yes);
        gmOptions::SetOptionBool(gmOptions::NameBool_Vibration, GetCurrentChoice(Row_Vibration) == Choice_Yes);
        gmOptions::SetOptionBool(gmOptions::NameBool_LookSpring, GetCurrentChoice(Row_LookSpring) == Choice_Yes);
        if (system != nullptr) system->GoToScreen("OptionsScreen", true);
      }
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
      break;
    case feInput_Cancel:
      if (system != nullptr) system->GoToScreen("OptionsScreen", true);
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
      break;
    case feInput_Up:
    case feInput_Down:
      // The selection leaves row 0 or comes back to it (round the foot or the top).
      if ((input == feInput_Up && row == Row_InvertY) || (input == feInput_Down && row == Row_LookSpring)) {
        fadeHelpText(c_helpDiagram);
      } else if (row == Row_Setup) {
        // Leaving row 0 lands on a choice row, Down to 1 or Up round to 3. A move between choice
        // rows, such as 1 to 2, fades nothing because they share one help text.
        fadeHelpText(c_helpChoices);
      }
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
      break;
    case feInput_Left:
    case feInput_Right:
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
      break;
    default:
      break;
  }
  return gmScreenInGMenu::ProcessInput(input, player);
}
