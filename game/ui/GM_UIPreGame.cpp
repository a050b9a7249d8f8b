#include "game/ui/GM_UIPreGame.h"

#include "foundation/util/UT_Localisation.h"

bool gmUIPreGame::s_RunIntro = false;
bool gmUIPreGame::s_ReloadLevel = false;
bool gmUIPreGame::s_playHQComm = false;
std::string gmUIPreGame::s_nextScreen;
gmUIPreGame* gmUIPreGame::s_instance = nullptr;

gmUIPreGame::gmUIPreGame() {
  s_instance = this;
  utLocalisation::SetHalfFrameRate(true);
}

gmUIPreGame::~gmUIPreGame() {
  if (s_instance == this) s_instance = nullptr;
}

void gmUIPreGame::Startup(int) {
  gmExecutor::Startup();
}

void gmUIPreGame::Startup() {
  gmExecutor::Startup();
}

bool gmUIPreGame::Update() {
  if (!gmExecutor::Update()) return false;
  SetExecutionState(State_Finished);
  return true;
}
