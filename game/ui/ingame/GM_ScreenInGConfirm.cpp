/*
 * Asks a yes/no question and leaves the answer in a shared flag that outlives the screen, for the
 * asking menu to read after the pop.
 */
#include "game/ui/ingame/GM_ScreenInGConfirm.h"

#include "game/ui/ingame/GM_ScreenInGPause.h"

bool gmScreenInGConfirm::m_confirmed = false;

void gmScreenInGConfirm::ExecTransition_MoveIn() {
  SetTitle("KEY_EXITMENU");
  SetRowCount(Row_Count);
  SetRowLabel(Row_Yes, "KEY_YES");
  SetRowLabel(Row_No, "KEY_NO");
  // Starting on No means a stray select does not confirm.
  SetCurrentRow(Row_No);
  m_confirmed = false;
  gmScreenInGMenu::ExecTransition_MoveIn();
}

const char* gmScreenInGConfirm::ProcessInput(feInput input, fePlayer player) {
  if (input == feInput_Select && (GetCurrentRow() == Row_Yes || GetCurrentRow() == Row_No)) {
    gmScreenInGPause::PlaySelect();
    m_confirmed = GetCurrentRow() == Row_Yes;
    return c_popResponse;
  }
  return gmScreenInGMenu::ProcessInput(input, player);
}
