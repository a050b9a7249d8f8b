#include "game/flow/GM_MetaGame.h"

bool gmMetaGame::s_started = false;

void gmMetaGame::Startup() {
  s_started = true;
}

void gmMetaGame::Shutdown() {
  s_started = false;
}
