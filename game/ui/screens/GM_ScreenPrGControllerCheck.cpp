/*
 * Works out the next screen afresh on each call, whatever the input or player; s_RunIntro is
 * tested first, so no controller is needed when it is set.
 */
#include "game/ui/screens/GM_ScreenPrGControllerCheck.h"

#include "foundation/util/UT_Localisation.h"
#include "game/ui/frontend/GM_UIIntro.h"
#include "game/ui/frontend/GM_UIPreGame.h"

const char* gmScreenPrGControllerCheck::ProcessInput(feInput, fePlayer) {
  if (gmUIPreGame::s_RunIntro) return "%StartMenu";
  const gmUIIntro* intro = gmUIIntro::GetInstance();
  if (intro != nullptr && intro->IsControllerConnected()) {
    return utLocalisation::NeedToShowFrequencySelectScreen() ? "%PAL_FrequencySelect" : "%Legal";
  }
  return nullptr;
}
