#include "game/flow/GM_UIInGame.h"

#include "game/flow/GM_CallRecord.h"

void gmUIInGame::Startup(int, bool) {
  m_started = true;
  m_active = false;
}

void gmUIInGame::Shutdown(bool) {
  m_started = false;
  m_active = false;
}

void gmUIInGame::Update() {
  gmCallRecord::Note("gmUIInGame::Update");
  // A screen opened before this update is done by its end.
  m_active = false;
}

void gmUIInGame::Render() {}

void gmUIInGame::RenderPopUpOverlay() {}

void gmUIInGame::GoToScreen(const std::string& name) {
  gmCallRecord::Note("gmUIInGame::GoToScreen " + name);
  m_screen = name;
  m_active = true;
}

void gmUIInGame::SetTransitionOut() {
  gmCallRecord::Note("gmUIInGame::SetTransitionOut");
}
