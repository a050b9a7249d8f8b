// The in-game user interface: loads the in-game UI data (pause menu, confirmations, companion menus, episode
// ends), opens menu screens with their side effects (menu input, vibration stopped, the game paused, the
// music kept for the companion menus), pauses the game when the player asks or the controller is pulled
// out, and owns the pop-up message box. One per game executor.
#pragma once
#include <memory>
#include <string>

class gmUIPopUpOverlay;

class gmUIInGame {
 public:
  static constexpr char c_dataDirectory[] = "/UserInterface/UIData/InGame/";
  static constexpr char c_commonDirectory[] = "/UserInterface/UIData/";
  static constexpr char c_dictionary[] = "00InGame.tmd";
  static constexpr char c_commonDictionary[] = "00Common.tmd";
  static constexpr char c_uiData[] = "/UserInterface/UIData/InGame/00InGame";
  static constexpr char c_pauseScreen[] = "PauseScreen";
  static constexpr char c_controllerMissingKey[] = "KEY_CONTROLLER_MISSING";
  // Input commands and modes.
  static constexpr int c_commandPause = 36;
  static constexpr int c_commandModeNone = 0;
  static constexpr int c_commandModeMenu = 1;
  static constexpr int c_commandModeGame = 2;
  static constexpr int c_textureClassUI = 4;

  // Becomes the single instance.
  gmUIInGame();
  ~gmUIInGame();
  gmUIInGame(const gmUIInGame&) = delete;
  gmUIInGame& operator=(const gmUIInGame&) = delete;
  static gmUIInGame* GetInstance() { return s_instance; }

  // The UI data read in the forms `dataType` names (2 any); the resources loaded unless kept from before.
  void Startup(int dataType, bool keepResources);
  // The UI system down, its resources unloaded unless kept, and the UI textures freed.
  void Shutdown(bool keepResources);
  // Once per game frame, after the views: the UI, the controller check, the pause request.
  void Update();
  void Render();
  void RenderPopUpOverlay();

  // Opens an in-game menu: menu input, vibration stopped, the game paused (menu) unless paused already.
  void GoToScreen(const std::string& name);
  // A menu screen is up (not every screen has moved out).
  bool IsActive() const;
  // The active screen moves out (the demo's inactivity limit).
  void SetTransitionOut();
  bool IsStarted() const { return m_started; }
  bool IsControllerConnected() const { return m_controllerConnected; }
  gmUIPopUpOverlay* GetPopUp() const { return m_popUp.get(); }

 private:
  static gmUIInGame* s_instance;
  std::unique_ptr<gmUIPopUpOverlay> m_popUp;
  bool m_controllerConnected = true;
  bool m_started = false;
};
