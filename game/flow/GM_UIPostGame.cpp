/*
 * Turns on half frame rate for localisation when made, then finishes at its first successful
 * update.
 */
#include "game/flow/GM_UIPostGame.h"

#include "foundation/util/UT_Localisation.h"

gmUIPostGame::gmUIPostGame() {
  utLocalisation::SetHalfFrameRate(true);
}

bool gmUIPostGame::Update() {
  if (!gmExecutor::Update()) return false;
  SetExecutionState(State_Finished);
  return true;
}
