// The front-end executor: the 3-D menu scene, character models and the front-end UI system; also started
// inside the game for the hub.
// Stand-in: no menus yet; it ends in its first frame with result 1.
#pragma once
#include "game/flow/GM_Executor.h"

#include <string>

class gmUIPreGame : public gmExecutor {
 public:
  // The shell runs the intro next.
  static bool s_RunIntro;
  // The game starts again at once, without the front end (a level reload asked from the hub).
  static bool s_ReloadLevel;
  // The front end plays an HQ message.
  static bool s_playHQComm;

  // The screen the pre-game menus open next.
  static void SetNextScreen(const std::string& screen) { s_nextScreen = screen; }
  static const std::string& GetNextScreen() { return s_nextScreen; }

  // Becomes the single instance while it lives.
  gmUIPreGame();
  ~gmUIPreGame() override;
  static gmUIPreGame* GetInstance() { return s_instance; }

  // The executor's start-up with the UI data of that type.
  void Startup(int uiDataType);
  void Startup() override;
  // Ends the creature-effects manager when this executor started it.
  void Shutdown() override;
  bool Update() override;
  void Render() override {}

 private:
  // Starts the creature-effects manager (unless the game running the hub has one) and makes its downsampled
  // screens after the render scheme's video partition.
  void StartCreatureEffects();

  static gmUIPreGame* s_instance;
  static std::string s_nextScreen;
  bool m_startedCreatureEffects = false;
};
