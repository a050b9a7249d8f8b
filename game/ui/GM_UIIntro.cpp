/*
 * Switches to half frame rate when built, then notes player 0's controller and finishes on the
 * first update for which the base executor returns true.
 */
#include "game/ui/GM_UIIntro.h"

#include "foundation/util/UT_Localisation.h"
#include "game/flow/GM_InputManager.h"

gmUIIntro* gmUIIntro::s_instance = nullptr;

gmUIIntro::gmUIIntro() {
  s_instance = this;
  utLocalisation::SetHalfFrameRate(true);
}

gmUIIntro::~gmUIIntro() {
  // Leaves a later intro's registration alone.
  if (s_instance == this) s_instance = nullptr;
}

void gmUIIntro::Startup(int) {
  gmExecutor::Startup();
}

void gmUIIntro::Startup() {
  gmExecutor::Startup();
}

bool gmUIIntro::Update() {
  if (!gmExecutor::Update()) return false;
  const gmInputManager* input = gmInputManager::GetInstance();
  m_controllerConnected = input != nullptr && input->IsControllerConnected(0);
  SetExecutionState(State_Finished);
  return true;
}
