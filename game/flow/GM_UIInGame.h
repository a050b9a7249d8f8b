// The in-game user interface: the screens shown over the level (pause menu, hub, messages) and the pop-up
// overlay.
// Stand-in: no screens are drawn yet; a screen asked for is active through the next update, which runs it,
// and closes at the one after.
#pragma once
#include <string>

class gmUIInGame {
 public:
  // `uiDataType` 2 is the game's; `frontEnd` false in the game.
  void Startup(int uiDataType, bool frontEnd);
  void Shutdown(bool keepData);
  void Update();
  void Render();
  void RenderPopUpOverlay();

  void GoToScreen(const std::string& name);
  // The last screen asked for.
  const std::string& GetScreen() const { return m_screen; }
  bool IsActive() const { return m_active; }
  // The screens are asked to close (the demo's inactivity limit).
  void SetTransitionOut();
  bool IsStarted() const { return m_started; }

 private:
  bool m_started = false;
  bool m_active = false;
  bool m_opened = false;
  std::string m_screen;
};
