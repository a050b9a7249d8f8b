#include "game/flow/GM_MetaGame.h"

#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_Game.h"

bool gmMetaGame::s_started = false;
int gmMetaGame::s_gameMode = 0;
int gmMetaGame::s_episode = 0;
int gmMetaGame::s_lastSaves = 0;

void gmMetaGame::Startup() {
  s_started = true;
}

void gmMetaGame::Shutdown() {
  s_started = false;
}

void gmMetaGame::Update(float) {
  gmCallRecord::Note("gmMetaGame::Update");
}

void gmMetaGame::ExitEpisode() {
  gmCallRecord::Note("gmMetaGame::ExitEpisode");
  if (gmGame* game = gmGame::GetInstance()) game->RequestExit();
}

void gmMetaGame::ResetEpisode(bool) {
  gmCallRecord::Note("gmMetaGame::ResetEpisode");
}

void gmMetaGame::SynchroniseLastSave() {
  ++s_lastSaves;
}
