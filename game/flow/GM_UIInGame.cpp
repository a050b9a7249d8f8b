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
  // A screen runs for one update after it opens, and is closed by the next.
  m_active = m_opened;
  m_opened = false;
}

void gmUIInGame::Render() {}

void gmUIInGame::RenderPopUpOverlay() {}

void gmUIInGame::GoToScreen(const std::string& name) {
  gmCallRecord::Note("gmUIInGame::GoToScreen " + name);
  m_screen = name;
  m_active = true;
  m_opened = true;
}

void gmUIInGame::SetTransitionOut() {
  gmCallRecord::Note("gmUIInGame::SetTransitionOut");
}
