// The front-end executor: the 3-D menu scene, character models and the front-end UI system; also started
// inside the game for the hub.
// Stand-in: no menus yet; it ends in its first frame with result 1.
#pragma once
#include "game/flow/GM_Executor.h"

#include <string>

class gmTextureRenderSurface;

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

  // The world model of the front-end room among the UI models.
  static constexpr char c_worldName[] = "RingWorld";
  // The clock falls back by this much once above it.
  static constexpr float c_clockWrap = 1000000.0f;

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

  // "RingWorld" from the first start-up on.
  std::string GetWorldName() const { return m_worldName; }
  // Seconds since construction, run on every frame (a quit frame too), kept below 1,000,000.
  float GetClock() const { return m_clock; }
  // The "ScreenTexture1" surface the screens draw into: null before start-up and after shut-down.
  gmTextureRenderSurface* GetScreenTextureSurface() const { return m_screenTextureSurface; }

 private:
  friend void gmUIPreGame_SetClockForTesting(gmUIPreGame& preGame, float clock);

  // Starts the creature-effects manager (unless the game running the hub has one) and makes its downsampled
  // screens after the render scheme's video partition.
  void StartCreatureEffects();

  static gmUIPreGame* s_instance;
  static std::string s_nextScreen;
  bool m_startedCreatureEffects = false;
  std::string m_worldName;
  float m_clock = 0.0f;
  gmTextureRenderSurface* m_screenTextureSurface = nullptr;
};

// Puts the clock of a front end anywhere, for tests of its wrap.
void gmUIPreGame_SetClockForTesting(gmUIPreGame& preGame, float clock);
