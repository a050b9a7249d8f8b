/*
 * Moves a selection over three unlabelled rows and mirrors it in three UI items. The base class
 * navigates the rows; ProcessInput passes the input on first and then copies the resulting row to
 * the items' focus, so they do not lag a step behind.
 */
#include "game/ui/screens/GM_ScreenStartNewGameSelect.h"

#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/framework/FE_Item.h"
#include "game/ui/framework/FE_System.h"

void gmScreenStartNewGameSelect::ExecTransition_MoveIn() {
  SetTitle("KEY_STARTMENU_NEWGAMESAVE");
  SetRowCount(c_slotCount);
  for (int row = 0; row < c_slotCount; ++row) SetRowLabel(row, "KEY_NULL");
  SetCurrentRow(0);
  m_message = GetItem("Message1");
  gmScreenInGMenu::ExecTransition_MoveIn();
}

const char* gmScreenStartNewGameSelect::ProcessInput(feInput input, fePlayer player) {
  if (input == feInput_Up || input == feInput_Down) gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Scroll);
  const char* answer = gmScreenInGMenu::ProcessInput(input, player);
  const int row = GetCurrentRow();
  // A row other than 0 or 1 counts as the third slot, so one slot is always picked. Row 1 focuses
  // GameInfo2 and unfocuses the others; a missing item is passed over.
  const int focused = row == 0 ? 0 : (row == 1 ? 1 : 2);
  for (int slot = 0; slot < c_slotCount; ++slot) {
    if (feItem* item = GetItem(c_slotItems[slot])) item->SetFocused(slot == focused);
  }
  if (input == feInput_Select) {
    if (feSystem* system = GetParentSystem()) system->GoToScreen("StartDifficulty", true);
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Select);
  } else if (input == feInput_Cancel) {
    if (feSystem* system = GetParentSystem()) system->GoToScreen("StartMenu", true);
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Intro_Cancel);
  }
  return answer;
}
