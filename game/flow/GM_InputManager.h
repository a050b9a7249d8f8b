// The game's input manager: the controller in the first controller port as game commands 1 to 88 of player
// 0, filtered by the command mode (front end, game, movies and cut scenes).
// Stand-in: knows only commands 14 (START) and 15 (SELECT), from the buttons of those names; no symbol maps,
// configurations, presses, axes or vibration yet.
#pragma once

class ilPort;

class gmInputManager {
 public:
  static constexpr int c_commandStart = 14;
  static constexpr int c_commandSelect = 15;

  // Not started, command mode -1; becomes the single instance.
  gmInputManager();
  ~gmInputManager();
  gmInputManager(const gmInputManager&) = delete;
  gmInputManager& operator=(const gmInputManager&) = delete;

  static gmInputManager* GetInstance() { return s_instance; }

  // Opens the first controller port (a Dual Shock 2).
  void Startup(bool convertSymbolMaps);
  // Closes the port; command mode -1.
  void Shutdown();
  bool IsStarted() const { return m_port != nullptr; }

  // Takes a pending command mode, then updates every open port.
  void Update(float timeStep);
  // Down for player 0's controller, while the command is active in the mode (1 to 15 in every mode but -1).
  bool IsDown(int player, int command) const;

  // Becomes the pending mode, taken at the next Update.
  void SetCommandMode(int mode) { m_pendingCommandMode = mode; }
  int GetCommandMode() const { return m_commandMode; }
  bool IsCommandModeChangePending() const { return m_pendingCommandMode != -1; }

  ilPort* GetPort() const { return m_port; }

 private:
  static gmInputManager* s_instance;
  ilPort* m_port = nullptr;
  int m_commandMode = -1;
  int m_pendingCommandMode = -1;
};
